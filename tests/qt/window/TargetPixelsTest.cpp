/*
 * Queues target centres, types a mode key and compares the window's whole surface with the targets
 * expected on white.
 */
#include "TargetPixels.h"
#include "Fixture.h"

namespace {

class TargetPixelsTest : public WindowTest {
protected:
    void ExpectSurface(const std::vector<TDrawnTarget>& Targets) {
        const TBitmap& Surface = *Window->Surface;
        ExpectField([&Surface](int X, int Y) { return Surface.Pixel(X, Y); }, QtTargetPicture,
                    Targets);
    }
};

} // namespace

TEST_F(TargetPixelsTest, AReflexTargetIsItsPictureInRedOnWhite) {
    QueueTargets({{100, 150}, {300, 300}});
    Type('r');
    ExpectSurface({{{100, 150}, clRed}});
}

TEST_F(TargetPixelsTest, RedIsDrawnOverTheBlueFollowingTarget) {
    QueueTargets({{200, 200}, {215, 190}});
    Type('a');
    // Order matters: the squares overlap, centres being 15 and 10 pixels apart, so the red listed
    // last covers the blue.
    ExpectSurface({{{215, 190}, LightBlue}, {{200, 200}, clRed}});
}

TEST_F(TargetPixelsTest, AReleaseBlanksBothSquaresBeforeTheNextTargetsAreDrawn) {
    QueueTargets({{200, 200}, {215, 190}, {25, 374}});
    Type('a');
    ClickAt({200, 200}, 300);
    // The target at (215, 190) turns from blue to red; no trace of (200, 200) may remain.
    ExpectSurface({{{25, 374}, LightBlue}, {{215, 190}, clRed}});
}
