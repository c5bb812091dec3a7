#include "Field.h"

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
