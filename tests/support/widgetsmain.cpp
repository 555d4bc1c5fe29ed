// The main of the test executables that show widgets: one application object,
// the program's own (its notify() is the one that delivers the events), for the
// whole run. Windows are never shown on a screen: offscreen unless the
// environment chooses a platform.

#include "platform/ui/errorhandler.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
