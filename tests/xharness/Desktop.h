#pragma once

#include "xharness/Connection.h"
#include "xharness/Environment.h"
#include "xharness/Input.h"
#include "xharness/Process.h"
#include "xharness/WindowManager.h"
#include "xharness/XServer.h"

#include <memory>
#include <string>
#include <vector>

namespace xharness {

struct DesktopOptions {
    ServerOptions Server;
    bool WithWindowManager = true;
    // Root colour, chosen to be none of the colours under test, so that "not drawn yet"
    // is told from every pattern.
    Rgb RootColor{255, 0, 255};
};

// A server of our own, our connection to it with XTest input, and openbox when wanted.
// Everything is stopped by pid when the object goes, in reverse order of starting.
class Desktop {
  public:
    explicit Desktop(const DesktopOptions& options);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop();

    [[nodiscard]] XServer& Server() { return *server_; }
    [[nodiscard]] Connection& X() { return *connection_; }
    [[nodiscard]] Input& Keyboard() { return *input_; }
    [[nodiscard]] Input& Pointer() { return *input_; }
    [[nodiscard]] bool HasWindowManager() const { return manager_ != nullptr; }
    [[nodiscard]] std::uint32_t RootPixel() const { return rootPixel_; }

    // Starts openbox now (for servers whose outputs are set up first).
    void StartWindowManager();
    // Waits until the window manager (if any) has handled all input sent so far.
    void SyncWindowManager() {
        if (manager_) {
            manager_->Sync();
        }
    }
    // Stops openbox, for runs without a window manager on the same server.
    void StopWindowManager() { manager_.reset(); }

    // The environment a program on this display gets: ours with DISPLAY set.
    [[nodiscard]] Environment ProgramEnvironment() const;

  private:
    std::unique_ptr<XServer> server_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<WindowManager> manager_;
    std::uint32_t rootPixel_ = 0;
};

} // namespace xharness
