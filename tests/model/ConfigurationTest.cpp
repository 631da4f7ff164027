#include <gtest/gtest.h>

#include "model/Configuration.h"

using namespace telmara;

TEST(Configuration, Smoke)
{
    Configuration config;
    EXPECT_EQ(config.root().childCount(), 12);
}
