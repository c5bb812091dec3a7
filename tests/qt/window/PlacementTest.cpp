#include "Fixture.h"

#include "platform/qt/FrameExtents.h"
#include "tests/PrintCase.h"

#include <QScreen>

#include <string>

namespace {

using ::PrintTo;

struct TPlacementCase {
    const char* Name;
    QRect Screen;
    QSize Frame;
    QPoint Expected;
};

class FramePlacement : public testing::TestWithParam<TPlacementCase> {};

TEST_P(FramePlacement, CentresTheOuterFrameOnTheScreen) {
    const TPlacementCase& Case = GetParam();
    EXPECT_EQ(CentredFramePosition(Case.Screen, Case.Frame), Case.Expected);
}

// A 400 x 400 client area in a frame 5 px wide with a 29 px title bar is
// 410 x 434; with a 1 px frame and a 20 px title bar, 402 x 422.
INSTANTIATE_TEST_SUITE_P(
    Cases, FramePlacement,
    testing::Values(
        TPlacementCase{"WideFrame", {0, 0, 1280, 1024}, {410, 434}, {435, 295}},
        TPlacementCase{"ThinFrame", {0, 0, 1280, 1024}, {402, 422}, {439, 301}},
        TPlacementCase{"NoFrame", {0, 0, 1280, 1024}, {400, 400}, {440, 312}},
        TPlacementCase{"OddRemainderTruncated", {0, 0, 1281, 1025}, {410, 434}, {435, 295}},
        TPlacementCase{"SecondScreen", {1280, 0, 1920, 1080}, {410, 434}, {2035, 323}},
        TPlacementCase{"TallerThanTheScreen", {0, 0, 800, 420}, {410, 434}, {195, 0}},
        TPlacementCase{"LargerThanTheScreen", {0, 0, 400, 400}, {410, 434}, {0, 0}},
        TPlacementCase{
            "LargerThanAScreenAwayFromTheOrigin", {-400, 100, 400, 400}, {410, 434}, {-400, 100}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Without a window manager there is no frame: the client area itself is centred.
TEST_F(WindowTest, WithoutAFrameTheClientAreaIsCentred) {
    const QRect Screen = Form()->screen()->geometry();
    EXPECT_EQ(Form()->geometry().topLeft(), CentredFramePosition(Screen, QSize(400, 400)));
}

} // namespace
