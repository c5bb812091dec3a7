/*
 * Runs the window tests between the application's set-up and termination, unless the clipboard
 * option and its two arguments turn the process into a clipboard holder.
 */
#include "ClipboardHolder.h"

#include "platform/Application.h"

#include <gtest/gtest.h>

#include <string>

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == HoldClipboardOption) {
        return HoldClipboard(argv[2], argv[3]);
    }
    testing::InitGoogleTest(&argc, argv);
    Application().Initialize();
    Application().SetTitle("Pivolette");
    const int Status = RUN_ALL_TESTS();
    Application().Terminate();
    return Status;
}
