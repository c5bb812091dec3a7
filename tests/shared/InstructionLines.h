#pragma once

// The instructions as the user must read them, written out line by line here
// rather than taken from the program, so that a typo in the program shows.
// Windows-1252: 0xE9 is é.

#include <string>

inline const char* const InstructionLines[12] = {
    "Vous devez cliquez le plus vite possible",
    "sur les cibles en rouge. Plus vous cliquez",
    "vite et pr\xE9"
    "cis\xE9"
    "ment, mieux c'est.",
    "",
    "Appuyez sur la touche correspondant au mode",
    " voulu:",
    "",
    "R - Mode r\xE9"
    "flexe: vous ne voyez qu'une seule",
    "  cible.",
    "A - Mode anticipation: vous devez cliquer sur",
    "  la cible en rouge, mais vous voyez (en bleu)",
    "  la cible suivante.",
};

// The lines joined by single CRs, as the instruction label holds them.
inline std::string InstructionText() {
    std::string Text = InstructionLines[0];
    for (int Line = 1; Line < 12; ++Line) {
        Text += '\r';
        Text += InstructionLines[Line];
    }
    return Text;
}
