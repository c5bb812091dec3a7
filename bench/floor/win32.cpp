// The least Win32 program that shows the same first screen as pivolette.exe and
// answers a release the way a click test must: a window of the same styles with a
// 400 x 400 client area, a white 32-bit off-screen image holding the 12-line label,
// copied to the window in one BitBlt. R, then every left release, blanks the old
// target, draws the next one into the image and copies the image to the window at
// once. The yardstick for start-up, memory, idle cost and release-to-screen latency
// of the Windows build.
#include <windows.h>

namespace {

constexpr int Field = 400;
constexpr int Radius = 20;
constexpr int FontHeight = 16;
constexpr int LineHeight = 20;
// No sizing border and no maximize box, so the user cannot stretch the client area beyond the
// image that the blits copy.
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

const wchar_t* const Lines[] = {
    L"Vous devez cliquez le plus vite possible",
    L"sur les cibles en rouge. Plus vous cliquez",
    L"vite et pr\u00e9cis\u00e9ment, mieux c'est.",
    L"",
    L"Appuyez sur la touche correspondant au mode",
    L" voulu:",
    L"",
    L"R - Mode r\u00e9flexe: vous ne voyez qu'une seule",
    L"  cible.",
    L"A - Mode anticipation: vous devez cliquer sur",
    L"  la cible en rouge, mais vous voyez (en bleu)",
    L"  la cible suivante.",
};
constexpr int LineCount = sizeof(Lines) / sizeof(Lines[0]);

// The memory DC that all drawing goes to. WinMain selects the 32-bit bitmap into it before
// DrawLabel runs; WM_PAINT and Present only copy from it.
HDC Image = nullptr;
bool LabelShown = true;
RECT Label{};
// Empty until the first target is drawn, so the first blanking in NextTarget fills nothing.
RECT Target{};
unsigned Seed = 0;

int Lengthof(const wchar_t* Text) {
    return static_cast<int>(lstrlenW(Text));
}

void DrawLabel() {
    // A negative height asks for 16-pixel characters; a positive one would mean the whole cell,
    // internal leading included.
    HFONT Font = CreateFontW(-FontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    const HGDIOBJ Old = SelectObject(Image, Font);
    int Widest = 0;
    for (const wchar_t* Line : Lines) {
        SIZE Extent{};
        GetTextExtentPoint32W(Image, Line, Lengthof(Line), &Extent);
        Widest = Extent.cx > Widest ? Extent.cx : Widest;
    }
    const int Height = LineCount * LineHeight;
    // Twelve rows of 20 make 240, so the label runs from y = 80 to 320. NextTarget later blanks
    // this same rectangle, and the clipping below keeps the text inside it.
    Label = {Field / 2 - Widest / 2, Field / 2 - Height / 2, 0, 0};
    Label.right = Label.left + Widest;
    Label.bottom = Label.top + Height;
    TEXTMETRICW Metrics{};
    GetTextMetricsW(Image, &Metrics);
    SetBkMode(Image, TRANSPARENT);
    SetTextColor(Image, GetSysColor(COLOR_WINDOWTEXT));
    for (int Row = 0; Row < LineCount; ++Row) {
        const int Y = Label.top + Row * LineHeight + (LineHeight - Metrics.tmHeight) / 2;
        ExtTextOutW(Image, Label.left, Y, ETO_CLIPPED, &Label, Lines[Row], Lengthof(Lines[Row]),
                    nullptr);
    }
    // GDI does not delete a font that is still selected into a DC, so the old one goes back first.
    SelectObject(Image, Old);
    DeleteObject(Font);
}

void Present(HWND Window) {
    // Draws outside WM_PAINT, so the new target does not wait for a paint message to come through
    // the queue.
    if (HDC DC = GetDC(Window)) {
        BitBlt(DC, 0, 0, Field, Field, Image, 0, 0, SRCCOPY);
        ReleaseDC(Window, DC);
    }
}

void NextTarget(HWND Window) {
    const HGDIOBJ White = GetStockObject(WHITE_BRUSH);
    if (LabelShown) {
        FillRect(Image, &Label, static_cast<HBRUSH>(White));
        LabelShown = false;
    }
    FillRect(Image, &Target, static_cast<HBRUSH>(White));
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. Its low bits repeat
    // after short periods, hence the shift by 8 before the remainder.
    Seed = Seed * 1103515245u + 12345u;
    // The remainder is taken by 400 - 40 - 10 = 350, so X runs from 25 to 374 and the target's
    // edges stay between 5 and 394, clear of the border.
    const int X = Radius + 5 + static_cast<int>((Seed >> 8) % (Field - 2 * Radius - 10));
    Seed = Seed * 1103515245u + 12345u;
    const int Y = Radius + 5 + static_cast<int>((Seed >> 8) % (Field - 2 * Radius - 10));
    // Ellipse and FillRect both leave out the right and bottom edges, so filling this rectangle
    // next time removes the whole disc and its outline.
    Target = {X - Radius, Y - Radius, X + Radius, Y + Radius};
    HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
    const HGDIOBJ OldBrush = SelectObject(Image, Red);
    const HGDIOBJ OldPen = SelectObject(Image, GetStockObject(BLACK_PEN));
    Ellipse(Image, Target.left, Target.top, Target.right, Target.bottom);
    SelectObject(Image, OldPen);
    SelectObject(Image, OldBrush);
    DeleteObject(Red);
    Present(Window);
}

LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    // Nonzero says the background is done. The blit covers the whole client area, and erasing
    // first would only add a flash.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT Paint{};
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
        HDC DC = BeginPaint(Window, &Paint);
        BitBlt(DC, 0, 0, Field, Field, Image, 0, 0, SRCCOPY);
        EndPaint(Window, &Paint);
        return 0;
    }
    case WM_CHAR:
        if (WParam == 'r' || WParam == 'R') {
            NextTarget(Window);
        }
        return 0;
    case WM_LBUTTONUP:
        NextTarget(Window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE, LPSTR, int Show) {
    Seed = GetTickCount();
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = Field;
    // A negative height makes the rows run from the top down.
    Info.bmiHeader.biHeight = -Field;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    void* Bits = nullptr;
    HBITMAP Bitmap = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    Image = CreateCompatibleDC(nullptr);
    if (Bitmap == nullptr || Image == nullptr) {
        return 1;
    }
    SelectObject(Image, Bitmap);
    // A new DIB section is all zeros, which is black. Setting all 640000 bytes to 0xFF gives
    // white, and has to come before DrawLabel or it would wipe out the text.
    FillMemory(Bits, Field * Field * 4, 0xFF);
    DrawLabel();

    WNDCLASSEXW Class{};
    Class.cbSize = sizeof(Class);
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = Instance;
    Class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    Class.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));
    Class.lpszClassName = L"Floor";
    RegisterClassExW(&Class);
    RECT Frame{0, 0, Field, Field};
    // Grows the rectangle outwards from the client area, so left and top turn negative and the
    // window size is the difference of the edges.
    AdjustWindowRectEx(&Frame, Style, FALSE, 0);
    const int Width = Frame.right - Frame.left;
    const int Height = Frame.bottom - Frame.top;
    HWND Window =
        CreateWindowExW(0, L"Floor", L"Floor", Style, (GetSystemMetrics(SM_CXSCREEN) - Width) / 2,
                        (GetSystemMetrics(SM_CYSCREEN) - Height) / 2, Width, Height, nullptr,
                        nullptr, Instance, nullptr);
    if (Window == nullptr) {
        return 1;
    }
    ShowWindow(Window, Show);
    // Sends WM_PAINT straight to WindowProc, so the first screen is drawn before the loop starts.
    UpdateWindow(Window);
    MSG Message;
    // Ends on 0, which WM_QUIT gives, and on -1, which reports an error.
    while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
    return 0;
}
