// Entry point of every test program: the program's own application class (so a database error that
// leaves a handler reaches the error box as it does in the program), headless unless a display is asked for.
#include "main/application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // Test discovery starts the program outside CTest's environment, so set it here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    molvet::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
