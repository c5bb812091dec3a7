// The form's client area painted: OnPaint's images straight to the window while no label
// is shown, otherwise the whole picture through a back buffer.
#include "platform/win32/Widgets.h"

#include <algorithm>

void TWin32Form::InvalidateLabel(const TWin32Label& Label) const {
    if (!Label.Visible || Handle == nullptr) {
        return;
    }
    const RECT Box = DeviceBox(Label);
    InvalidateRect(Handle, &Box, FALSE);
}

namespace {

bool SameRects(const std::vector<RECT>& A, const std::vector<RECT>& B) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const RECT& L, const RECT& R) { return EqualRect(&L, &R) != 0; });
}

} // namespace

void TWin32Form::PaintNow(HDC Target) {
    RECT Client{};
    GetClientRect(Handle, &Client);
    if (Client.right <= 0 || Client.bottom <= 0) {
        return;
    }
    const bool LabelShown = std::any_of(Labels.begin(), Labels.end(),
                                        [](const TWin32Label* Label) { return Label->Visible; });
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
    if (LastCovered.empty()) {
        return false;
    }
    HRGN Uncovered = CreateRectRgnIndirect(&Client);
    for (const RECT& Box : LastCovered) {
        HRGN Part = CreateRectRgnIndirect(&Box);
        CombineRgn(Uncovered, Uncovered, Part, RGN_DIFF);
        DeleteObject(Part);
    }
    FillRgn(Target, Uncovered, GetSysColorBrush(COLOR_BTNFACE));
    DeleteObject(Uncovered);
    RunOnPaint(Target);
    return SameRects(Covered, LastCovered);
}

// Painted off screen first, so the window gets the whole picture, labels included, in one
// copy.
void TWin32Form::PaintThroughBackBuffer(HDC Target, const RECT& Client) {
    if (Back.DC == nullptr || Back.Width != Client.right || Back.Height != Client.bottom) {
        Back.Release();
        Back.DC = CreateCompatibleDC(Target);
        Back.Bitmap = CreateCompatibleBitmap(Target, Client.right, Client.bottom);
        Back.Previous = SelectObject(Back.DC, Back.Bitmap);
        Back.Width = Client.right;
        Back.Height = Client.bottom;
    }
    FillRect(Back.DC, &Client, GetSysColorBrush(COLOR_BTNFACE));
    RunOnPaint(Back.DC);
    LastCovered = Covered;
    for (const TWin32Label* Label : Labels) {
        if (Label->Visible) {
            Label->PaintOn(Back.DC);
        }
    }
    BitBlt(Target, 0, 0, Client.right, Client.bottom, Back.DC, 0, 0, SRCCOPY);
}

void TWin32Form::RunOnPaint(HDC DC) {
    Covered.clear();
    if (Owner.OnPaint) {
        ActiveDC = DC;
        Guarded([this] { Owner.OnPaint(&Owner); });
        ActiveDC = nullptr;
    }
}

void TForm::Paint() {
    TWin32Form& Form = FormOf(*this);
    if (HDC DC = GetDC(Form.Handle)) {
        Form.PaintNow(DC);
        ReleaseDC(Form.Handle, DC);
    }
}
