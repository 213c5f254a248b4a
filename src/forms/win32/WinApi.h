#pragma once

// The Win32 API for this folder's files. The form library's names come first: windows.h
// defines several of them (RGB, WM_CLOSE, the VK_ codes, CreateWindow, PostMessage,
// FindResource) as macros, which would rewrite the library's own declarations.
#include "forms/Color.h"
#include "forms/Types.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CreateWindow
#undef FindResource
#undef PostMessage
#undef RGB
