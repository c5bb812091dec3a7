#pragma once

#include "platform/Graphics.h"

#include <cstdint>
#include <optional>
#include <vector>

// An image drawn pixel by pixel with GDI's rules, for the layers that have no GDI: each
// pixel is 0xFF000000 | $00BBGGRR, which in memory is the bytes red, green, blue, alpha.
struct TPixelImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    // A newly sized image is white.
    void Resize(int AWidth, int AHeight);
    TColor Pixel(int X, int Y) const;
};

// Nothing for a clear pen or brush; colours are plain RGB, no system colour.
struct TShapeStyle {
    std::optional<TColor> Pen;
    std::optional<TColor> Brush;
};

// The shapes cover X1..X2-1 and Y1..Y2-1: a 1-pixel outline in the pen, filled with the brush.
void DrawRectangle(TPixelImage& Image, int X1, int Y1, int X2, int Y2, const TShapeStyle& Style);
// The ellipse inscribed in the box: every pixel whose centre lies on or inside it; the
// outline is the pixels of that set with a side on a pixel outside it.
void DrawEllipse(TPixelImage& Image, int X1, int Y1, int X2, int Y2, const TShapeStyle& Style);
void CopyImage(TPixelImage& Target, int X, int Y, const TPixelImage& Source);
