/*
 * Turns a command line into one run of a named suite and an exit status. Main applies the options
 * as it reads them, then checks the suite's name and the required options, asks SkipReason, and
 * runs the suite on a fresh CheckTable last. Setters may therefore have run even when the usage is
 * printed in the end.
 */
#include "kit/SuiteRunner.h"

#include <cstdio>
#include <exception>
#include <iterator>
#include <set>

namespace kit {

namespace {

constexpr int UsageError = 2;
constexpr int Skipped = 77;

} // namespace

int SuiteRunner::Usage() const {
    std::string line = "usage: " + Name + " --suite NAME";
    for (const auto& [option, what] : Options) {
        const std::string text = option + " " + what.Meaning;
        line += " " + (what.Required ? text : "[" + text + "]");
    }
    line += "\nsuites:";
    for (const auto& [suite, checks] : Suites) {
        line += " " + suite;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    return UsageError;
}

int SuiteRunner::Main(int argc, char** argv) const {
    const std::vector<std::string> args(argv, std::next(argv, argc));
    // The program's name plus whole pairs makes an odd count, such as 3 for "--suite NAME"; an
    // even count means an option without its value.
    if (args.size() % 2 == 0) {
        return Usage();
    }
    std::string name;
    std::set<std::string> given;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--suite") {
            name = value;
            continue;
        }
        const auto known = Options.find(option);
        if (known == Options.end() || !given.insert(option).second) {
            return Usage();
        }
        known->second.Set(value);
    }
    const auto suite = Suites.find(name);
    if (suite == Suites.end()) {
        return Usage();
    }
    for (const auto& [option, what] : Options) {
        if (what.Required && !given.contains(option)) {
            return Usage();
        }
    }
    if (SkipReason) {
        if (const auto why = SkipReason(name); !why.empty()) {
            std::printf("skipped: %s\n", why.c_str());
            return Skipped;
        }
    }
    CheckTable table(name);
    try {
        suite->second(table);
    } catch (const std::exception& error) {
        // An exception that escapes the suite becomes a failed entry, so the table is still
        // printed and the status is 1.
        table.Fail("set-up", error.what());
    }
    table.Print();
    return table.AllPassed() ? 0 : 1;
}

} // namespace kit
