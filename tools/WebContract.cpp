// A build tool of the page: writes the numbers of platform/web/Contract.h as the script's
// constants (an emscripten library object, $PVContract), so that the page's script and the
// program read them from one place.

#include "platform/web/Contract.h"

#include <cstdio>

int main() {
    std::printf("mergeInto(LibraryManager.library, {\n"
                "  $PVContract: {\n"
                "    kind: {form: %d, label: %d, button: %d},\n"
                "    mouse: {release: %d, press: %d},\n"
                "    button: {left: %d, middle: %d, right: %d},\n"
                "    shift: {shift: %u, alt: %u, ctrl: %u, left: %u, right: %u, middle: %u},\n"
                "  },\n"
                "});\n",
                pvForm, pvLabel, pvButton, pvRelease, pvPress, pvLeftButton, pvMiddleButton,
                pvRightButton, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle);
    return 0;
}
