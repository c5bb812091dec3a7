/*
 * Starts Qt, runs its event loop and shuts it down, keeping the user's decimal separator up to
 * date in between. Initialize must come before the main form is created, since widgets need a live
 * QApplication. It picks the display plugins from the environment and holds Qt's messages back
 * until the connection has succeeded or failed. Errors passed to HandleException go to the
 * ShowError hook, or to a modal box when there is none.
 */
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/Locale.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/DisplayChoice.h"
#include "platform/qt/Widgets.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

TApplication TheApplication;
// Deleted by Terminate: destroyed at exit, after Qt's own statics, it would crash.
QApplication* QtApplication = nullptr;
char Separator = '.';

// Only the program's name and the platform it chose reach Qt: the program
// reads no command line.
int QtArgc = 1;
char ProgramName[] = "pivolette";
char PlatformOption[] = "-platform";
// Static, because Qt requires the argument strings to stay valid as long as the QApplication
// lives.
std::string PlatformPlugins;
char* QtArgv[] = {ProgramName, nullptr, nullptr, nullptr};

// Qt's own messages while it connects to the display: held back, and shown
// only if it succeeds, so that a missing display gives one clear line.
QtMessageHandler PreviousHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>> HeldMessages;

void StartupMessageHandler(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    HeldMessages.emplace_back(Type, Message);
    // Qt aborts the process once a fatal message has been handled, so the explanation has to be
    // printed here, from the messages gathered so far.
    if (Type == QtFatalMsg) {
        std::vector<std::string> Said;
        for (const auto& Held : HeldMessages) {
            Said.push_back(Held.second.toStdString());
        }
        std::fputs(StartupFailureMessage(Said).c_str(), stderr);
        std::fflush(stderr);
        // Leaves without running static destructors or exit handlers while the QApplication is
        // only half built.
        _exit(1);
    }
}

void ReadDecimalSeparator() {
    const QString Point = QLocale().decimalPoint();
    const std::optional<char> First = Point.isEmpty() ? std::nullopt : ToCp1252(Point.front());
    // A separator with no Windows-1252 byte, such as the Arabic U+066B, falls back to '.' like an
    // empty one.
    Separator = First.value_or('.');
}

// The system announces a change of its settings with a locale-change event.
class TSettingsWatcher final : public QObject {
protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // A filter on the application also sees events bound for other objects; checking Watched
        // avoids reading the locale again for each of them.
        if (Event->type() == QEvent::LocaleChange && Watched == QCoreApplication::instance()) {
            ReadDecimalSeparator();
        }
        return QObject::eventFilter(Watched, Event);
    }
};

TSettingsWatcher* SettingsWatcher = nullptr;

// An unset variable and an empty one give the same result, which ChoosePlatform takes as absent.
std::string EnvironmentValue(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value != nullptr ? Value : "";
}

} // namespace

TApplication& Application() {
    return TheApplication;
}

char DecimalSeparator() {
    return Separator;
}

void TApplication::Initialize() {
    // A repeated call does nothing while an application object exists.
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    const TPlatformChoice Choice =
        ChoosePlatform(EnvironmentValue("QT_QPA_PLATFORM"), EnvironmentValue("DISPLAY"),
                       EnvironmentValue("WAYLAND_DISPLAY"));
    if (Choice.NoDisplay) {
        std::fputs(NoDisplayMessage().c_str(), stderr);
        std::exit(1);
    }
    if (!Choice.Plugins.empty()) {
        PlatformPlugins = Choice.Plugins;
        // The arguments become "pivolette -platform xcb;wayland", for instance; the fourth entry
        // of QtArgv stays null to end the list.
        QtArgv[1] = PlatformOption;
        QtArgv[2] = PlatformPlugins.data();
        QtArgc = 3;
    }
    PreviousHandler = qInstallMessageHandler(StartupMessageHandler);
    QtApplication = new QApplication(QtArgc, QtArgv);
    // The earlier handler must be back before the replay below: StartupMessageHandler would append
    // to HeldMessages while the loop walks through it.
    qInstallMessageHandler(PreviousHandler);
    for (const auto& [Type, Message] : HeldMessages) {
        qt_message_output(Type, QMessageLogContext(), Message);
    }
    HeldMessages.clear();

    ReadDecimalSeparator();
    SettingsWatcher = new TSettingsWatcher;
    // As a child of the application, the watcher is deleted with it.
    SettingsWatcher->setParent(QtApplication);
    QtApplication->installEventFilter(SettingsWatcher);
}

void TApplication::Terminate() {
    delete QtApplication;
    QtApplication = nullptr;
    // The watcher is already gone with its parent, so only the pointer is cleared; deleting it
    // here would free it twice.
    SettingsWatcher = nullptr;
}

void TApplication::SetTitle(const std::string& Value) {
    // Kept in Windows-1252 for the error display, which converts it only when it opens Qt's own
    // box.
    FTitle = Value;
    // The X11 window class and the task bar read the application's name.
    QCoreApplication::setApplicationName(FromCp1252(Value));
    QGuiApplication::setApplicationDisplayName(FromCp1252(Value));
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.pivolette.Pivolette"));
}

void TApplication::SetIcon(const char* const* Xpm) {
    QApplication::setWindowIcon(QPixmap(Xpm));
}

// Blocks until the event loop ends and returns its exit code.
int TApplication::Run(TForm& MainForm) {
    MainForm.Show();
    return QApplication::exec();
}

void TApplication::HandleException(const std::exception& Error) {
    // A widget that has grabbed the mouse receives all mouse events, so the error box could not be
    // clicked until the grab is released.
    if (QWidget* Grabber = QWidget::mouseGrabber()) {
        Grabber->releaseMouse();
    }
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        if (auto* Form = dynamic_cast<QtForm*>(Window)) {
            Form->CancelCapture();
        }
    }
    const std::string Message = MessageForDisplay(Error.what());
    if (ShowError) {
        ShowError(FTitle, Message);
        return;
    }
    QMessageBox Box(QMessageBox::Critical, FromCp1252(FTitle), FromCp1252(Message),
                    QMessageBox::Ok);
    // Runs a nested event loop, so timers and repaints go on while the box is open.
    Box.exec();
}
