#pragma once

#include "platform/Graphics.h"
#include "platform/PixelImage.h"

struct TBitmapImage {
    TPixelImage Image;
};

// Where a canvas draws: an image in memory. The window's is what it shows; the page
// receives it whole after each paint.
struct TCanvasTarget {
    virtual ~TCanvasTarget() = default;
    virtual TPixelImage& Image() = 0;
};

class TImageCanvasTarget final : public TCanvasTarget {
public:
    explicit TImageCanvasTarget(TPixelImage& AImage) : FImage(AImage) {}
    TPixelImage& Image() override { return FImage; }

private:
    TPixelImage& FImage;
};
