#include "Fixture.h"
#include "ShownPixels.h"
#include "TargetPixels.h"

#include <algorithm>
#include <utility>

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
    ExpectField(TShownPixels(Form()), GdiTargetPicture,
                {{{215, 190}, LightBlue}, {{100, 150}, clRed}});
}

TEST_F(Win32PaintTest, ARepaintAfterTheWindowWasCoveredShowsTheTargetsAgain) {
    QueueTargets({{100, 150}, {215, 190}});
    Type('a');
    Cover();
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
    QueueTargets(std::vector<TPoint>(21, {300, 300}));
    Type('r');
    for (int Click = 0; Click < 20; ++Click) {
        ClickAt({300, 300}, 250);
    }
    Pump();
    const TShownPixels Shown(Form());
    // No target left anywhere, and the report's black text on the label.
    int Red = 0;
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

namespace {

// Where the text shown inside a label's box starts and ends across, in client pixels;
// the button, which lies over the report's box, left out.
std::pair<int, int> InkAcross(const TShownPixels& Shown, const TLabel& Label) {
    const TBounds B = CopyButtonBounds;
    int Left = ClientSize;
    int Right = -1;
    for (int Y = Label.Top(); Y < Label.Top() + Label.Height(); ++Y) {
        for (int X = Label.Left(); X < Label.Left() + Label.Width(); ++X) {
            const bool UnderButton = X >= B.Left - 2 && X < B.Left + B.Width + 2 &&
                                     Y >= B.Top - 2 && Y < B.Top + B.Height + 2;
            if (!UnderButton && Shown(X, Y) != clWhite) {
                Left = std::min(Left, X);
                Right = std::max(Right, X);
            }
        }
    }
    return {Left, Right};
}

} // namespace

// Whatever face the system gives for the labels' font, a label is as wide as the text it
// draws, so that a label centred by its width shows its text centred: the ink reaches from
// within a glyph's side bearing of its left edge to within one of its right edge.
TEST_F(Win32PaintTest, EachLabelIsAsWideAsTheTextItDraws) {
    constexpr int Bearing = 3;
    for (const bool Report : {false, true}) {
        SCOPED_TRACE(Report ? "report" : "instructions");
        if (Report) {
            QueueTargets(std::vector<TPoint>(21, {300, 300}));
            Type('r');
            for (int Click = 0; Click < 20; ++Click) {
                ClickAt({300, 300}, 250);
            }
        }
        InvalidateRect(Form(), nullptr, FALSE);
        UpdateWindow(Form());
        const TLabel& Label = Report ? Window->StatLabel : Window->Label1;
        ASSERT_TRUE(Label.Visible());
        const auto [Left, Right] = InkAcross(TShownPixels(Form()), Label);
        ASSERT_GE(Right, Left) << "no text in the label";
        EXPECT_LE(Left - Label.Left(), Bearing);
        EXPECT_LE(Label.Left() + Label.Width() - 1 - Right, Bearing);
    }
}
