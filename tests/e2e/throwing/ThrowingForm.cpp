/*
 * A form that shows the current pattern's colour, steps on mouse presses, throws after a right
 * press and asks to close on a key press. RegisterHandlers ties each handler name to its method.
 */
#include "ThrowingForm.h"

#include "forms/Application.h"
#include "patterns/Patterns.h"

using namespace forms;
using namespace patterns;

TThrowingForm* ThrowingForm = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

TThrowingForm::TThrowingForm(TComponent* Owner) : TForm(Owner) {}

void TThrowingForm::RegisterHandlers(THandlerTable& table) {
    table.Add("FormShow", this, &TThrowingForm::FormShow);
    table.Add("FormMouseDown", this, &TThrowingForm::FormMouseDown);
    table.Add("FormKeyDown", this, &TThrowingForm::FormKeyDown);
}

void TThrowingForm::FormShow(TObject* /*Sender*/) {
    Color = FirstColor();
}

void TThrowingForm::FormMouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/,
                                  int /*X*/, int /*Y*/) {
    // Step and colour are set before the throw, so the form already has the next pattern when the
    // exception leaves. Buttons other than left and right change nothing.
    ApplyStep(Button == mbRight ? Step::Forward : (Button == mbLeft ? Step::Back : Step::Stay));
    Color = CurrentColor();
    if (Button == mbRight) {
        throw Exception("boom");
    }
}

void TThrowingForm::FormKeyDown(TObject* /*Sender*/, Word& /*Key*/, TShiftState /*Shift*/) {
    PostMessage(Handle, WM_CLOSE, 0, 0);
}
