// Widget tests need one QApplication for the whole run.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/PrivateTestFolder.h"

int main(int argc, char** argv)
{
    // Before Qt reads any of the folders it points at.
    const PrivateTestFolder folder;
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this program too, without the test environment: never reach for
    // a display that a build machine does not have.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
