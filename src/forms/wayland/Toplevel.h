#pragma once

#include "forms/Rect.h"
#include "forms/Types.h"
#include "forms/wayland/Buffers.h"
#include "forms/wayland/Globals.h"
#include "forms/wayland/Handles.h"
#include "forms/wayland/Input.h"

#include <string>
#include <vector>

namespace forms::wayland {

struct TToplevelParams {
    THandle Handle = NoHandle;
    std::string Title;
    std::string AppId;
    bool Fullscreen = false;
    TSize Size; // logical size when not fullscreen
    const class TToplevel* Parent = nullptr;
};

// One wl_surface with the xdg_toplevel role while shown: follows the compositor's configure
// events and the scale of the outputs it is on, and commits only frames it was asked for. The
// frames it wants and the close the compositor asks for go to the input, as events.
class TToplevel final : public TInputSurface {
  public:
    TToplevel(const TRegistry& registry, TInput& input, TToplevelParams params);
    TToplevel(const TToplevel&) = delete;
    TToplevel& operator=(const TToplevel&) = delete;
    TToplevel(TToplevel&&) = delete;
    TToplevel& operator=(TToplevel&&) = delete;
    ~TToplevel() override;

    void Show();
    void Hide();
    [[nodiscard]] bool Configured() const { return configured_; }
    [[nodiscard]] wl_surface* Surface() const override { return surface_.get(); }
    // The integer buffer scale (for the cursor and the error box).
    [[nodiscard]] int Scale() const { return scale_; }
    // Device pixels per logical one, fractional where the compositor asks for that.
    [[nodiscard]] double PixelScale() const override;
    [[nodiscard]] TSize LogicalSize() const { return logical_; }
    [[nodiscard]] const TToplevelParams& Params() const { return params_; }
    // Device pixels: the compositor's size times the buffer scale.
    [[nodiscard]] TSize DeviceSize() const override;

    // Puts buffer on screen: stretched (the centre of a small buffer over the whole surface)
    // or at the buffer scale. Does nothing before the compositor has configured the surface.
    void Present(TShmBuffer& buffer, bool stretched);
    // Puts a picture of lines on screen: columns, the strip of the columns, stretched down the
    // surface, and rows (if any), the strip of the rows, in a subsurface above it stretched
    // across; both show in one commit. Does nothing before the compositor has configured the
    // surface or without the viewporter.
    void PresentLines(TShmBuffer& columns, TShmBuffer* rows);
    // Puts the compositor's one-pixel buffer on screen, stretched over the whole surface.
    // Returns false, having done nothing, before the compositor has configured the surface.
    bool PresentSinglePixel(wl_buffer* buffer);
    // The outputs changed: follow their scale.
    void OutputsChanged();

  private:
    struct TListener;
    void Enter(wl_output* output);
    void Leave(wl_output* output);
    void Configure(std::uint32_t serial);
    void UpdateScale();
    void PreferredScale(std::uint32_t scale120);
    // A fractional scale from the compositor, drawn through the viewporter: device pixels are
    // the logical size times the fraction, the buffer scale stays 1.
    [[nodiscard]] bool Fractional() const { return scale120_ % FractionDenominator != 0; }
    void Stretch(const TRect& source);
    void Commit(wl_buffer* buffer, bool withLines = false);
    [[nodiscard]] wl_surface* LineLayer();
    void ClearLines();
    void DropLineLayer();
    void WarnIfInexact();
    [[nodiscard]] const TOutputInfo* MainOutput() const;

    const TRegistry& registry_;
    TInput& input_;
    TToplevelParams params_;
    TWlPtr<wl_surface> surface_;
    TWlPtr<wp_viewport> viewport_;
    TWlPtr<xdg_surface> xdgSurface_;
    TWlPtr<xdg_toplevel> toplevel_;
    TWlPtr<wp_fractional_scale_v1> fractionalScale_;
    TWlPtr<zxdg_toplevel_decoration_v1> decoration_;
    // While shown: the compositor does not go idle (no screen saver, no blanking, no lock)
    // while the surface is visible, and heeds it no more once it is not (minimized, covered).
    TWlPtr<zwp_idle_inhibitor_v1> idleInhibitor_;
    // The subsurface of the rows' strip, made with the first picture of lines.
    TWlPtr<wl_surface> lineSurface_;
    TWlPtr<wl_subsurface> lineSubsurface_;
    TWlPtr<wp_viewport> lineViewport_;
    bool linesShown_ = false;
    std::vector<wl_output*> entered_;
    TSize pendingSize_;
    TSize logical_;
    int scale_ = 1;
    std::uint32_t scale120_ = 0; // the compositor's preferred scale in 120ths; 0 before any
    bool configured_ = false;
    bool presented_ = false;
    bool warned_ = false;
};

} // namespace forms::wayland
