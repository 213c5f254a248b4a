#pragma once

#include "kit/Launch.h"
#include "xharness/Desktop.h"
#include "xharness/Process.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wine {

// How a Windows program is started: as from a plain double click, or from a shortcut set to
// run minimized (start /min).
enum class TShow { Normal, Minimized };

// A Wine prefix of the tests' own and its one wineserver, kept up across every check of a
// run so that each program starts warm, and ended with the run. Every Windows program the
// tests start goes through Launch, the one place that knows how Wine is run.
class Wine {
  public:
    // display: the X display programs show on (empty for programs with no window).
    Wine(std::filesystem::path prefix, std::string display);
    Wine(const Wine&) = delete;
    Wine& operator=(const Wine&) = delete;
    // wineserver -k for this prefix: ends every Windows process of the run.
    ~Wine();

    // How a Windows program is started here, for the kit's one launcher.
    [[nodiscard]] kit::ProgramCommand Command(const std::filesystem::path& exe,
                                              const std::vector<std::string>& args = {},
                                              TShow show = TShow::Normal) const;
    [[nodiscard]] std::unique_ptr<xharness::Process>
    Launch(const std::filesystem::path& exe, const std::vector<std::string>& args = {},
           TShow show = TShow::Normal) const;
    // Runs a Windows program to its end; throws when it does not end within timeout.
    [[nodiscard]] xharness::ExitStatus Run(const std::filesystem::path& exe,
                                           const std::vector<std::string>& args,
                                           std::chrono::milliseconds timeout,
                                           std::string* output = nullptr) const;
    // Wine's own tools (msiexec, wineboot) by name.
    [[nodiscard]] xharness::ExitStatus RunTool(const std::string& tool,
                                               const std::vector<std::string>& args,
                                               std::chrono::milliseconds timeout) const;

    [[nodiscard]] const std::filesystem::path& Prefix() const { return prefix_; }

  private:
    [[nodiscard]] xharness::Environment Env() const;
    // wineserver with option, to its return; its status (-1 when a signal ended it).
    [[nodiscard]] int Server(const std::string& option) const;

    std::filesystem::path prefix_;
    std::string display_;
};

} // namespace wine
