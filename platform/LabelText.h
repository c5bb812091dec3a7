#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A label's caption runs one line per carriage return, and the label is as high as its
// lines, each LineHeight pixels, whatever its font measures: the report's lines sit where
// the window was laid out for them in every build. Only the width is measured, by each
// toolkit with its own fonts.

// The caption's lines, at least one; a caption ending in a carriage return ends in an
// empty line.
std::vector<std::string_view> CaptionLines(std::string_view Caption);

// The height of a label of LineCount lines (an empty label is one line high).
int LabelHeight(std::size_t LineCount, int LineHeight);
