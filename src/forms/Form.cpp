/*
 * Carries a form from plain settings to a live window and passes window events on to its handlers.
 * Settings wait in members until CreateHandle reads them, so LoadDescription has to run before it
 * for the position, size and maximized state to count. From then on handle_ names the window in
 * calls to the owner's window system. Dispatch sorts incoming events into handlers, Close or
 * Paint, while invalid_ remembers a wanted repaint until Repaint or Show clears it.
 */
#include "forms/Form.h"

#include "forms/Application.h"
#include "forms/FormDescription.h"
#include "forms/WindowSystem.h"

#include <algorithm>
#include <cctype>

namespace forms {

TForm::TForm(TComponent* Owner) : TComponent(Owner) {
    // A null Owner fails this test too, as dynamic_cast of null yields null.
    if (dynamic_cast<TApplication*>(Owner) == nullptr) {
        throw Exception("a form must be owned by the application");
    }
}

TForm::~TForm() {
    if (handle_ != NoHandle) {
        System().DestroyWindow(handle_);
    }
}

TApplication& TForm::App() const {
    // The constructor refuses any other owner.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-static-cast-downcast)
    return *static_cast<TApplication*>(Owner());
}

TWindowSystem& TForm::System() const {
    return App().WindowSystem();
}

// Before the window exists the colour is only stored, and CreateHandle passes it on later.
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

// Once there is a window its live size counts; ClientWidth keeps the value it was created with.
int TForm::GetWidth() const {
    return handle_ != NoHandle ? System().ClientSize(handle_).Width : ClientWidth;
}

int TForm::GetHeight() const {
    return handle_ != NoHandle ? System().ClientSize(handle_).Height : ClientHeight;
}

void TForm::RegisterHandlers(THandlerTable& /*table*/) {}

// Call this on a fully constructed form: during TForm's own constructor the virtual call would
// reach the empty RegisterHandlers above, and event lines would fail as unknown handlers.
void TForm::LoadDescription(std::string_view className, std::string_view text) {
    THandlerTable handlers;
    RegisterHandlers(handlers);
    ApplyFormDescription(*this, className, ParseFormDescription(text), handlers);
}

void TForm::CreateHandle() {
    std::string appId = App().Title;
    std::transform(appId.begin(), appId.end(), appId.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    TWindowParams params;
    params.Bounds = {Left, Top, Left + ClientWidth, Top + ClientHeight};
    params.Maximized = WindowState == wsMaximized;
    params.Background = ColorToRGB(color_);
    params.Title = App().Title;
    params.AppId = appId;
    params.Icon = &App().Icon();
    handle_ = System().CreateWindow(params);
}

void TForm::Show() {
    // OnShow runs while the window is still hidden, so a colour set there is in place at first
    // sight, and the repaint it asks for is dropped below.
    if (OnShow) {
        OnShow(this);
    }
    System().ShowWindow(handle_);
    // Showing erases and paints the whole window already.
    invalid_ = false;
}

void TForm::Close() {
    if (App().MainForm() == this) {
        App().Terminate();
    } else {
        System().HideWindow(handle_);
    }
}

void TForm::Invalidate() {
    invalid_ = true;
}

void TForm::Repaint() {
    invalid_ = false;
    System().Erase(handle_, RectOfSize(System().ClientSize(handle_)));
}

void TForm::HandleMessage(TMessage message) {
    if (message == WM_CLOSE) {
        Close();
    }
}

// Only mouse and key events heed inputEnabled; painting and close requests go through regardless.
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

// The key is a copy, so a handler that changes it does not alter the event. Shift+Tab is dropped
// like Tab, while Ctrl+Tab reaches OnKeyDown.
void TForm::KeyDown(Word key, TShiftState shift) {
    // A plain Tab is dialog navigation, and a form without controls has nothing to move to.
    if (key == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
        return;
    }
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
        // Unbinding comes first so that the canvas holds no surface whose paint has ended.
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
    // The scope is opened even without an OnPaint handler, so BeginPaint is still matched by
    // EndPaint.
    const TPaintScope scope(System(), handle_, canvas_, area);
    if (OnPaint) {
        OnPaint(this);
    }
}

} // namespace forms
