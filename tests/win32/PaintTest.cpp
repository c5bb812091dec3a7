/*
 * Compares the client area's pixels with the targets expected there after the area has been
 * blacked out or minimized, and counts colours once a series has ended. Cover overwrites the shown
 * pixels without telling the window, so a target seen afterwards must have been drawn since.
 */
#include "Fixture.h"
#include "ShownPixels.h"
#include "TargetPixels.h"

namespace {

class Win32PaintTest : public Win32WindowTest {
protected:
    // Paints the client area black as another window lying over it would leave it.
    void Cover() {
        HDC DC = GetDC(Form());
        RECT Client{};
        GetClientRect(Form(), &Client);
        FillRect(DC, &Client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(Form(), DC);
        // GDI may batch drawing calls, so the black is flushed out before the pixels are read.
        GdiFlush();
    }
};

} // namespace

TEST_F(Win32PaintTest, TheSurfaceIsPresentedAtOnceWithoutARepaintRequest) {
    QueueTargets({{100, 150}, {215, 190}});
    Pump();
    Cover();
    ASSERT_EQ(TShownPixels(Form())(5, 5), clBlack);
    // Sent, not posted: nothing else of the queue runs, no paint message included.
    SendMessageW(Form(), WM_CHAR, 'a', 1);
    ASSERT_TRUE(Window->Running);
    // Of the two queued points, the first is the red target and the second the light blue one.
    ExpectField(TShownPixels(Form()), GdiTargetPicture,
                {{{215, 190}, LightBlue}, {{100, 150}, clRed}});
}

TEST_F(Win32PaintTest, ARepaintAfterTheWindowWasCoveredShowsTheTargetsAgain) {
    QueueTargets({{100, 150}, {215, 190}});
    Type('a');
    Cover();
    // Drawing through GetDC invalidates nothing, so the repaint must be requested; UpdateWindow
    // then sends WM_PAINT directly instead of leaving it to the queue.
    InvalidateRect(Form(), nullptr, TRUE);
    UpdateWindow(Form());
    ExpectField(TShownPixels(Form()), GdiTargetPicture,
                {{{215, 190}, LightBlue}, {{100, 150}, clRed}});
}

TEST_F(Win32PaintTest, RestoredFromTheTaskBarTheWindowShowsTheTargetsAgain) {
    QueueTargets({{100, 150}, {215, 190}});
    Type('a');
    Cover();
    ShowWindow(Form(), SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(Form()));
    ShowWindow(Form(), SW_RESTORE);
    UpdateWindow(Form());
    Pump();
    ExpectField(TShownPixels(Form()), GdiTargetPicture,
                {{{215, 190}, LightBlue}, {{100, 150}, clRed}});
}

TEST_F(Win32PaintTest, AfterTheSeriesTheWindowShowsTheReportOnWhite) {
    // Every queued point is the same, so the twenty identical clicks below all land on the
    // target's own position.
    QueueTargets(std::vector<TPoint>(21, {300, 300}));
    Type('r');
    for (int Click = 0; Click < 20; ++Click) {
        ClickAt({300, 300}, 250);
    }
    Pump();
    const TShownPixels Shown(Form());
    // No target left anywhere, and the report's black text on the label.
    int Red = 0;
    // Only pure black counts, so pixels blended at a letter's edge add nothing.
    int Ink = 0;
    for (int Y = 0; Y < ClientSize; ++Y) {
        for (int X = 0; X < ClientSize; ++X) {
            Red += Shown(X, Y) == clRed ? 1 : 0;
            Ink += Shown(X, Y) == clBlack ? 1 : 0;
        }
    }
    EXPECT_EQ(Red, 0);
    EXPECT_GT(Ink, 300);
}
