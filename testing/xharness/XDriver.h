#pragma once

#include "xharness/Picture.h"
#include "xharness/Poll.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Xlib's own header stays out of the tests: its macros (None, Bool, Status) clash with
// GoogleTest's names.
struct _XDisplay;
using XWindow = unsigned long;

// Everything a person does and sees, through one X connection of our own: synthetic input
// (XTest), screen reads, window lookup, and the clipboard as another program reads it.
class XDriver {
public:
    explicit XDriver(const std::string& DisplayName);
    ~XDriver();
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;

    XWindow RootWindow() const { return Root; }

    // Viewable top-level client windows: under a window manager, the window inside each frame.
    std::vector<XWindow> TopLevels();
    // Those whose title (WM_NAME or _NET_WM_NAME) is Title.
    std::vector<XWindow> TopLevels(const std::string& Title);
    // The root's child that holds W: its frame under a window manager, else W itself.
    XWindow FrameOf(XWindow W);
    // _NET_FRAME_EXTENTS: left, right, top, bottom; nothing until a window manager sets it.
    std::optional<std::array<long, 4>> FrameExtents(XWindow W);
    // The name a window manager announces through _NET_SUPPORTING_WM_CHECK.
    std::optional<std::string> WindowManagerName();
    // Replaces the server's resource database (RESOURCE_MANAGER), as xrdb would.
    void SetResources(const std::string& Text);
    std::string TitleOf(XWindow W);
    // WM_CLASS: instance and class name.
    std::pair<std::string, std::string> ClassOf(XWindow W);
    // Width and height of every picture in _NET_WM_ICON.
    std::vector<std::pair<long, long>> IconSizes(XWindow W);
    // Position of the window's client area on the screen and its size; nothing once the
    // window is gone.
    std::optional<Box> Geometry(XWindow W);
    bool Exists(XWindow W);
    void Focus(XWindow W);

    Picture Grab(const Box& ScreenArea);

    // Input, in screen coordinates. Every call counts in EventsSent.
    void MoveTo(int X, int Y);
    void Button(unsigned Number, bool Down);
    void Key(unsigned long Keysym, bool Down);
    // Presses and releases the key, with Shift held when the keysym is the shifted one of its key.
    void Type(unsigned long Keysym);
    // Whether the keysym sits on the second (shifted) level of its key.
    bool NeedsShift(unsigned long Keysym);
    // Binds keysyms the server's keymap lacks to spare keycodes, before the program reads it.
    void EnsureKeysyms(const std::vector<unsigned long>& Keysyms);
    void Sync();
    std::uint64_t EventsSent() const { return Sent; }

    // Proof the program's event loop is alive, and as good as proof that it has handled the
    // input sent before: the toolkit answers a _NET_WM_PING as it reads it but delivers
    // input after the batch it read, so the ping is asked three times in a row; where the
    // tests expect a change they still poll for it.
    bool Ping(XWindow W, std::chrono::milliseconds Limit = 5s);

    // The clipboard, from another client's side.
    void TakeClipboard();
    bool OwnsClipboard();
    XWindow ClipboardOwner();
    std::optional<std::string> ReadClipboard(const std::string& Target,
                                             std::chrono::milliseconds Limit = 3s);

private:
    std::vector<XWindow> Children(XWindow W);
    bool Viewable(XWindow W);
    bool HasProperty(XWindow W, const char* Name);
    std::optional<XWindow> ClientIn(XWindow W, int Depth);
    unsigned Keycode(unsigned long Keysym);
    void Pump();
    unsigned long Intern(const char* Name);

    _XDisplay* Dpy = nullptr;
    XWindow Root = 0;
    XWindow Own = 0; // our window, for selection transfers
    std::uint64_t Sent = 0;
    long PingSerial = 0;
    std::vector<long> PingsAnswered;
    std::optional<std::pair<unsigned long, unsigned long>>
        SelectionDone; // (target, property or None)
    bool SelectionArrived = false;
};
