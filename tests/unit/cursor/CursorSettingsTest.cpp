// What the systems that draw their own cursor read from the environment.
#include "forms/cursor/CursorSettings.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using forms::cursor::CursorSettingsFromEnvironment;
using forms::cursor::DefaultCursorSize;

namespace {

// Sets (or, for nullptr, unsets) a variable for the test's lifetime.
class TVariable {
  public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the object; the tests
    // pass literals.
    TVariable(const char* name, const char* value) : name_(name) {
        if (value != nullptr) {
            // The 1 makes setenv replace a value that is already there.
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // A copy's destructor would unset the variable while the first object still relies on it.
    TVariable(const TVariable&) = delete;
    TVariable& operator=(const TVariable&) = delete;
    ~TVariable() { unsetenv(name_); }

  private:
    const char* name_;
};

TEST(CursorSettings, SizeIsAWholePositiveNumberOrTheDefault) {
    struct TCase {
        const char* Text;
        int Size;
    };
    // The whole text has to be the number: a unit, a fraction or a leading blank, which strtol
    // would skip, gives the default instead of the part that could be read.
    const TCase cases[] = {
        {nullptr, DefaultCursorSize},
        {"32", 32},
        {"1", 1},
        {"0", DefaultCursorSize},
        {"-48", DefaultCursorSize},
        {"", DefaultCursorSize},
        {"32px", DefaultCursorSize},
        {" 32", DefaultCursorSize},
        {"48.5", DefaultCursorSize},
        {"99999999999", DefaultCursorSize}, // beyond an int
    };
    for (const auto& c : cases) {
        // Lives for one round of the loop, so each case reads only its own value.
        const TVariable size("XCURSOR_SIZE", c.Text);
        EXPECT_EQ(CursorSettingsFromEnvironment().Size, c.Size)
            << "XCURSOR_SIZE=" << (c.Text != nullptr ? c.Text : "(unset)");
    }
}

TEST(CursorSettings, ThemeIsTakenAsItStands) {
    {
        const TVariable theme("XCURSOR_THEME", nullptr);
        // An unset variable is nullopt, so the caller can tell that no theme was named.
        EXPECT_EQ(CursorSettingsFromEnvironment().Theme, std::nullopt);
    }
    for (const char* name : {"", "Adwaita", "DMZ-White"}) {
        const TVariable theme("XCURSOR_THEME", name);
        EXPECT_EQ(CursorSettingsFromEnvironment().Theme, std::optional<std::string>(name));
    }
}

} // namespace
