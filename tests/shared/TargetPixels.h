#pragma once

// The pixels of a drawn target, written down once per implementation as a 40 x 40
// picture in text (each build draws its circles its own way), and the comparison
// of a whole field with what the targets drawn on it should give.

#include "platform/Graphics.h"
#include "tests/shared/FakeSources.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

inline constexpr int TargetSquareSize = 40;
inline constexpr TColor LightBlue = RGBColor(128, 128, 255);

// One row per line: '.' white, '#' the black outline, 'o' the fill.
using TTargetPicture = std::vector<std::string>;

// The rows of a picture written as one text, one line per row; blank lines are skipped.
inline TTargetPicture PictureRows(const char* Text) {
    TTargetPicture Rows;
    std::istringstream Lines(Text);
    for (std::string Line; std::getline(Lines, Line);) {
        if (!Line.empty()) {
            Rows.push_back(Line);
        }
    }
    return Rows;
}

struct TDrawnTarget {
    TPoint Centre;
    TColor Fill;
};

// What the field shows at (X, Y) once the targets are drawn in order on white.
inline TColor ExpectedPixel(const TTargetPicture& Picture, const std::vector<TDrawnTarget>& Targets,
                            int X, int Y) {
    TColor Colour = clWhite;
    for (const TDrawnTarget& Target : Targets) {
        const int Column = X - (Target.Centre.X - TargetSquareSize / 2);
        const int Row = Y - (Target.Centre.Y - TargetSquareSize / 2);
        if (Row < 0 || Column < 0 || Row >= TargetSquareSize || Column >= TargetSquareSize) {
            continue;
        }
        switch (Picture[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)]) {
        case '#':
            Colour = clBlack;
            break;
        case 'o':
            Colour = Target.Fill;
            break;
        default: // the square's corners, outside the circle, keep what lies beneath
            break;
        }
    }
    return Colour;
}

// A target's square as the picture text would write it; '?' for a colour that is
// neither white, black nor the fill.
template <class TReadPixel>
TTargetPicture DrawnPicture(TReadPixel&& Pixel, TPoint Centre, TColor Fill) {
    TTargetPicture Rows;
    for (int Y = Centre.Y - TargetSquareSize / 2; Y < Centre.Y + TargetSquareSize / 2; ++Y) {
        std::string Row;
        for (int X = Centre.X - TargetSquareSize / 2; X < Centre.X + TargetSquareSize / 2; ++X) {
            const TColor Colour = Pixel(X, Y);
            Row += Colour == clWhite ? '.' : Colour == clBlack ? '#' : Colour == Fill ? 'o' : '?';
        }
        Rows.push_back(Row);
    }
    return Rows;
}

// Compares every pixel of the 400 x 400 field with the targets drawn on white; on a
// difference, shows the first target's square as drawn.
template <class TReadPixel>
void ExpectField(TReadPixel&& Pixel, const TTargetPicture& Picture,
                 const std::vector<TDrawnTarget>& Targets) {
    ASSERT_EQ(Picture.size(), static_cast<std::size_t>(TargetSquareSize));
    int Wrong = 0;
    std::ostringstream First;
    for (int Y = 0; Y < 400; ++Y) {
        for (int X = 0; X < 400; ++X) {
            const TColor Expected = ExpectedPixel(Picture, Targets, X, Y);
            const TColor Actual = Pixel(X, Y);
            if (Actual != Expected) {
                if (Wrong == 0) {
                    First << std::hex << "first at " << std::dec << X << "," << Y << ": 0x"
                          << std::hex << Actual << " instead of 0x" << Expected << std::dec;
                }
                ++Wrong;
            }
        }
    }
    std::string Drawn;
    if (Wrong != 0 && !Targets.empty()) {
        for (const std::string& Row : DrawnPicture(Pixel, Targets[0].Centre, Targets[0].Fill)) {
            Drawn += Row + "\n";
        }
    }
    EXPECT_EQ(Wrong, 0) << First.str() << "\nthe first target as drawn:\n" << Drawn;
}
