// What support-chat events are called and which client facts go with them.
#include <Moxary/Controllers/Barrels/Barrel+SupportEvents.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/BundleInfo.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Kind = Quendle::Barrel::Kind;

namespace {

// The name is "Exported asset on", the platform word, then "project" or "styleguide" after the
// barrel's class; a barrel with no kind has no event name.
TEST(SupportEventNamesTest, ExportedAssetsAreNamedByPlatformWordAndBarrelClass)
{
    const struct
    {
        std::optional<Kind> kind;
        const char* project;
        const char* styleguide;
    } cases[] = {
        { Kind::android, "Exported asset on Android project", "Exported asset on Android styleguide" },
        { Kind::iOS, "Exported asset on iOS project", "Exported asset on iOS styleguide" },
        { Kind::web, "Exported asset on Web project", "Exported asset on Web styleguide" },
        { Kind::macOS, "Exported asset on macOS project", "Exported asset on macOS styleguide" },
        { Kind::base, "Exported asset on Base project", "Exported asset on Base styleguide" },
    };
    for (const auto& item : cases) {
        Quendle::Project project;
        project.kind = item.kind;
        Quendle::Styleguide styleguide;
        styleguide.kind = item.kind;
        EXPECT_EQ(exportedAssetEventName(project), QString::fromLatin1(item.project));
        EXPECT_EQ(exportedAssetEventName(styleguide), QString::fromLatin1(item.styleguide));
    }
    EXPECT_EQ(exportedAssetEventName(Quendle::Project()), std::nullopt);
    EXPECT_EQ(exportedAssetEventName(Quendle::Styleguide()), std::nullopt);
}

// A bundle without a version is reported and sent as "0", never the end of the program.
TEST(SupportEventNamesTest, TheClientVersionNamesShortAndBuildVersionsWithZeroForAMissingOne)
{
    // The client version is the short version with the build in parentheses. A value that is
    // missing, or a CFBundleVersion given as a number rather than text, is written as 0.
    const struct
    {
        QVariantMap bundle;
        const char* expected;
    } cases[] = {
        { { { "CFBundleShortVersionString", "4.12" }, { "CFBundleVersion", "4120" } }, "4.12 (4120)" },
        { { { "CFBundleVersion", "4120" } }, "0 (4120)" },
        { { { "CFBundleShortVersionString", "4.12" }, { "CFBundleVersion", 4120 } }, "4.12 (0)" },
        { {}, "0 (0)" },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.expected);
        // The client and OS version strings pass into the metadata unchanged.
        const QVariantMap metadata
            = UserController::intercomMetadata(BundleInfo(item.bundle), "Linux", "12.0");
        EXPECT_EQ(metadata,
            (QVariantMap { { "client", "Linux" }, { "clientVersion", item.expected },
                { "shortOSVersion", "12.0" } }));
    }
}

// Major and minor win over the product string when major is not negative, and a minor of -1
// becomes 0. Otherwise the product string is read as numbers: "24.04" gives 24.4, "13.1.2" keeps
// two parts, and text that is not a number gives 0.0.
TEST(SupportEventNamesTest, TheShortSystemVersionIsMajorDotMinor)
{
    const struct
    {
        int major;
        int minor;
        const char* product;
        const char* expected;
    } cases[] = {
        { 14, 2, "ignored", "14.2" },
        { 11, -1, "", "11.0" },
        { -1, -1, "12", "12.0" },
        { -1, -1, "24.04", "24.4" },
        { -1, -1, "13.1.2", "13.1" },
        { -1, -1, "", "0.0" },
        { -1, -1, "n/a", "0.0" },
    };
    for (const auto& item : cases)
        EXPECT_EQ(UserController::shortOSVersion(item.major, item.minor, item.product),
            QString::fromLatin1(item.expected))
            << item.product;
}

// Entries in the extra map replace defaults of the same key and add new ones; with no extra map
// the metadata is the defaults alone.
TEST(SupportEventNamesTest, AGivenEntryReplacesTheDefaultOfTheSameKey)
{
    const QVariantMap defaults { { "client", "Linux" }, { "clientVersion", "1 (1)" } };
    const auto body = UserController::intercomEventBody(
        "Invited user", defaults, QVariantMap { { "client", "Sketch" }, { "path", "/x" } });
    EXPECT_EQ(body,
        (QVariantMap { { "name", "Invited user" },
            { "metadata",
                QVariantMap { { "client", "Sketch" }, { "clientVersion", "1 (1)" },
                    { "path", "/x" } } } }));
    EXPECT_EQ(UserController::intercomEventBody("Invited user", defaults, std::nullopt)
                  .value("metadata"),
        QVariant(defaults));
}

} // namespace
