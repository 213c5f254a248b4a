/*
 * Checks which pointer image the X server shows over the program's window. Each check puts cursor
 * settings into the environment or onto the root window, starts the program and polls the current
 * cursor until it is the wanted one or time runs out. The settings are scoped objects declared
 * before the run, so they are in place when the program starts and are undone only after the run
 * object is destroyed. The theme cases compare with an image read from the theme's own file; the
 * last check has no such file and goes by the hot spot and the difference from the root's cursor.
 */
#include "Checks.h"
#include "ProgramUnderTest.h"
#include "XcursorFile.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/CursorImage.h"
#include "xharness/Wait.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

namespace {

// Themes from Debian's dmz-cursor-theme, neither the system's default, so that finding their
// arrow proves the setting was read.
const std::string Themes = "/usr/share/icons/";

constexpr auto ShowsWithin = kit::StateBound;

// Sets (or, with no value, unsets) a variable of ours, which the program inherits, for one
// check.
class ScopedVariable {
  public:
    // Only the pointer to the name is kept, so the name must outlive this object; the callers pass
    // literals. The old value is copied, because setenv may overwrite the string getenv returned.
    // If the variable was unset, old_ stays empty and the destructor unsets it again.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Put(value);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { Put(old_); }

  private:
    void Put(const std::optional<std::string>& value) const {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

// The display's resources (as xrdb sets them) for one check.
class ScopedResources {
  public:
    ScopedResources(xharness::Connection& x, const std::string& text) : x_(x) {
        const xcb_atom_t type = XCB_ATOM_STRING;
        // The 8 is the bits per element, so the length counts bytes. xcb only queues the request
        // and the program reads over a connection of its own, hence the sync before it is started.
        xcb_change_property(x_.Raw(), XCB_PROP_MODE_REPLACE, x_.Root(), XCB_ATOM_RESOURCE_MANAGER,
                            type, 8, static_cast<std::uint32_t>(text.size()), text.data());
        x_.Sync();
    }
    ScopedResources(const ScopedResources&) = delete;
    ScopedResources& operator=(const ScopedResources&) = delete;
    // Deletes the property, so after the check the root has no resources at all.
    ~ScopedResources() {
        xcb_delete_property(x_.Raw(), x_.Root(), XCB_ATOM_RESOURCE_MANAGER);
        x_.Sync();
    }

  private:
    xharness::Connection& x_;
};

xharness::CursorImage PointerImage(xharness::Desktop& desktop) {
    const auto image = xharness::CurrentCursor(desktop.X());
    kit::Expect(image.has_value(), "the server has no XFixes to read the pointer with");
    return *image;
}

// Waits until the pointer over the window shows what wanted says; the last image seen if not.
std::optional<xharness::CursorImage>
WaitForPointer(xharness::Desktop& desktop, ProgramUnderTest& run,
               const std::function<bool(const xharness::CursorImage&)>& wanted) {
    run.ReadyForInput();
    // Lives outside the lambda so that after a timeout it still holds the image of the last poll.
    xharness::CursorImage seen;
    if (xharness::WaitUntil(
            [&] {
                seen = PointerImage(desktop);
                return wanted(seen);
            },
            ShowsWithin)) {
        // Empty means success; a value is the wrong image, for the caller's message.
        return std::nullopt;
    }
    return seen;
}

// An empty optional unsets the variable, so that a value from the surrounding environment cannot
// decide the result.
struct ThemeCase {
    const char* Name;
    std::optional<std::string> ThemeVariable; // XCURSOR_THEME
    std::optional<std::string> SizeVariable;  // XCURSOR_SIZE
    std::string Resources;                    // RESOURCE_MANAGER, empty for none
    const char* Theme;                        // whose left_ptr it must show
    std::uint32_t Size;                       // in which nominal size
};

// The last row names a different theme in each place, so the image shown tells which one was
// obeyed. The list is static, so references to its rows stay valid.
const std::vector<ThemeCase>& ThemeCases() {
    static const std::vector<ThemeCase> cases = {
        {"pointer is the arrow of the theme and size in XCURSOR_THEME, XCURSOR_SIZE", "DMZ-White",
         "32", "", "DMZ-White", 32},
        {"pointer is the arrow of the Xcursor.theme and Xcursor.size resources", std::nullopt,
         std::nullopt, "Xcursor.theme:\tDMZ-Black\nXcursor.size:\t48\n", "DMZ-Black", 48},
        {"XCURSOR_THEME wins over Xcursor.theme", "DMZ-White", "24", "Xcursor.theme:\tDMZ-Black\n",
         "DMZ-White", 24},
    };
    return cases;
}

void ExpectThemeArrow(xharness::Desktop& desktop, const SuiteContext& context,
                      const ThemeCase& themed) {
    // Read before the program starts, so that a theme that is not installed fails with its own
    // message and not as a wrong pointer.
    const std::string file = Themes + themed.Theme + "/cursors/left_ptr";
    const auto arrow = ReadXcursor(file, themed.Size);
    kit::Expect(arrow.has_value(), "no " + std::to_string(themed.Size) + " px image in " + file +
                                       " (dmz-cursor-theme)");
    const ScopedVariable theme("XCURSOR_THEME", themed.ThemeVariable);
    const ScopedVariable size("XCURSOR_SIZE", themed.SizeVariable);
    // ScopedResources can be neither copied nor moved, so the optional builds it in place.
    const std::optional<ScopedResources> resources =
        themed.Resources.empty()
            ? std::nullopt
            : std::make_optional<ScopedResources>(desktop.X(), themed.Resources);
    ProgramUnderTest run(desktop, context.Program);
    const auto seen =
        WaitForPointer(desktop, run, [&](const auto& image) { return image == *arrow; });
    // The message is built even when the check passes, so seen has to be tested again before it is
    // used.
    kit::Expect(!seen, "the pointer shows " + (seen ? seen->Describe() : "") + ", not " +
                           themed.Theme + "'s left_ptr, " + arrow->Describe());
}

} // namespace

void AddCursorChecks(kit::CheckTable& table, xharness::Desktop& desktop,
                     const SuiteContext& context) {
    for (const auto& themed : ThemeCases()) {
        table.Run(themed.Name, [&] { ExpectThemeArrow(desktop, context, themed); });
    }
    table.Run("with no cursor theme to be found, the cursor font's arrow, not the server's X", [&] {
        desktop.Pointer().MovePointer(0, 0);
        const xharness::CursorImage rootCursor = PointerImage(desktop);
        const ScopedVariable theme("XCURSOR_THEME", "veskora-no-such-theme");
        // Shuts out the themes a lookup could fall back on when the name is unknown.
        const ScopedVariable path("XCURSOR_PATH", "/nonexistent");
        ProgramUnderTest run(desktop, context.Program);
        // left_ptr's hot spot in the cursor font is its tip, 1,1.
        const auto seen = WaitForPointer(desktop, run, [&](const auto& image) {
            // Both tests are needed: the root's cursor might have the same hot spot, and a
            // different image need not be the arrow.
            return image != rootCursor && image.HotX == 1 && image.HotY == 1;
        });
        kit::Expect(!seen, "the pointer shows " + (seen ? seen->Describe() : "") +
                               "; the server's own is " + rootCursor.Describe());
    });
}

} // namespace e2e
