#pragma once

#include "Wine.h"
#include "XBackend.h"

#include <filesystem>
#include <string>

namespace wine {

// The Windows build under test and the test programs built with it.
struct Builds {
    std::filesystem::path Program;         // veskora.exe as it ships
    std::filesystem::path Throwing;        // the same form library with a handler that throws
    std::filesystem::path BoxProbe;        // reads the message boxes on the Windows desktop
    std::filesystem::path SysCommandProbe; // sends the screen saver's command to Veskora
    std::filesystem::path MenuProbe;       // opens the window's menu, repaints the window under it
    std::filesystem::path UnitTests;       // folder of the cross-built unit tests
    std::filesystem::path Packages;        // folder holding the .msi
    std::filesystem::path IconXpm;         // MAINICON.xpm, the source of the program's .ico
    std::filesystem::path NoIcons;         // a broken copy with no icons (the driver's test's)
};

// A message box on the Windows desktop as the box probe reads it.
struct Box {
    std::string Caption;
    std::string Text;
    int OkX = 0;
    int OkY = 0;
};
[[nodiscard]] std::vector<Box> Boxes(const Wine& wine, const Builds& builds);
[[nodiscard]] std::string Describe(const std::vector<Box>& boxes);

// The Wine back-end's driver: the X driver (Wine shows the program in our X server), with
// what Wine does its own way: the window's class is the exe's name and Wine maps 1x1 helper
// windows of that class too, the focus sits in a child of the window, the end of the session
// is Wine's own log-off, and the error box is Windows' message box, found by the box probe.
class WineDriver : public e2e::XDriver {
  public:
    // log: Wine's log channels for this run (WINEDEBUG), read through StandardError.
    WineDriver(const Wine& wine, const Builds& builds, xharness::Desktop& desktop,
               const std::filesystem::path& exe, TShow show, const std::string& log = {});

    void AwaitReady() override;
    void Minimize() override;
    void Restore() override;
    void EndSession() override;
    void AwaitErrorBox() override;
    void DismissErrorBox() override;

  protected:
    void AwaitDrawn() override;
    // Also without a window manager: Wine's window takes input only once it has the focus.
    [[nodiscard]] bool NeedsFocus() override { return true; }
    [[nodiscard]] bool HasFocus() override;
    [[nodiscard]] bool IsProgramWindow(xcb_window_t window) override;

  private:
    // Until the box holds the focus and Wine has handled all that came before.
    void AwaitBoxFocused();

    const Wine& wine_;
    const Builds& builds_;
    Box box_;
};

// Veskora's Windows build and the throwing build through Wine on one desktop.
class WineBackend : public kit::Backend {
  public:
    WineBackend(const Wine& wine, const Builds& builds, xharness::Desktop& desktop,
                std::string name);

    [[nodiscard]] std::string Name() const override { return name_; }
    [[nodiscard]] const Wine& Windows() const { return wine_; }
    [[nodiscard]] const Builds& Under() const { return builds_; }
    [[nodiscard]] std::unique_ptr<kit::Driver> Start(kit::Program program) override;
    // The same, with the Wine driver's own acts in reach of Wine's own checks.
    [[nodiscard]] std::unique_ptr<WineDriver> StartWine(kit::Program program);
    // Veskora with Wine's log of these channels on its standard error.
    [[nodiscard]] std::unique_ptr<WineDriver> StartLogged(const std::string& channels);
    // Started as from a shortcut set to run minimized.
    [[nodiscard]] std::unique_ptr<WineDriver> StartMinimized();
    // Another build of Veskora than the one under test: a broken copy a check must fail on.
    [[nodiscard]] std::unique_ptr<WineDriver> StartBuild(const std::filesystem::path& exe);
    [[nodiscard]] xharness::Image EmptyScreen() override;
    [[nodiscard]] std::string CannotDo(kit::Act act) const override;

  private:
    const Wine& wine_;
    const Builds& builds_;
    xharness::Desktop& desktop_;
    std::string name_;
};

} // namespace wine
