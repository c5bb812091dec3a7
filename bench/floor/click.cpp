// The least Qt 6 Widgets program that answers a mouse release the way a click
// test must: blank the old target, draw the next one into an image and copy the
// image to the window with one synchronous repaint. The yardstick for
// release-to-screen latency. R draws the first target.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QWidget>

namespace {

class Field final : public QWidget {
public:
    Field() : Image(400, 400, QImage::Format_RGB32) {
        Image.fill(Qt::white);
        setFixedSize(400, 400);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        Painter.drawImage(0, 0, Image);
    }
    void keyPressEvent(QKeyEvent* Event) override {
        if (Event->key() == Qt::Key_R) {
            NextTarget();
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override { NextTarget(); }

private:
    void NextTarget() {
        QPainter Painter(&Image);
        Painter.fillRect(Target, Qt::white);
        const int X = 25 + QRandomGenerator::global()->bounded(350);
        const int Y = 25 + QRandomGenerator::global()->bounded(350);
        Target = QRect(X - 20, Y - 20, 40, 40);
        Painter.setPen(Qt::black);
        Painter.setBrush(Qt::red);
        Painter.drawEllipse(Target.adjusted(0, 0, -1, -1));
        Painter.end();
        repaint();
    }

    QImage Image;
    QRect Target;
};

} // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    Field Window;
    Window.show();
    return QApplication::exec();
}
