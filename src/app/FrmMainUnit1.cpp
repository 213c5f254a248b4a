/*
 * Shows the current pattern as the window's background colour and changes it on mouse presses.
 * Handlers are registered by name, and the pattern code keeps the position they share: a press
 * moves it, then painting asks whether a grid belongs on top.
 */
#include "FrmMainUnit1.h"

#include "forms/Application.h"
#include "patterns/GridLines.h"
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
    // The step comes before CurrentColor is read, or the window would keep the old colour. A
    // middle press gives Stay.
    ApplyStep(Button == mbRight ? Step::Forward : (Button == mbLeft ? Step::Back : Step::Stay));
    Form1->Color = CurrentColor();
}

void TForm1::FormKeyDown(TObject* /*Sender*/, Word& /*Key*/, TShiftState /*Shift*/) {
    // Any key closes the window, through the queue, so this handler returns before the close is
    // handled.
    PostMessage(Handle, WM_CLOSE, 0, 0);
}

void TForm1::FormPaint(TObject* /*Sender*/) {
    if (GridWanted()) {
        DrawGrid();
    }
}

// Draws what the grid rule says for the window's size, through the canvas.
void TForm1::DrawGrid() {
    TCanvas* canvas = Form1->Canvas;
    const TColor color = GridColor();
    canvas->Brush->Color = color;
    canvas->Pen->Color = color;
    canvas->Font->Color = color;
    const GridLines grid = GridLinesFor(Form1->Width, Form1->Height);
    canvas->FrameRect({0, 0, grid.Width, grid.Height});
    for (const int x : grid.Columns) {
        // LineTo leaves out its end point, so a height of 600 draws rows 0 to 599.
        canvas->MoveTo(x, 0);
        canvas->LineTo(x, grid.Height);
    }
    for (const int y : grid.Rows) {
        canvas->MoveTo(0, y);
        canvas->LineTo(grid.Width, y);
    }
}
