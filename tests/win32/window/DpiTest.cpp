#include "Fixture.h"
#include "ShownPixels.h"

#include <string>
#include <vector>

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

namespace {

// Stripes one field pixel wide on the surface, shown scaled, then a press at every device
// pixel across them: each must be scored at the field pixel shown under it.
class Win32PressedWhereShownTest : public Win32DpiTest {
protected:
    // Field column (or row) X is black when odd: each change of colour on the screen is the
    // border between two field pixels, whatever the stretching's rounding.
    void ShowStripes(bool Columns) {
        TCanvas& Canvas = Window->Surface->Canvas();
        Canvas.Pen = {clWhite, psSolid};
        Canvas.Brush = {clWhite, bsSolid};
        Canvas.Rectangle(0, 0, ClientSize, ClientSize);
        Canvas.Pen = {clBlack, psSolid};
        Canvas.Brush = {clBlack, bsSolid};
        for (int At = 1; At < ClientSize; At += 2) {
            if (Columns) {
                Canvas.Rectangle(At, 0, At + 1, ClientSize);
            } else {
                Canvas.Rectangle(0, At, ClientSize, At + 1);
            }
        }
        Window->PresentSurface();
        Pump();
    }

    // The field pixel shown at each device pixel across the field, counted from its left
    // (or top) edge on the middle row (or column).
    std::vector<int> ShownPixels(bool Columns) const {
        const TShownPixels Shown(Form());
        std::vector<int> Pixels;
        const int Middle = Device(ClientSize / 2);
        int Pixel = 0;
        TColor Last = clWhite;
        for (int At = 0; At < Device(ClientSize); ++At) {
            const TColor Colour = Columns ? Shown(At, Middle) : Shown(Middle, At);
            Pixel += Colour != Last ? 1 : 0;
            Last = Colour;
            Pixels.push_back(Pixel);
        }
        return Pixels;
    }

    // Where a press at a device pixel is scored, in field pixels.
    TPoint Scored(int DeviceX, int DeviceY) {
        TPoint At{-1, -1};
        Window->OnMouseDown = [&At](TObject*, TMouseButton, TShiftState, int X, int Y) {
            At = {X, Y};
        };
        Window->OnMouseUp = [](TObject*, TMouseButton, TShiftState, int, int) {};
        Post(Form(), WM_LBUTTONDOWN, MK_LBUTTON,
             MAKELPARAM(static_cast<WORD>(DeviceX), static_cast<WORD>(DeviceY)));
        Post(Form(), WM_LBUTTONUP, 0,
             MAKELPARAM(static_cast<WORD>(DeviceX), static_cast<WORD>(DeviceY)));
        return At;
    }
};

} // namespace

TEST_P(Win32PressedWhereShownTest, APressIsScoredAtTheFieldPixelShownUnderIt) {
    // A series under way: the instructions no longer cover the field.
    QueueTargets({{100, 150}, {300, 300}});
    Type('r');
    for (const bool Columns : {true, false}) {
        ShowStripes(Columns);
        const std::vector<int> Shown = ShownPixels(Columns);
        ASSERT_EQ(Shown.back(), ClientSize - 1) << "every field pixel is shown";
        const int Middle = Device(ClientSize / 2);
        int Wrong = 0;
        std::string First;
        for (int At = 0; At < static_cast<int>(Shown.size()); ++At) {
            const TPoint Point = Columns ? Scored(At, Middle) : Scored(Middle, At);
            const int Pixel = Columns ? Point.X : Point.Y;
            if (Pixel != Shown[static_cast<std::size_t>(At)]) {
                if (Wrong++ == 0) {
                    First = "device pixel " + std::to_string(At) + " shows " +
                            std::to_string(Shown[static_cast<std::size_t>(At)]) + ", scored " +
                            std::to_string(Pixel);
                }
            }
        }
        EXPECT_EQ(Wrong, 0) << (Columns ? "columns: " : "rows: ") << First;
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, Win32PressedWhereShownTest,
                         testing::Values(120, 144, 168, 192, 240),
                         [](const testing::TestParamInfo<int>& Info) {
                             return "Dpi" + std::to_string(Info.param);
                         });
