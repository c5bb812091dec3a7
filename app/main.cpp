/*
 * Runs the application on one window and returns its status.
 */
#include "app/MainUnit.h"
#include "platform/Application.h"

#include "packaging/icons/pivolette.xpm"

int main() {
    Application().Initialize();
    Application().SetTitle("Pivolette");
    Application().SetIcon(pivolette_xpm);
    int Status = 0;
    {
        // The inner block destroys the window before Terminate is called.
        TMain Window;
        Main = &Window;
        Status = Application().Run(Window);
        Main = nullptr;
    }
    Application().Terminate();
    return Status;
}
