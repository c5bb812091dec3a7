/*
 * Supplies the French message, newline included, for a start without a display.
 */
#include "platform/NoDisplay.h"

std::string NoDisplayMessage() {
    return "Pivolette : aucun affichage graphique n'est disponible, lancez le programme depuis une "
           "session graphique.\n";
}
