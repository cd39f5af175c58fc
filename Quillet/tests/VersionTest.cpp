/*
 * Checks that the reported version string matches the tool's.
 */
#include <Quillet/src/Version.h>

#include <gtest/gtest.h>

TEST(QuilletVersion, IsTheToolsOwnVersion)
{
    EXPECT_EQ(Quillet::version(), "1.8.12");
}
