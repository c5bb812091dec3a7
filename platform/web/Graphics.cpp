/*
 * Implements the canvas and the bitmap by drawing into pixel images in memory. A canvas turns its
 * pen and brush into a shape style and draws on its target's image, which belongs to a form or a
 * bitmap.
 */
#include "platform/web/CanvasTarget.h"
#include "platform/web/Widgets.h"

namespace {

// A clear pen or brush leaves its part of the style at the default. Colours are resolved here
// because the image stores plain pixels, not system colours.
TShapeStyle StyleOf(const TPen& Pen, const TBrush& Brush) {
    TShapeStyle Style;
    if (Pen.Style != psClear) {
        Style.Pen = PageColor(Pen.Color);
    }
    if (Brush.Style != bsClear) {
        Style.Brush = PageColor(Brush.Color);
    }
    return Style;
}

} // namespace

TCanvas::TCanvas(TCanvasTarget& ATarget) : Target(ATarget) {}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    DrawRectangle(Target.Image(), X1, Y1, X2, Y2, StyleOf(Pen, Brush));
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    DrawEllipse(Target.Image(), X1, Y1, X2, Y2, StyleOf(Pen, Brush));
}

void TCanvas::Draw(int X, int Y, const TBitmap& Image) {
    CopyImage(Target.Image(), X, Y, Image.Image().Image);
}

// Built in this order because the target refers to the image and the canvas to the target.
TBitmap::TBitmap()
    : FImage(std::make_unique<TBitmapImage>()),
      FTarget(std::make_unique<TImageCanvasTarget>(FImage->Image)),
      FCanvas(std::make_unique<TCanvas>(*FTarget)) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int AWidth, int AHeight) {
    FImage->Image.Resize(AWidth, AHeight);
}

int TBitmap::Width() const {
    return FImage->Image.Width;
}
int TBitmap::Height() const {
    return FImage->Image.Height;
}

TColor TBitmap::Pixel(int X, int Y) const {
    return FImage->Image.Pixel(X, Y);
}
