/*
 * Takes the one .msi through install and uninstall with msiexec and judges each step by the files
 * in the Wine prefix as well as by the exit status. Look takes a snapshot of the programs and
 * shortcuts present; InstallAndRemove compares snapshots from before the install, after it and
 * after the removal. The prefix is shared with earlier runs, so leftovers are cleared before
 * anything is expected.
 */
#include "Checks.h"

#include <algorithm>
#include <vector>

namespace wine {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds InstallBound{120000};

// Wine maps the Unix root as Z:, and msiexec takes Windows paths only.
std::string WindowsPath(const fs::path& path) {
    // /tmp/a.msi becomes Z:\tmp\a.msi; a relative path is resolved against the working directory
    // first.
    std::string text = "Z:" + fs::absolute(path).string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

// Searches all levels below the folder; the name may stand anywhere in the file name, but its case
// must match. A folder that does not exist gives an empty list, which is the normal state before
// an install.
std::vector<fs::path> Found(const fs::path& under, const std::string& name,
                            const std::string& extension) {
    std::vector<fs::path> found;
    std::error_code error;
    if (!fs::exists(under, error)) {
        return found;
    }
    for (const auto& entry : fs::recursive_directory_iterator(under, error)) {
        const auto file = entry.path().filename().string();
        if (entry.is_regular_file(error) && entry.path().extension() == extension &&
            file.find(name) != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

struct Installed {
    std::vector<fs::path> Programs;
    std::vector<fs::path> Shortcuts;
    // Each path brings its own leading space, so the text goes straight after a colon and is empty
    // when nothing was found.
    [[nodiscard]] std::string Describe() const {
        std::string text;
        for (const auto& path : Programs) {
            text.append(" ").append(path.string());
        }
        for (const auto& path : Shortcuts) {
            text.append(" ").append(path.string());
        }
        return text;
    }
};

Installed Look(const Wine& wine) {
    const auto drive = wine.Prefix() / "drive_c";
    Installed installed;
    installed.Programs = Found(drive / "Program Files", "veskora", ".exe");
    // Both the shared Start menu and the users' profiles are searched, so a shortcut counts
    // whether it was made for everyone or for one user.
    for (const auto& menu : {drive / "ProgramData/Microsoft/Windows/Start Menu", drive / "users"}) {
        const auto links = Found(menu, "Veskora", ".lnk");
        installed.Shortcuts.insert(installed.Shortcuts.end(), links.begin(), links.end());
    }
    return installed;
}

fs::path ThePackage(const Builds& builds) {
    std::vector<fs::path> packages;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(builds.Packages, error)) {
        if (entry.path().extension() == ".msi") {
            packages.push_back(entry.path());
        }
    }
    // None and several are both refused: front() needs one, and with two it would be chance which
    // got tested. A folder that cannot be read counts as none.
    kit::Expect(packages.size() == 1, "expected one .msi in " + builds.Packages.string() +
                                          ", found " + std::to_string(packages.size()));
    return packages.front();
}

void InstallAndRemove(const Wine& wine, const Builds& builds) {
    const auto package = ThePackage(builds);
    // The prefix outlives a run: what a run that failed half-way left is taken away first.
    if (!Look(wine).Programs.empty()) {
        (void)wine.RunTool("msiexec", {"/x", WindowsPath(package), "/qn"}, InstallBound);
    }
    // The result of the clean-up above is ignored because this decides: without it, an old exe
    // could pass for the newly installed one.
    kit::Expect(Look(wine).Programs.empty(),
                "installed before the install:" + Look(wine).Describe());
    const auto installed =
        wine.RunTool("msiexec", {"/i", WindowsPath(package), "/qn"}, InstallBound);
    kit::Expect(installed.IsSuccess(),
                "msiexec /i " + package.filename().string() + ": " + installed.Describe());
    const auto after = Look(wine);
    // The size is tested first, so that Programs[0] exists. Two parents up must be Program Files:
    // Program Files/X/veskora.exe passes, an exe directly in Program Files or two folders down
    // does not.
    kit::Expect(after.Programs.size() == 1 &&
                    after.Programs[0].parent_path().parent_path().filename() == "Program Files",
                "expected veskora.exe in a folder of Program Files, found:" + after.Describe());
    kit::Expect(fs::file_size(after.Programs[0]) > 0, "installed exe is empty");
    kit::Expect(after.Shortcuts.size() == 1,
                "expected one Start-menu shortcut, found:" + after.Describe());
    const auto removed = wine.RunTool("msiexec", {"/x", WindowsPath(package), "/qn"}, InstallBound);
    kit::Expect(removed.IsSuccess(), "msiexec /x: " + removed.Describe());
    const auto left = Look(wine);
    kit::Expect(left.Programs.empty() && left.Shortcuts.empty(),
                "left after uninstall:" + left.Describe());
    // Look sees only files, so an empty folder left behind needs this test of its own, on the path
    // remembered from before the removal.
    kit::Expect(!fs::exists(after.Programs[0].parent_path()),
                "the install folder is left: " + after.Programs[0].parent_path().string());
}

} // namespace

void AddInstallerChecks(kit::CheckTable& checks, const Wine& wine, const Builds& builds) {
    checks.Run("the .msi installs the exe and a Start-menu shortcut; uninstall removes them",
               [&] { InstallAndRemove(wine, builds); });
}

} // namespace wine
