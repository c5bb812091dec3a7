/*
 * Turns what the page shows into the program's own terms for the window tests: text into
 * Windows-1252, canvas bytes into colours. A failed conversion records a test failure and still
 * returns a value, so the calling test runs on.
 */
#include "Fixture.h"

#include <emscripten/emscripten.h>

#include <algorithm>

std::string FromPage(const std::string& Utf8) {
    // The page breaks a label's lines with LF where the program holds CR.
    std::string Text = Utf8;
    std::replace(Text.begin(), Text.end(), '\n', '\r');
    std::string Why;
    if (std::optional<std::string> Bytes = Utf8ToCp1252(Text, Why)) {
        return *Bytes;
    }
    // Not a FAIL, which returns without a value and so cannot stand in a function that returns a
    // string.
    ADD_FAILURE() << "the page shows a text the program cannot hold: " << Why;
    return Text;
}

std::vector<TColor> WebWindowTest::ShownField() const {
    std::vector<std::uint8_t> Rgba(static_cast<std::size_t>(ClientSize) * ClientSize * 4);
    std::vector<TColor> Field(static_cast<std::size_t>(ClientSize) * ClientSize, clBlack);
    if (pvt_read_field(Rgba.data(), ClientSize, ClientSize) == 0) {
        ADD_FAILURE() << "the field's canvas is not " << ClientSize << " x " << ClientSize;
        return Field;
    }
    for (std::size_t Pixel = 0; Pixel < Field.size(); ++Pixel) {
        // Four bytes a pixel: pixel 1 is read from bytes 4 to 6, and its alpha in byte 7 is left
        // out.
        Field[Pixel] = RGBColor(Rgba[Pixel * 4], Rgba[Pixel * 4 + 1], Rgba[Pixel * 4 + 2]);
    }
    return Field;
}

TShownError ShownError() {
    return {pvt_error_open() != 0,
            FromPage(PageText([](char* B, int S) { return pvt_error_text(0, B, S); })),
            FromPage(PageText([](char* B, int S) { return pvt_error_text(1, B, S); }))};
}
