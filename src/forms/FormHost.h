#pragma once

#include <string>

namespace forms {

class TForm;
struct TIcon;
class TWindowSystem;

// What a form needs of whoever owns it (the application): its window system, what its window
// shows the desktop, and who ends the program when the main form closes. A form sees no more of
// the application than this.
class TFormHost {
  public:
    [[nodiscard]] virtual TWindowSystem& WindowSystem() = 0;
    [[nodiscard]] virtual const TIcon& Icon() = 0;
    [[nodiscard]] virtual std::string WindowTitle() const = 0;
    [[nodiscard]] virtual TForm* MainForm() const = 0;
    virtual void Terminate() = 0;

  protected:
    TFormHost() = default;
    TFormHost(const TFormHost&) = default;
    TFormHost& operator=(const TFormHost&) = default;
    TFormHost(TFormHost&&) = default;
    TFormHost& operator=(TFormHost&&) = default;
    ~TFormHost() = default;
};

} // namespace forms
