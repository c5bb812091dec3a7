#pragma once

#include <cstdio>
#include <string>

// A UTF-8 text as a JSON string. '<' is escaped too, so that the text can sit inside a
// page's script element without ending it.
inline std::string JsonString(const std::string& Utf8) {
    std::string Out = "\"";
    for (const char Character : Utf8) {
        const auto Byte = static_cast<unsigned char>(Character);
        if (Character == '"' || Character == '\\') {
            Out += '\\';
            Out += Character;
        } else if (Byte < 0x20 || Character == '<') {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\u%04x", Byte);
            Out += Escape;
        } else {
            Out += Character;
        }
    }
    return Out + '"';
}
