#pragma once

#include "platform/Graphics.h"

// A colour as the page shows it: system colours resolved to the standard palette's.
constexpr TColor PageColor(TColor Color) {
    switch (Color) {
    case clBtnFace:
        return RGBColor(240, 240, 240);
    case clBtnText:
    case clWindowText:
        return clBlack;
    default:
        return Color & 0x00FFFFFFU;
    }
}
