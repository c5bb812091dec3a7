#include "platform/Clipboard.h"
#include "platform/qt/Cp1252.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

constexpr const char* CannotOpen = "Impossible d'ouvrir le Presse-papiers";

class TQtClipboard final : public TClipboard {
public:
    void Open() override {
        if (Opened || QGuiApplication::clipboard() == nullptr) {
            throw EClipboardError(CannotOpen);
        }
        Opened = true;
    }

    // Setting the text below replaces every format at once.
    void Clear() override {}

    void SetTextBuf(const std::string& Text) override {
        auto* Data = new QMimeData;
        Data->setText(FromCp1252(Text));
        Data->setData(QStringLiteral("text/plain;charset=windows-1252"),
                      QByteArray(Text.data(), static_cast<qsizetype>(Text.size())));
        QClipboard* System = QGuiApplication::clipboard();
        System->setMimeData(Data, QClipboard::Clipboard);
        // X11 can refuse us the selection; Qt then only logs it, and the
        // previous owner's text stays on the clipboard.
        if (QGuiApplication::platformName() == QLatin1String("xcb") && !System->ownsClipboard()) {
            throw EClipboardError(CannotOpen);
        }
    }

    void Close() override { Opened = false; }

private:
    bool Opened = false;
};

TQtClipboard SystemClipboard;
TClipboard* Installed = nullptr;

} // namespace

TClipboard& Clipboard() {
    return Installed != nullptr ? *Installed : SystemClipboard;
}

void SetClipboard(TClipboard* Replacement) {
    Installed = Replacement;
}
