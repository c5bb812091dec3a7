#include "Fixture.h"
#include "WorkedExample.h"

#include "platform/qt/Cp1252.h"
#include "tests/shared/InstructionLines.h"

#include <QAccessible>
#include <QApplication>

namespace {

QAccessibleInterface* Accessible(QWidget* Widget) {
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Widget);
    EXPECT_NE(Interface, nullptr);
    return Interface;
}

QString AsScreenReaderText(const std::string& Caption) {
    return FromCp1252(Caption).replace(QChar(u'\r'), QChar(u'\n'));
}

} // namespace

TEST_F(WindowTest, ScreenReadersReadTheInstructionsTheReportAndTheButton) {
    // A window, which readers announce by its title, rather than a filler.
    QAccessibleInterface* Main = Accessible(Form());
    ASSERT_NE(Main, nullptr);
    EXPECT_EQ(Main->role(), QAccessible::Window);
    EXPECT_EQ(Main->text(QAccessible::Name), QStringLiteral("Pivolette"));

    QAccessibleInterface* Instructions = Accessible(Window->Label1.Widget().Q);
    ASSERT_NE(Instructions, nullptr);
    EXPECT_EQ(Instructions->role(), QAccessible::StaticText);
    EXPECT_EQ(Instructions->text(QAccessible::Name), AsScreenReaderText(InstructionText()));
    EXPECT_TRUE(Instructions->text(QAccessible::Name).contains(QString::fromUtf8("Mode réflexe")));

    PlayWorkedExample(Random, Clock, *Window);
    QAccessibleInterface* Report = Accessible(Window->StatLabel.Widget().Q);
    ASSERT_NE(Report, nullptr);
    EXPECT_EQ(Report->role(), QAccessible::StaticText);
    EXPECT_EQ(Report->text(QAccessible::Name), AsScreenReaderText(WorkedExampleReport('.')));
    EXPECT_FALSE(Report->state().invisible);

    QAccessibleInterface* Copy = Accessible(Button());
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->role(), QAccessible::Button);
    EXPECT_EQ(Copy->text(QAccessible::Name), QStringLiteral("Copier stats"));
    EXPECT_TRUE(Copy->state().focusable);
}

// Orca says a window's description after its title when the window becomes active, and says
// a notification when it shows, wherever the focus is.
TEST_F(WindowTest, ScreenReadersHearWhatTheWindowShowsAndTheReportWhenItAppears) {
    QAccessibleInterface* Main = Accessible(Form());
    ASSERT_NE(Main, nullptr);
    const auto Description = [Main] { return Main->text(QAccessible::Description).toStdString(); };
    const auto Said = [this] { return Announced(Form()).toStdString(); };
    EXPECT_EQ(Description(), AsScreenReaderText(InstructionText()).toStdString());
    EXPECT_EQ(Said(), "");

    const std::string Report = AsScreenReaderText(WorkedExampleReport('.')).toStdString();
    const int Controls = Main->childCount();
    PlayWorkedExample(Random, Clock, *Window);
    EXPECT_EQ(Said(), Report);
    EXPECT_EQ(Description(), Report);
    // The notification comes after the controls, which keep their places.
    ASSERT_EQ(Main->childCount(), Controls + 1);
    EXPECT_EQ(Main->child(Controls)->role(), QAccessible::Notification);

    // During the next series the window shows no text and announces nothing new.
    Type('r');
    ASSERT_TRUE(Window->Running);
    EXPECT_EQ(Description(), "");
    EXPECT_EQ(Said(), Report);
}

TEST_F(WindowTest, TabReachesTheCopyButtonOnlyWhileItIsShown) {
    QApplication::setActiveWindow(Form());
    QTest::keyClick(Form(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);

    PlayWorkedExample(Random, Clock, *Window);
    QTest::keyClick(Form(), Qt::Key_Tab);
    EXPECT_TRUE(Button()->hasFocus());

    // Hidden by the next series, the button gives the keys back to the window.
    QTest::keyClick(Button(), 'a');
    EXPECT_TRUE(Window->Running);
    EXPECT_FALSE(Button()->hasFocus());
}
