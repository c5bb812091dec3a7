// Writes, as JSON, what the page shows before its program has started: the field and the
// instructions as the window sets them. The page's start-up script draws that at once,
// and the program takes the same elements over when it starts.

#include "app/Instructions.h"
#include "core/Constants.h"
#include "platform/CodePage.h"
#include "platform/PixelImage.h"
#include "platform/web/PageColor.h"

#include <cstdio>
#include <string>

namespace {

std::string Quoted(const std::string& Utf8) {
    std::string Out = "\"";
    for (const char Character : Utf8) {
        const auto Byte = static_cast<unsigned char>(Character);
        if (Character == '"' || Character == '\\') {
            Out += '\\';
            Out += Character;
        } else if (Byte < 0x20 || Character == '<') {
            // '<' escaped too, so that no "</script" can end the page's script early.
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\u%04x", Byte);
            Out += Escape;
        } else {
            Out += Character;
        }
    }
    return Out + '"';
}

int Rgb(TColor Color) {
    return static_cast<int>(PageColor(Color) & 0x00FFFFFFU);
}

} // namespace

int main() {
    TPixelImage Fresh;
    Fresh.Resize(1, 1);
    std::printf("{\"field\":%d,\"fieldColor\":%d,\"face\":%d,\"text\":%s,\"font\":%s,"
                "\"height\":%d,\"lineHeight\":%d,\"color\":%d,\"background\":%d}\n",
                FieldSize, Rgb(Fresh.Pixel(0, 0)), Rgb(clBtnFace),
                Quoted(Cp1252ToUtf8(Instructions)).c_str(), Quoted(InstructionsFont.Name).c_str(),
                InstructionsFont.Height, InstructionsFont.LineHeight, Rgb(InstructionsFont.Color),
                Rgb(LabelColor));
    return 0;
}
