/*
 * Checks that the library's version equals both the build's and Quendle's.
 */
#include <Quendle/Version.h>
#include <Tarnwick/Version.h>

#include <gtest/gtest.h>

TEST(TarnwickVersion, MatchesTheBuildAndTheModelLibrary)
{
    EXPECT_EQ(Tarnwick::version(), EXPECTED_VERSION);
    EXPECT_EQ(Tarnwick::version(), Quendle::version());
}
