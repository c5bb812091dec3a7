#include "Picture.h"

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
    const Box Area = Within.value_or(Box{0, 0, W - 1, H - 1});
    Box Found{W, H, -1, -1};
    for (int Y = std::max(Area.Top, 0); Y <= std::min(Area.Bottom, H - 1); ++Y)
        for (int X = std::max(Area.Left, 0); X <= std::min(Area.Right, W - 1); ++X) {
            if (Excluding && Excluding->Contains(X, Y))
                continue;
            if (!Pass(At(X, Y)))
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

std::optional<Target> FindTarget(const Picture& Field, Rgb C) {
    Target T;
    T.Fill = Field.BoundingBox([C](Rgb P) { return P == C; });
    if (T.Fill.Empty())
        return std::nullopt;
    T.Pixels = Field.Count(C);
    // The outline is one black pixel beyond the fill on each side. Whether the toolkit
    // strokes the 40-pixel square's last column or not, the outline stays symmetric about
    // the centre, so the centre is the middle of the outlined box rounded down; the same
    // holds for the fill alone, which keeps this right where the outline is covered.
    Box Outlined = T.Fill;
    const int MidX = (T.Fill.Left + T.Fill.Right) / 2, MidY = (T.Fill.Top + T.Fill.Bottom) / 2;
    if (Field.Is(T.Fill.Left - 1, MidY, Black) && Field.Is(T.Fill.Right + 1, MidY, Black)) {
        --Outlined.Left;
        ++Outlined.Right;
    }
    if (Field.Is(MidX, T.Fill.Top - 1, Black) && Field.Is(MidX, T.Fill.Bottom + 1, Black)) {
        --Outlined.Top;
        ++Outlined.Bottom;
    }
    T.X = (Outlined.Left + Outlined.Right + 1) / 2;
    T.Y = (Outlined.Top + Outlined.Bottom + 1) / 2;
    return T;
}
