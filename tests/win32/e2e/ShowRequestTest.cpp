#include "WindowCases.h"
#include "WineDesktop.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {
// The start-up show requests a shell link may carry (the SW_ values).
constexpr int ShowMaximized = 3;
constexpr int ShowMinNoActive = 7;

Rgb FaceOf(const std::string& State) {
    unsigned R = 0, G = 0, B = 0;
    const auto At = State.find("face=");
    if (At != std::string::npos)
        std::sscanf(State.c_str() + At + 5, "%2x%2x%2x", &R, &G, &B);
    return Rgb{static_cast<std::uint8_t>(R), static_cast<std::uint8_t>(G),
               static_cast<std::uint8_t>(B)};
}
} // namespace

TEST(ShowRequest, MaximisedShowsTheSurfaceTopLeftAndTheButtonFaceBeyond) {
    WineSession S(ShowMaximized);
    std::string Why;
    ASSERT_TRUE(S.WaitForWindow(Why)) << Why;
    const std::string State = S.Wine().WindowState("Pivolette");
    EXPECT_NE(State.find("zoomed=1"), std::string::npos) << State;
    const Rgb Face = FaceOf(State);

    const auto Screen = S.X().Geometry(S.X().RootWindow());
    ASSERT_TRUE(Screen);
    // The window fills the screen: the white surface is the one white block on the left
    // half, at the top left of the client area, right below the title bar (whose icon and
    // caption buttons have white in them).
    const Box LeftHalf{0, 0, Screen->Width() / 2, Screen->Height() - 1};
    const Box Icon{0, 0, 24, 24};
    Picture Whole;
    Box Surface;
    PollUntil(
        [&] {
            Whole = S.X().Grab(*Screen);
            Surface = Whole.BoundingBox([](Rgb P) { return P == White; }, LeftHalf, Icon);
            return Surface.Width() == ClientSize && Surface.Height() == ClientSize;
        },
        10s);
    ASSERT_EQ(Surface.Width(), ClientSize);
    ASSERT_EQ(Surface.Height(), ClientSize);
    EXPECT_LE(Surface.Left, 4) << "the surface is not at the left of the screen";
    EXPECT_LE(Surface.Top, 40) << "the surface is not right below the title bar";
    const Picture Field = S.X().Grab(Surface);
    EXPECT_EQ(PivoletteSession::CheckTextBlock(Field, PivoletteSession::Instructions, 20), "");
    // Beyond the surface, to the right and below, the client area shows the button face.
    for (const auto& [X, Y] : {std::pair{Surface.Right + 1, Surface.Top},
                               {Surface.Right + 300, Surface.Top + 200},
                               {Surface.Left, Surface.Bottom + 1},
                               {Surface.Left + 200, Surface.Bottom + 300},
                               {Screen->Width() - 10, Screen->Height() - 10}})
        EXPECT_EQ(Whole.At(X, Y), Face) << "at " << X << "," << Y << " (" << State << ")";
}

TEST(ShowRequest, MinimisedWithoutActivationStartsIconicAndInactive) {
    WineSession S(ShowMinNoActive);
    std::string State;
    ASSERT_TRUE(PollUntil(
        [&] {
            State = S.Wine().WindowState("Pivolette");
            // Made, then shown: the state before the showing does not count.
            return State.find("visible=1") != std::string::npos;
        },
        120s))
        << "the program showed no window (" << S.Program().State() << "): " << State << "; "
        << S.X().TopLevels("Pivolette").size() << " X windows titled Pivolette";
    EXPECT_NE(State.find("iconic=1"), std::string::npos) << State;
    EXPECT_NE(State.find("foreground=0"), std::string::npos) << State;
    // On the screen no 400 x 400 field shows: at most the small iconic title bar Wine draws
    // where there is no task bar.
    for (const XWindow W : S.X().TopLevels("Pivolette")) {
        const auto G = S.X().Geometry(W);
        ASSERT_TRUE(G);
        EXPECT_LT(G->Height(), ClientSize) << "a window of " << G->Width() << " x " << G->Height();
    }
    EXPECT_TRUE(S.Program().Running());
}
