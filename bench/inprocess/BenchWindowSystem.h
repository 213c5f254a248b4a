#pragma once

#include "forms/WindowSystem.h"

namespace bench {

// A screen of a given size that draws nothing: enough for the test window to be created
// from its description and to know its size, with no pixel buffer behind it.
class TBenchWindowSystem final : public forms::TWindowSystem {
  public:
    explicit TBenchWindowSystem(forms::TSize screen);

    forms::THandle CreateWindow(const forms::TWindowParams& params) override;
    void DestroyWindow(forms::THandle /*window*/) override {}
    void ShowWindow(forms::THandle /*window*/) override {}
    void HideWindow(forms::THandle /*window*/) override {}
    [[nodiscard]] forms::TSize ClientSize(forms::THandle /*window*/) const override {
        return screen_;
    }
    void SetBackground(forms::THandle /*window*/, forms::TColor /*rgb*/) override {}
    void Erase(forms::THandle /*window*/, const forms::TRect& /*area*/) override {}
    forms::TRasterTarget& BeginPaint(forms::THandle window) override;
    void EndPaint(forms::THandle /*window*/) override {}
    void ReleaseCapture() override {}
    std::optional<forms::TEvent> PollEvent() override { return std::nullopt; }
    forms::TEvent WaitEvent() override;
    forms::THandle OpenErrorBox(forms::THandle /*owner*/, const std::string& /*caption*/,
                                const std::string& /*text*/) override {
        return forms::NoHandle;
    }
    void CloseErrorBox(forms::THandle /*box*/) override {}

  private:
    forms::TSize screen_;
};

} // namespace bench
