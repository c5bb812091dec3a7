#pragma once

#include <cstdint>
#include <memory>

// A colour as $00BBGGRR (red in the low byte), or a system colour: top byte
// 0xFF, low byte the index of the system palette entry.
using TColor = std::uint32_t;

constexpr TColor RGBColor(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    return TColor{R} | (TColor{G} << 8) | (TColor{B} << 16);
}

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clRed = RGBColor(255, 0, 0);

constexpr TColor clSystemColor = 0xFF000000U;
constexpr TColor clWindowText = clSystemColor | 8U;
constexpr TColor clBtnFace = clSystemColor | 15U;
constexpr TColor clBtnText = clSystemColor | 18U;

enum TPenStyle { psSolid, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TBitmap;
struct TCanvasTarget;

// Drawing with GDI's rules: a shape given by (X1, Y1)-(X2, Y2) covers X1..X2-1
// and Y1..Y2-1, outlined with a 1-pixel pen and filled with the brush, no antialiasing.
class TCanvas {
public:
    explicit TCanvas(TCanvasTarget& Target);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;

    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Draw(int X, int Y, const TBitmap& Image);

private:
    TCanvasTarget& Target;
};

struct TBitmapImage;

// An off-screen image; a newly sized one is white.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    void SetSize(int AWidth, int AHeight);
    int Width() const;
    int Height() const;
    TCanvas& Canvas() { return *FCanvas; }
    // The colour of one pixel, as RGBColor would give it.
    TColor Pixel(int X, int Y) const;

    TBitmapImage& Image() const { return *FImage; }

private:
    std::unique_ptr<TBitmapImage> FImage;
    std::unique_ptr<TCanvasTarget> FTarget;
    std::unique_ptr<TCanvas> FCanvas;
};
