// A build tool of the page: writes, as JSON, what the page shows before its program has
// started: the field and the instructions as the window sets them. The page's start-up
// script draws that at once, and the program takes the same elements over when it starts.

#include "app/Instructions.h"
#include "core/Constants.h"
#include "platform/CodePage.h"
#include "platform/PixelImage.h"
#include "platform/web/JsonText.h"
#include "platform/web/PageColor.h"

#include <cstdio>
#include <string>

namespace {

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
                JsonString(Cp1252ToUtf8(Instructions)).c_str(),
                JsonString(InstructionsFont.Name).c_str(), InstructionsFont.Height,
                InstructionsFont.LineHeight, Rgb(InstructionsFont.Color), Rgb(LabelColor));
    return 0;
}
