#pragma once

#include <stdexcept>
#include <string>

class EClipboardError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system clipboard. Open fails when another program holds it; a failure
// after Open still leaves the clipboard closed.
class TClipboard {
public:
    virtual ~TClipboard() = default;
    virtual void Open() = 0;
    virtual void Clear() = 0;
    // Windows-1252 text, placed as the standard plain-text format.
    virtual void SetTextBuf(const std::string& Text) = 0;
    virtual void Close() = 0;

    // Replaces the whole clipboard content with Text.
    void SetAsText(const std::string& Text);
};

// The system's clipboard, as each platform gives it.
TClipboard& SystemClipboard();
// The clipboard in force: the system's unless a replacement was installed.
TClipboard& Clipboard();
// Installs a replacement (not owned); nullptr restores the system's.
void SetClipboard(TClipboard* Replacement);
