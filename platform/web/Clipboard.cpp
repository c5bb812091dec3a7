#include "platform/Clipboard.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
#include "platform/web/Page.h"

#include <emscripten/emscripten.h>

namespace {

constexpr const char* CannotOpen = "Impossible d'ouvrir le Presse-papiers";

// The browser's clipboard takes text through a promise: a refusal it can tell at once
// (no clipboard, not a secure context) fails here; a later one comes back through
// pv_clipboard_failed, as the same error.
class TWebClipboard final : public TClipboard {
public:
    void Open() override {
        if (Opened) {
            throw EClipboardError(CannotOpen);
        }
        Opened = true;
    }

    // Writing the text replaces every format at once.
    void Clear() override {}

    void SetTextBuf(const std::string& Text) override {
        if (pv_clipboard_write(Cp1252ToUtf8(Text).c_str()) == 0) {
            throw EClipboardError(CannotOpen);
        }
    }

    void Close() override { Opened = false; }

private:
    bool Opened = false;
};

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void pv_clipboard_failed() {
    Application().HandleException(EClipboardError(CannotOpen));
}
}

TClipboard& SystemClipboard() {
    static TWebClipboard Clipboard;
    return Clipboard;
}
