#pragma once

#include "BrowserLink.h"
#include "kit/Driver.h"
#include "xharness/TempDir.h"

#include <memory>
#include <string>

namespace web_e2e {

// Where and how a suite's browser runs.
struct BrowserSetup {
    std::string Browser = "chromium"; // or "firefox"
    std::string Executable;           // /usr/bin/chromium, /usr/bin/firefox-esr
    std::string Node = "/usr/bin/node";
    std::string Script; // driver.mjs, with node_modules beside it or above
    std::string Pages;  // the web build: site/ and throwing/ under it
    int Width = 1366;   // the viewport in CSS pixels
    int Height = 768;
    std::string Ratio = "1"; // devicePixelRatio, as the browser takes it
};

// What a page shows beside the pixels: read from the page itself, without a user gesture
// where the protocol allows.
struct PageState {
    bool Closed = false;
    bool Running = false;
    bool FullScreen = false;
    bool Box = false;
    std::string BoxText;
    std::string End; // the status the page ended with; empty while it runs
    std::string Body;
    std::string Awake;    // "yes" while the page holds a screen wake lock, else why not
    int MenusAllowed = 0; // context menu events whose default the page left to the browser
};

class WebBackend;

// One page of the program in the suite's browser, driven with the protocol's trusted input
// and read back as screenshots in device pixels.
class WebDriver : public kit::Driver {
  public:
    WebDriver(WebBackend& backend, const std::string& url);

    void AwaitReady() override;
    void Press(kit::Button button) override;
    void DoubleClick(kit::Button button) override;
    void Tap(const std::vector<kit::Key>& chord) override;
    void Hold(const kit::Key& key, std::chrono::milliseconds held) override;
    [[nodiscard]] xharness::Image Screen() override;
    [[nodiscard]] bool Running() override;
    std::optional<xharness::ExitStatus> WaitForEnd(std::chrono::milliseconds bound) override;
    [[nodiscard]] std::string StandardError() override;
    // The page's own dialog, dismissed with Enter as a user would.
    void AwaitErrorBox() override;
    void DismissErrorBox() override;

    // The browser's own acts, for its own checks.
    [[nodiscard]] PageState State();
    // Out of full screen by the browser's own means: Esc in Firefox, which keeps it; in
    // Chromium the window made normal (its own Esc cannot be reached).
    void LeaveFullScreen();
    // A touch at the given fraction of the width, in the middle of the height.
    void Touch(double across);
    // The viewport made width x height CSS pixels (a window resized, a phone turned).
    void Resize(int width, int height);

  private:
    void Ask(const std::string& command);

    WebBackend& backend_;
    BrowserLink& link_;
};

// One browser for a suite, with the loopback server of the pages; every start opens the
// program in a fresh tab.
class WebBackend : public kit::Backend {
  public:
    explicit WebBackend(const BrowserSetup& setup);

    [[nodiscard]] std::string Name() const override;
    [[nodiscard]] std::unique_ptr<kit::Driver> Start(kit::Program program) override;
    [[nodiscard]] xharness::Image EmptyScreen() override;
    [[nodiscard]] std::string CannotDo(kit::Act act) const override;

    [[nodiscard]] std::unique_ptr<WebDriver> StartPage(kit::Program program);
    [[nodiscard]] const BrowserSetup& Setup() const { return setup_; }
    [[nodiscard]] BrowserLink& Link() { return *link_; }
    [[nodiscard]] const std::filesystem::path& ShotPath() const { return shot_; }
    [[nodiscard]] bool IsFirefox() const { return setup_.Browser == "firefox"; }

  private:
    BrowserSetup setup_;
    xharness::TempDir dir_;
    std::filesystem::path shot_;
    std::unique_ptr<BrowserLink> link_;
    int port_ = 0;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
};

// The colour of the tab before the program's page: a colour no pattern has, so that a
// white or any other flash before pattern 0 shows.
inline constexpr std::uint32_t BeforeColor = 0x112233;

} // namespace web_e2e
