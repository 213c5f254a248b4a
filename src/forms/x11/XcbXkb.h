#pragma once

// xcb/xkb.h is C only: one of its struct members is called "explicit". Renamed while it is read.
#define explicit explicit_ // NOLINT(clang-diagnostic-keyword-macro)
#include <xcb/xkb.h>
#undef explicit
