#pragma once

#include "app/MainUnit.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/Timing.h"
#include "platform/qt/Widgets.h"
#include "tests/shared/FakeSources.h"

#include <QAccessible>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class WindowTest : public testing::Test {
protected:
    // The window tests run at 12:34:56.789 UTC.
    static constexpr std::uint32_t TimeOfDay = 45'296'789;

    void SetUp() override {
        SetTimeOfDaySource([] { return TimeOfDay; });
        SetTimingServices(&Clock);
        SetRandomSource(&Random);
        Window = std::make_unique<TMain>();
        Window->Show();
        // Until the window system has exposed it, the window paints nothing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form()));
        Main = Window.get();
    }

    void TearDown() override {
        Main = nullptr;
        Window.reset();
        SetRandomSource(nullptr);
        SetTimingServices(nullptr);
        SetTimeOfDaySource(nullptr);
    }

    QWidget* Form() const { return Window->Widget().Q; }
    QWidget* Button() const { return Window->CopyStats.Widget().Q; }

    // The centres the generator will give, in the order targets are placed.
    void QueueTargets(const std::vector<TPoint>& Centres) { Random.QueueCentres(Centres); }

    void Type(char Key, QWidget* Receiver = nullptr) {
        QTest::keyClick(Receiver != nullptr ? Receiver : Form(), Key);
    }

    void Press(TPoint At, Qt::MouseButton Button = Qt::LeftButton) {
        QTest::mousePress(Form(), Button, Qt::NoModifier, QPoint(At.X, At.Y));
    }
    void Release(TPoint At, Qt::MouseButton Button = Qt::LeftButton) {
        QTest::mouseRelease(Form(), Button, Qt::NoModifier, QPoint(At.X, At.Y));
    }
    // A click Elapsed ms after the previous release (or the key press).
    void ClickAt(TPoint At, std::int64_t Elapsed) {
        Press(At);
        Clock.Now += Elapsed;
        Release(At);
    }

    // A left press or release as the window system delivers it: to the control under the
    // point (or to the one that took the press), not straight to the window as Press does.
    void PressOnScreen(TPoint At) { LeftAsTheWindowSystemSends(At, true); }
    void ReleaseOnScreen(TPoint At) { LeftAsTheWindowSystemSends(At, false); }
    void LeftAsTheWindowSystemSends(TPoint At, bool Down) {
        QWindow* Handle = Form()->windowHandle();
        const QPointF Local(At.X, At.Y);
        // Never close enough in time to the previous one to make a double click.
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval + 1;
        qt_handleMouseEvent(Handle, Local, Handle->mapToGlobal(Local),
                            Down ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                            Down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                            Qt::NoModifier, QTest::lastMouseTimestamp);
    }

    // Two left clicks as the window system delivers them: press, release,
    // press, release, the second press 40 ms after the first.
    void DoubleClickThroughTheWindowSystem(TPoint First, TPoint Second) {
        QWindow* Handle = Form()->windowHandle();
        int Stamp = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval;
        for (const TPoint At : {First, Second}) {
            const QPointF Local(At.X, At.Y);
            const QPointF Global = Handle->mapToGlobal(Local);
            qt_handleMouseEvent(Handle, Local, Global, Qt::LeftButton, Qt::LeftButton,
                                QEvent::MouseButtonPress, Qt::NoModifier, Stamp);
            qt_handleMouseEvent(Handle, Local, Global, Qt::NoButton, Qt::LeftButton,
                                QEvent::MouseButtonRelease, Qt::NoModifier, Stamp + 10);
            Stamp += 40;
        }
        // Later QTest clicks must not pair with these.
        QTest::lastMouseTimestamp = Stamp + QTest::mouseDoubleClickInterval;
    }

    // What the window last painted: the offscreen platform's grab reads the
    // window's backing store, so a paint that did not happen shows, unlike
    // QWidget::grab(), which paints afresh.
    QImage Painted() const {
        return Form()
            ->screen()
            ->grabWindow(Form()->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    std::size_t Samples() const { return Window->Stats ? Window->Stats->size() : 0; }

    TFakeClock Clock;
    TQueuedRandom Random;
    std::unique_ptr<TMain> Window;
};

// The last announcement the window made to screen readers: the name of the notification
// among its accessible children; empty when it has announced nothing.
inline QString Announced(QWidget* Form) {
    QAccessibleInterface* Main = QAccessible::queryAccessibleInterface(Form);
    for (int I = 0; Main != nullptr && I < Main->childCount(); ++I) {
        QAccessibleInterface* Child = Main->child(I);
        if (Child != nullptr && Child->role() == QAccessible::Notification) {
            // Never drawn: nothing on the screen shows it.
            EXPECT_TRUE(Child->state().invisible);
            return Child->text(QAccessible::Name);
        }
    }
    return {};
}
