// The least Qt 6 Widgets program that shows the same first screen as Pivolette:
// a fixed 400 x 400 window, a white image painted once, a label of 12 lines.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

// The image is filled once in the constructor and only read after that, so a paint event is one
// unscaled copy at the origin. The fixed size equals the image's, so no strip is left uncovered.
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

private:
    QImage Image;
};

const char* const Lines = "Vous devez cliquez le plus vite possible\n"
                          "sur les cibles en rouge. Plus vous cliquez\n"
                          "vite et précisément, mieux c'est.\n"
                          "\n"
                          "Appuyez sur la touche correspondant au mode\n"
                          " voulu:\n"
                          "\n"
                          "R - Mode réflexe: vous ne voyez qu'une seule\n"
                          "  cible.\n"
                          "A - Mode anticipation: vous devez cliquer sur\n"
                          "  la cible en rouge, mais vous voyez (en bleu)\n"
                          "  la cible suivante.";

} // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    Field Window;
    Window.setWindowTitle(QStringLiteral("Floor"));
    // Declared after Window and so destroyed before it: the child leaves its parent first, and
    // Window's destructor does not try to delete an object on the stack.
    QLabel Label(QString::fromUtf8(Lines), &Window);
    QFont Font = Label.font();
    Font.setPixelSize(16);
    Label.setFont(Font);
    // The size has to follow the new font because the centring below reads it: a label 300 wide
    // goes to x = 50.
    Label.adjustSize();
    Label.move((400 - Label.width()) / 2, (400 - Label.height()) / 2);
    Window.show();
    return QApplication::exec();
}
