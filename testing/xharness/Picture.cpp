/*
 * Answers questions about a grabbed picture by visiting its pixels: how many have a colour, which
 * box encloses those that pass a test, and how many separate patches a colour forms. BoundingBox
 * turns its colour test into a test on coordinates and leaves the scan to BoundingBoxWhere.
 */
#include "xharness/Picture.h"

#include <algorithm>

int Picture::Count(Rgb C) const {
    int N = 0;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            N += At(X, Y) == C;
    return N;
}

Box Picture::BoundingBox(const std::function<bool(Rgb)>& Pass, std::optional<Box> Within,
                         std::optional<Box> Excluding) const {
    // Excluding is tested first, so Pass is not asked about pixels inside it.
    return BoundingBoxWhere(
        [&](int X, int Y) { return !(Excluding && Excluding->Contains(X, Y)) && Pass(At(X, Y)); },
        Within.value_or(Box{0, 0, W - 1, H - 1}));
}

Box Picture::BoundingBoxWhere(const std::function<bool(int, int)>& Pass, const Box& Area) const {
    // Starts inside out, so the first hit sets all four edges. Hits at (3,2) and (5,1) give Left
    // 3, Top 1, Right 5, Bottom 2; with no hit Right stays -1 and the default empty Box is
    // returned.
    Box Found{W, H, -1, -1};
    for (int Y = std::max(Area.Top, 0); Y <= std::min(Area.Bottom, H - 1); ++Y)
        for (int X = std::max(Area.Left, 0); X <= std::min(Area.Right, W - 1); ++X) {
            if (!Pass(X, Y))
                continue;
            Found.Left = std::min(Found.Left, X);
            Found.Right = std::max(Found.Right, X);
            Found.Top = std::min(Found.Top, Y);
            Found.Bottom = std::max(Found.Bottom, Y);
        }
    return Found.Right < 0 ? Box{} : Found;
}

int Picture::Regions(Rgb C) const {
    std::vector<char> Seen(Data.size(), 0);
    std::vector<std::pair<int, int>> Stack;
    int N = 0;
    for (int Y0 = 0; Y0 < H; ++Y0)
        for (int X0 = 0; X0 < W; ++X0) {
            if (Seen[static_cast<std::size_t>(Y0) * W + X0] || At(X0, Y0) != C)
                continue;
            ++N;
            Stack.push_back({X0, Y0});
            // Pixels are marked when pushed, not when popped, so none enters the stack twice. The
            // explicit stack keeps large regions from causing deep recursion.
            Seen[static_cast<std::size_t>(Y0) * W + X0] = 1;
            while (!Stack.empty()) {
                const auto [X, Y] = Stack.back();
                Stack.pop_back();
                for (int DY = -1; DY <= 1; ++DY)
                    for (int DX = -1; DX <= 1; ++DX) {
                        const int NX = X + DX, NY = Y + DY;
                        if (NX < 0 || NY < 0 || NX >= W || NY >= H)
                            continue;
                        auto& S = Seen[static_cast<std::size_t>(NY) * W + NX];
                        if (S || At(NX, NY) != C)
                            continue;
                        S = 1;
                        Stack.push_back({NX, NY});
                    }
            }
        }
    return N;
}
