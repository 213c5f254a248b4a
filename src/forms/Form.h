#pragma once

#include "forms/Canvas.h"
#include "forms/Color.h"
#include "forms/Event.h"
#include "forms/Events.h"
#include "forms/FormHost.h"
#include "forms/HandlerTable.h"
#include "forms/Messages.h"
#include "forms/Object.h"
#include "forms/Property.h"
#include "forms/Types.h"

#include <string>

namespace forms {

class TWindowSystem;

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBorderIcon : std::uint8_t {
    biSystemMenu = 1U << 0U,
    biMinimize = 1U << 1U,
    biMaximize = 1U << 2U,
    biHelp = 1U << 3U,
};
using TBorderIcons = std::uint8_t;

// The form's own font settings; only stored, as nothing draws text on a form.
struct TFormFont {
    std::string Charset = "DEFAULT_CHARSET";
    TColor Color = clWindowText;
    int Height = -11;
    std::string Name = "Sans";
    std::uint8_t Style = 0;
};

// A top-level window with a background colour, a canvas and four events. Its settings come
// from its form description; its host (the application) creates, shows and owns it.
class TForm : public TComponent {
    [[nodiscard]] TColor GetColor() const { return color_; }
    void SetColor(TColor value);
    [[nodiscard]] THandle GetHandle() const { return handle_; }
    [[nodiscard]] int GetWidth() const;
    [[nodiscard]] int GetHeight() const;

  public:
    explicit TForm(TComponent* Owner);
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    ~TForm() override;

    // Settings, as the description sets them.
    std::string Name;
    std::string Caption;
    int Left = 0;
    int Top = 0;
    int ClientWidth = 320;
    int ClientHeight = 240;
    TBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TWindowState WindowState = wsNormal;
    bool OldCreateOrder = false;
    int PixelsPerInch = 96;
    int TextHeight = 13;
    TFormFont* const Font = &font_;

    // Assigning the colour it already has does nothing; any other colour repaints everything.
    TProperty<TForm, TColor, &TForm::GetColor, &TForm::SetColor> Color{this};
    TReadOnlyProperty<TForm, THandle, &TForm::GetHandle> Handle{this};
    TReadOnlyProperty<TForm, int, &TForm::GetWidth> Width{this};
    TReadOnlyProperty<TForm, int, &TForm::GetHeight> Height{this};
    TCanvas* const Canvas = &canvas_;

    TNotifyEvent OnShow;
    TMouseEvent OnMouseDown;
    TKeyEvent OnKeyDown;
    TNotifyEvent OnPaint;

    // Raises OnShow, then makes the window visible.
    void Show();
    // Closes the form; closing the main form terminates the application.
    void Close();
    // Marks the whole client area for erasing and repainting once no message is waiting.
    void Invalidate();

    // Used by the application object.
    [[nodiscard]] THandlerTable Handlers();
    void CreateHandle();
    [[nodiscard]] bool NeedsRepaint() const { return invalid_; }
    void Repaint();
    void Dispatch(const TEvent& event, bool inputEnabled);
    void HandleMessage(TMessage message);

  protected:
    // Offers the form's handler methods to its description, by name.
    virtual void RegisterHandlers(THandlerTable& table);

  private:
    void Paint(const TRect& area);
    void KeyDown(Word key, TShiftState shift);
    [[nodiscard]] TWindowSystem& System() const;

    TFormHost& host_;
    TColor color_ = clWhite;
    THandle handle_ = NoHandle;
    bool invalid_ = false;
    TCanvas canvas_;
    TFormFont font_;
};

} // namespace forms
