#pragma once

#include "xharness/Picture.h"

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
