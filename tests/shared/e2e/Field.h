#pragma once

#include "xharness/Picture.h"

#include <chrono>
#include <functional>
#include <optional>

inline constexpr Rgb TargetRed{255, 0, 0};
inline constexpr Rgb FollowingBlue{128, 128, 255};

// A round target as drawn on the field: the circle inscribed in the 40 x 40 square from
// (X - 20, Y - 20) inclusive to (X + 20, Y + 20) exclusive.
struct Target {
    int X = 0, Y = 0;
    Box Fill;       // the pixels of the target's own colour
    int Pixels = 0; // how many of them
    bool operator==(const Target& O) const { return X == O.X && Y == O.Y; }
};

// The centre read off the screen from the blob of colour C and its black outline. Gives
// nothing when there is no pixel of that colour.
std::optional<Target> FindTarget(const Picture& Field, Rgb C);

// What the field shows at one moment: the red target, the blue following one.
struct FieldState {
    Picture Field;
    std::optional<Target> Red, Blue;
    int RedRegions = 0;
};

FieldState ReadField(Picture Field);

// Reads an area of the screen often until it no longer shows Before: when that was first
// seen, an upper bound on when the program handled what changed it. Nothing within Limit.
std::optional<std::chrono::steady_clock::time_point>
FirstChange(const std::function<Picture()>& Read, const Picture& Before,
            std::chrono::milliseconds Limit);
