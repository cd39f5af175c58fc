#include <Moxary/App/AppInfo.h>

#include <QString>

#include <gtest/gtest.h>

TEST(AppInfo, NamesTheApplicationAndTheBuildsVersion)
{
    EXPECT_EQ(Moxary::AppInfo::name(), QStringLiteral("Moxary"));
    EXPECT_EQ(Moxary::AppInfo::version(), QStringLiteral(EXPECTED_VERSION));
}
