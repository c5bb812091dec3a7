/*
 * Plays the shared worked example in a Qt window, its keys, presses and releases sent as QTest
 * events to the window's widget.
 */
#pragma once

#include "Fixture.h"
#include "tests/shared/WorkedExample.h"
#include "tests/shared/WorkedExampleText.h"

#include <string>

inline void PlayWorkedExample(TQueuedRandom& Random, TFakeClock& Clock, TMain& Window,
                              char ModeKey = 'r') {
    QWidget* Form = Window.Widget().Q;
    /* Six arguments select the shared overload, so this call does not recurse. */
    PlayWorkedExample(
        Random, Clock, ModeKey, [Form](char Key) { QTest::keyClick(Form, Key); },
        [Form](TPoint At) {
            QTest::mousePress(Form, Qt::LeftButton, Qt::NoModifier, QPoint(At.X, At.Y));
        },
        [Form](TPoint At) {
            QTest::mouseRelease(Form, Qt::LeftButton, Qt::NoModifier, QPoint(At.X, At.Y));
        });
}
