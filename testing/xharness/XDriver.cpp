/*
 * Drives and inspects an X display as a test client: it finds windows, reads their properties,
 * grabs pixels, injects input through XTEST, and talks to programs by pings and the clipboard.
 * Requests that may hit a vanished window follow one pattern: clear LastError, make the call,
 * force a round trip, then look at LastError. Incoming events are read in Pump, which stores ping
 * answers and selection results in members; Ping and ReadClipboard poll it until their answer
 * shows up.
 */
#include "xharness/XDriver.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <array>
#include <stdexcept>
#include <thread>

namespace {
// Xlib's default handler ends the process on a protocol error. This one keeps the code instead, so
// a window that closes in the middle of a query becomes an ordinary result. The handler is
// process-wide, so LastError is shared by all connections, and it must be cleared before a call
// whose outcome matters.
int LastError = 0;
int RecordError(Display*, XErrorEvent* E) {
    LastError = E->error_code;
    return 0;
}
} // namespace

XDriver::XDriver(const std::string& DisplayName) {
    Dpy = XOpenDisplay(DisplayName.c_str());
    if (Dpy == nullptr)
        throw std::runtime_error("cannot open display " + DisplayName);
    XSetErrorHandler(RecordError);
    int Event = 0, Error = 0, Major = 0, Minor = 0;
    if (!XTestQueryExtension(Dpy, &Event, &Error, &Major, &Minor))
        throw std::runtime_error("the X server has no XTEST extension");
    Root = DefaultRootWindow(Dpy);
    // The toolkit answers a ping by sending it back to the root window for a window manager,
    // with the structure-notify mask; there is no window manager, so we listen there.
    XSelectInput(Dpy, Root, StructureNotifyMask);
    // Never mapped. It serves as the clipboard owner in TakeClipboard and as the window that
    // receives the data in ReadClipboard.
    Own = XCreateSimpleWindow(Dpy, Root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(Dpy, Own, PropertyChangeMask);
    XSync(Dpy, False);
}

XDriver::~XDriver() {
    if (Dpy != nullptr)
        XCloseDisplay(Dpy);
}

// False creates an atom that does not exist yet, so a name no program has used still gives a
// usable atom.
unsigned long XDriver::Intern(const char* Name) {
    return XInternAtom(Dpy, Name, False);
}

// Prefers the UTF-8 _NET_WM_NAME and falls back to the older WM_NAME when that is missing, empty
// or of another type. The length 1024 counts 32-bit units, so up to 4096 bytes are read.
std::string XDriver::TitleOf(Window W) {
    std::string Title;
    Atom Type = None;
    int Format = 0;
    unsigned long Items = 0, After = 0;
    unsigned char* Data = nullptr;
    if (XGetWindowProperty(Dpy, W, Intern("_NET_WM_NAME"), 0, 1024, False, Intern("UTF8_STRING"),
                           &Type, &Format, &Items, &After, &Data) == Success &&
        Data != nullptr) {
        if (Type != None)
            Title.assign(reinterpret_cast<char*>(Data), Items);
        XFree(Data);
    }
    if (Title.empty()) {
        char* Name = nullptr;
        if (XFetchName(Dpy, W, &Name) && Name != nullptr) {
            Title = Name;
            XFree(Name);
        }
    }
    return Title;
}

// Instance name first, class name second; both are empty when the window has no WM_CLASS.
std::pair<std::string, std::string> XDriver::ClassOf(Window W) {
    XClassHint Hint{};
    std::pair<std::string, std::string> Result;
    if (XGetClassHint(Dpy, W, &Hint) != 0) {
        Result = {Hint.res_name != nullptr ? Hint.res_name : "",
                  Hint.res_class != nullptr ? Hint.res_class : ""};
        XFree(Hint.res_name);
        XFree(Hint.res_class);
    }
    return Result;
}

std::vector<std::pair<long, long>> XDriver::IconSizes(Window W) {
    std::vector<std::pair<long, long>> Sizes;
    Atom Type = None;
    int Format = 0;
    unsigned long Items = 0, After = 0;
    unsigned char* Data = nullptr;
    if (XGetWindowProperty(Dpy, W, Intern("_NET_WM_ICON"), 0, 1L << 20, False, XA_CARDINAL, &Type,
                           &Format, &Items, &After, &Data) == Success &&
        Data != nullptr) {
        // Xlib hands 32-bit items back as longs: width, height, then width x height pixels.
        const long* Values = reinterpret_cast<const long*>(Data);
        // Each icon takes two header items plus its pixels. A 16x16 icon fills 2 + 256 = 258
        // items, so the next header is at 258; the condition makes sure both header items are
        // there.
        for (unsigned long At = 0; At + 2 <= Items;) {
            const long Width = Values[At];
            const long Height = Values[At + 1];
            Sizes.emplace_back(Width, Height);
            At += 2 + static_cast<unsigned long>(Width * Height);
        }
        XFree(Data);
    }
    return Sizes;
}

// Children come in stacking order, lowest first. A window that no longer exists gives an empty
// list.
std::vector<Window> XDriver::Children(Window W) {
    std::vector<Window> Found;
    Window RootReturn = 0, Parent = 0, *List = nullptr;
    unsigned N = 0;
    LastError = 0;
    if (XQueryTree(Dpy, W, &RootReturn, &Parent, &List, &N) && LastError == 0)
        Found.assign(List, List + N);
    if (List != nullptr)
        XFree(List);
    return Found;
}

bool XDriver::Viewable(Window W) {
    XWindowAttributes A;
    LastError = 0;
    const Status Ok = XGetWindowAttributes(Dpy, W, &A);
    XSync(Dpy, False);
    // IsViewable requires the ancestors to be mapped too, so a mapped window inside an unmapped
    // one does not count.
    return Ok && LastError == 0 && A.map_state == IsViewable;
}

bool XDriver::HasProperty(Window W, const char* Name) {
    Atom Type = None;
    int Format = 0;
    unsigned long Items = 0, After = 0;
    unsigned char* Data = nullptr;
    LastError = 0;
    // A length of 0 asks for the type without fetching the value; an absent property reports None
    // as its type.
    const bool Read = XGetWindowProperty(Dpy, W, Intern(Name), 0, 0, False, AnyPropertyType, &Type,
                                         &Format, &Items, &After, &Data) == Success;
    if (Data != nullptr)
        XFree(Data);
    return Read && LastError == 0 && Type != None;
}

// Depth-first search for WM_STATE. Depth is how many levels below W may still be searched: 0 tests
// W alone, and the 3 passed by TopLevels reaches its great-grandchildren.
std::optional<Window> XDriver::ClientIn(Window W, int Depth) {
    if (HasProperty(W, "WM_STATE"))
        return W;
    if (Depth == 0)
        return std::nullopt;
    for (const Window C : Children(W))
        if (const auto Found = ClientIn(C, Depth - 1))
            return Found;
    return std::nullopt;
}

// Keeps the order of Children, lowest in the stack first. A window with no WM_STATE within reach,
// such as a popup the window manager does not manage, is listed as itself.
std::vector<Window> XDriver::TopLevels() {
    std::vector<Window> Found;
    for (const Window W : Children(Root)) {
        if (W == Own || !Viewable(W))
            continue;
        // Under a window manager the root's children are frames, and the client is the
        // window inside marked with WM_STATE; without one the root's child is the client.
        Found.push_back(ClientIn(W, 3).value_or(W));
    }
    return Found;
}

std::vector<Window> XDriver::TopLevels(const std::string& Title) {
    std::vector<Window> Found;
    for (const Window W : TopLevels())
        if (TitleOf(W) == Title)
            Found.push_back(W);
    return Found;
}

// Climbs until the parent is the root. Without a window manager that is W itself; if a query fails
// on the way, the last window reached is returned.
Window XDriver::FrameOf(Window W) {
    for (;;) {
        Window RootReturn = 0, Parent = 0, *List = nullptr;
        unsigned N = 0;
        LastError = 0;
        if (!XQueryTree(Dpy, W, &RootReturn, &Parent, &List, &N) || LastError != 0)
            return W;
        if (List != nullptr)
            XFree(List);
        // The root has no parent, so the zero test ends the climb when W is the root itself.
        if (Parent == Root || Parent == 0)
            return W;
        W = Parent;
    }
}

// The values are left, right, top and bottom, in that order. Nothing is returned unless the
// property holds exactly four 32-bit cardinals.
std::optional<std::array<long, 4>> XDriver::FrameExtents(Window W) {
    Atom Type = None;
    int Format = 0;
    unsigned long Items = 0, After = 0;
    unsigned char* Data = nullptr;
    std::optional<std::array<long, 4>> Extents;
    if (XGetWindowProperty(Dpy, W, Intern("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &Type,
                           &Format, &Items, &After, &Data) == Success &&
        Data != nullptr) {
        if (Type == XA_CARDINAL && Format == 32 && Items == 4) {
            // Xlib delivers format-32 items as longs, even where a long has 64 bits.
            const long* V = reinterpret_cast<const long*>(Data);
            Extents = std::array<long, 4>{V[0], V[1], V[2], V[3]};
        }
        XFree(Data);
    }
    return Extents;
}

// The root property names a check window, and the title of that window is the manager's name.
std::optional<std::string> XDriver::WindowManagerName() {
    Atom Type = None;
    int Format = 0;
    unsigned long Items = 0, After = 0;
    unsigned char* Data = nullptr;
    Window Check = 0;
    if (XGetWindowProperty(Dpy, Root, Intern("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW,
                           &Type, &Format, &Items, &After, &Data) == Success &&
        Data != nullptr) {
        if (Type == XA_WINDOW && Items == 1)
            Check = static_cast<Window>(*reinterpret_cast<const long*>(Data));
        XFree(Data);
    }
    if (Check == 0)
        return std::nullopt;
    // The property can outlive the manager that set it. Reading the title of a window that is gone
    // then records an error, which is taken as no manager.
    LastError = 0;
    const std::string Name = TitleOf(Check);
    XSync(Dpy, False);
    if (LastError != 0)
        return std::nullopt;
    return Name;
}

// Replaces the whole resource string. Xlib clients receive it when they open the display, so set
// it before starting the program that should see it; the XSync makes sure it is in place by then.
void XDriver::SetResources(const std::string& Text) {
    XChangeProperty(Dpy, Root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Text.data()),
                    static_cast<int>(Text.size()));
    XSync(Dpy, False);
}

std::optional<Box> XDriver::Geometry(Window W) {
    XWindowAttributes A;
    LastError = 0;
    const Status Ok = XGetWindowAttributes(Dpy, W, &A);
    XSync(Dpy, False);
    if (!Ok || LastError != 0)
        return std::nullopt;
    int X = 0, Y = 0;
    Window Child = 0;
    // The attributes give a position relative to the parent, which under a window manager is a
    // frame. Translating the window's own (0,0) gives root coordinates. At (100,50) with size
    // 200x80 the inclusive box is 100, 50, 299, 129.
    XTranslateCoordinates(Dpy, W, Root, 0, 0, &X, &Y, &Child);
    XSync(Dpy, False);
    if (LastError != 0)
        return std::nullopt;
    return Box{X, Y, X + A.width - 1, Y + A.height - 1};
}

// True for an unmapped window as well, unlike Viewable.
bool XDriver::Exists(Window W) {
    return Geometry(W).has_value();
}

void XDriver::Focus(Window W) {
    LastError = 0;
    // The server refuses focus to a window that is not viewable; the error lands in LastError and
    // the focus stays where it was.
    XSetInputFocus(Dpy, W, RevertToPointerRoot, CurrentTime);
    XSync(Dpy, False);
}

Picture XDriver::Grab(const Box& Area) {
    // Reads from the root, so the picture shows what is on screen, overlapping windows included.
    // An Area that reaches past the screen makes the request fail, which ends in the exception
    // below.
    XImage* Image = XGetImage(Dpy, Root, Area.Left, Area.Top, static_cast<unsigned>(Area.Width()),
                              static_cast<unsigned>(Area.Height()), AllPlanes, ZPixmap);
    if (Image == nullptr)
        throw std::runtime_error("XGetImage failed");
    std::vector<std::uint32_t> Pixels(static_cast<std::size_t>(Area.Width()) * Area.Height());
    // In this common layout pixels can be read straight from memory, without a call to XGetPixel
    // for each one. Rows are found through bytes_per_line.
    const bool Plain = Image->bits_per_pixel == 32 && Image->red_mask == 0xFF0000 &&
                       Image->green_mask == 0xFF00 && Image->blue_mask == 0xFF &&
                       Image->byte_order == LSBFirst;
    for (int Y = 0; Y < Area.Height(); ++Y)
        for (int X = 0; X < Area.Width(); ++X) {
            std::uint32_t P;
            if (Plain)
                P = reinterpret_cast<const std::uint32_t*>(
                    Image->data + static_cast<std::ptrdiff_t>(Y) * Image->bytes_per_line)[X];
            else
                P = static_cast<std::uint32_t>(XGetPixel(Image, X, Y));
            // Drops the byte above the colour, whose content would otherwise make equal-looking
            // pictures compare as different.
            Pixels[static_cast<std::size_t>(Y) * Area.Width() + X] = P & 0xFFFFFF;
        }
    XDestroyImage(Image);
    return Picture(Area.Width(), Area.Height(), std::move(Pixels));
}

void XDriver::MoveTo(int X, int Y) {
    // Screen -1 means the screen the pointer is on. As in Button and Key, XFlush sends the event
    // without waiting for the server to handle it.
    XTestFakeMotionEvent(Dpy, -1, X, Y, CurrentTime);
    XFlush(Dpy);
    ++Sent;
}

void XDriver::Button(unsigned Number, bool Down) {
    XTestFakeButtonEvent(Dpy, Number, Down ? True : False, CurrentTime);
    XFlush(Dpy);
    ++Sent;
}

// Throws for a keysym that no key carries; EnsureKeysyms gives such keysyms a key beforehand.
unsigned XDriver::Keycode(unsigned long Keysym) {
    const KeyCode Code = XKeysymToKeycode(Dpy, Keysym);
    if (Code == 0)
        throw std::runtime_error("no key for keysym " + std::to_string(Keysym));
    return Code;
}

// Compares the unshifted and shifted levels of the key's first group. On a US layout "A" shares
// its key with "a" and needs Shift, while "a" does not.
bool XDriver::NeedsShift(unsigned long Keysym) {
    const unsigned Code = Keycode(Keysym);
    return XkbKeycodeToKeysym(Dpy, static_cast<KeyCode>(Code), 0, 0) != Keysym &&
           XkbKeycodeToKeysym(Dpy, static_cast<KeyCode>(Code), 0, 1) == Keysym;
}

void XDriver::Key(unsigned long Keysym, bool Down) {
    XTestFakeKeyEvent(Dpy, Keycode(Keysym), Down ? True : False, CurrentTime);
    XFlush(Dpy);
    ++Sent;
}

// Shift is held around the key press and release, so a shifted character adds four to Sent and a
// plain one adds two.
void XDriver::Type(unsigned long Keysym) {
    const bool Shift = NeedsShift(Keysym);
    if (Shift)
        Key(XK_Shift_L, true);
    Key(Keysym, true);
    Key(Keysym, false);
    if (Shift)
        Key(XK_Shift_L, false);
}

void XDriver::EnsureKeysyms(const std::vector<unsigned long>& Keysyms) {
    int Min = 0, Max = 0;
    XDisplayKeycodes(Dpy, &Min, &Max);
    for (const unsigned long Sym : Keysyms) {
        if (XKeysymToKeycode(Dpy, Sym) != 0)
            continue;
        // The mapping is fetched again for each missing keysym, so a keycode bound in an earlier
        // round no longer looks free.
        int PerCode = 0;
        KeySym* Map = XGetKeyboardMapping(Dpy, static_cast<KeyCode>(Min), Max - Min + 1, &PerCode);
        // Keys that carry nothing, or only vendor keysyms (media keys), are ours to bind.
        int Spare = 0;
        // Searches from the highest keycode down and stops at the first free one. 0 can stand for
        // "none" because X keycodes start at 8.
        for (int Code = Max; Code >= Min && Spare == 0; --Code) {
            bool Free = true;
            for (int L = 0; L < PerCode; ++L) {
                // The table has PerCode entries per keycode, beginning at Min. With Min 8 and
                // PerCode 7, keycode 10 owns entries 14 to 20.
                const KeySym Bound = Map[(Code - Min) * PerCode + L];
                Free = Free && (Bound == NoSymbol || Bound >= 0x10000000);
            }
            if (Free)
                Spare = Code;
        }
        XFree(Map);
        if (Spare == 0)
            throw std::runtime_error("no spare keycode left");
        // A key carries the lower and upper case of a letter, as on a real keyboard.
        KeySym Lower = 0, Upper = 0;
        XConvertCase(Sym, &Lower, &Upper);
        KeySym Pair[2] = {Lower, Upper};
        // When either case already has a key, Sym alone goes on both levels, so the other case is
        // not bound a second time and Sym needs no Shift.
        if (XKeysymToKeycode(Dpy, Lower) != 0 || XKeysymToKeycode(Dpy, Upper) != 0)
            Pair[0] = Pair[1] = Sym;
        XChangeKeyboardMapping(Dpy, Spare, 2, Pair, 1);
        XSync(Dpy, False);
    }
}

// Returns once the server has processed our requests; programs may not have reacted yet. Queued
// events are kept for Pump.
void XDriver::Sync() {
    XSync(Dpy, False);
}

// Handles the events that are waiting and returns without blocking for more.
void XDriver::Pump() {
    while (XPending(Dpy) > 0) {
        XEvent E;
        XNextEvent(Dpy, &E);
        switch (E.type) {
        case ClientMessage:
            if (E.xclient.message_type == Intern("WM_PROTOCOLS") &&
                static_cast<Atom>(E.xclient.data.l[0]) == Intern("_NET_WM_PING"))
                PingsAnswered.push_back(E.xclient.data.l[3]);
            break;
        case SelectionNotify:
            SelectionArrived = true;
            // The property is None when the request was refused or the selection has no owner.
            SelectionDone = {E.xselection.target, E.xselection.property};
            break;
        case SelectionRequest: {
            // We only hold the clipboard to see who takes it next; we give nothing away.
            XEvent Reply{};
            Reply.xselection.type = SelectionNotify;
            Reply.xselection.requestor = E.xselectionrequest.requestor;
            Reply.xselection.selection = E.xselectionrequest.selection;
            Reply.xselection.target = E.xselectionrequest.target;
            // None tells the requestor that the conversion was refused. Without a reply it would
            // wait until its own timeout.
            Reply.xselection.property = None;
            Reply.xselection.time = E.xselectionrequest.time;
            XSendEvent(Dpy, E.xselectionrequest.requestor, False, NoEventMask, &Reply);
            XFlush(Dpy);
            break;
        }
        default:
            break;
        }
    }
}

// Succeeds after three pings answered in turn, each with up to Limit to come back, so a call can
// take about three times Limit. A new serial per round keeps a late answer to an earlier ping from
// counting.
bool XDriver::Ping(Window W, std::chrono::milliseconds Limit) {
    for (int Round = 0; Round < 3; ++Round) {
        const long Serial = ++PingSerial;
        XEvent E{};
        E.xclient.type = ClientMessage;
        E.xclient.window = W;
        E.xclient.message_type = Intern("WM_PROTOCOLS");
        E.xclient.format = 32;
        E.xclient.data.l[0] = static_cast<long>(Intern("_NET_WM_PING"));
        E.xclient.data.l[1] = CurrentTime;
        E.xclient.data.l[2] = static_cast<long>(W);
        E.xclient.data.l[3] = Serial;
        LastError = 0;
        // With an empty event mask the message goes to the client that created the window.
        XSendEvent(Dpy, W, False, NoEventMask, &E);
        XSync(Dpy, False);
        // A window that no longer exists fails here at once instead of using up Limit.
        if (LastError != 0)
            return false;
        const bool Answered = PollUntil(
            [&] {
                Pump();
                for (const long S : PingsAnswered)
                    if (S == Serial)
                        return true;
                return false;
            },
            Limit);
        if (!Answered)
            return false;
    }
    PingsAnswered.clear();
    return true;
}

// After this, OwnsClipboard stays true until another program takes the clipboard, which is how a
// test can notice a copy.
void XDriver::TakeClipboard() {
    XSetSelectionOwner(Dpy, Intern("CLIPBOARD"), Own, CurrentTime);
    XSync(Dpy, False);
}

bool XDriver::OwnsClipboard() {
    return ClipboardOwner() == Own;
}

Window XDriver::ClipboardOwner() {
    // Refuses requests that have queued up while we hold the clipboard, so a polling caller also
    // keeps other programs from waiting.
    Pump();
    return XGetSelectionOwner(Dpy, Intern("CLIPBOARD"));
}

// Asks the owner to convert the clipboard to the target and store it on our window, then waits for
// the notice. Nothing is returned on timeout, on refusal, or when the data is not in 8-bit units.
// If we own the clipboard ourselves, Pump refuses our own request.
std::optional<std::string> XDriver::ReadClipboard(const std::string& TargetName,
                                                  std::chrono::milliseconds Limit) {
    const Atom Target = Intern(TargetName.c_str());
    const Atom Property = Intern("PIVOLETTE_E2E_CLIPBOARD");
    // Takes in any notice already queued from an earlier request before the flag is cleared, so it
    // is not mistaken for this answer.
    Pump();
    SelectionArrived = false;
    XDeleteProperty(Dpy, Own, Property);
    XConvertSelection(Dpy, Intern("CLIPBOARD"), Target, Property, Own, CurrentTime);
    XFlush(Dpy);
    if (!PollUntil(
            [&] {
                Pump();
                return SelectionArrived;
            },
            Limit))
        return std::nullopt;
    // Pump sets SelectionDone together with SelectionArrived, so it holds a value here.
    if (SelectionDone->second == None)
        return std::nullopt;
    Atom Type = None;
    int Format = 0;
    unsigned long Items = 0, After = 0;
    unsigned char* Data = nullptr;
    std::optional<std::string> Text;
    // Reads up to 1 << 20 units of 32 bits, which is 4 MiB, and deletes the property once it has
    // been read to the end. Format 8 leaves out replies such as lists of atoms, which use 32-bit
    // items.
    if (XGetWindowProperty(Dpy, Own, Property, 0, 1 << 20, True, AnyPropertyType, &Type, &Format,
                           &Items, &After, &Data) == Success &&
        Type != None && Format == 8)
        Text = std::string(reinterpret_cast<char*>(Data), Items);
    if (Data != nullptr)
        XFree(Data);
    return Text;
}
