#pragma once

#include <exception>
#include <functional>
#include <string>

class TForm;

// The application object: its title, the main window, the event loop and the
// display of an error that escaped an event handler.
class TApplication {
public:
    // Connects to the display. Without one, says so on stderr and ends the
    // program with status 1.
    void Initialize();
    // Closes the connection to the display; every window must be gone by then.
    void Terminate();
    void SetTitle(const std::string& Value);
    const std::string& Title() const { return FTitle; }
    // The window icon, as an XPM image.
    void SetIcon(const char* const* Xpm);
    // Shows the main window and runs the event loop until it is closed.
    int Run(TForm& MainForm);

    // The default handler of an error that escaped an event handler: cancels
    // any mouse capture, then shows the message and goes on.
    void HandleException(const std::exception& Error);
    // How the message is shown; a modal message box unless replaced.
    std::function<void(const std::string& Title, const std::string& Message)> ShowError;

private:
    std::string FTitle;
};

TApplication& Application();

// The message as the error box shows it: a full stop is added when the last
// character's code is above that of the full stop.
std::string MessageForDisplay(const std::string& Message);
