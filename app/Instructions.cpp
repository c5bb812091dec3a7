/*
 * Holds the French start text and its font as constants.
 */
#include "app/Instructions.h"

// The literal breaks after each \xE9 because a hex escape takes in every hex digit that follows:
// in "pr\xE9cis" the c would join the escape, and so would the f of "flexe". Adjacent pieces are
// joined into one string.
const char* const Instructions = "Vous devez cliquez le plus vite possible\r"
                                 "sur les cibles en rouge. Plus vous cliquez\r"
                                 "vite et pr\xE9"
                                 "cis\xE9"
                                 "ment, mieux c'est.\r"
                                 "\r"
                                 "Appuyez sur la touche correspondant au mode\r"
                                 " voulu:\r"
                                 "\r"
                                 "R - Mode r\xE9"
                                 "flexe: vous ne voyez qu'une seule\r"
                                 "  cible.\r"
                                 "A - Mode anticipation: vous devez cliquer sur\r"
                                 "  la cible en rouge, mais vous voyez (en bleu)\r"
                                 "  la cible suivante.";

const TFont InstructionsFont{"MS Sans Serif", 16, 20, clWindowText};
