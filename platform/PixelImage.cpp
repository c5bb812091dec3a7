/*
 * Draws rectangles, ellipses and image copies straight into a row-major pixel array. Resize sets
 * the dimensions and the array together, and the drawing code relies on the two agreeing when it
 * computes Y * Width + X. Drawing is clipped to the target, so coordinates may lie outside it.
 * Shapes write opaque pixels, while a copy carries the source's values over unchanged.
 */
#include "platform/PixelImage.h"

#include <algorithm>

namespace {

constexpr std::uint32_t Opaque = 0xFF000000U;

// The colour's top byte is replaced by full opacity, so a system colour must be resolved
// beforehand or it would be drawn as its palette index.
void Put(TPixelImage& Image, int X, int Y, TColor Color) {
    if (X < 0 || Y < 0 || X >= Image.Width || Y >= Image.Height) {
        return;
    }
    Image.Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Image.Width) +
                 static_cast<std::size_t>(X)] = Opaque | (Color & 0x00FFFFFFU);
}

// Twice the distances from the box's centre to the pixel's centre, so that all stays integral.
bool InsideEllipse(int X1, int Y1, int X2, int Y2, int X, int Y) {
    // An empty or reversed box ends here, so W and H below are at least 1.
    if (X < X1 || Y < Y1 || X >= X2 || Y >= Y2) {
        return false;
    }
    const std::int64_t W = X2 - X1;
    const std::int64_t H = Y2 - Y1;
    // In the box (0, 0)-(4, 4), pixel (0, 0) has Dx = Dy = -3 and 144 + 144 = 288 exceeds 256, so
    // it is outside; pixel (1, 0) has Dx = -1 and 16 + 144 = 160, so it is inside.
    const std::int64_t Dx = 2 * std::int64_t{X} + 1 - (std::int64_t{X1} + X2);
    const std::int64_t Dy = 2 * std::int64_t{Y} + 1 - (std::int64_t{Y1} + Y2);
    return Dx * Dx * H * H + Dy * Dy * W * W <= W * W * H * H;
}

} // namespace

// Negative sizes count as 0; earlier contents are lost even when the size stays the same.
void TPixelImage::Resize(int AWidth, int AHeight) {
    Width = std::max(AWidth, 0);
    Height = std::max(AHeight, 0);
    Pixels.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height),
                  Opaque | clWhite);
}

// Outside the image the answer is black; inside, the opacity byte is removed so that the result
// compares equal to RGBColor's.
TColor TPixelImage::Pixel(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= Width || Y >= Height) {
        return clBlack;
    }
    return Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(X)] &
           0x00FFFFFFU;
}

// A row at a time: the per-pixel rule costs several times the fill in the page, where the
// window's whole background is filled on every paint.
void DrawRectangle(TPixelImage& Image, int X1, int Y1, int X2, int Y2, const TShapeStyle& Style) {
    // These limits also keep a reversed box empty: with X1 = 5 and X2 = 3, Begin is at least 5 and
    // End at most 3.
    const int Left = std::max(X1, 0);
    const int Right = std::min(X2, Image.Width);
    // The outline's pixels take the brush when there is no pen.
    const std::optional<TColor> Edge = Style.Pen ? Style.Pen : Style.Brush;
    const auto Fill = [&](std::uint32_t* Row, int From, int To,
                          const std::optional<TColor>& Color) {
        const int Begin = std::max(From, Left);
        const int End = std::min(To, Right);
        if (Color && Begin < End) {
            std::fill(Row + Begin, Row + End, Opaque | (*Color & 0x00FFFFFFU));
        }
    };
    for (int Y = std::max(Y1, 0); Y < std::min(Y2, Image.Height); ++Y) {
        std::uint32_t* Row = Image.Pixels.data() +
                             static_cast<std::size_t>(Y) * static_cast<std::size_t>(Image.Width);
        if (Y == Y1 || Y == Y2 - 1) {
            Fill(Row, X1, X2, Edge);
            continue;
        }
        // With X1 = 2 and X2 = 6, the edge takes columns 2 and 5 and the brush 3 and 4.
        Fill(Row, X1, X1 + 1, Edge);
        Fill(Row, X1 + 1, X2 - 1, Style.Brush);
        Fill(Row, X2 - 1, X2, Edge);
    }
}

void DrawEllipse(TPixelImage& Image, int X1, int Y1, int X2, int Y2, const TShapeStyle& Style) {
    for (int Y = std::max(Y1, 0); Y < std::min(Y2, Image.Height); ++Y) {
        for (int X = std::max(X1, 0); X < std::min(X2, Image.Width); ++X) {
            if (!InsideEllipse(X1, Y1, X2, Y2, X, Y)) {
                continue;
            }
            // Neighbours are tested against the ellipse, not the image, so a shape cut off by the
            // image's border gets no outline along the cut.
            const bool Edge = !InsideEllipse(X1, Y1, X2, Y2, X - 1, Y) ||
                              !InsideEllipse(X1, Y1, X2, Y2, X + 1, Y) ||
                              !InsideEllipse(X1, Y1, X2, Y2, X, Y - 1) ||
                              !InsideEllipse(X1, Y1, X2, Y2, X, Y + 1);
            if (Edge && Style.Pen) {
                Put(Image, X, Y, *Style.Pen);
            } else if (Style.Brush) {
                Put(Image, X, Y, *Style.Brush);
            }
        }
    }
}

void CopyImage(TPixelImage& Target, int X, int Y, const TPixelImage& Source) {
    // The source's columns that land inside the target.
    const int From = std::max(0, -X);
    // A source 5 wide at X = -2 in a target 10 wide gives From = 2 and To = 5: columns 2 to 4 land
    // on 0 to 2.
    const int To = std::min(Source.Width, Target.Width - X);
    if (From >= To) {
        return;
    }
    for (int Row = std::max(0, -Y); Row < std::min(Source.Height, Target.Height - Y); ++Row) {
        const std::uint32_t* In = Source.Pixels.data() + static_cast<std::size_t>(Row) *
                                                             static_cast<std::size_t>(Source.Width);
        std::uint32_t* Out = Target.Pixels.data() + static_cast<std::size_t>(Y + Row) *
                                                        static_cast<std::size_t>(Target.Width);
        std::copy(In + From, In + To, Out + X + From);
    }
}
