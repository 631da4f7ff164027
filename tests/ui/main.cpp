// Widget tests need one QApplication for the whole run.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/PrivateTestFolder.h"

int main(int argc, char** argv)
{
    // Before Qt reads the environment it sets (folders, time zone, the offscreen platform).
    const PrivateTestFolder folder;
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
