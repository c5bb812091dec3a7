#pragma once

// What the window shows before the first key, kept apart from the window so that a page
// can show the same before its program has started.

#include "platform/Forms.h"
#include "platform/Graphics.h"

// The 12 instruction lines, joined by CR.
extern const char* const Instructions;
extern const TFont InstructionsFont;
// The background of the instructions and of the report.
inline constexpr TColor LabelColor = clWhite;
