#pragma once

// What the window does, as tables both builds' window tests run through.

#include "core/TestMode.h"
#include "tests/shared/FakeSources.h"

#include <ostream>

// Which typed characters start which mode; every other character does nothing.
struct TKeyCase {
    char Key;
    bool Starts;
    TTestMode Mode;
};

inline void PrintTo(const TKeyCase& Case, std::ostream* Out) {
    *Out << "key " << static_cast<int>(Case.Key);
}

inline constexpr TKeyCase KeyCases[] = {
    {'r', true, tmReflex},       {'R', true, tmReflex},  {'a', true, tmAnticipation},
    {'A', true, tmAnticipation}, {'x', false, tmReflex}, {'1', false, tmReflex},
    {' ', false, tmReflex},      {'q', false, tmReflex},
};

// Typed during a series, none of these changes anything.
inline constexpr char KeysDuringASeries[] = {'a', 'A', 'r', 'R', 'z'};

// The buttons as the tests name them; each build maps them to its own events.
enum class TTestButton { Left, Right, Middle, Back };

// A press at (100, 100) on the current target, released at ReleasedAt: only a
// left press captures the mouse, so only its release is seen outside the client area,
// and a button the program does not know is never scored.
struct TButtonCase {
    TTestButton Button;
    TPoint ReleasedAt;
    bool Scored;
};

inline void PrintTo(const TButtonCase& Case, std::ostream* Out) {
    static const char* const Names[] = {"left", "right", "middle", "back"};
    *Out << Names[static_cast<int>(Case.Button)] << " button released at " << Case.ReleasedAt.X
         << "," << Case.ReleasedAt.Y;
}

inline constexpr TPoint ButtonCasePress{100, 100};
inline constexpr TButtonCase ButtonCases[] = {
    {TTestButton::Left, {50, 50}, true},      {TTestButton::Right, {50, 50}, true},
    {TTestButton::Middle, {399, 399}, true},  {TTestButton::Left, {450, 100}, true},
    {TTestButton::Left, {-5, -5}, true},      {TTestButton::Right, {450, 100}, false},
    {TTestButton::Middle, {100, 400}, false}, {TTestButton::Back, {100, 100}, false},
};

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
