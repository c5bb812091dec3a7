#pragma once

#include "Fixture.h"

#include <string>

// Five clicks on a target at (200, 200), repeated four times: 5, 0, 13, 20 and
// 21 pixels from the centre, 620, 540, 710, 480 and 905 ms apart.
inline void PlayWorkedExample(WindowTest& Test, TQueuedRandom& Random, TFakeClock& Clock,
                              TMain& Window, char ModeKey = 'r') {
    for (int I = 0; I < 21; ++I) {
        Random.Values.push_back(175);
        Random.Values.push_back(175);
    }
    struct TClick {
        int X;
        int Y;
        std::int64_t Ms;
    };
    const TClick Five[] = {
        {205, 200, 620}, {200, 200, 540}, {213, 200, 710}, {212, 216, 480}, {221, 200, 905}};
    QTest::keyClick(Window.Widget().Q, ModeKey);
    for (int Round = 0; Round < 4; ++Round) {
        for (const TClick& Click : Five) {
            QTest::mousePress(Window.Widget().Q, Qt::LeftButton, Qt::NoModifier,
                              QPoint(Click.X, Click.Y));
            Clock.Now += Click.Ms;
            QTest::mouseRelease(Window.Widget().Q, Qt::LeftButton, Qt::NoModifier,
                                QPoint(Click.X, Click.Y));
        }
    }
    (void)Test;
}

inline std::string WorkedExampleReport(char Separator) {
    return std::string("Vos pires perfs\r"
                       "   Pr\xE9"
                       "cision: 1189 / 10000\r"
                       "   Vitesse: 905 ms/clic\r"
                       "Vos meilleurs perfs\r"
                       "   Pr\xE9"
                       "cision: 10000 / 10000\r"
                       "   Vitesse: 480 ms/clic\r"
                       "\r"
                       "Moyenne\r"
                       "   Pr\xE9"
                       "cision: 4129 / 10000\r"
                       "   Vitesse: 651 ms/clic\r"
                       "   R\xE9"
                       "ussite: 80%\r"
                       "\r"
                       "=> Cibles/Minute: 73") +
           Separator +
           "7 c/m\r"
           "\r"
           "Appuyez sur R ou A pour\r"
           "recommencer dans le mode voulu.";
}
