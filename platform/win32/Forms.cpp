/*
 * Puts forms, buttons and labels on screen with the Win32 API and turns window messages into calls
 * of their owners' handlers, run inside Guarded. A form and a button each have a window; a label
 * is a rectangle the form paints and hit-tests itself. Messages go through WindowProc to Dispatch,
 * and painting through PaintNow. Client sizes and child bounds are kept in 96-dpi units and
 * converted to device pixels when windows are placed, painted or hit. Labels and buttons enter
 * themselves in their form's lists and leave them when destroyed, so the form's widget has to
 * outlive them.
 */
#include "platform/LabelText.h"
#include "platform/NoDisplay.h"
#include "platform/win32/CanvasTarget.h"
#include "platform/win32/Widgets.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

// When set, this decides the dpi of a new form in place of the window's own, and WM_DPICHANGED is
// then swallowed without effect.
std::function<int()> DpiReader;
// Closing this form posts the quit message; closing another one just hides it. The form's
// destructor clears the pointer.
TWin32Form* RunningForm = nullptr;

namespace {

constexpr wchar_t FormClassName[] = L"PivoletteForm";
constexpr DWORD FormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = 0;
constexpr UINT DpiChanged = 0x02E0; // WM_DPICHANGED, newer than some headers

// In order of creation: MainFormWindow takes the front one.
std::vector<TWin32Form*> Forms;

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

// Functions of newer systems, looked up so that the exe still starts without them.
template <class F> F User32Function(const char* Name) {
    // user32 is already loaded in a process with windows, so its handle is fetched without adding
    // a reference and needs no FreeLibrary.
    HMODULE User32 = GetModuleHandleW(L"user32.dll");
    // The result is null when the system lacks the function, so callers need another way. The step
    // through void (*)() keeps compilers from warning about a cast between unlike function types.
    return User32 != nullptr
               ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(User32, Name)))
               : nullptr;
}

// Asks the window first, then the screen, and settles for StandardDpi. The result is above zero in
// every case, which matters because sizes are divided by it.
int WindowDpi(HWND Window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto GetDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (GetDpiForWindow != nullptr) {
        if (const UINT Dpi = GetDpiForWindow(Window); Dpi != 0) {
            return static_cast<int>(Dpi);
        }
    }
    HDC Screen = GetDC(nullptr);
    const int Dpi = Screen != nullptr ? GetDeviceCaps(Screen, LOGPIXELSY) : StandardDpi;
    if (Screen != nullptr) {
        ReleaseDC(nullptr, Screen);
    }
    return Dpi > 0 ? Dpi : StandardDpi;
}

// Takes a client size in device pixels and gives the outer rectangle around it. Left and top
// usually come out negative, so the outer size is right minus left and bottom minus top, not right
// and bottom.
RECT FrameForClient(int Width, int Height, int Dpi) {
    RECT Frame{0, 0, Width, Height};
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto AdjustForDpi = User32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    // The older call serves both when the newer one does not exist and when it fails; it takes no
    // dpi and uses the system's metrics.
    if (AdjustForDpi == nullptr ||
        !AdjustForDpi(&Frame, FormStyle, FALSE, FormExStyle, static_cast<UINT>(Dpi))) {
        AdjustWindowRectEx(&Frame, FormStyle, FALSE, FormExStyle);
    }
    return Frame;
}

// The icon group the exe's resource script gives the program; an exe without it (the
// tests') gets nothing here and the system's application icon.
constexpr WORD ProgramIconGroup = 1;

// LR_SHARED leaves the icon in the system's hands, so it must not be destroyed here. A missing
// resource gives null.
HICON ProgramIcon(int Metric, int MetricY) {
    return static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(ProgramIconGroup), IMAGE_ICON,
                                         GetSystemMetrics(Metric), GetSystemMetrics(MetricY),
                                         LR_DEFAULTCOLOR | LR_SHARED));
}

// Without a display (Wine started without one) no window can be made: one line, and out.
[[noreturn]] void NoWindow() {
    std::fputs(NoDisplayMessage().c_str(), stderr);
    std::fflush(stderr);
    std::exit(1);
}

void RegisterFormClass() {
    // The static's initialiser runs once, at the first form. The result is not checked, because a
    // class that failed to register makes CreateWindowExW return null, and the form's constructor
    // ends in NoWindow.
    static const bool Registered = [] {
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof(Class);
        // No CS_DBLCLKS: the second press of a double click stays an ordinary press.
        Class.style = 0;
        Class.lpfnWndProc = TWin32Form::WindowProc;
        Class.hInstance = Instance();
        Class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        Class.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
        Class.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
        if (Class.hIcon == nullptr) {
            Class.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
        }
        // The form paints its whole client area itself.
        Class.hbrBackground = nullptr;
        Class.lpszClassName = FormClassName;
        return RegisterClassExW(&Class) != 0;
    }();
    (void)Registered;
}

// The minus sign asks for a character height instead of a cell height, which would include the
// internal leading. A Height of 12 at 144 dpi becomes -18. The caller owns the handle and gives it
// back through DeleteFontHandle.
HFONT MakeFontHandle(const TFont& Font, int Dpi) {
    const std::wstring Face = FromCp1252(Font.Name);
    return CreateFontW(-MulDiv(Font.Height, Dpi, StandardDpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Face.c_str());
}

// Clears the caller's variable too, so a second call does nothing. The font must not be selected
// into a DC at this moment, which is why AutoSize and PaintOn put the old font back when they
// finish.
void DeleteFontHandle(HFONT& Font) {
    if (Font != nullptr) {
        DeleteObject(Font);
        Font = nullptr;
    }
}

TShiftState ShiftState(WPARAM Keys) {
    TShiftState Shift = 0;
    if ((Keys & MK_SHIFT) != 0) {
        Shift |= ssShift;
    }
    if ((Keys & MK_CONTROL) != 0) {
        Shift |= ssCtrl;
    }
    // Mouse messages carry no flag for Alt, so its state comes from the keyboard as it was when
    // this message was taken from the queue.
    if (GetKeyState(VK_MENU) < 0) {
        Shift |= ssAlt;
    }
    if ((Keys & MK_LBUTTON) != 0) {
        Shift |= ssLeft;
    }
    if ((Keys & MK_RBUTTON) != 0) {
        Shift |= ssRight;
    }
    if ((Keys & MK_MBUTTON) != 0) {
        Shift |= ssMiddle;
    }
    return Shift;
}

void DeliverTypedCharacter(WPARAM Character, const TKeyPressEvent& Handler, TObject* Sender) {
    char Key = 0;
    // A character that ToCp1252 turns down is dropped, since handlers receive a single cp1252
    // byte.
    if (Handler && ToCp1252(static_cast<wchar_t>(Character), Key)) {
        Guarded([&] { Handler(Sender, Key); });
    }
}

struct TMouseMessage {
    TMouseButton Button;
    bool Press;
};

std::optional<TMouseMessage> MouseMessage(UINT Message) {
    switch (Message) {
    case WM_LBUTTONDOWN:
        return TMouseMessage{mbLeft, true};
    case WM_RBUTTONDOWN:
        return TMouseMessage{mbRight, true};
    case WM_MBUTTONDOWN:
        return TMouseMessage{mbMiddle, true};
    case WM_LBUTTONUP:
        return TMouseMessage{mbLeft, false};
    case WM_RBUTTONUP:
        return TMouseMessage{mbRight, false};
    case WM_MBUTTONUP:
        return TMouseMessage{mbMiddle, false};
    default:
        // An empty result tells Dispatch that this is no mouse button message and that its own
        // switch has to deal with it.
        return std::nullopt;
    }
}

bool ChordHeld() {
    return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

} // namespace

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(std::unique_ptr<TWidget> AWidget) : FWidget(std::move(AWidget)) {}

TControl::~TControl() = default;

int TControl::Left() const {
    return FWidget->Left;
}
int TControl::Top() const {
    return FWidget->Top;
}
int TControl::Width() const {
    return FWidget->Width;
}
int TControl::Height() const {
    return FWidget->Height;
}
// Goes through the widget's SetBounds with the other three values unchanged, so that moving one
// edge also repaints the label or moves the window.
void TControl::SetLeft(int Value) {
    FWidget->SetBounds(Value, FWidget->Top, FWidget->Width, FWidget->Height);
}
void TControl::SetTop(int Value) {
    FWidget->SetBounds(FWidget->Left, Value, FWidget->Width, FWidget->Height);
}
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FWidget->SetBounds(ALeft, ATop, AWidth, AHeight);
}
bool TControl::Visible() const {
    return FWidget->Visible;
}
void TControl::SetVisible(bool Value) {
    FWidget->SetVisible(Value);
}

// ---------------------------------------------------------------------------
// TLabel

TWin32Label::TWin32Label(TWin32Form& AForm) : Form(AForm) {
    // One empty row, so that AutoSize works out the height of a single line before any caption is
    // set.
    Lines.emplace_back();
    // The font has to exist before AutoSize measures with it.
    MakeFont();
    AutoSize();
    // The order of this list is the painting order: where labels overlap, the one made later lies
    // on top.
    Form.Labels.push_back(this);
}

TWin32Label::~TWin32Label() {
    // Done while the box and the form are still there, so that the next paint clears the place
    // where the label stood.
    Form.InvalidateLabel(*this);
    std::erase(Form.Labels, this);
    DeleteFontHandle(FontHandle);
}

// Both the old and the new box are invalidated, otherwise the label's picture would stay behind at
// its old place. A size given here lasts until the next caption, font or dpi change, when AutoSize
// replaces it.
void TWin32Label::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Form.InvalidateLabel(*this);
    Left = ALeft;
    Top = ATop;
    Width = AWidth;
    Height = AHeight;
    Form.InvalidateLabel(*this);
}

void TWin32Label::SetVisible(bool Value) {
    if (Value != Visible) {
        Visible = Value;
        Form.InvalidateLabel(*this);
        AnnounceLabel(*this, Value ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE);
    }
}

// Caption keeps the cp1252 text for the getter, while Lines holds the wide rows that are measured
// and painted. The box is invalidated before and after AutoSize because a shorter text would leave
// the end of the longer one on screen. The announcement comes last, when the new name is in place.
void TWin32Label::SetCaption(const std::string& Value) {
    Form.InvalidateLabel(*this);
    Caption = Value;
    Lines.clear();
    for (const std::string_view Line : CaptionLines(Value)) {
        Lines.push_back(FromCp1252(std::string(Line)));
    }
    AutoSize();
    Form.InvalidateLabel(*this);
    AnnounceLabel(*this, EVENT_OBJECT_NAMECHANGE);
}

void TWin32Label::SetFont(const TFont& Value) {
    Form.InvalidateLabel(*this);
    Font = Value;
    MakeFont();
    AutoSize();
    Form.InvalidateLabel(*this);
}

// The handle is made for the form's present dpi, so it has to be made again whenever that changes;
// ChangeDpi does this. AutoSize must follow, as the measured advances belong to the old font.
void TWin32Label::MakeFont() {
    DeleteFontHandle(FontHandle);
    FontHandle = MakeFontHandle(Font, Form.Dpi);
}

// Each character's place is measured here and painted there: left to itself, text drawing
// may space some fonts' characters closer than their measured extent (under Wine, the
// faces fontconfig substitutes), and the label would be wider than its text.
void TWin32Label::AutoSize() {
    int Widest = 0;
    // One entry for each row. A row that is empty or could not be measured keeps an empty entry,
    // and PaintOn then leaves the spacing to the system.
    Advances.assign(Lines.size(), {});
    if (HDC Screen = GetDC(nullptr)) {
        const HGDIOBJ Old = SelectObject(Screen, FontHandle);
        for (std::size_t Row = 0; Row < Lines.size(); ++Row) {
            const std::wstring& Line = Lines[Row];
            const int Count = static_cast<int>(Line.size());
            std::vector<INT> Ends(Line.size());
            // With a null fit count the maximum extent of 0 is ignored and the whole line is
            // measured. Ends receives the running width up to the end of each character.
            SIZE Extent{};
            if (Count > 0 && GetTextExtentExPointW(Screen, Line.c_str(), Count, 0, nullptr,
                                                   Ends.data(), &Extent)) {
                std::vector<INT>& Steps = Advances[Row];
                Steps.resize(Line.size());
                for (std::size_t I = 0; I < Ends.size(); ++I) {
                    // Turns running widths into single advances: ends at 7, 12 and 20 become steps
                    // of 7, 5 and 8.
                    Steps[I] = Ends[I] - (I > 0 ? Ends[I - 1] : 0);
                }
                // Widest is in device pixels and goes back to 96-dpi units below. At 144 dpi, 101
                // pixels give (101 * 96 + 143) / 144 = 68 units, or 102 pixels; plain division
                // would give 67, which is too narrow.
                Widest = std::max(Widest, static_cast<int>(Extent.cx));
            }
        }
        SelectObject(Screen, Old);
        ReleaseDC(nullptr, Screen);
    }
    // Rounded up, so that the scaled box always holds the text.
    Width = (Widest * StandardDpi + Form.Dpi - 1) / Form.Dpi;
    Height = LabelHeight(Lines.size(), Font.LineHeight);
}

// Draws an opaque box with the text in it and leaves the DC as it found it, because the same back
// buffer DC serves the next label and the next OnPaint.
void TWin32Label::PaintOn(HDC DC) const {
    const RECT Box = Form.DeviceBox(*this);
    HBRUSH Background = CreateSolidBrush(ToColorRef(Color));
    FillRect(DC, &Box, Background);
    DeleteObject(Background);

    const HGDIOBJ OldFont = SelectObject(DC, FontHandle);
    const COLORREF OldColor = SetTextColor(DC, ToColorRef(Font.Color));
    const int OldMode = SetBkMode(DC, TRANSPARENT);
    // OnPaint has drawn on this DC before, so the alignment is set and not assumed. TA_NOUPDATECP
    // makes the text start at the given point and not at the DC's current position.
    const UINT OldAlign = SetTextAlign(DC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(DC, &Metrics);
    // Used to centre the font in its row: a row of 24 pixels and a font 20 high give an offset of
    // 2, and a font 28 high gives -2, reaching equally far over both edges.
    const int LineHeight = Form.ToDevice(Font.LineHeight);
    // A font whose lines are not exactly LineHeight high sits in the middle of each line.
    const int Offset = (LineHeight - static_cast<int>(Metrics.tmHeight)) / 2;
    for (std::size_t Row = 0; Row < Lines.size(); ++Row) {
        const std::wstring& Line = Lines[Row];
        // The row's distance is scaled as a whole, so rounding does not add up. With a line height
        // of 13 at 120 dpi, row 4 lies 52 units down, which is 65 pixels; four rows rounded to 16
        // would come to 64.
        const int Y = Form.ToDevice(Top + static_cast<int>(Row) * Font.LineHeight) + Offset;
        // ExtTextOutW reads one advance for each character, so the array is passed only if its
        // length matches the line.
        const bool Measured = Row < Advances.size() && Advances[Row].size() == Line.size();
        ExtTextOutW(DC, Box.left, Y, ETO_CLIPPED, &Box, Line.c_str(),
                    static_cast<UINT>(Line.size()), Measured ? Advances[Row].data() : nullptr);
    }
    SetTextAlign(DC, OldAlign);
    SetBkMode(DC, OldMode);
    SetTextColor(DC, OldColor);
    SelectObject(DC, OldFont);
}

TLabel::TLabel(TForm& Parent) : TControl(std::make_unique<TWin32Label>(FormOf(Parent))) {}

// The unchecked cast holds because TLabel's constructor makes a TWin32Label as its widget.
// ButtonOf and FormOf rest on the same rule.
TWin32Label& LabelOf(const TLabel& Label) {
    return static_cast<TWin32Label&>(Label.Widget());
}

void TLabel::SetCaption(const std::string& Value) {
    LabelOf(*this).SetCaption(Value);
}
const std::string& TLabel::Caption() const {
    return LabelOf(*this).Caption;
}
void TLabel::SetFont(const TFont& Value) {
    LabelOf(*this).SetFont(Value);
}
// Colour does not change the text's extent, so a repaint is enough and the size stays.
void TLabel::SetColor(TColor Value) {
    TWin32Label& Label = LabelOf(*this);
    Label.Color = Value;
    Label.Form.InvalidateLabel(Label);
}

// ---------------------------------------------------------------------------
// TButton

TWin32Button::TWin32Button(TButton& AOwner, TWin32Form& AForm) : Owner(AOwner), Form(AForm) {
    // Created with no size; SetBounds gives it its place later.
    Handle = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                             0, 0, 0, 0, Form.Handle, nullptr, Instance(), nullptr);
    if (Handle == nullptr) {
        NoWindow();
    }
    // Must come before the window procedure is replaced: WindowProc uses this pointer without
    // testing it for null.
    SetWindowLongPtrW(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ButtonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));
    // The button merely borrows the form's font. The form keeps ownership and sends the new handle
    // from SetFont.
    SendMessageW(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Form.FontHandle), FALSE);
    Form.Buttons.push_back(this);
}

// Hands the window back to its original procedure before destroying it, so that the closing
// messages do not reach an object that is going away. IsWindow is false if the parent window was
// destroyed first and took this child with it.
TWin32Button::~TWin32Button() {
    std::erase(Form.Buttons, this);
    if (IsWindow(Handle)) {
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc));
        DestroyWindow(Handle);
    }
}

// The fields keep the unscaled bounds, from which PlaceButton works out the device position again
// after a dpi change.
void TWin32Button::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Left = ALeft;
    Top = ATop;
    Width = AWidth;
    Height = AHeight;
    Form.PlaceButton(*this);
}

void TWin32Button::SetVisible(bool Value) {
    Visible = Value;
    // A hidden window would keep the keys: they go back to the form.
    if (!Value && GetFocus() == Handle) {
        SetFocus(Form.Handle);
    }
    // SW_SHOWNA shows the button without activating it.
    ShowWindow(Handle, Value ? SW_SHOWNA : SW_HIDE);
}

// Stands in front of the system's button procedure, which still handles whatever is not answered
// here. Mouse clicks and the space bar go through that procedure and come back to the form as
// BN_CLICKED; Enter calls OnClick directly.
LRESULT CALLBACK TWin32Button::WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    auto* Self = reinterpret_cast<TWin32Button*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    switch (Message) {
    case WM_KEYDOWN:
        // Outside a dialog a push button does not click on Enter by itself.
        if (WParam == VK_RETURN && !ChordHeld()) {
            if (Self->Owner.OnClick) {
                Guarded([Self] { Self->Owner.OnClick(&Self->Owner); });
            }
            return 0;
        }
        break;
    case WM_CHAR:
        // Typed characters go to the button's own handler, never on to the form.
        DeliverTypedCharacter(WParam, Self->Owner.OnKeyPress, &Self->Owner);
        return 0;
    default:
        break;
    }
    return CallWindowProcW(Self->ButtonProc, Window, Message, WParam, LParam);
}

TButton::TButton(TForm& Parent) : TControl(std::make_unique<TWin32Button>(*this, FormOf(Parent))) {}

TWin32Button& ButtonOf(const TButton& Button) {
    return static_cast<TWin32Button&>(Button.Widget());
}

void TButton::SetCaption(const std::string& Value) {
    SetWindowTextW(ButtonOf(*this).Handle, FromCp1252(Value).c_str());
}

bool TButton::Focused() const {
    return GetFocus() == ButtonOf(*this).Handle;
}

// ---------------------------------------------------------------------------
// TForm

TWin32Form::TWin32Form(TForm& AOwner) : Owner(AOwner) {
    // The window is created without WS_VISIBLE, so the flag has to say hidden until Present shows
    // it.
    Visible = false;
    RegisterFormClass();
    // WindowProc gets `this` from the creation parameters, but Handle is not set until this call
    // returns. Messages sent during creation therefore go to DefWindowProcW and do not meet a
    // half-built form.
    Handle =
        CreateWindowExW(FormExStyle, FormClassName, L"", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, Instance(), this);
    if (Handle == nullptr) {
        NoWindow();
    }
    // The font and the FromDevice conversions below depend on this value.
    Dpi = DpiReader ? DpiReader() : WindowDpi(Handle);
    FontHandle = MakeFontHandle(Font, Dpi);
    RECT Client{};
    GetClientRect(Handle, &Client);
    Width = FromDevice(Client.right);
    Height = FromDevice(Client.bottom);
    RECT Frame{};
    GetWindowRect(Handle, &Frame);
    // The position is that of the outer frame in plain screen pixels, unlike the size, which is
    // the client area in 96-dpi units.
    Left = Frame.left;
    Top = Frame.top;
    Forms.push_back(this);
}

TWin32Form::~TWin32Form() {
    std::erase(Forms, this);
    if (RunningForm == this) {
        RunningForm = nullptr;
    }
    // Comes before the window is destroyed, while the form is still whole.
    ReleaseAccessibleObject(*this);
    if (IsWindow(Handle)) {
        // No message reaches the owner while it is being taken apart.
        SetWindowLongPtrW(Handle, GWLP_USERDATA, 0);
        DestroyWindow(Handle);
    }
    // Comes last because child buttons may refer to this font until their windows are gone.
    DeleteFontHandle(FontHandle);
}

// Width and height mean the client area, while left and top mean the corner of the outer frame.
void TWin32Form::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Width = AWidth;
    Height = AHeight;
    ApplyClientSize();
    SetWindowPos(Handle, nullptr, ALeft, ATop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Left = ALeft;
    Top = ATop;
}

void TWin32Form::SetVisible(bool Value) {
    if (Value) {
        if (!IsWindowVisible(Handle)) {
            Present(SW_SHOWNORMAL);
        }
        return;
    }
    Visible = false;
    ShowWindow(Handle, SW_HIDE);
}

// The first call centres the window on the primary screen, replacing an earlier position; later
// calls leave it where it is.
void TWin32Form::Present(int ShowCommand) {
    if (!Placed) {
        Placed = true;
        RECT Frame{};
        GetWindowRect(Handle, &Frame);
        const int FrameWidth = Frame.right - Frame.left;
        const int FrameHeight = Frame.bottom - Frame.top;
        // A frame 800 wide on a screen of 1920 starts at 560. One of 2000 would start at -40, so 0
        // is used and its left edge stays on screen.
        const int NewLeft = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - FrameWidth) / 2);
        const int NewTop = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - FrameHeight) / 2);
        SetWindowPos(Handle, nullptr, NewLeft, NewTop, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Visible = true;
    ShowWindow(Handle, ShowCommand);
    // The system may take the first showing as the start-up request, which
    // only the main form's first showing honours.
    if (ShowCommand == SW_SHOWNORMAL && (IsIconic(Handle) || IsZoomed(Handle))) {
        ShowWindow(Handle, SW_RESTORE);
    }
    // Has WM_PAINT handled now, without waiting for the message queue to run empty.
    UpdateWindow(Handle);
}

// Works from the stored Width, Height and Dpi, so these have to be up to date before the call.
void TWin32Form::ApplyClientSize() {
    const RECT Frame = FrameForClient(ToDevice(Width), ToDevice(Height), Dpi);
    SetWindowPos(Handle, nullptr, 0, 0, Frame.right - Frame.left, Frame.bottom - Frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Form::SetFont(const TFont& Value) {
    Font = Value;
    DeleteFontHandle(FontHandle);
    FontHandle = MakeFontHandle(Font, Dpi);
    // Buttons hold just the handle, so each must be given the new one or it would go on drawing
    // with a deleted font. Labels have fonts of their own and are not affected.
    for (const TWin32Button* Button : Buttons) {
        SendMessageW(Button->Handle, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle), TRUE);
    }
}

void TWin32Form::PlaceButton(const TWin32Button& Button) const {
    const RECT Box = DeviceBox(Button);
    SetWindowPos(Button.Handle, nullptr, Box.left, Box.top, Box.right - Box.left,
                 Box.bottom - Box.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Form::InvalidateLabel(const TWin32Label& Label) const {
    if (!Label.Visible || Handle == nullptr) {
        return;
    }
    const RECT Box = DeviceBox(Label);
    // No erasing is asked for, as PaintNow covers the whole client area.
    InvalidateRect(Handle, &Box, FALSE);
}

namespace {

// Order counts: the same rectangles recorded in another order are taken as different, which costs
// a second paint but leaves no wrong pixels.
bool SameRects(const std::vector<RECT>& A, const std::vector<RECT>& B) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const RECT& L, const RECT& R) { return EqualRect(&L, &R) != 0; });
}

} // namespace

void TWin32Form::PaintNow(HDC Target) {
    RECT Client{};
    GetClientRect(Handle, &Client);
    // A minimised window can have an empty client area, for which there is nothing to paint and no
    // bitmap to make.
    if (Client.right <= 0 || Client.bottom <= 0) {
        return;
    }
    const bool LabelShown = std::any_of(Labels.begin(), Labels.end(),
                                        [](const TWin32Label* Label) { return Label->Visible; });
    // PaintStraight may return false after it has drawn. OnPaint then runs a second time for the
    // same paint, so a handler must be able to repeat its picture.
    if (!LabelShown && PaintStraight(Target, Client)) {
        return;
    }
    PaintThroughBackBuffer(Target, Client);
}

// With no label to paint over the field, the window takes OnPaint's images straight, and
// only what they leave uncovered is filled with the button face: one copy a click instead
// of three, and the same pixels as a fill followed by the images. The fill goes first and
// spares what the images covered last time; when they cover anything else this time, the
// paint is done again in the plain order.
bool TWin32Form::PaintStraight(HDC Target, const RECT& Client) {
    // Nothing is known yet about what OnPaint covers, as at the first paint. The back buffer is
    // used then, and it records the boxes for next time.
    if (LastCovered.empty()) {
        return false;
    }
    // Starts as the whole client area and loses each covered box. With a client of 300 by 200 and
    // one box over the top 150 rows, the 50 rows at the bottom are left to fill.
    HRGN Uncovered = CreateRectRgnIndirect(&Client);
    for (const RECT& Box : LastCovered) {
        HRGN Part = CreateRectRgnIndirect(&Box);
        CombineRgn(Uncovered, Uncovered, Part, RGN_DIFF);
        DeleteObject(Part);
    }
    // The brush belongs to the system and must not be deleted, unlike the regions here.
    FillRgn(Target, Uncovered, GetSysColorBrush(COLOR_BTNFACE));
    DeleteObject(Uncovered);
    RunOnPaint(Target);
    // On a mismatch LastCovered is left as it is; the back buffer pass that follows replaces it.
    return SameRects(Covered, LastCovered);
}

// Painted off screen first, so the window gets the whole picture, labels included, in one
// copy.
void TWin32Form::PaintThroughBackBuffer(HDC Target, const RECT& Client) {
    // The buffer is kept from one paint to the next and made again when the client size changes.
    if (Back.DC == nullptr || Back.Width != Client.right || Back.Height != Client.bottom) {
        Back.Release();
        Back.DC = CreateCompatibleDC(Target);
        Back.Bitmap = CreateCompatibleBitmap(Target, Client.right, Client.bottom);
        // The DC's original bitmap is remembered, since GDI wants it selected back before the DC
        // and the buffer's bitmap are deleted.
        Back.Previous = SelectObject(Back.DC, Back.Bitmap);
        Back.Width = Client.right;
        Back.Height = Client.bottom;
    }
    FillRect(Back.DC, &Client, GetSysColorBrush(COLOR_BTNFACE));
    RunOnPaint(Back.DC);
    // Kept on every pass through the buffer, even with labels showing, so that PaintStraight has
    // its boxes as soon as the last label is hidden.
    LastCovered = Covered;
    for (const TWin32Label* Label : Labels) {
        if (Label->Visible) {
            Label->PaintOn(Back.DC);
        }
    }
    BitBlt(Target, 0, 0, Client.right, Client.bottom, Back.DC, 0, 0, SRCCOPY);
}

// Covered starts empty for every run, so afterwards it describes this run alone. ActiveDC is set
// just while the handler runs.
void TWin32Form::RunOnPaint(HDC DC) {
    Covered.clear();
    if (Owner.OnPaint) {
        ActiveDC = DC;
        Guarded([this] { Owner.OnPaint(&Owner); });
        ActiveDC = nullptr;
    }
}

// Left and top edges belong to the label, right and bottom do not: a label at 10 with a width of
// 50 takes X from 10 to 59. The point is in 96-dpi units, like the bounds.
bool TWin32Form::OverVisibleLabel(int X, int Y) const {
    return std::any_of(Labels.begin(), Labels.end(), [X, Y](const TWin32Label* Label) {
        return Label->Visible && X >= Label->Left && X < Label->Left + Label->Width &&
               Y >= Label->Top && Y < Label->Top + Label->Height;
    });
}

void TWin32Form::MouseDown(TMouseButton Button, WPARAM WParam, LPARAM LParam) {
    const int X = PointFromDevice(GET_X_LPARAM(LParam));
    const int Y = PointFromDevice(GET_Y_LPARAM(LParam));
    const bool OnLabel = OverVisibleLabel(X, Y);
    if (Button == mbLeft) {
        // The left button's release comes back here wherever the pointer then is.
        SetCapture(Handle);
        // Noted for MouseUp, which withholds the release of a press that the form's owner did not
        // see.
        LeftPressOnLabel = OnLabel;
    }
    // A press on a label does not reach the form beneath it.
    if (!OnLabel && Owner.OnMouseDown) {
        const TShiftState Shift = ShiftState(WParam);
        Guarded([&] { Owner.OnMouseDown(&Owner, Button, Shift, X, Y); });
    }
}

// A left release belongs to its press: it is delivered even outside the window, unless the press
// was on a label. The other buttons take no capture, so their releases are judged by where the
// pointer is.
void TWin32Form::MouseUp(TMouseButton Button, WPARAM WParam, LPARAM LParam) {
    const int DeviceX = GET_X_LPARAM(LParam);
    const int DeviceY = GET_Y_LPARAM(LParam);
    const int X = PointFromDevice(DeviceX);
    const int Y = PointFromDevice(DeviceY);
    bool Deliver = true;
    if (Button == mbLeft) {
        // Read before the capture goes: losing it clears the note at once.
        Deliver = !LeftPressOnLabel;
        LeftPressOnLabel = false;
        if (GetCapture() == Handle) {
            ReleaseCapture();
        }
    } else {
        RECT Client{};
        GetClientRect(Handle, &Client);
        const POINT At{DeviceX, DeviceY};
        // While the left button holds the capture, releases of the other buttons arrive from
        // outside the client area too, hence the test. It uses device pixels, as GetClientRect
        // does.
        Deliver = PtInRect(&Client, At) != 0 && !OverVisibleLabel(X, Y);
    }
    if (Deliver && Owner.OnMouseUp) {
        const TShiftState Shift = ShiftState(WParam);
        Guarded([&] { Owner.OnMouseUp(&Owner, Button, Shift, X, Y); });
    }
}

void TWin32Form::ChangeDpi(int NewDpi) {
    // A dpi of zero or less would spoil the divisions that depend on it, and an unchanged one
    // needs no work.
    if (NewDpi <= 0 || NewDpi == Dpi) {
        return;
    }
    // Set first, because every step below scales with it. The 96-dpi bounds of form and buttons
    // stay as they are; their windows are placed anew from them.
    Dpi = NewDpi;
    SetFont(Font);
    // A label keeps its left edge and sizes itself to its text in the new font.
    for (TWin32Label* Label : Labels) {
        Label->MakeFont();
        Label->AutoSize();
    }
    for (const TWin32Button* Button : Buttons) {
        PlaceButton(*Button);
    }
    ApplyClientSize();
    // The labels changed size without invalidating their old boxes, so the whole client area is
    // painted again.
    InvalidateRect(Handle, nullptr, FALSE);
}

LRESULT CALLBACK TWin32Form::WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    if (Message == WM_NCCREATE) {
        const auto* Create = reinterpret_cast<const CREATESTRUCTW*>(LParam);
        SetWindowLongPtrW(Window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
    }
    auto* Self = reinterpret_cast<TWin32Form*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    // Self is null for messages that come before WM_NCCREATE and after the destructor has cleared
    // the pointer. The handle differs while CreateWindowExW is still running.
    if (Self == nullptr || Self->Handle != Window) {
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
    return Self->Dispatch(Message, WParam, LParam);
}

// A case that returns has dealt with the message; one that breaks also lets DefWindowProcW act on
// it.
LRESULT TWin32Form::Dispatch(UINT Message, WPARAM WParam, LPARAM LParam) {
    // A right release also asks for a context menu, which the form has none of.
    if (const std::optional<TMouseMessage> Mouse = MouseMessage(Message)) {
        if (Mouse->Press) {
            MouseDown(Mouse->Button, WParam, LParam);
        } else {
            MouseUp(Mouse->Button, WParam, LParam);
        }
        return 0;
    }
    switch (Message) {
    case WM_ERASEBKGND:
        // Claims the background is erased, since PaintNow fills it anyway and a separate erase
        // would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT Paint{};
        // BeginPaint also marks the window as painted; without it the system would keep sending
        // WM_PAINT. EndPaint is called even if there was no DC.
        HDC DC = BeginPaint(Handle, &Paint);
        if (DC != nullptr) {
            PaintNow(DC);
        }
        EndPaint(Handle, &Paint);
        return 0;
    }
    case WM_CHAR:
        DeliverTypedCharacter(WParam, Owner.OnKeyPress, &Owner);
        return 0;
    case WM_KEYDOWN:
        // The button is the only tab stop.
        if (WParam == VK_TAB) {
            for (const TWin32Button* Button : Buttons) {
                if (Button->Visible) {
                    SetFocus(Button->Handle);
                    break;
                }
            }
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // The capture went elsewhere, so the matching release may not arrive here and the note
        // must not affect a later one.
        if (reinterpret_cast<HWND>(LParam) != Handle) {
            LeftPressOnLabel = false;
        }
        break;
    case WM_COMMAND:
        if (HIWORD(WParam) == BN_CLICKED) {
            for (const TWin32Button* Button : Buttons) {
                if (Button->Handle == reinterpret_cast<HWND>(LParam) && Button->Owner.OnClick) {
                    TButton& Owner = Button->Owner;
                    Guarded([&Owner] { Owner.OnClick(&Owner); });
                    // Leaves the loop at once, as the handler may have added or removed buttons
                    // and so changed the list being walked.
                    break;
                }
            }
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // Coming back to the window gives the keys back to the button that had them.
        if (LOWORD(WParam) == WA_INACTIVE) {
            const HWND Focus = GetFocus();
            // Cleared first, so that a form which held the focus itself does not pass it to a
            // button from an earlier time.
            FocusToRestore = nullptr;
            for (const TWin32Button* Button : Buttons) {
                if (Button->Handle == Focus) {
                    FocusToRestore = Focus;
                }
            }
        } else if (FocusToRestore != nullptr && IsWindowVisible(FocusToRestore) &&
                   HIWORD(WParam) == 0) {
            SetFocus(FocusToRestore);
            // DefWindowProcW would put the focus on the form itself, so it is not called here. A
            // non-zero high word in the test above means the window is minimised.
            return 0;
        }
        break;
    case WM_MOVE: {
        RECT Frame{};
        // The message carries the client area's corner, but Left and Top are those of the outer
        // frame.
        GetWindowRect(Handle, &Frame);
        Left = Frame.left;
        Top = Frame.top;
        break;
    }
    case WM_SETTINGCHANGE:
        ReadDecimalSeparator();
        break;
    case WM_GETOBJECT:
        if (LRESULT Answer = 0; AnswerAccessibleObject(*this, WParam, LParam, Answer)) {
            return Answer;
        }
        break;
    case DpiChanged:
        if (!DpiReader) {
            const auto* Suggested = reinterpret_cast<const RECT*>(LParam);
            // Only the suggested position is taken. ChangeDpi works out the size itself, so the
            // client area keeps its size in 96-dpi units.
            SetWindowPos(Handle, nullptr, Suggested->left, Suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ChangeDpi(LOWORD(WParam));
        }
        return 0;
    case WM_CLOSE:
        // The window is hidden and not destroyed, as DefWindowProcW would do; it lives until the
        // form's destructor, so the form can be shown again.
        Visible = false;
        ShowWindow(Handle, SW_HIDE);
        if (this == RunningForm) {
            PostQuitMessage(0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Handle, Message, WParam, LParam);
}

// The oldest form still alive, or null if there is none. When the first is destroyed, the next one
// takes its place.
TWin32Form* MainFormWindow() {
    return Forms.empty() ? nullptr : Forms.front();
}

TWin32Form& FormOf(const TForm& Form) {
    return static_cast<TWin32Form&>(Form.Widget());
}

TForm::TForm()
    : TControl(std::make_unique<TWin32Form>(*this)),
      FCanvasTarget(std::make_unique<TWindowCanvasTarget>(FormOf(*this))),
      FCanvas(std::make_unique<TCanvas>(*FCanvasTarget)) {}

TForm::~TForm() = default;

void TForm::SetCaption(const std::string& Value) {
    SetWindowTextW(FormOf(*this).Handle, FromCp1252(Value).c_str());
}

// Unlike SetBounds, this leaves the window's position alone.
void TForm::SetClientSize(int AWidth, int AHeight) {
    TWin32Form& Form = FormOf(*this);
    Form.Width = AWidth;
    Form.Height = AHeight;
    Form.ApplyClientSize();
}

// The client area in 96-dpi pixels; a minimised window keeps its own size.
static SIZE ClientSizeOf(const TWin32Form& Form) {
    RECT Client{};
    if (IsIconic(Form.Handle) || !GetClientRect(Form.Handle, &Client)) {
        return {Form.Width, Form.Height};
    }
    return {Form.FromDevice(Client.right), Form.FromDevice(Client.bottom)};
}

int TForm::ClientWidth() const {
    return ClientSizeOf(FormOf(*this)).cx;
}

int TForm::ClientHeight() const {
    return ClientSizeOf(FormOf(*this)).cy;
}

void TForm::SetFont(const TFont& Value) {
    FormOf(*this).SetFont(Value);
}

const TFont& TForm::Font() const {
    return FormOf(*this).Font;
}

TCanvas& TForm::Canvas() {
    return *FCanvas;
}

// Paints at once through a DC of its own, without waiting for WM_PAINT. It covers the whole client
// area and does not clear a pending update, so a WM_PAINT already due still comes.
void TForm::Paint() {
    TWin32Form& Form = FormOf(*this);
    if (HDC DC = GetDC(Form.Handle)) {
        Form.PaintNow(DC);
        ReleaseDC(Form.Handle, DC);
    }
}
