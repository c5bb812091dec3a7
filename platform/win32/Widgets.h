#pragma once

// The Win32 windows behind the platform's controls. Only platform/win32 and
// the window tests see this header.
//
// Sizes and positions the program sees are pixels at 96 dpi. At another
// resolution the window, its controls, its fonts and the surface's
// presentation are scaled by Dpi / 96, and mouse positions are scaled back, so
// the program always works in the field's own 400 x 400 units.

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr int StandardDpi = 96;

// The 96-dpi pixel shown at a device pixel at Dpi: the one whose share of the device pixels
// holds the device pixel's centre. The surface is copied to the window with it and mouse
// positions are scored with it, so a press lands on the field pixel shown under the pointer.
inline int ShownPixel(int Device, int Dpi) {
    const long long Scaled = (2LL * Device + 1) * StandardDpi;
    const long long Across = 2LL * Dpi;
    return static_cast<int>(Scaled >= 0 ? Scaled / Across : -((-Scaled + Across - 1) / Across));
}

// A bitmap selected into its own memory device context: a 32-bit top-down DIB section
// (Bits then points at its pixels), or one compatible with a window.
struct TBitmapImage {
    TBitmapImage() = default;
    ~TBitmapImage() { Release(); }
    TBitmapImage(const TBitmapImage&) = delete;
    TBitmapImage& operator=(const TBitmapImage&) = delete;

    void Release();

    HDC DC = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Previous = nullptr;
    std::uint32_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
};

// A form, a label or a button. Bounds are in 96-dpi client pixels of the form
// (for the form itself: Left and Top are its frame's screen position, Width
// and Height its client size).
struct TWidget {
    virtual ~TWidget() = default;

    // The window; a label has none, its form paints it.
    HWND Handle = nullptr;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;

    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) = 0;
    virtual void SetVisible(bool Value) = 0;
};

class TWin32Form;
class TFormAccessible;

// A label, painted by its form after the surface: white background, then its
// lines, one every LineHeight pixels, left-aligned.
struct TWin32Label final : TWidget {
    explicit TWin32Label(TWin32Form& AForm);
    ~TWin32Label() override;

    TWin32Form& Form;
    std::string Caption;
    // The caption cut at every CR, in UTF-16 for GDI.
    std::vector<std::wstring> Lines;
    // Each line's character advances in device pixels, as measured for the label's width:
    // painted with them, the text spans exactly that width.
    std::vector<std::vector<INT>> Advances;
    TFont Font;
    TColor Color = clWhite;
    HFONT FontHandle = nullptr;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool Value) override;
    void SetCaption(const std::string& Value);
    void SetFont(const TFont& Value);
    void MakeFont();
    void AutoSize();
    // Draws the label on a device context that covers the form's client area.
    void PaintOn(HDC DC) const;
};

// The push button: a BUTTON child window, subclassed for its keys.
struct TWin32Button final : TWidget {
    TWin32Button(TButton& AOwner, TWin32Form& AForm);
    ~TWin32Button() override;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool Value) override;
    static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);

    TButton& Owner;
    TWin32Form& Form;
    WNDPROC ButtonProc = nullptr;
};

// The top-level window.
class TWin32Form final : public TWidget {
public:
    explicit TWin32Form(TForm& AOwner);
    ~TWin32Form() override;

    // Left and Top move the frame; Width and Height set the client size.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The first showing centres the frame on the screen.
    void SetVisible(bool Value) override;
    // Shows the window under a ShowWindow command; the first showing centres it.
    void Present(int ShowCommand);

    TForm& Owner;
    TFont Font;
    HFONT FontHandle = nullptr;
    // The resolution the window is scaled for.
    int Dpi = StandardDpi;
    // Labels in creation order (a later one is painted over an earlier one),
    // and the buttons that take the form's font.
    std::vector<TWin32Label*> Labels;
    std::vector<TWin32Button*> Buttons;
    // The device context OnPaint draws on, while it runs.
    HDC ActiveDC = nullptr;
    // What the images OnPaint copied onto that context covered, in device pixels.
    std::vector<RECT> Covered;
    bool Placed = false;
    // What screen readers are given for the client area, made when first asked for.
    TFormAccessible* Accessible = nullptr;
    // The last thing the window said to screen readers alone (TForm::Announce), lines
    // broken by LF; nothing before the first.
    std::optional<std::wstring> Announcement;

    // 96-dpi pixels to device pixels and back, to the nearest pixel.
    int ToDevice(int Logical) const { return MulDiv(Logical, Dpi, StandardDpi); }
    int FromDevice(int Device) const { return MulDiv(Device, StandardDpi, Dpi); }
    // A mouse position's pixel at 96 dpi: the one the window shows there.
    int PointFromDevice(int Device) const {
        return Dpi == StandardDpi ? Device : ShownPixel(Device, Dpi);
    }
    // Where a widget of this form lies, in device pixels.
    RECT DeviceBox(const TWidget& Widget) const {
        return {ToDevice(Widget.Left), ToDevice(Widget.Top), ToDevice(Widget.Left + Widget.Width),
                ToDevice(Widget.Top + Widget.Height)};
    }

    // Paints the whole client area at once: button face, OnPaint, labels.
    void PaintNow(HDC Target);
    // Asks for a repaint of the part of the client area a label covers.
    void InvalidateLabel(const TWin32Label& Label) const;
    void PlaceButton(const TWin32Button& Button) const;
    void ApplyClientSize();
    void SetFont(const TFont& Value);

    static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);

private:
    LRESULT Dispatch(UINT Message, WPARAM WParam, LPARAM LParam);
    bool OverVisibleLabel(int X, int Y) const;
    void MouseDown(TMouseButton Button, WPARAM WParam, LPARAM LParam);
    void MouseUp(TMouseButton Button, WPARAM WParam, LPARAM LParam);
    void ChangeDpi(int NewDpi);

    void PaintThroughBackBuffer(HDC Target, const RECT& Client);
    bool PaintStraight(HDC Target, const RECT& Client);
    // Runs OnPaint on DC, noting what its images cover.
    void RunOnPaint(HDC DC);

    // What OnPaint's images covered at the last paint.
    std::vector<RECT> LastCovered;
    TBitmapImage Back;
    // A left press that went to a label: its release goes there too.
    bool LeftPressOnLabel = false;
    // The button that had the keyboard focus when the window was deactivated.
    HWND FocusToRestore = nullptr;
};

// Active Accessibility (Accessibility.cpp): the answer to WM_GETOBJECT for the client area
// (false for any other object, which the system answers), the event that tells screen readers
// a label was shown, hidden or renamed, and the end of the form's object. TForm::Announce is
// there too.
bool AnswerAccessibleObject(TWin32Form& Form, WPARAM WParam, LPARAM LParam, LRESULT& Result);
void AnnounceLabel(const TWin32Label& Label, DWORD Event);
void ReleaseAccessibleObject(TWin32Form& Form);

TWin32Form& FormOf(const TForm& Form);
TWin32Button& ButtonOf(const TButton& Button);
TWin32Label& LabelOf(const TLabel& Label);

// Runs an event handler; an error that escapes it goes to the application's
// default handler.
template <class F> void Guarded(F&& Handler) {
    try {
        Handler();
    } catch (const std::exception& Error) {
        Application().HandleException(Error);
    }
}

// Windows-1252 <-> UTF-16 through the system's own code page tables. A
// character the code page cannot carry gives nothing.
std::wstring FromCp1252(const std::string& Bytes);
bool ToCp1252(wchar_t Character, char& Byte);

// The resolution a window is scaled for, read when it is created. Unless
// replaced, the window's own (the system's for a program not declared
// per-monitor aware), then the one WM_DPICHANGED announces.
extern std::function<int()> DpiReader;

// How the decimal separator is read, at start-up and on WM_SETTINGCHANGE:
// the first character of the locale's setting in Windows-1252, '.' when it
// cannot be read. Replaceable, since a running process under Wine does not
// see a change of locale.
extern std::function<char()> DecimalSeparatorReader;
char SystemDecimalSeparator();
// Reads the separator again through DecimalSeparatorReader.
void ReadDecimalSeparator();

// The start-up show request (STARTUPINFO's wShowWindow, SW_SHOWNORMAL when
// none was given), and the first showing of the main window under a given
// request: SW_SHOWMAXIMIZED maximises it, SW_SHOWMINNOACTIVE minimises it
// without activating it, anything else shows it normally. Run does both.
int StartupShowCommand();
void ShowMainForm(TForm& Form, int ShowCommand);

// Dispatches every message waiting for this thread, after keyboard
// translation, as the event loop does; returns false when WM_QUIT was seen.
bool ProcessMessages();

// The form Run shows: closing it ends the event loop.
extern TWin32Form* RunningForm;
// The first form made and still alive: it owns the error box and the clipboard.
TWin32Form* MainFormWindow();
// The window the clipboard is opened for: the main form's, or a hidden
// message-only window when there is no form.
HWND ClipboardOwnerWindow();
