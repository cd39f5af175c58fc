/*
 * Checks that the application name, the version the build passes in as EXPECTED_VERSION, and the
 * bundle information dictionary all agree, and that the main bundle identifier is not empty.
 */
#include <Moxary/App/AppInfo.h>
#include <Moxary/Foundation/BundleIdentifier.h>

#include <QString>

#include <gtest/gtest.h>

TEST(AppInfo, NamesTheApplicationAndTheBuildsVersion)
{
    EXPECT_EQ(Moxary::AppInfo::name(), QStringLiteral("Moxary"));
    EXPECT_EQ(Moxary::AppInfo::version(), QStringLiteral(EXPECTED_VERSION));
}

TEST(AppInfo, ItsInformationDictionaryReadsAsAnyOther)
{
    const auto info = Moxary::AppInfo::bundleInfo();
    EXPECT_EQ(info.bundleVersion(), QStringLiteral(EXPECTED_VERSION));
    EXPECT_EQ(info.bundleName(), QStringLiteral("Moxary"));
    EXPECT_EQ(info.infoBundleIdentifier(), Moxary::BundleIdentifier::main().rawValue);
    EXPECT_FALSE(Moxary::BundleIdentifier::main().rawValue.isEmpty());
}
