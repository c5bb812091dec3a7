#pragma once

// Mouse button cases and what the window must make of them. Plain C++ so that
// the window tests of every build read the same table. Points are client
// pixels of the 400 x 400 window; the first target's centre is at (100, 100).

enum TPointerButton { pbLeft, pbRight, pbMiddle, pbOther /* a side button */ };

inline constexpr int CaseTargetX = 100;
inline constexpr int CaseTargetY = 100;

// The press lies 3 and 4 px from the target's centre: 5 px away, a hit.
inline constexpr int CasePressX = 103;
inline constexpr int CasePressY = 104;

struct TReleaseCase {
    const char* Name;
    TPointerButton Button;
    int ReleaseX;
    int ReleaseY;
    bool Scored; // the release is seen and the press scored
};

// A press at (CasePressX, CasePressY), released at the given point.
inline constexpr TReleaseCase ReleaseCases[] = {
    {"LeftInside", pbLeft, 50, 50, true},
    {"RightInside", pbRight, 50, 50, true},
    {"MiddleAtTheLastPixel", pbMiddle, 399, 399, true},
    {"LeftOutsideRight", pbLeft, 450, 100, true},
    {"LeftOutsideAboveLeft", pbLeft, -5, -5, true},
    {"RightOutside", pbRight, 450, 100, false},
    {"MiddleJustBelow", pbMiddle, 100, 400, false},
    {"SideButton", pbOther, 100, 100, false},
};

struct THeldButtonCase {
    const char* Name;
    TPointerButton Held; // pressed at (CaseTargetX, CaseTargetY) and held
    int OutsideX;        // where a left click then happens, outside the window
    int OutsideY;
};

// Only the left button captures the mouse: while another one is held after a
// press in the window, a left click outside the window is not the window's.
inline constexpr THeldButtonCase HeldButtonCases[] = {
    {"RightHeldLeftClickRight", pbRight, 450, 100},
    {"RightHeldLeftClickBelow", pbRight, 100, 520},
    {"MiddleHeldLeftClickAboveLeft", pbMiddle, -30, -30},
};

// A left press on the text of a visible label, held while a key starts a series (which
// takes the label away), then released: the press never reached the window, so its release
// scores nothing and the series' first target stays. The cases run in order in one window:
// the first on the instructions the window opens with, each later one on the report of the
// series the case before it started.
inline constexpr int LabelPressX = 200;
inline constexpr int LabelPressY = 200;

struct TLabelPressCase {
    const char* Name;
    char Key; // typed while the button is held
    int ReleaseX;
    int ReleaseY;
};

inline constexpr TLabelPressCase LabelPressCases[] = {
    {"InstructionsThenRReleasedInPlace", 'r', LabelPressX, LabelPressY},
    {"ReportThenAReleasedOnTheFirstTarget", 'a', CaseTargetX, CaseTargetY},
    {"ReportThenRReleasedOutsideTheWindow", 'r', 450, 100},
};
