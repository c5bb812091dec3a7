#include "platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // The window tests never need a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    Application().Initialize();
    Application().SetTitle("Pivolette");
    const int Status = RUN_ALL_TESTS();
    Application().Terminate();
    return Status;
}
