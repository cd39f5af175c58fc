/*
 * Checks that Brindlet::version() returns exactly the EXPECTED_VERSION the test is compiled with.
 */
#include <Brindlet/Version.h>

#include <gtest/gtest.h>

TEST(BrindletVersion, IsTheVersionTheBuildSet)
{
    EXPECT_EQ(Brindlet::version(), EXPECTED_VERSION);
}
