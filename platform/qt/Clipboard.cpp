#include "platform/Clipboard.h"
#include "platform/qt/Cp1252.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* CannotOpen = "Impossible d'ouvrir le Presse-papiers";

// Whether the X server names one of this program's windows as the CLIPBOARD
// selection's owner. Qt's own bookkeeping cannot tell: when the server refuses
// the selection (a request stamped earlier than another client's), Qt only
// logs it and still believes it owns the clipboard.
bool OwnsX11Clipboard() {
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* Connection = X11 != nullptr ? X11->connection() : nullptr;
    if (Connection == nullptr) {
        return true;
    }
    constexpr const char* Name = "CLIPBOARD";
    const xcb_intern_atom_cookie_t AtomCookie =
        xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name);
    xcb_intern_atom_reply_t* Atom = xcb_intern_atom_reply(Connection, AtomCookie, nullptr);
    if (Atom == nullptr) {
        return false;
    }
    const xcb_get_selection_owner_cookie_t OwnerCookie =
        xcb_get_selection_owner(Connection, Atom->atom);
    std::free(Atom);
    xcb_get_selection_owner_reply_t* Owner =
        xcb_get_selection_owner_reply(Connection, OwnerCookie, nullptr);
    if (Owner == nullptr) {
        return false;
    }
    const xcb_window_t Window = Owner->owner;
    std::free(Owner);
    const xcb_setup_t* Setup = xcb_get_setup(Connection);
    return Window != XCB_NONE && (Window & ~Setup->resource_id_mask) == Setup->resource_id_base;
}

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
        // When the server refused us the selection, the previous owner's text stays on it.
        if (QGuiApplication::platformName() == QLatin1String("xcb") && !OwnsX11Clipboard()) {
            throw EClipboardError(CannotOpen);
        }
    }

    void Close() override { Opened = false; }

private:
    bool Opened = false;
};

} // namespace

TClipboard& SystemClipboard() {
    static TQtClipboard Clipboard;
    return Clipboard;
}
