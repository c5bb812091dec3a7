#pragma once

// The numbers the page's script and the program pass each other, beside the functions
// either calls (platform/web/Page.h, platform/web/EntryPoints.h). The build writes the
// script's side from this header (tools/WebContract.cpp), so that the two cannot differ.

#include "platform/Forms.h"

// The kinds of element pv_create makes.
enum { pvForm = 0, pvLabel = 1, pvButton = 2 };

// pv_mouse's Down: a release or a press.
enum { pvRelease = 0, pvPress = 1 };

// pv_mouse's Button: the browser's own numbers (MouseEvent.button), which the page passes on
// as they come.
enum { pvLeftButton = 0, pvMiddleButton = 1, pvRightButton = 2 };

// pv_mouse's Shift is a TShiftState (platform/Forms.h): the page sets ssShift, ssAlt,
// ssCtrl, ssLeft, ssRight and ssMiddle.
