#pragma once

#include "forms/Form.h"

#include <string_view>

// The test window: the current pattern as its background, the grid on the last two.
class TForm1 : public forms::TForm {
  public:
    static constexpr std::string_view ClassName = "TForm1";

    explicit TForm1(forms::TComponent* Owner);

    void FormShow(forms::TObject* Sender);
    void FormMouseDown(forms::TObject* Sender, forms::TMouseButton Button, forms::TShiftState Shift,
                       int X, int Y);
    void FormKeyDown(forms::TObject* Sender, forms::Word& Key, forms::TShiftState Shift);
    void FormPaint(forms::TObject* Sender);
    void DrawGrid();

  protected:
    void RegisterHandlers(forms::THandlerTable& table) override;
};

extern TForm1* Form1; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
