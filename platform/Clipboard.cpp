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
