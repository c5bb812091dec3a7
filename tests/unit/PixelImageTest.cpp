#include "platform/PixelImage.h"
#include "tests/shared/PixelImageTarget.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr TColor LightBlue = RGBColor(128, 128, 255);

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
    EXPECT_EQ(Image.Pixel(3, 0), clBlack);
    EXPECT_EQ(Image.Pixel(-1, 0), clBlack);
    // Bytes red, green, blue, alpha, as a canvas takes them.
    Image.Pixels[0] = 0;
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
    DrawRectangle(Image, 10, 10, 50, 50, {clWhite, clWhite});
    for (int Y = 0; Y < 400; ++Y) {
        for (int X = 0; X < 400; ++X) {
            ASSERT_EQ(Image.Pixel(X, Y), clWhite) << X << ", " << Y;
        }
    }
    DrawRectangle(Image, 0, 0, 3, 3, {clBlack, clRed});
    EXPECT_EQ(Image.Pixel(1, 1), clRed);
    EXPECT_EQ(Image.Pixel(0, 1), clBlack);
    EXPECT_EQ(Image.Pixel(2, 2), clBlack);
    EXPECT_EQ(Image.Pixel(3, 3), clWhite);
}

TEST(PixelImage, ShapesAreClippedAtTheImageEdge) {
    TPixelImage Image;
    Image.Resize(400, 400);
    DrawEllipse(Image, -20, -20, 20, 20, {clBlack, clRed});
    DrawEllipse(Image, 380, 380, 420, 420, {clBlack, clRed});
    EXPECT_EQ(Image.Pixel(0, 0), clRed);
    EXPECT_EQ(Image.Pixel(399, 399), clRed);
    EXPECT_EQ(Image.Pixel(200, 200), clWhite);
}

TEST(PixelImage, CopyPutsTheSourceAtItsPlace) {
    TPixelImage Source;
    Source.Resize(2, 2);
    DrawRectangle(Source, 0, 0, 1, 1, {clRed, clRed});
    TPixelImage Target;
    Target.Resize(4, 4);
    DrawRectangle(Target, 0, 0, 4, 4, {clBlack, clBlack});
    CopyImage(Target, 3, 3, Source);
    EXPECT_EQ(Target.Pixel(3, 3), clRed);
    EXPECT_EQ(Target.Pixel(2, 2), clBlack);
    CopyImage(Target, -1, -1, Source);
    EXPECT_EQ(Target.Pixel(0, 0), clWhite);
}
