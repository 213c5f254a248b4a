#pragma once

#include "kit/CheckTable.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kit {

// The one main of the check programs (X end-to-end, robustness, Wayland):
//   PROGRAM --suite NAME [--OPTION VALUE]...
// Each option is given once, with a value. An unknown option, one without a value, a
// missing required one or an unknown suite prints the usage and gives 2; a suite that cannot
// run here gives 77 (CTest's "skipped"); otherwise the table of checks is printed and the
// status is 0 when every check passed, else 1.
struct SuiteRunner {
    using Suite = std::function<void(CheckTable&)>;

    std::string Name; // for the usage line
    std::map<std::string, Suite> Suites;
    // "--program" and the like, each with what it sets and whether it must be given.
    struct Option {
        std::function<void(const std::string&)> Set;
        bool Required = false;
        std::string Meaning; // for the usage line, e.g. "PATH"
    };
    std::map<std::string, Option> Options;
    // Why a suite cannot run on this machine; empty when it can.
    std::function<std::string(const std::string& suite)> SkipReason;

    [[nodiscard]] int Main(int argc, char** argv) const;

  private:
    [[nodiscard]] int Usage() const;
};

} // namespace kit
