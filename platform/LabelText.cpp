/*
 * Splits a caption at carriage returns and turns a line count into a pixel height.
 */
#include "platform/LabelText.h"

#include <algorithm>

// The views point into the caller's text and must not outlive it.
std::vector<std::string_view> CaptionLines(std::string_view Caption) {
    std::vector<std::string_view> Lines;
    for (;;) {
        const std::size_t End = Caption.find('\r');
        Lines.push_back(Caption.substr(0, End));
        if (End == std::string_view::npos) {
            return Lines;
        }
        Caption.remove_prefix(End + 1);
    }
}

int LabelHeight(std::size_t LineCount, int LineHeight) {
    return static_cast<int>(std::max<std::size_t>(LineCount, 1)) * LineHeight;
}
