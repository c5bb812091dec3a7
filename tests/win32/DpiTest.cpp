#include "Fixture.h"
#include "ShownPixels.h"

namespace {

class Win32DpiTest : public Win32WindowTest, public testing::WithParamInterface<int> {
protected:
    Win32DpiTest() {
        Dpi = GetParam();
        DpiReader = [this] { return Dpi; };
        DecimalSeparatorReader = [] { return '.'; };
        ReadDecimalSeparator();
    }
    void TearDown() override {
        Win32WindowTest::TearDown();
        DpiReader = nullptr;
        DecimalSeparatorReader = SystemDecimalSeparator;
        ReadDecimalSeparator();
    }

    int Device(int Logical) const { return MulDiv(Logical, Dpi, StandardDpi); }
};

} // namespace

TEST_P(Win32DpiTest, TheWholeWindowGrowsInProportion) {
    RECT Client{};
    GetClientRect(Form(), &Client);
    EXPECT_EQ(Client.right, Device(ClientSize));
    // The frame is measured for the injected resolution while Wine draws it at its own,
    // whose title bar is lower: the client area comes out that much taller here.
    EXPECT_GE(Client.bottom, Device(ClientSize));
    // The program still sees its 96-dpi layout.
    EXPECT_EQ(Window->ClientWidth(), ClientSize);
    EXPECT_EQ(Window->Label1.Top(), InstructionsTop);
    EXPECT_EQ(Window->Label1.Height(), InstructionsHeight);

    PlayWorkedExample();
    EXPECT_EQ(Window->StatLabel.Top(), ReportTop);
    EXPECT_EQ(Window->StatLabel.Height(), ReportHeight);
    RECT Button{};
    GetWindowRect(this->Button(), &Button);
    MapWindowPoints(HWND_DESKTOP, Form(), reinterpret_cast<POINT*>(&Button), 2);
    EXPECT_EQ(Button.left, Device(CopyButtonBounds.Left));
    EXPECT_EQ(Button.top, Device(CopyButtonBounds.Top));
    EXPECT_EQ(Button.right, Device(CopyButtonBounds.Left + CopyButtonBounds.Width));
    EXPECT_EQ(Button.bottom, Device(CopyButtonBounds.Top + CopyButtonBounds.Height));
    // The report's last line lies inside the window, on its label's white.
    Pump();
    const TShownPixels Shown(Form());
    int Ink = 0;
    for (int Y = Device(ReportTop + ReportHeight - 24); Y < Device(ReportTop + ReportHeight); ++Y) {
        for (int X = Device(Window->StatLabel.Left());
             X < Device(Window->StatLabel.Left() + Window->StatLabel.Width()); ++X) {
            Ink += Shown(X, Y) == clBlack ? 1 : 0;
        }
    }
    EXPECT_GT(Ink, 20);
}

TEST_P(Win32DpiTest, PrecisionIsScoredInTheFieldsOwnUnits) {
    PlayWorkedExample();
    EXPECT_EQ(Window->StatLabel.Caption(), WorkedExampleReport('.'));
}

TEST_P(Win32DpiTest, TheFieldIsShownScaled) {
    QueueTargets({{100, 150}, {300, 300}});
    Type('r');
    const TShownPixels Shown(Form());
    const TBitmap& Surface = *Window->Surface;
    // Every field pixel is a block of device pixels; its middle shows the field's colour.
    int Wrong = 0;
    for (int Y = 0; Y < ClientSize; ++Y) {
        for (int X = 0; X < ClientSize; ++X) {
            const int Middle = (Device(X) + Device(X + 1) - 1) / 2;
            const int MiddleY = (Device(Y) + Device(Y + 1) - 1) / 2;
            Wrong += Shown(Middle, MiddleY) != Surface.Pixel(X, Y) ? 1 : 0;
        }
    }
    EXPECT_EQ(Wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, Win32DpiTest, testing::Values(120, 144, 192),
                         [](const testing::TestParamInfo<int>& Info) {
                             return "Dpi" + std::to_string(Info.param);
                         });
