#pragma once

#include "xharness/Process.h"
#include "xharness/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace xharness {

struct ServerOptions {
    enum class TKind { Xvfb, XorgDummy };
    TKind Kind = TKind::Xvfb;
    int Width = 1024;
    int Height = 768;
    int Depth = 24;
    // When set, the server admits only clients holding a cookie from this file.
    std::string AuthFile;
};

// ":N", the DISPLAY of server N.
[[nodiscard]] std::string DisplayName(int number);

// An X server of our own on a display number it picks itself (-displayfd), listening on
// this machine only, stopped by pid with the object. Xorg runs the dummy video driver
// from a configuration written into a temporary directory (it needs root).
class XServer {
  public:
    explicit XServer(const ServerOptions& options);
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();

    [[nodiscard]] int Number() const { return number_; }
    // ":N", for DISPLAY.
    [[nodiscard]] std::string Display() const { return DisplayName(number_); }
    [[nodiscard]] const ServerOptions& Options() const { return options_; }
    [[nodiscard]] Process& Server() { return *process_; }
    // The server's own log (Xorg) or its standard error (Xvfb).
    [[nodiscard]] std::string Log() const;

  private:
    [[nodiscard]] ProcessLaunch XvfbLaunch() const;
    [[nodiscard]] ProcessLaunch XorgLaunch() const;
    void WaitForDisplayNumber(int readFd);

    ServerOptions options_;
    TempDir dir_;
    std::unique_ptr<Process> process_;
    int number_ = -1;
};

// A display number with no server and no lock file now, for "nothing listens there".
[[nodiscard]] int UnusedDisplayNumber();

} // namespace xharness
