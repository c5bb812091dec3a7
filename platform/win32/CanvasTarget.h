#pragma once

#include "platform/win32/Widgets.h"

// Where a canvas draws: a device context for the duration of one drawing call,
// with the resolution its coordinates are scaled to.
struct TCanvasTarget {
    virtual ~TCanvasTarget() = default;
    // nullptr when there is nothing to draw on right now.
    virtual HDC Begin() = 0;
    virtual int Dpi() const { return StandardDpi; }
    // An image was copied opaquely onto Box (device pixels).
    virtual void Covered(const RECT& /*Box*/) {}
};

class TImageCanvasTarget final : public TCanvasTarget {
public:
    explicit TImageCanvasTarget(TBitmapImage& AImage) : Image(AImage) {}
    HDC Begin() override { return Image.DC; }

private:
    TBitmapImage& Image;
};

// A window can be drawn on only while it paints.
class TWindowCanvasTarget final : public TCanvasTarget {
public:
    explicit TWindowCanvasTarget(TWin32Form& AForm) : Form(AForm) {}
    HDC Begin() override { return Form.ActiveDC; }
    int Dpi() const override { return Form.Dpi; }
    void Covered(const RECT& Box) override { Form.Covered.push_back(Box); }

private:
    TWin32Form& Form;
};

// A colour as GDI takes it: system colours resolved through the palette.
COLORREF ToColorRef(TColor Color);
