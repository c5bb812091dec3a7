#include "app/MainUnit.h"
#include "platform/Application.h"

#if __has_include("packaging/icons/pivolette.xpm")
#include "packaging/icons/pivolette.xpm"
#define PIVOLETTE_HAS_ICON 1
#endif

int main() {
    Application().Initialize();
    Application().SetTitle("Pivolette");
#ifdef PIVOLETTE_HAS_ICON
    Application().SetIcon(pivolette_xpm);
#endif
    int Status = 0;
    {
        TMain Window;
        Main = &Window;
        Status = Application().Run(Window);
        Main = nullptr;
    }
    Application().Terminate();
    return Status;
}
