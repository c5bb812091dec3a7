/*
 * Draws shapes and bitmaps through GDI and keeps each bitmap's pixels in a 32-bit DIB section that
 * can also be read directly. A shape call asks its target for a device context, selects a pen and
 * brush through TDrawing for that one call and passes coordinates scaled from 96 dpi. Drawing a
 * bitmap uses BitBlt at 96 dpi and an enlarged pixel buffer otherwise, then reports the covered
 * rectangle to the target. SetSize creates the pixels; until it succeeds a bitmap draws nothing
 * and reads as black.
 */
#include "platform/win32/CanvasTarget.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Source copied onto Box at Dpi, each device pixel showing ShownPixel's pixel of it.
void CopyInBlocks(HDC DC, const RECT& Box, const TBitmapImage& Source, int Dpi) {
    const int Width = Box.right - Box.left;
    const int Height = Box.bottom - Box.top;
    if (Source.Bits == nullptr || Width <= 0 || Height <= 0) {
        return;
    }
    // Kept between calls so that repeated paints of one size need no new allocation. Being shared,
    // they allow only one call at a time.
    static std::vector<std::uint32_t> Pixels;
    static std::vector<int> Columns;
    Pixels.resize(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
    Columns.resize(static_cast<std::size_t>(Width));
    // The column choice is the same for every row, so it is worked out once. At 144 dpi, columns 0
    // to 4 show pixels 0, 1, 1, 2, 3; a source 3 wide is scaled to 5 columns, so the last is held
    // at pixel 2.
    for (int Column = 0; Column < Width; ++Column) {
        Columns[static_cast<std::size_t>(Column)] =
            std::min(ShownPixel(Column, Dpi), Source.Width - 1);
    }
    // No source row is -1, so the first row is always built and the copy below never reaches above
    // the buffer.
    int Previous = -1;
    for (int Row = 0; Row < Height; ++Row) {
        std::uint32_t* Line = Pixels.data() + static_cast<std::size_t>(Row) * Width;
        const int SourceRow = std::min(ShownPixel(Row, Dpi), Source.Height - 1);
        if (SourceRow == Previous) {
            std::memcpy(Line, Line - Width,
                        static_cast<std::size_t>(Width) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* From =
            Source.Bits + static_cast<std::size_t>(SourceRow) * Source.Width;
        for (int Column = 0; Column < Width; ++Column) {
            Line[Column] = From[Columns[static_cast<std::size_t>(Column)]];
        }
        Previous = SourceRow;
    }
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height; // top-down
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    // The buffer already has the device size, so it goes out one to one, with no stretching by
    // GDI.
    SetDIBitsToDevice(DC, Box.left, Box.top, static_cast<DWORD>(Width), static_cast<DWORD>(Height),
                      0, 0, 0, static_cast<UINT>(Height), Pixels.data(), &Info, DIB_RGB_COLORS);
}

// MulDiv rounds to the nearest pixel: at 144 dpi, 3 becomes 4.5 and then 5.
int Scaled(int Value, int Dpi) {
    return Dpi == StandardDpi ? Value : MulDiv(Value, Dpi, StandardDpi);
}

// The pen and brush of one drawing call, selected for its duration.
class TDrawing {
public:
    TDrawing(TCanvasTarget& ATarget, const TPen& Pen, const TBrush& Brush) : DC(ATarget.Begin()) {
        if (DC == nullptr) {
            return;
        }
        // The pen is one device pixel wide at every resolution. A null handle, here or for the
        // brush, selects a stock object instead, which the destructor must not delete.
        PenHandle = Pen.Style == psClear ? nullptr : CreatePen(PS_SOLID, 1, ToColorRef(Pen.Color));
        BrushHandle = Brush.Style == bsClear ? nullptr : CreateSolidBrush(ToColorRef(Brush.Color));
        OldPen = SelectObject(DC, PenHandle != nullptr ? PenHandle : GetStockObject(NULL_PEN));
        OldBrush =
            SelectObject(DC, BrushHandle != nullptr ? BrushHandle : GetStockObject(NULL_BRUSH));
    }
    ~TDrawing() {
        if (DC == nullptr) {
            return;
        }
        // The old objects go back first, because a pen or brush still selected into a context must
        // not be deleted.
        SelectObject(DC, OldPen);
        SelectObject(DC, OldBrush);
        if (PenHandle != nullptr) {
            DeleteObject(PenHandle);
        }
        if (BrushHandle != nullptr) {
            DeleteObject(BrushHandle);
        }
    }
    // A copy would restore and delete the same handles a second time.
    TDrawing(const TDrawing&) = delete;
    TDrawing& operator=(const TDrawing&) = delete;

    HDC Handle() const { return DC; }
    explicit operator bool() const { return DC != nullptr; }

private:
    HDC DC;
    HPEN PenHandle = nullptr;
    HBRUSH BrushHandle = nullptr;
    HGDIOBJ OldPen = nullptr;
    HGDIOBJ OldBrush = nullptr;
};

} // namespace

COLORREF ToColorRef(TColor Color) {
    // A system colour carries its GetSysColor index in the low byte and is looked up at each call,
    // so it follows the current colour scheme.
    if ((Color & clSystemColor) == clSystemColor) {
        return GetSysColor(static_cast<int>(Color & 0xFFU));
    }
    // TColor and COLORREF share the $00BBGGRR layout.
    return Color & 0x00FFFFFFU;
}

// The previous bitmap is selected back so that ours is free to be deleted. Clearing the fields
// lets SetSize and the destructor both call this, on an empty image too.
void TBitmapImage::Release() {
    if (DC != nullptr) {
        SelectObject(DC, Previous);
        DeleteDC(DC);
    }
    if (Bitmap != nullptr) {
        DeleteObject(Bitmap);
    }
    DC = nullptr;
    Bitmap = nullptr;
    Previous = nullptr;
    Bits = nullptr;
    Width = 0;
    Height = 0;
}

TCanvas::TCanvas(TCanvasTarget& ATarget) : Target(ATarget) {}

// Each corner is scaled by itself, so shapes that share a coordinate still share it after
// rounding.
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (TDrawing Drawing{Target, Pen, Brush}) {
        const int Dpi = Target.Dpi();
        ::Rectangle(Drawing.Handle(), Scaled(X1, Dpi), Scaled(Y1, Dpi), Scaled(X2, Dpi),
                    Scaled(Y2, Dpi));
    }
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    if (TDrawing Drawing{Target, Pen, Brush}) {
        const int Dpi = Target.Dpi();
        ::Ellipse(Drawing.Handle(), Scaled(X1, Dpi), Scaled(Y1, Dpi), Scaled(X2, Dpi),
                  Scaled(Y2, Dpi));
    }
}

void TCanvas::Draw(int X, int Y, const TBitmap& Image) {
    const TBitmapImage& Source = Image.Image();
    HDC DC = Target.Begin();
    if (DC == nullptr || Source.DC == nullptr) {
        return;
    }
    const int Dpi = Target.Dpi();
    if (Dpi == StandardDpi) {
        BitBlt(DC, X, Y, Source.Width, Source.Height, Source.DC, 0, 0, SRCCOPY);
        Target.Covered({X, Y, X + Source.Width, Y + Source.Height});
    } else {
        // Whole pixels of the field grow into blocks of whole device pixels, chosen by
        // ShownPixel as mouse positions are: a stretching of the system's own may round
        // otherwise.
        const RECT Box{Scaled(X, Dpi), Scaled(Y, Dpi), Scaled(X, Dpi) + Scaled(Source.Width, Dpi),
                       Scaled(Y, Dpi) + Scaled(Source.Height, Dpi)};
        // Box adds the scaled size to the scaled corner, so an image keeps one device size
        // wherever it lies. At 144 dpi, 3 pixels drawn at 1 span 2 to 7, while scaling the right
        // edge itself would give 6.
        CopyInBlocks(DC, Box, Source, Dpi);
        Target.Covered(Box);
    }
}

// Each part refers to the one before it, so the members must be declared in this order.
TBitmap::TBitmap()
    : FImage(std::make_unique<TBitmapImage>()),
      FTarget(std::make_unique<TImageCanvasTarget>(*FImage)),
      FCanvas(std::make_unique<TCanvas>(*FTarget)) {}

TBitmap::~TBitmap() = default;

// The old pixels are lost even if the size stays the same. A size of zero or less leaves the
// bitmap empty.
void TBitmap::SetSize(int AWidth, int AHeight) {
    TBitmapImage& Image = *FImage;
    Image.Release();
    if (AWidth <= 0 || AHeight <= 0) {
        return;
    }
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = AWidth;
    Info.bmiHeader.biHeight = -AHeight; // top-down: row 0 is the top row
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    void* Bits = nullptr;
    HBITMAP Bitmap = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    HDC DC = CreateCompatibleDC(nullptr);
    // Either creation can fail alone, so whichever handle exists is freed. Image has not been
    // touched since Release and stays empty when this throws.
    if (Bitmap == nullptr || DC == nullptr) {
        if (Bitmap != nullptr) {
            DeleteObject(Bitmap);
        }
        if (DC != nullptr) {
            DeleteDC(DC);
        }
        throw std::bad_alloc();
    }
    Image.Bitmap = Bitmap;
    Image.DC = DC;
    Image.Previous = SelectObject(DC, Bitmap);
    Image.Bits = static_cast<std::uint32_t*>(Bits);
    Image.Width = AWidth;
    Image.Height = AHeight;
    // Every byte at 0xFF makes a new bitmap white.
    std::memset(Bits, 0xFF,
                static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight) *
                    sizeof(std::uint32_t));
}

int TBitmap::Width() const {
    return FImage->Width;
}
int TBitmap::Height() const {
    return FImage->Height;
}

TColor TBitmap::Pixel(int X, int Y) const {
    const TBitmapImage& Image = *FImage;
    if (Image.Bits == nullptr || X < 0 || Y < 0 || X >= Image.Width || Y >= Image.Height) {
        return clBlack;
    }
    // GDI may still hold drawing calls in its batch: the bits show them only once flushed.
    GdiFlush();
    // A DIB pixel is $00RRGGBB.
    const std::uint32_t Value =
        Image.Bits[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Image.Width) +
                   static_cast<std::size_t>(X)];
    // The casts keep the low byte of each shift: 0x00336699 gives red 0x33, green 0x66 and blue
    // 0x99, and the top byte is dropped.
    return RGBColor(static_cast<std::uint8_t>(Value >> 16), static_cast<std::uint8_t>(Value >> 8),
                    static_cast<std::uint8_t>(Value));
}
