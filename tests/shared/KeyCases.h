#pragma once

// Keys as a user types them, and whether each starts a series. Plain C++ so
// that the window tests of every build read the same table.

#include "core/TestMode.h"

// What is held while the letter key is pressed.
enum TKeyChord : unsigned {
    kcNone = 0,
    kcShift = 1U << 0,
    kcCapsLock = 1U << 1, // locked on
    kcCtrl = 1U << 2,
    kcAlt = 1U << 3,
    kcAltGr = 1U << 4,
    kcSuper = 1U << 5, // the Windows key, Meta under X11
};

struct TTypedKeyCase {
    const char* Name;
    char Letter;     // the key's own character: a lower-case letter, a digit or a space
    unsigned Chord;  // TKeyChord flags
    char Translated; // the character the keyboard layout makes of it (0: none)
    bool Typed;      // the window's character handler receives Translated
    bool Starts;     // a series starts
    TTestMode Mode;  // of the series started
};

// The French layout's AltGr+E gives the euro sign, byte 0x80 in Windows-1252.
inline constexpr TTypedKeyCase TypedKeyCases[] = {
    {"PlainR", 'r', kcNone, 'r', true, true, tmReflex},
    {"ShiftR", 'r', kcShift, 'R', true, true, tmReflex},
    {"CapsLockR", 'r', kcCapsLock, 'R', true, true, tmReflex},
    {"PlainA", 'a', kcNone, 'a', true, true, tmAnticipation},
    {"ShiftA", 'a', kcShift, 'A', true, true, tmAnticipation},
    {"CapsLockA", 'a', kcCapsLock, 'A', true, true, tmAnticipation},
    {"PlainX", 'x', kcNone, 'x', true, false, tmReflex},
    {"PlainQ", 'q', kcNone, 'q', true, false, tmReflex},
    {"Digit1", '1', kcNone, '1', true, false, tmReflex},
    {"Space", ' ', kcNone, ' ', true, false, tmReflex},
    {"AltR", 'r', kcAlt, 'r', false, false, tmReflex},
    {"AltA", 'a', kcAlt, 'a', false, false, tmReflex},
    {"AltShiftA", 'a', kcAlt | kcShift, 'A', false, false, tmReflex},
    {"SuperR", 'r', kcSuper, 'r', false, false, tmReflex},
    {"SuperA", 'a', kcSuper, 'a', false, false, tmReflex},
    {"CtrlR", 'r', kcCtrl, '\x12', true, false, tmReflex},
    {"AltGrE", 'e', kcAltGr, '\x80', true, false, tmReflex},
};
