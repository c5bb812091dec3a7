#include "Fixture.h"

#include <emscripten/emscripten.h>

std::string FromPage(const std::string& Utf8) {
    std::string Bytes;
    for (std::size_t At = 0; At < Utf8.size();) {
        const auto Lead = static_cast<unsigned char>(Utf8[At]);
        const int Length = Lead < 0x80 ? 1 : Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : 4;
        char32_t Code = Length == 1 ? Lead : Lead & (0x7F >> Length);
        for (int Next = 1; Next < Length && At + Next < Utf8.size(); ++Next) {
            Code = (Code << 6) | (static_cast<unsigned char>(Utf8[At + Next]) & 0x3F);
        }
        At += static_cast<std::size_t>(Length);
        // The page breaks a label's lines with LF where the program holds CR.
        if (Code == U'\n') {
            Bytes += '\r';
        } else if (const std::optional<char> Byte = UnicodeToCp1252(Code)) {
            Bytes += *Byte;
        } else {
            Bytes += '?';
        }
    }
    return Bytes;
}

std::vector<TColor> WebWindowTest::ShownField() const {
    std::vector<std::uint8_t> Rgba(static_cast<std::size_t>(ClientSize) * ClientSize * 4);
    std::vector<TColor> Field(static_cast<std::size_t>(ClientSize) * ClientSize, clBlack);
    if (pvt_read_field(Rgba.data(), ClientSize, ClientSize) == 0) {
        ADD_FAILURE() << "the field's canvas is not " << ClientSize << " x " << ClientSize;
        return Field;
    }
    for (std::size_t Pixel = 0; Pixel < Field.size(); ++Pixel) {
        Field[Pixel] = RGBColor(Rgba[Pixel * 4], Rgba[Pixel * 4 + 1], Rgba[Pixel * 4 + 2]);
    }
    return Field;
}

TShownError ShownError() {
    return {pvt_error_open() != 0,
            FromPage(PageText([](char* B, int S) { return pvt_error_text(0, B, S); })),
            FromPage(PageText([](char* B, int S) { return pvt_error_text(1, B, S); }))};
}
