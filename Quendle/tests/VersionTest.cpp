#include <Quendle/Version.h>

#include <gtest/gtest.h>

TEST(QuendleVersion, IsTheVersionTheBuildSet)
{
    EXPECT_EQ(Quendle::version(), EXPECTED_VERSION);
}
