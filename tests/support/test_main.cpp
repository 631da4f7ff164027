// The entry point of the headless test programs: each process works in a temporary folder of
// its own.
#include <gtest/gtest.h>

#include "PrivateTestFolder.h"

int main(int argc, char** argv)
{
    const PrivateTestFolder folder;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
