#pragma once

// What the window does, as tables both builds' window tests run through.

#include "tests/shared/Point.h"

// Typed during a series, none of these changes anything.
inline constexpr char KeysDuringASeries[] = {'a', 'A', 'r', 'R', 'z'};

// Where things stand, in client pixels at 96 dots per inch.
struct TBounds {
    int Left;
    int Top;
    int Width;
    int Height;
};

inline constexpr int ClientSize = 400;
// The 12 instruction lines, 20 pixels each, centred on (200, 200).
inline constexpr int InstructionsTop = 80;
inline constexpr int InstructionsHeight = 240;
inline constexpr int InstructionsLineBreaks = 11;
// The 16 report lines, 24 pixels each.
inline constexpr int ReportTop = 8;
inline constexpr int ReportHeight = 384;
inline constexpr int ReportLineBreaks = 15;
inline constexpr TBounds CopyButtonBounds{320, 8, 75, 25};
// A point where the report's box meets the copy button.
inline constexpr TPoint ReportUnderButton{330, 15};

// A clipboard held by another program: the error the platform raises, and the
// message as the error box shows it.
inline constexpr const char* ClipboardCannotOpen = "Impossible d'ouvrir le Presse-papiers";
inline constexpr const char* ClipboardCannotOpenShown = "Impossible d'ouvrir le Presse-papiers.";

// The fonts the window gives its labels and its button, as it asks the system for them:
// face, and character height in pixels at 96 dots per inch.
enum TFontedControl { fcInstructions, fcReport, fcCopyButton };

struct TFontCase {
    const char* Name;
    TFontedControl Control;
    const char* Face;
    int Height;
};

inline constexpr TFontCase FontCases[] = {
    {"Instructions", fcInstructions, "MS Sans Serif", 16},
    {"Report", fcReport, "MS Sans Serif", 19},
    {"CopyButton", fcCopyButton, "MS Sans Serif", 11},
};
