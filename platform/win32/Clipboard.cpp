/*
 * Puts Windows-1252 text on the system clipboard through one shared object. The calls go in the
 * order Open, Clear, SetTextBuf, Close: emptying hands the clipboard to the window Open named. A
 * failure to open or to place the text throws, and the clipboard stays open after a failed
 * SetTextBuf until Close is called.
 */
#include "platform/Clipboard.h"
#include "platform/win32/Widgets.h"

#include <cstring>

namespace {

constexpr const char* CannotOpen = "Impossible d'ouvrir le Presse-papiers";
constexpr const char* CannotPlace = "M\xE9moire insuffisante pour le Presse-papiers";
// The text is Windows-1252 whatever the user's code page: readers that ask
// for Unicode get it converted with the code page of a Western European locale.
constexpr LCID TextLocale = 0x040C; // French (France)

class TWin32Clipboard final : public TClipboard {
public:
    void Open() override {
        if (!OpenClipboard(ClipboardOwnerWindow())) {
            throw EClipboardError(CannotOpen);
        }
    }

    void Clear() override { EmptyClipboard(); }

    void SetTextBuf(const std::string& Text) override {
        std::string Terminated = Text;
        // CF_TEXT readers find the end by the null, so it is copied too: "abc" takes 4 bytes.
        Terminated.push_back('\0');
        HGLOBAL Block = Copy(Terminated.data(), Terminated.size());
        if (Block == nullptr || SetClipboardData(CF_TEXT, Block) == nullptr) {
            // Once SetClipboardData succeeds the system owns the block; it is freed here only
            // after a refusal.
            if (Block != nullptr) {
                GlobalFree(Block);
            }
            throw EClipboardError(CannotPlace);
        }
        const LCID Locale = TextLocale;
        // A failure here is let pass, as the text itself is already in place.
        if (HGLOBAL LocaleBlock = Copy(&Locale, sizeof(Locale))) {
            if (SetClipboardData(CF_LOCALE, LocaleBlock) == nullptr) {
                GlobalFree(LocaleBlock);
            }
        }
    }

    void Close() override { CloseClipboard(); }

private:
    // The clipboard takes movable memory.
    static HGLOBAL Copy(const void* Data, std::size_t Size) {
        HGLOBAL Block = GlobalAlloc(GMEM_MOVEABLE, Size);
        if (Block == nullptr) {
            return nullptr;
        }
        void* Bytes = GlobalLock(Block);
        if (Bytes == nullptr) {
            GlobalFree(Block);
            return nullptr;
        }
        std::memcpy(Bytes, Data, Size);
        GlobalUnlock(Block);
        return Block;
    }
};

} // namespace

TClipboard& SystemClipboard() {
    static TWin32Clipboard Clipboard;
    return Clipboard;
}
