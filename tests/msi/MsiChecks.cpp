// The .msi as Windows Installer sees it: the version on veskora.exe in its File table, and a
// rebuild of the same version replacing the installed one under Wine's msiexec, so that Apps &
// features lists one Veskora.
#include "Wine.h"
#include "kit/CheckFailure.h"
#include "kit/CheckTable.h"
#include "xharness/FindExecutable.h"
#include "xharness/Process.h"
#include "xharness/TempDir.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

using kit::Expect;

namespace {

namespace fs = std::filesystem;

// Bound on each single tool run, not on a whole check: two minutes.
constexpr std::chrono::milliseconds ToolBound{120000};

// main makes all four paths absolute, so they still hold when the recipe is run from another
// folder.
struct Options {
    fs::path Prefix;
    fs::path WindowsBuild; // holds the .msi and its stage msi/
    fs::path MakeMsi;      // the build's own recipe for it
    fs::path CMake;
};

// Runs a host tool to its end and returns its standard output. A tool that is still running at the
// bound and one that exits with a failure both fail the check, with the first argument and the
// standard error in the message.
std::string Run(const std::string& tool, const std::vector<std::string>& args) {
    xharness::ProcessLaunch launch;
    launch.Path = xharness::FindExecutable(tool);
    launch.Args = args;
    xharness::Process process(launch);
    const auto status = process.WaitExit(ToolBound);
    Expect(status && status->IsSuccess(), tool + " " + (args.empty() ? "" : args.front()) + ": " +
                                              (status ? status->Describe() : "still running") +
                                              "\n" + process.StandardError());
    return process.StandardOutput();
}

// Lines of a Windows tool's output, without their CR and trailing blanks.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Tabs are not trimmed, because Table splits on them. Blank lines stay as empty strings,
        // so that line positions keep their meaning for Table.
        const std::size_t end = line.find_last_not_of(" \r");
        lines.push_back(end == std::string::npos ? "" : line.substr(0, end + 1));
    }
    return lines;
}

// Rows of one table as msiinfo exports it: a header of names, of types, the key, then rows.
std::vector<std::vector<std::string>> Table(const fs::path& msi, const std::string& table) {
    const auto lines = Lines(Run("msiinfo", {"export", msi.string(), table}));
    std::vector<std::vector<std::string>> rows;
    // Index 3 is the first data row. An export with no more than its three heading lines gives no
    // rows.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::vector<std::string> fields;
        std::istringstream row(line);
        // An empty field between two tabs is kept, but one after the last tab is not: "a", tab,
        // tab, "b" gives three fields, "a", tab gives one. Callers therefore check the row's size
        // before indexing.
        for (std::string field; std::getline(row, field, '\t');) {
            fields.push_back(field);
        }
        rows.push_back(fields);
    }
    return rows;
}

// A property that is absent is a failed check and not an empty string, so two packages both
// lacking it can't compare as equal.
std::string Property(const fs::path& msi, const std::string& name) {
    for (const auto& row : Table(msi, "Property")) {
        if (row.size() >= 2 && row[0] == name) {
            return row[1];
        }
    }
    throw kit::CheckFailure(msi.filename().string() + " has no property " + name);
}

// The FILEVERSION of a PE file's VS_FIXEDFILEINFO, found by its signature, as "a.b.c.d".
std::string FileVersion(const fs::path& exe) {
    std::ifstream in(exe, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = read.str();
    // The signature 0xFEEF04BD as it lies in the file, low byte first.
    const std::string signature("\xBD\x04\xEF\xFE", 4);
    const std::size_t at = bytes.find(signature);
    // The version words at offsets 8 and 12 end at byte 16. The npos test must come first, since
    // npos + 16 wraps round to 15 and would pass the size test.
    Expect(at != std::string::npos && at + 16 <= bytes.size(),
           exe.string() + " has no version resource");
    // Reads a little-endian word by taking its highest byte first: 02 00 01 00 gives 0x00010002.
    auto word = [&](std::size_t offset) {
        std::uint32_t value = 0;
        for (std::size_t i = 4; i-- > 0;) {
            value = (value << 8U) | static_cast<unsigned char>(bytes[at + offset + i]);
        }
        return value;
    };
    const std::uint32_t high = word(8);
    const std::uint32_t low = word(12);
    return std::to_string(high >> 16U) + "." + std::to_string(high & 0xFFFFU) + "." +
           std::to_string(low >> 16U) + "." + std::to_string(low & 0xFFFFU);
}

// Insists on exactly one package, since the order of a directory listing is unspecified and a
// leftover .msi could be picked instead. Subfolders are not searched.
fs::path ThePackage(const fs::path& folder) {
    std::vector<fs::path> packages;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".msi") {
            packages.push_back(entry.path());
        }
    }
    Expect(packages.size() == 1, "expected one .msi in " + folder.string());
    return packages.front();
}

// Compares the package's own record with the staged exe the package was made from. Finding no row
// for the exe is a failure too.
void ExpectVersionOnTheExe(const Options& options) {
    const auto msi = ThePackage(options.WindowsBuild);
    const std::string version = FileVersion(options.WindowsBuild / "msi" / "veskora.exe");
    for (const auto& row : Table(msi, "File")) {
        // The File table's columns are File, Component_, FileName, FileSize, Version and more, so
        // index 2 is the name and 4 the version.
        if (row.size() >= 5 && row[2] == "veskora.exe") {
            Expect(row[4] == version,
                   "File table: veskora.exe version \"" + row[4] + "\", the exe says " + version);
            return;
        }
    }
    throw kit::CheckFailure("no veskora.exe in the File table of " + msi.string());
}

// Wine maps the Unix root as Z:, and msiexec takes Windows paths only.
std::string WindowsPath(const fs::path& path) {
    // /tmp/a.msi becomes Z:\tmp\a.msi. The path must be absolute for the drive letter to fit in
    // front.
    std::string text = "Z:" + fs::absolute(path).string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

// The product codes Apps & features lists under the name Veskora.
std::vector<std::string> Listed(const wine::Wine& wine) {
    std::string output;
    const auto status = wine.Run(
        "reg", {"query", R"(HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall)", "/s"},
        ToolBound, &output);
    Expect(status.IsSuccess(), "reg query: " + status.Describe());
    std::vector<std::string> listed;
    std::string key;
    for (const auto& line : Lines(output)) {
        if (line.rfind("HKEY_", 0) == 0) {
            // reg prints each key on a line of its own, followed by its values, so the key last
            // seen owns the values that come next. Its final part is the product code.
            key = line.substr(line.rfind('\\') + 1);
        } else if (line.find("DisplayName") != std::string::npos && line.size() >= 7 &&
                   line.compare(line.size() - 7, 7, "Veskora") == 0) {
            listed.push_back(key);
        }
    }
    return listed;
}

// Gives the count and then the codes, so an empty list still reads as "0:" in a message.
std::string Describe(const std::vector<std::string>& codes) {
    std::string text = std::to_string(codes.size()) + ":";
    for (const auto& code : codes) {
        text += " " + code;
    }
    return text;
}

// /qn suppresses the installer's windows, which would otherwise wait for an answer that no one
// gives.
void Msiexec(const wine::Wine& wine, const std::string& action, const fs::path& msi) {
    const auto status = wine.RunTool("msiexec", {action, WindowsPath(msi), "/qn"}, ToolBound);
    Expect(status.IsSuccess(),
           "msiexec " + action + " " + msi.filename().string() + ": " + status.Describe());
}

// Removes by product code, so the packages that were installed need not exist any more. The result
// of each removal is ignored, so that one failure does not keep the others from being tried.
void RemoveEveryVeskora(const wine::Wine& wine) {
    for (const auto& code : Listed(wine)) {
        (void)wine.RunTool("msiexec", {"/x", code, "/qn"}, ToolBound);
    }
}

// Builds a second package from the same staged files, installs it over the first, and then
// uninstalls it. In between it looks at both the registry's list and the files on disk.
void ExpectRebuildReplaces(const Options& options) {
    const auto first = ThePackage(options.WindowsBuild);
    const xharness::TempDir scratch;
    const fs::path rebuilt = scratch / first.filename().string();
    // The recipe runs where the staged files are.
    const std::string cmake = options.CMake.string();
    // cmake -E chdir switches to the stage folder before the inner cmake starts. The -D
    // definitions must stand before -P, or the script would not see them.
    Run(cmake,
        {"-E", "chdir", (options.WindowsBuild / "msi").string(), cmake,
         "-DWIXL=" + xharness::FindExecutable("wixl"),
         "-DMSIBUILD=" + xharness::FindExecutable("msibuild"), "-DOUTPUT=" + rebuilt.string(),
         "-DFILE_VERSION=" + FileVersion(options.WindowsBuild / "msi" / "veskora.exe"), "-P",
         options.MakeMsi.string()});
    const std::string rebuiltCode = Property(rebuilt, "ProductCode");
    // Settles the premise first: with an equal ProductCode, Windows Installer would take the
    // second package for the product already installed, and the replacement would not be tested.
    Expect(Property(first, "ProductVersion") == Property(rebuilt, "ProductVersion") &&
               Property(first, "ProductCode") != rebuiltCode,
           "the rebuild should be the same version under a new ProductCode");

    const wine::Wine wine(options.Prefix, "");
    // The prefix outlives a run and the other installer checks share it: whatever a run
    // installed is taken away before and after, passed or not.
    RemoveEveryVeskora(wine);
    try {
        Msiexec(wine, "/i", first);
        Msiexec(wine, "/i", rebuilt);
        const auto listed = Listed(wine);
        // Comparing the whole list catches both a first package left beside the rebuild and a
        // rebuild that did not get listed.
        Expect(listed == std::vector<std::string>{rebuiltCode},
               "after installing the rebuild over the first, Apps & features lists " +
                   Describe(listed) + " (expected the rebuild's " + rebuiltCode + " alone)");
        const fs::path installed = options.Prefix / "drive_c/Program Files/Veskora/veskora.exe";
        Expect(fs::exists(installed), "no " + installed.string() + " after the rebuild's install");
        Msiexec(wine, "/x", rebuilt);
        Expect(Listed(wine).empty(), "still listed after uninstall: " + Describe(Listed(wine)));
        // The folder itself has to be gone, so any file left behind in it fails the check.
        Expect(!fs::exists(installed.parent_path()),
               "left after uninstall: " + installed.parent_path().string());
    } catch (...) {
        // Cleans up for the next user of the prefix, then passes the original failure on to the
        // table.
        RemoveEveryVeskora(wine);
        throw;
    }
}

// Status 2 keeps a wrong command line apart from a failed check, which gives 1.
int Usage() {
    std::fprintf(stderr, "usage: veskora_msi_checks --prefix DIR --windows-build DIR "
                         "--make-msi MakeMsi.cmake --cmake CMAKE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    // The map points into options, so parsing an argument fills its field directly, in whatever
    // order the options come.
    const std::map<std::string, fs::path*> paths = {{"--prefix", &options.Prefix},
                                                    {"--windows-build", &options.WindowsBuild},
                                                    {"--make-msi", &options.MakeMsi},
                                                    {"--cmake", &options.CMake}};
    const std::span<char*> given(argv, static_cast<std::size_t>(argc));
    const std::vector<std::string> args(std::next(given.begin()), given.end());
    // Each option takes one value, which makes eight arguments for the four.
    if (args.size() != paths.size() * 2) {
        return Usage();
    }
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const auto path = paths.find(args[i]);
        if (path == paths.end()) {
            return Usage();
        }
        *path->second = fs::absolute(args[i + 1]);
    }
    kit::CheckTable checks("msi");
    checks.Run("the File table carries veskora.exe's own version",
               [&] { ExpectVersionOnTheExe(options); });
    checks.Run("a rebuilt .msi of the same version replaces the installed one",
               [&] { ExpectRebuildReplaces(options); });
    checks.Print();
    return checks.AllPassed() ? 0 : 1;
}
