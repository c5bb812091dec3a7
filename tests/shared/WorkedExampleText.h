#pragma once

#include <string>

// The report and the copied text of the series whose twenty samples repeat,
// four times: 620 ms at 5 px, 540 ms at 0 px, 710 ms at 13 px, 480 ms at
// 20 px and 905 ms at 21 px from the target's centre.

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
                       "   R\xE9ussite: 80%\r"
                       "\r"
                       "=> Cibles/Minute: 73") +
           Separator +
           "7 c/m\r"
           "\r"
           "Appuyez sur R ou A pour\r"
           "recommencer dans le mode voulu.";
}

// Lines 1 to 13 of the report, CR LF between them, no break at the end.
inline std::string WorkedExampleCopy(char Separator) {
    return std::string("Vos pires perfs\r\n"
                       "   Pr\xE9"
                       "cision: 1189 / 10000\r\n"
                       "   Vitesse: 905 ms/clic\r\n"
                       "Vos meilleurs perfs\r\n"
                       "   Pr\xE9"
                       "cision: 10000 / 10000\r\n"
                       "   Vitesse: 480 ms/clic\r\n"
                       "\r\n"
                       "Moyenne\r\n"
                       "   Pr\xE9"
                       "cision: 4129 / 10000\r\n"
                       "   Vitesse: 651 ms/clic\r\n"
                       "   R\xE9ussite: 80%\r\n"
                       "\r\n"
                       "=> Cibles/Minute: 73") +
           Separator + "7 c/m";
}
