#include "Field.h"

#include "xharness/Poll.h"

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

FieldState ReadField(Picture Field) {
    FieldState S;
    S.Field = std::move(Field);
    S.Red = FindTarget(S.Field, TargetRed);
    S.Blue = FindTarget(S.Field, FollowingBlue);
    S.RedRegions = S.Field.Regions(TargetRed);
    return S;
}

std::optional<std::chrono::steady_clock::time_point>
FirstChange(const std::function<Picture()>& Read, const Picture& Before,
            std::chrono::milliseconds Limit) {
    using namespace std::chrono_literals;
    std::chrono::steady_clock::time_point Seen;
    // A small area read often: the time seen is late by one read at most.
    if (PollUntil(
            [&] {
                const bool Changed = !(Read() == Before);
                Seen = std::chrono::steady_clock::now();
                return Changed;
            },
            Limit, 200us))
        return Seen;
    return std::nullopt;
}
