/*
 * Gives a form its window through the host's window system: CreateHandle builds it from the stored
 * settings, Show reveals it and the destructor destroys it. Dispatch turns events into handler
 * calls, a close or a paint. Invalidate only raises a flag, which Repaint lowers as it erases the
 * client area. Show and Repaint pass the handle straight on, so CreateHandle has to run first.
 */
#include "forms/Form.h"

#include "forms/Exception.h"
#include "forms/WindowSystem.h"

#include <algorithm>
#include <cctype>

namespace forms {

namespace {

// A null owner fails the cast as well, so it ends in the same exception as an owner of the wrong
// type.
TFormHost& HostOf(TComponent* owner) {
    auto* host = dynamic_cast<TFormHost*>(owner);
    if (host == nullptr) {
        throw Exception("a form must be owned by the application");
    }
    return *host;
}

} // namespace

TForm::TForm(TComponent* Owner) : TComponent(Owner), host_(HostOf(Owner)) {}

TForm::~TForm() {
    if (handle_ != NoHandle) {
        System().DestroyWindow(handle_);
    }
}

TWindowSystem& TForm::System() const {
    return host_.WindowSystem();
}

// Compares the values as given, so a system colour and the plain RGB it resolves to count as
// different. Before the window exists the colour is only stored, and CreateHandle passes it on as
// the background.
void TForm::SetColor(TColor value) {
    if (value == color_) {
        return;
    }
    color_ = value;
    if (handle_ != NoHandle) {
        System().SetBackground(handle_, ColorToRGB(value));
        Invalidate();
    }
}

int TForm::GetWidth() const {
    return handle_ != NoHandle ? System().ClientSize(handle_).Width : ClientWidth;
}

int TForm::GetHeight() const {
    return handle_ != NoHandle ? System().ClientSize(handle_).Height : ClientHeight;
}

void TForm::RegisterHandlers(THandlerTable& /*table*/) {}

THandlerTable TForm::Handlers() {
    THandlerTable handlers;
    RegisterHandlers(handlers);
    return handlers;
}

void TForm::CreateHandle() {
    const std::string title = host_.WindowTitle();
    std::string appId = title;
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(appId.begin(), appId.end(), appId.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    TWindowParams params;
    params.Bounds = {Left, Top, Left + ClientWidth, Top + ClientHeight};
    params.Maximized = WindowState == wsMaximized;
    params.Background = ColorToRGB(color_);
    params.Title = title;
    params.AppId = appId;
    params.Icon = &host_.Icon();
    handle_ = System().CreateWindow(params);
}

void TForm::Show() {
    if (OnShow) {
        OnShow(this);
    }
    System().ShowWindow(handle_);
    // Showing erases and paints the whole window already.
    invalid_ = false;
}

// Both WM_CLOSE and a CloseRequest event end here. A form other than the main one is only hidden
// and keeps its handle.
void TForm::Close() {
    if (host_.MainForm() == this) {
        host_.Terminate();
    } else {
        System().HideWindow(handle_);
    }
}

void TForm::Invalidate() {
    invalid_ = true;
}

void TForm::Repaint() {
    // Lowered before erasing, so that an Invalidate made during Erase is not lost.
    invalid_ = false;
    System().Erase(handle_, RectOfSize(System().ClientSize(handle_)));
}

void TForm::HandleMessage(TMessage message) {
    if (message == WM_CLOSE) {
        Close();
    }
}

void TForm::Dispatch(const TEvent& event, bool inputEnabled) {
    switch (event.Kind) {
    case TEventKind::MouseDown:
        if (inputEnabled && OnMouseDown) {
            OnMouseDown(this, event.Button, event.Shift, event.Pos.X, event.Pos.Y);
        }
        break;
    case TEventKind::KeyDown:
        if (inputEnabled) {
            KeyDown(event.Key, event.Shift);
        }
        break;
    case TEventKind::Paint:
        Paint(event.Area);
        break;
    case TEventKind::CloseRequest:
        Close();
        break;
    case TEventKind::BoxDismissed:
    case TEventKind::EndSession:
        break;
    }
}

void TForm::KeyDown(Word key, TShiftState shift) {
    // A plain Tab is dialog navigation, and a form without controls has nothing to move to.
    if (key == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
        return;
    }
    // The handler gets a reference to this method's own copy of key, so a change to it goes no
    // further.
    if (OnKeyDown) {
        OnKeyDown(this, key, shift);
    }
}

namespace {

// Ends a paint however OnPaint leaves: what was drawn reaches the window first.
class TPaintScope {
  public:
    TPaintScope(TWindowSystem& system, THandle window, TCanvas& canvas, const TRect& area)
        : system_(system), window_(window), canvas_(canvas) {
        canvas_.Bind(&system_.BeginPaint(window_), area);
    }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;
    ~TPaintScope() {
        canvas_.Unbind();
        system_.EndPaint(window_);
    }

  private:
    TWindowSystem& system_;
    THandle window_;
    TCanvas& canvas_;
};

} // namespace

void TForm::Paint(const TRect& area) {
    // Created even when OnPaint is empty, so that BeginPaint and EndPaint still bracket the event.
    const TPaintScope scope(System(), handle_, canvas_, area);
    if (OnPaint) {
        OnPaint(this);
    }
}

} // namespace forms
