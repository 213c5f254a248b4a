#pragma once

#include "forms/Application.h"
#include "forms/Rect.h"

// The test window built from its description by an application of its own on a screen of
// the given size, on a grid pattern, installed as the global Application while it lives.
class TGridFixture {
  public:
    explicit TGridFixture(forms::TSize screen);
    TGridFixture(const TGridFixture&) = delete;
    TGridFixture& operator=(const TGridFixture&) = delete;
    ~TGridFixture();

  private:
    forms::TApplication app_;
    forms::TApplication* previous_;
};
