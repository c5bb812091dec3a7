#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What a person sees of a rectangle of the screen, one 0xRRGGBB value per pixel.
struct Rgb {
    std::uint8_t R = 0, G = 0, B = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Black{0, 0, 0};

struct Box {
    int Left = 0, Top = 0, Right = -1, Bottom = -1; // inclusive; empty when Right < Left
    bool Empty() const { return Right < Left || Bottom < Top; }
    int Width() const { return Empty() ? 0 : Right - Left + 1; }
    int Height() const { return Empty() ? 0 : Bottom - Top + 1; }
    bool Contains(int X, int Y) const { return X >= Left && X <= Right && Y >= Top && Y <= Bottom; }
    bool operator==(const Box&) const = default;
};

class Picture {
public:
    Picture() = default;
    Picture(int Width, int Height, std::vector<std::uint32_t> Pixels)
        : W(Width), H(Height), Data(std::move(Pixels)) {}

    int Width() const { return W; }
    int Height() const { return H; }
    bool operator==(const Picture&) const = default;
    Rgb At(int X, int Y) const {
        const std::uint32_t P = Data[static_cast<std::size_t>(Y) * W + X];
        return {static_cast<std::uint8_t>(P >> 16), static_cast<std::uint8_t>(P >> 8),
                static_cast<std::uint8_t>(P)};
    }
    bool Is(int X, int Y, Rgb C) const {
        return X >= 0 && Y >= 0 && X < W && Y < H && At(X, Y) == C;
    }

    int Count(Rgb C) const;
    // Smallest box around the pixels that pass, optionally looking only inside Within.
    Box BoundingBox(const std::function<bool(Rgb)>& Pass, std::optional<Box> Within = std::nullopt,
                    std::optional<Box> Excluding = std::nullopt) const;
    // Smallest box around the points (X, Y) that pass, looking only inside Within.
    Box BoundingBoxWhere(const std::function<bool(int X, int Y)>& Pass, const Box& Within) const;
    // Number of 8-connected regions of colour C.
    int Regions(Rgb C) const;

private:
    int W = 0, H = 0;
    std::vector<std::uint32_t> Data;
};
