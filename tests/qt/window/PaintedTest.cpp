#include "Fixture.h"

#include <QRect>

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb LightBlue = qRgb(128, 128, 255);

// Whether some pixel of the area is dark: a label's text has been painted there.
bool HasText(const QImage& Image, const QRect& Area) {
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
        for (int X = Area.left(); X <= Area.right(); ++X) {
            if (qGray(Image.pixel(X, Y)) < 100) {
                return true;
            }
        }
    }
    return false;
}

// Pixels of the area that are not white.
int NotWhite(const QImage& Image, const QRect& Area) {
    int Count = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
        for (int X = Area.left(); X <= Area.right(); ++X) {
            Count += Image.pixel(X, Y) != White ? 1 : 0;
        }
    }
    return Count;
}

int CountOf(const QImage& Image, QRgb Colour) {
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y) {
        for (int X = 0; X < Image.width(); ++X) {
            Count += Image.pixel(X, Y) == Colour ? 1 : 0;
        }
    }
    return Count;
}

// A band of the label one text line high, starting at the given line (0-based).
QRect LineBand(const TControl& Label, int Line, int LineHeight) {
    return {Label.Left(), Label.Top() + Line * LineHeight, Label.Width(), LineHeight};
}

class PaintedTest : public WindowTest {
protected:
    // Waits until the label's first line shows on the window.
    void WaitForText(const TControl& Label) {
        const QRect FirstLine = LineBand(Label, 0, Label.Height() / 4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return HasText(Painted(), FirstLine); }))
            << "the label was never painted";
    }
};

} // namespace

TEST_F(PaintedTest, TheInstructionsArePaintedOnWhite) {
    WaitForText(Window->Label1);
    const QImage Shown = Painted();
    // Lines 4 and 7 are empty: nothing but the label's own background.
    EXPECT_EQ(NotWhite(Shown, LineBand(Window->Label1, 3, 20)), 0);
    EXPECT_EQ(NotWhite(Shown, LineBand(Window->Label1, 6, 20)), 0);
    EXPECT_TRUE(HasText(Shown, LineBand(Window->Label1, 7, 20)));
}

TEST_F(PaintedTest, TheTargetsAreOnTheWindowAsSoonAsTheyAreDrawn) {
    QueueTargets({{100, 100}, {300, 300}, {60, 340}});
    Type('a');
    // Read at once, without letting the event loop run: the window shows the
    // field the moment the targets are drawn.
    QImage Shown = Painted();
    EXPECT_EQ(Shown.pixel(100, 100), Red);
    EXPECT_EQ(Shown.pixel(300, 300), LightBlue);

    Press({100, 100});
    Release({100, 100});
    Shown = Painted();
    EXPECT_EQ(Shown.pixel(100, 100), White);
    EXPECT_EQ(Shown.pixel(300, 300), Red);
    EXPECT_EQ(Shown.pixel(60, 340), LightBlue);
}

TEST_F(PaintedTest, AfterTheTwentiethClickOnlyTheReportIsOnTheWindow) {
    // Every target at the left edge, partly clear of where the report will stand.
    std::vector<TPoint> Centres;
    for (int I = 0; I < 21; ++I) {
        Centres.push_back({25, 40 + I * 15});
    }
    QueueTargets(Centres);
    Type('a');
    for (int Click = 0; Click < 20; ++Click) {
        const TPoint Target{Window->CurX, Window->CurY};
        Press(Target);
        Release(Target);
    }
    ASSERT_FALSE(Window->Running);
    const QRect LeftOfTheReport(0, 0, Window->StatLabel.Left(), 400);
    ASSERT_GT(LeftOfTheReport.width(), 10) << "the report covers the last target";
    WaitForText(Window->StatLabel);
    const QImage Shown = Painted();
    EXPECT_EQ(CountOf(Shown, Red), 0);
    EXPECT_EQ(CountOf(Shown, LightBlue), 0);
    EXPECT_EQ(NotWhite(Shown, LeftOfTheReport), 0);
    // The report's empty seventh line: its own white background.
    EXPECT_EQ(NotWhite(Shown, LineBand(Window->StatLabel, 6, 24)), 0);
}
