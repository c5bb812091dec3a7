/*
 * Plays a complete series of twenty clicks through Qt's test events, with queued random values
 * fixing the targets and a fake clock fixing the times, so its results are the same on every run.
 */
#pragma once

#include "Fixture.h"
#include "tests/shared/WorkedExampleText.h"

#include <string>

// Five clicks on a target at (200, 200), repeated four times: 5, 0, 13, 20 and
// 21 pixels from the centre, 620, 540, 710, 480 and 905 ms apart.
inline void PlayWorkedExample(TQueuedRandom& Random, TFakeClock& Clock, TMain& Window,
                              char ModeKey = 'r') {
    // Each pair places one target: enough for the first and for one more after each of the twenty
    // clicks.
    for (int I = 0; I < 21; ++I) {
        Random.Values.push_back(175);
        Random.Values.push_back(175);
    }
    struct TClick {
        int X;
        int Y;
        std::int64_t Ms;
    };
    // The fourth click is 12 and 16 pixels off, and the root of 144 + 256 is 20.
    const TClick Five[] = {
        {205, 200, 620}, {200, 200, 540}, {213, 200, 710}, {212, 216, 480}, {221, 200, 905}};
    QTest::keyClick(Window.Widget().Q, ModeKey);
    for (int Round = 0; Round < 4; ++Round) {
        for (const TClick& Click : Five) {
            QTest::mousePress(Window.Widget().Q, Qt::LeftButton, Qt::NoModifier,
                              QPoint(Click.X, Click.Y));
            // The clock moves only here, between press and release, so successive releases lie
            // exactly Ms apart; a round takes 3255 ms.
            Clock.Now += Click.Ms;
            QTest::mouseRelease(Window.Widget().Q, Qt::LeftButton, Qt::NoModifier,
                                QPoint(Click.X, Click.Y));
        }
    }
}
