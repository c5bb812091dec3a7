#pragma once

// A point in client pixels.
struct TPoint {
    int X;
    int Y;
};
