/*
 * Runs each cross-built unit test program under Wine as a check of its own, after one check that
 * at least one was found, so an empty folder fails instead of passing with nothing run.
 */
#include "Checks.h"

#include <algorithm>
#include <vector>

namespace wine {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds UnitBound{180000};

std::vector<fs::path> UnitTestPrograms(const fs::path& folder) {
    std::vector<fs::path> programs;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const auto name = entry.path().filename().string();
        if (entry.path().extension() == ".exe" && name.find("_test") != std::string::npos) {
            programs.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the checks in the same order on every run.
    std::sort(programs.begin(), programs.end());
    return programs;
}

// Keeps the end of a long text: with size 4000, 5000 bytes become "..." and the last 4000.
std::string Tail(const std::string& text, std::size_t size) {
    return text.size() > size ? "..." + text.substr(text.size() - size) : text;
}

} // namespace

void AddUnitTestChecks(kit::CheckTable& checks, const Wine& wine, const Builds& builds) {
    const auto programs = UnitTestPrograms(builds.UnitTests);
    checks.Run("cross-built unit tests are there", [&] {
        kit::Expect(!programs.empty(), "no *_test.exe in " + builds.UnitTests.string());
    });
    for (const auto& program : programs) {
        checks.Run(program.filename().string() + " passes under Wine", [&] {
            std::string output;
            const auto status = wine.Run(program, {"--gtest_brief=1"}, UnitBound, &output);
            kit::Expect(status.IsSuccess(), status.Describe() + ":\n" + Tail(output, 4000));
        });
    }
}

} // namespace wine
