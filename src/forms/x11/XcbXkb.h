#pragma once

// xcb/xkb.h is C only: one of its struct members is called "explicit". Renamed while it is read;
// clang warns on any macro that hides a keyword, and here hiding it is the point.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#ifdef __clang__
#pragma clang diagnostic pop
#endif
