/*
 * Draws rectangles, ellipses and copies into images in memory and reads them back pixel by pixel.
 * The shapes take a left and top edge that belong to them and a right and bottom edge that do not,
 * with a pen for the outline and a brush for the inside, either of which may be absent. Some
 * results are compared with a picture in characters or at chosen points, and the last test works
 * out the expected colour of every pixel by itself.
 */
#include "platform/PixelImage.h"
#include "tests/shared/PixelImageTarget.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr TColor LightBlue = RGBColor(128, 128, 255);

// Turns a 40 x 40 square into rows of characters. A '?' marks a colour that is not expected at
// all. The opening line feed is part of the result, so the picture compared with it must begin
// with one too.
std::string Picture(const TPixelImage& Image, int Left, int Top, TColor Fill) {
    std::string Rows = "\n";
    for (int Y = Top; Y < Top + 40; ++Y) {
        for (int X = Left; X < Left + 40; ++X) {
            const TColor Colour = Image.Pixel(X, Y);
            Rows += Colour == clWhite ? '.' : Colour == clBlack ? '#' : Colour == Fill ? 'o' : '?';
        }
        Rows += '\n';
    }
    return Rows;
}

} // namespace

TEST(PixelImage, ANewImageIsWhiteAndOutsideReadsBlack) {
    TPixelImage Image;
    Image.Resize(3, 2);
    EXPECT_EQ(Image.Pixel(0, 0), clWhite);
    EXPECT_EQ(Image.Pixel(2, 1), clWhite);
    // Reading outside the image is allowed and gives black, on the far side as well as at negative
    // positions.
    EXPECT_EQ(Image.Pixel(3, 0), clBlack);
    EXPECT_EQ(Image.Pixel(-1, 0), clBlack);
    // Bytes red, green, blue, alpha, as a canvas takes them.
    Image.Pixels[0] = 0;
    // The pixel was cleared first, alpha included, so the 0xFF below shows that drawing sets the
    // alpha byte. Without a pen the brush colours even a rectangle of one pixel.
    DrawRectangle(Image, 0, 0, 1, 1, {std::nullopt, RGBColor(1, 2, 3)});
    const auto* Bytes = reinterpret_cast<const unsigned char*>(Image.Pixels.data());
    EXPECT_EQ((std::string{char(Bytes[0]), char(Bytes[1]), char(Bytes[2]), char(Bytes[3])}),
              (std::string{1, 2, 3, char(0xFF)}));
}

TEST(PixelImage, ATargetIsTheSharedPicture) {
    TPixelImage Image;
    Image.Resize(400, 400);
    DrawEllipse(Image, 80, 80, 120, 120, {clBlack, clRed});
    EXPECT_EQ(Picture(Image, 80, 80, clRed), PixelImageTargetPicture);
    // Nothing outside the 40 x 40 square.
    for (int I = 0; I < 400; ++I) {
        // The shape covers 80 to 119 in both directions, so 79 and 120 are the first rows and
        // columns outside it.
        EXPECT_EQ(Image.Pixel(I, 79), clWhite);
        EXPECT_EQ(Image.Pixel(I, 120), clWhite);
        EXPECT_EQ(Image.Pixel(79, I), clWhite);
        EXPECT_EQ(Image.Pixel(120, I), clWhite);
    }
}

TEST(PixelImage, ARectangleCoversItsSquareOutlineIncluded) {
    TPixelImage Image;
    Image.Resize(400, 400);
    DrawEllipse(Image, 10, 10, 50, 50, {clBlack, LightBlue});
    // White over the ellipse's own bounds must leave no trace of it, outline included.
    DrawRectangle(Image, 10, 10, 50, 50, {clWhite, clWhite});
    for (int Y = 0; Y < 400; ++Y) {
        for (int X = 0; X < 400; ++X) {
            ASSERT_EQ(Image.Pixel(X, Y), clWhite) << X << ", " << Y;
        }
    }
    // Of these nine pixels only the middle one is inside the outline. (3, 3) is already beyond the
    // rectangle.
    DrawRectangle(Image, 0, 0, 3, 3, {clBlack, clRed});
    EXPECT_EQ(Image.Pixel(1, 1), clRed);
    EXPECT_EQ(Image.Pixel(0, 1), clBlack);
    EXPECT_EQ(Image.Pixel(2, 2), clBlack);
    EXPECT_EQ(Image.Pixel(3, 3), clWhite);
}

TEST(PixelImage, ShapesAreClippedAtTheImageEdge) {
    TPixelImage Image;
    Image.Resize(400, 400);
    // Centred on the image's corners, so only a quarter of each ellipse is visible and the corner
    // pixel shows its fill.
    DrawEllipse(Image, -20, -20, 20, 20, {clBlack, clRed});
    DrawEllipse(Image, 380, 380, 420, 420, {clBlack, clRed});
    EXPECT_EQ(Image.Pixel(0, 0), clRed);
    EXPECT_EQ(Image.Pixel(399, 399), clRed);
    EXPECT_EQ(Image.Pixel(200, 200), clWhite);
}

TEST(PixelImage, CopyPutsTheSourceAtItsPlace) {
    TPixelImage Source;
    Source.Resize(2, 2);
    // Only (0, 0) turns red and the other three pixels stay white, which tells below which source
    // pixel was copied.
    DrawRectangle(Source, 0, 0, 1, 1, {clRed, clRed});
    TPixelImage Target;
    Target.Resize(4, 4);
    DrawRectangle(Target, 0, 0, 4, 4, {clBlack, clBlack});
    // Only the source's (0, 0) fits at this corner. At (-1, -1) further down, only its (1, 1)
    // does.
    CopyImage(Target, 3, 3, Source);
    EXPECT_EQ(Target.Pixel(3, 3), clRed);
    EXPECT_EQ(Target.Pixel(2, 2), clBlack);
    CopyImage(Target, -1, -1, Source);
    EXPECT_EQ(Target.Pixel(0, 0), clWhite);
}

// Rectangles and copies cut by each edge of the image, thin ones, and a clear pen or brush:
// every pixel as the outline-and-fill rule gives it, the rest untouched.
TEST(PixelImage, RectanglesAndCopiesFollowTheRuleAtEveryPixel) {
    struct TCase {
        int X1, Y1, X2, Y2;
        std::optional<TColor> Pen, Brush;
    };
    // {4, 4, 5, 9} is one pixel wide and so all outline. {9, 2, 4, 8} has its right edge left of
    // its left edge and draws nothing, and {12, 2, 20, 8} lies wholly beyond the ten columns.
    const TCase Cases[] = {
        {2, 3, 9, 7, clBlack, clRed},      {-3, -2, 4, 5, clBlack, clRed},
        {6, 5, 15, 14, clBlack, clRed},    {-5, -5, 20, 20, clBlack, clRed},
        {4, 4, 5, 9, clBlack, clRed},      {3, 6, 9, 7, clBlack, clRed},
        {1, 1, 8, 8, std::nullopt, clRed}, {1, 1, 8, 8, clBlack, std::nullopt},
        {9, 2, 4, 8, clBlack, clRed},      {12, 2, 20, 8, clBlack, clRed},
    };
    // A colour that no case draws with, so an untouched pixel can be recognised.
    constexpr TColor Before = RGBColor(9, 9, 9);
    for (const TCase& Case : Cases) {
        TPixelImage Image;
        Image.Resize(10, 9);
        DrawRectangle(Image, 0, 0, 10, 9, {Before, Before});
        DrawRectangle(Image, Case.X1, Case.Y1, Case.X2, Case.Y2, {Case.Pen, Case.Brush});
        for (int Y = 0; Y < 9; ++Y) {
            for (int X = 0; X < 10; ++X) {
                const bool Inside = X >= Case.X1 && X < Case.X2 && Y >= Case.Y1 && Y < Case.Y2;
                const bool Edge =
                    X == Case.X1 || X == Case.X2 - 1 || Y == Case.Y1 || Y == Case.Y2 - 1;
                // Without a pen the brush also takes the outline. Without a brush the inside has
                // no colour to draw and keeps Before.
                const std::optional<TColor> Drawn = Edge && Case.Pen ? Case.Pen : Case.Brush;
                const TColor Expected = Inside && Drawn ? *Drawn : Before;
                ASSERT_EQ(Image.Pixel(X, Y), Expected)
                    << "rectangle " << Case.X1 << "," << Case.Y1 << "," << Case.X2 << "," << Case.Y2
                    << " at " << X << ", " << Y;
            }
        }
        // The same image copied at the same offsets: only the overlap moves.
        TPixelImage Target;
        Target.Resize(10, 9);
        CopyImage(Target, Case.X1, Case.Y1, Image);
        for (int Y = 0; Y < 9; ++Y) {
            for (int X = 0; X < 10; ++X) {
                // Read before it is known whether the source reaches this pixel. Outside the
                // source this is black, and the check uses white instead, the colour of a new
                // image.
                const TColor Expected = Image.Pixel(X - Case.X1, Y - Case.Y1);
                const bool Covered =
                    X - Case.X1 >= 0 && X - Case.X1 < 10 && Y - Case.Y1 >= 0 && Y - Case.Y1 < 9;
                ASSERT_EQ(Target.Pixel(X, Y), Covered ? Expected : clWhite)
                    << "copy at " << Case.X1 << "," << Case.Y1 << ": " << X << ", " << Y;
            }
        }
    }
}
