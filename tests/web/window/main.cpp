/*
 * Runs the GoogleTest suites between the application's Initialize and Terminate, then passes their
 * status to pvt_finished and returns it.
 */
#include "Fixture.h"
#include "platform/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Application().Initialize();
    Application().SetTitle("Pivolette");
    const int Status = RUN_ALL_TESTS();
    Application().Terminate();
    pvt_finished(Status);
    return Status;
}
