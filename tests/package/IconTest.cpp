// The window icon is compiled into the program from the XPM; the icon theme gets
// PNG files made from the same picture. Both must stay one 32 x 32 picture in at
// most 16 colours.
#include "packaging/icons/pivolette.xpm"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

// One pixel format for both sources lets ThemePngHasTheXpmPixels compare raw values. An unreadable
// picture stays null through the conversion, which the callers test first.
QImage LoadXpm() {
    return QImage(pivolette_xpm).convertToFormat(QImage::Format_ARGB32);
}

TEST(IconTest, XpmIs32By32) {
    const QImage Icon = LoadXpm();
    ASSERT_FALSE(Icon.isNull()) << "Qt cannot read the XPM";
    EXPECT_EQ(Icon.width(), 32);
    EXPECT_EQ(Icon.height(), 32);
}

TEST(IconTest, XpmHasAtMostSixteenColours) {
    const QImage Icon = LoadXpm();
    ASSERT_FALSE(Icon.isNull());
    // The set keeps one entry for each value, and fully transparent pixels are left out, so
    // transparency does not count as a colour.
    QSet<QRgb> Colours;
    for (int Y = 0; Y < Icon.height(); ++Y)
        for (int X = 0; X < Icon.width(); ++X)
            if (qAlpha(Icon.pixel(X, Y)) != 0)
                Colours.insert(Icon.pixel(X, Y));
    EXPECT_LE(Colours.size(), 16);
    EXPECT_GE(Colours.size(), 3) << "a target needs at least red, white and black";
}

TEST(IconTest, XpmShowsARedTargetOnTransparentCorners) {
    const QImage Icon = LoadXpm();
    ASSERT_FALSE(Icon.isNull());
    EXPECT_EQ(qAlpha(Icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(Icon.pixel(31, 0)), 0);
    EXPECT_EQ(qAlpha(Icon.pixel(0, 31)), 0);
    // Row 15 and column 15 run beside the middle of the picture, so these two samples enter the
    // disc from the left and from the top.
    EXPECT_EQ(Icon.pixelColor(3, 15), QColor(Qt::red)) << "outer ring";
    EXPECT_EQ(Icon.pixelColor(15, 1), QColor(Qt::black)) << "outline";
}

TEST(IconTest, ThemePngHasTheXpmPixels) {
    const QImage Icon = LoadXpm();
    const QImage Png =
        QImage(QStringLiteral(PIVOLETTE_ICON_PNG_32)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(Png.isNull()) << PIVOLETTE_ICON_PNG_32;
    // The loop reads both pictures within the XPM's bounds, so the sizes must agree first.
    ASSERT_EQ(Png.size(), Icon.size());
    for (int Y = 0; Y < Icon.height(); ++Y)
        for (int X = 0; X < Icon.width(); ++X) {
            const QRgb A = Icon.pixel(X, Y);
            const QRgb B = Png.pixel(X, Y);
            // Fully transparent pixels may differ in colour bits that do not show. A pixel
            // transparent in only one picture still reaches the comparison and fails it.
            if (qAlpha(A) == 0 && qAlpha(B) == 0)
                continue;
            ASSERT_EQ(A, B) << "pixel " << X << "," << Y;
        }
}

} // namespace
