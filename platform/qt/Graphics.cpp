/*
 * Draws rectangles, ellipses and bitmaps through a QPainter and keeps a bitmap's pixels in a
 * QImage. The shapes share a scoped helper that borrows the target's painter, applies the canvas's
 * pen and brush, and hands the painter back. Copying an image needs neither, so it calls Begin and
 * End itself. On both paths a null painter means that nothing is drawn and End is not called.
 */
#include "platform/qt/CanvasTarget.h"

namespace {

class TDrawing {
public:
    TDrawing(TCanvasTarget& ATarget, const TPen& Pen, const TBrush& Brush)
        : Target(ATarget), Painter(ATarget.Begin()) {
        if (Painter == nullptr) {
            return;
        }
        Painter->save();
        Painter->setRenderHint(QPainter::Antialiasing, false);
        if (Pen.Style == psClear) {
            Painter->setPen(Qt::NoPen);
        } else {
            // Width 0 is Qt's cosmetic pen, one pixel wide under any scaling; ShapeBox counts on
            // that width.
            Painter->setPen(QPen(ToQColor(Pen.Color), 0));
        }
        if (Brush.Style == bsClear) {
            Painter->setBrush(Qt::NoBrush);
        } else {
            Painter->setBrush(ToQColor(Brush.Color));
        }
    }
    ~TDrawing() {
        if (Painter != nullptr) {
            // Must come before End, while the painter is still held; it undoes the pen, brush and
            // hint set by the constructor.
            Painter->restore();
            Target.End();
        }
    }
    TDrawing(const TDrawing&) = delete;
    TDrawing& operator=(const TDrawing&) = delete;

    QPainter* operator->() const { return Painter; }
    explicit operator bool() const { return Painter != nullptr; }

private:
    TCanvasTarget& Target;
    QPainter* Painter;
};

// An aliased outline of QRect(X, Y, W, H) covers W + 1 pixels, so the box one
// pixel smaller lands exactly on X1..X2-1.
QRect ShapeBox(int X1, int Y1, int X2, int Y2) {
    // With X1 = 2 and X2 = 5 the width is 2, and the outline covers pixels 2, 3 and 4.
    return {X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1};
}

} // namespace

TCanvas::TCanvas(TCanvasTarget& ATarget) : Target(ATarget) {}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    // The helper lives until the if ends, so its destructor runs right after the shape is drawn.
    if (TDrawing Painter{Target, Pen, Brush}) {
        Painter->drawRect(ShapeBox(X1, Y1, X2, Y2));
    }
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    if (TDrawing Painter{Target, Pen, Brush}) {
        Painter->drawEllipse(ShapeBox(X1, Y1, X2, Y2));
    }
}

void TCanvas::Draw(int X, int Y, const TBitmap& Image) {
    if (QPainter* Painter = Target.Begin()) {
        Painter->drawImage(X, Y, Image.Image().Image);
        Target.End();
    }
}

TBitmap::TBitmap()
    : FImage(std::make_unique<TBitmapImage>()),
      FTarget(std::make_unique<TImageCanvasTarget>(FImage->Image)),
      FCanvas(std::make_unique<TCanvas>(*FTarget)) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int AWidth, int AHeight) {
    QImage Fresh(AWidth, AHeight, QImage::Format_RGB32);
    Fresh.fill(Qt::white);
    // Assigns into the same QImage object that FTarget was built on; the earlier drawing is lost,
    // not scaled.
    FImage->Image = std::move(Fresh);
}

int TBitmap::Width() const {
    return FImage->Image.width();
}
int TBitmap::Height() const {
    return FImage->Image.height();
}

TColor TBitmap::Pixel(int X, int Y) const {
    // X and Y must lie inside the image.
    const QRgb Value = FImage->Image.pixel(X, Y);
    return RGBColor(static_cast<std::uint8_t>(qRed(Value)),
                    static_cast<std::uint8_t>(qGreen(Value)),
                    static_cast<std::uint8_t>(qBlue(Value)));
}
