/*
 * Installs its own application as the global one, then builds Form1 and selects pattern 13; the
 * destructor resets the pattern to 0 and restores the previous application.
 */
#include "GridFixture.h"

#include "BenchWindowSystem.h"
#include "FrmMainUnit1.h"
#include "patterns/Patterns.h"

#include <memory>

TGridFixture::TGridFixture(forms::TSize screen)
    : app_([screen] { return std::make_unique<bench::TBenchWindowSystem>(screen); }),
      previous_(forms::Application) {
    forms::Application = &app_;
    app_.Title = "Veskora";
    app_.CreateForm(Form1);
    patterns::PatternIndex = 13;
}

TGridFixture::~TGridFixture() {
    patterns::PatternIndex = 0;
    forms::Application = previous_;
}
