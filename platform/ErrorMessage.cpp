/*
 * Ends a displayed message with a full stop; "Failed!" and empty text stay unchanged.
 */
#include "platform/Application.h"

std::string MessageForDisplay(const std::string& Message) {
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.') {
        return Message + '.';
    }
    return Message;
}
