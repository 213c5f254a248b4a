#include "FrmMainUnit1.h"

#include "forms/Application.h"
#include "patterns/Patterns.h"

using namespace forms;
using namespace patterns;

TForm1* Form1 = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

void TForm1::RegisterHandlers(THandlerTable& table) {
    table.Add("FormShow", this, &TForm1::FormShow);
    table.Add("FormMouseDown", this, &TForm1::FormMouseDown);
    table.Add("FormKeyDown", this, &TForm1::FormKeyDown);
    table.Add("FormPaint", this, &TForm1::FormPaint);
}

void TForm1::FormShow(TObject* /*Sender*/) {
    Form1->Color = FirstColor();
}

void TForm1::FormMouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/,
                           int /*X*/, int /*Y*/) {
    ApplyButtonPress(Button);
    Form1->Color = CurrentColor();
}

void TForm1::FormKeyDown(TObject* /*Sender*/, Word& /*Key*/, TShiftState /*Shift*/) {
    PostMessage(Handle, WM_CLOSE, 0, 0);
}

void TForm1::FormPaint(TObject* /*Sender*/) {
    if (GridWanted()) {
        DrawGrid();
    }
}

namespace {

// An eighth of the side; on a side too short to divide into eighths, the whole side, so
// that only the line at 0 is drawn and the loop ends.
int GridStep(int side) {
    return side / 8 > 0 ? side / 8 : (side > 0 ? side : 1);
}

} // namespace

void TForm1::DrawGrid() {
    TCanvas* canvas = Form1->Canvas;
    const TColor color = GridColor();
    canvas->Brush->Color = color;
    canvas->Pen->Color = color;
    canvas->Font->Color = color;
    canvas->FrameRect({0, 0, Form1->Width, Form1->Height});
    for (int x = 0; x < Form1->Width; x += GridStep(Form1->Width)) {
        canvas->MoveTo(x, 0);
        canvas->LineTo(x, Form1->Height);
    }
    for (int y = 0; y < Form1->Height; y += GridStep(Form1->Height)) {
        canvas->MoveTo(0, y);
        canvas->LineTo(Form1->Width, y);
    }
}
