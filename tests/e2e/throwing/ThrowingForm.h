#pragma once

#include "forms/Form.h"

#include <string_view>

// Like the test window, except that a right press, after stepping as usual, throws: the
// shipped program has no handler that can fail, and the error box must be proved anyway.
class TThrowingForm : public forms::TForm {
  public:
    static constexpr std::string_view ClassName = "TThrowingForm";

    explicit TThrowingForm(forms::TComponent* Owner);

    void FormShow(forms::TObject* Sender);
    void FormMouseDown(forms::TObject* Sender, forms::TMouseButton Button, forms::TShiftState Shift,
                       int X, int Y);
    void FormKeyDown(forms::TObject* Sender, forms::Word& Key, forms::TShiftState Shift);

  protected:
    void RegisterHandlers(forms::THandlerTable& table) override;
};

extern TThrowingForm* ThrowingForm; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
