#pragma once

#include "platform/Graphics.h"
#include "platform/qt/Widgets.h"

#include <QImage>
#include <QPainter>

#include <optional>

struct TBitmapImage {
    QImage Image;
};

// Where a canvas draws: a painter for the duration of one drawing call.
struct TCanvasTarget {
    virtual ~TCanvasTarget() = default;
    // nullptr when there is nothing to draw on right now.
    virtual QPainter* Begin() = 0;
    virtual void End() = 0;
};

class TImageCanvasTarget final : public TCanvasTarget {
public:
    explicit TImageCanvasTarget(QImage& AImage) : Image(AImage) {}

    QPainter* Begin() override {
        if (Image.isNull()) {
            return nullptr;
        }
        Painter.emplace(&Image);
        return &*Painter;
    }
    void End() override { Painter.reset(); }

private:
    QImage& Image;
    std::optional<QPainter> Painter;
};

// A window can be drawn on only while it paints.
class TWindowCanvasTarget final : public TCanvasTarget {
public:
    explicit TWindowCanvasTarget(QtForm& AForm) : Form(AForm) {}

    QPainter* Begin() override { return Form.ActivePainter; }
    void End() override {}

private:
    QtForm& Form;
};
