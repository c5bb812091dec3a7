/*
 * Replaces the clipboard's text in one open, clear, write and close sequence, and picks the
 * clipboard object that callers get.
 */
#include "platform/Clipboard.h"

void TClipboard::SetAsText(const std::string& Text) {
    Open();
    try {
        Clear();
        SetTextBuf(Text);
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

namespace {

TClipboard* Installed = nullptr;

} // namespace

TClipboard& Clipboard() {
    return Installed != nullptr ? *Installed : SystemClipboard();
}

void SetClipboard(TClipboard* Replacement) {
    Installed = Replacement;
}
