#pragma once

// What the window must show after a key of the typed-key table, checked the same
// way by both builds' window tests. The targets queued before the key are at
// (100, 100) and (200, 200).

#include "app/MainUnit.h"
#include "tests/shared/KeyCases.h"
#include "tests/shared/TypedKeySeries.h"

#include <gtest/gtest.h>

#include <string>

// From now on, Received gathers what reaches the window's character handler, which then
// handles it as before.
inline void RecordTypedCharacters(TMain& Window, std::string& Received) {
    const TKeyPressEvent Handler = Window.OnKeyPress;
    Window.OnKeyPress = [&Received, Handler](TObject* Sender, char& Key) {
        Received += Key;
        Handler(Sender, Key);
    };
}

// Received: the characters the window's character handler was given.
inline void ExpectTypedKeyOutcome(const TMain& Window, const TTypedKeyCase& Case,
                                  const std::string& Received) {
    EXPECT_EQ(Received, Case.Typed ? std::string(1, Case.Translated) : std::string());
    EXPECT_EQ(Window.Label1.Visible(), !Case.Starts);
    ExpectTypedKeySeries(Window, Case);
}
