/*
 * Checks that BundleInfo takes a key's value only when it is text, so a number or a list under a
 * known key reads as no value. Also checks that bundle identifiers are equal only when their text
 * matches exactly, letter case included.
 */
#include <Moxary/Foundation/BundleIdentifier.h>
#include <Moxary/Foundation/BundleInfo.h>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

TEST(BundleInfoTest, OnlyTextValuesAreRead)
{
    const BundleInfo info({ { "CFBundleVersion", 412 }, { "CFBundleShortVersionString", "4.12" },
        { "CFBundleName", QVariantList { "Moxary" } } });
    EXPECT_EQ(info.bundleVersion(), std::nullopt);
    EXPECT_EQ(info.shortVersionString(), QStringLiteral("4.12"));
    EXPECT_EQ(info.bundleName(), std::nullopt);
    EXPECT_EQ(info.infoBundleIdentifier(), std::nullopt);
    EXPECT_EQ(BundleInfo().bundleVersion(), std::nullopt);
}

TEST(BundleInfoTest, IdentifiersCompareByTheirExactText)
{
    EXPECT_EQ(BundleIdentifier { "com.example.editor" }, BundleIdentifier { "com.example.editor" });
    EXPECT_NE(BundleIdentifier { "com.example.editor" }, BundleIdentifier { "com.example.Editor" });
}

} // namespace
} // namespace Moxary
