/*
 * The constructor copies the client area once, through a 32-bit bitmap into a vector, so later
 * painting does not change what the call operator returns. A test that wants newer pixels builds
 * another object.
 */
#pragma once

// What a window shows in its client area, read back from its device context.

#include "platform/Graphics.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <vector>

class TShownPixels {
public:
    explicit TShownPixels(HWND Window) {
        RECT Client{};
        GetClientRect(Window, &Client);
        Width = Client.right;
        Height = Client.bottom;
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
        Info.bmiHeader.biWidth = Width;
        Info.bmiHeader.biHeight = -Height; // top-down rows
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        void* Bits = nullptr;
        HDC Screen = GetDC(Window);
        HDC Memory = CreateCompatibleDC(Screen);
        HBITMAP Image = CreateDIBSection(Memory, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
        HGDIOBJ Previous = SelectObject(Memory, Image);
        BitBlt(Memory, 0, 0, Width, Height, Screen, 0, 0, SRCCOPY);
        // GDI may still be batching the copy; the flush completes it before the bitmap's memory is
        // read directly.
        GdiFlush();
        const auto* Pixels = static_cast<const std::uint32_t*>(Bits);
        // Rows of 32-bit pixels have no padding, so the image is one run of Width * Height values,
        // copied out before DeleteObject frees the memory behind Bits.
        Rows.assign(Pixels, Pixels + static_cast<std::size_t>(Width) * Height);
        SelectObject(Memory, Previous);
        DeleteObject(Image);
        DeleteDC(Memory);
        ReleaseDC(Window, Screen);
    }

    int Width = 0;
    int Height = 0;

    // The colour at (X, Y) as RGBColor gives it.
    TColor operator()(int X, int Y) const {
        // X must be below Width and Y below Height. A pixel holds 0x00RRGGBB, so 0x00FF0000 gives
        // red 255, green 0, blue 0.
        const std::uint32_t Pixel = Rows[static_cast<std::size_t>(Y) * Width + X];
        return RGBColor(static_cast<std::uint8_t>(Pixel >> 16),
                        static_cast<std::uint8_t>(Pixel >> 8), static_cast<std::uint8_t>(Pixel));
    }

private:
    std::vector<std::uint32_t> Rows;
};
