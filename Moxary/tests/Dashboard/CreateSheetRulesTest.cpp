/*
 * Tests the pure rules behind the create sheets: which platform an arrow key leads to on each
 * sheet, and the warning shown when a child styleguide's platform differs from its parent's. A
 * table of cases checks kindAfterArrow, and single checks cover platformWarning, kindAfterWarning
 * and displayName.
 */
#include <Moxary/Dashboard/Common/CreateSheetRules.h>

#include <gtest/gtest.h>

using namespace Moxary::CreateSheetRules;
using Kind = Quendle::Barrel::Kind;

// std::nullopt in "to" means the arrow leads nowhere; the sheets then keep their current choice.
TEST(CreateSheetRules, ArrowTables)
{
    struct Case
    {
        Sheet sheet;
        Kind from;
        Arrow arrow;
        std::optional<Kind> to;
    };
    const Sheet S = Sheet::styleguide;
    const Sheet P = Sheet::project;
    const Case cases[] = {
        { S, Kind::base, Arrow::right, Kind::web }, { S, Kind::web, Arrow::right, Kind::iOS },
        { S, Kind::iOS, Arrow::right, Kind::android }, { S, Kind::android, Arrow::right, std::nullopt },
        { S, Kind::macOS, Arrow::right, std::nullopt }, { S, Kind::android, Arrow::left, Kind::iOS },
        { S, Kind::iOS, Arrow::left, Kind::web }, { S, Kind::web, Arrow::left, Kind::base },
        { S, Kind::macOS, Arrow::left, Kind::base }, { S, Kind::base, Arrow::left, std::nullopt },
        { S, Kind::base, Arrow::down, Kind::macOS }, { S, Kind::macOS, Arrow::down, std::nullopt },
        { S, Kind::macOS, Arrow::up, Kind::web }, { S, Kind::iOS, Arrow::up, std::nullopt },
        // The project sheet has no Base.
        { P, Kind::web, Arrow::left, std::nullopt }, { P, Kind::macOS, Arrow::left, std::nullopt },
        { P, Kind::web, Arrow::right, Kind::iOS }, { P, Kind::android, Arrow::down, Kind::macOS },
        { P, Kind::macOS, Arrow::up, Kind::web },
    };
    // On failure the sheet, kind and arrow are printed as integers to identify the case.
    for (const Case& c : cases)
        EXPECT_EQ(kindAfterArrow(c.sheet, c.from, c.arrow), c.to)
            << int(c.sheet) << " " << int(c.from) << " " << int(c.arrow);
}

TEST(CreateSheetRules, PlatformWarning)
{
    // No warning without a parent, under a Base parent or under the same platform; a Base child
    // under an iOS parent does warn.
    EXPECT_FALSE(platformWarning(Kind::iOS, std::nullopt));
    EXPECT_FALSE(platformWarning(Kind::iOS, Kind::base));
    EXPECT_FALSE(platformWarning(Kind::iOS, Kind::iOS));
    EXPECT_TRUE(platformWarning(Kind::base, Kind::iOS));
    const auto warning = platformWarning(Kind::iOS, Kind::android);
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->message, QStringLiteral("Create iOS child styleguide from Android parent styleguide?"));
    EXPECT_EQ(warning->buttons, (QStringList { "Create as Android", "Cancel", "Create Anyway" }));
    // The choice is the index of a button in the order listed: 0 takes the parent's platform, 1
    // cancels with std::nullopt, and 2 keeps the child's.
    EXPECT_EQ(kindAfterWarning(Kind::iOS, Kind::android, 0), Kind::android);
    EXPECT_EQ(kindAfterWarning(Kind::iOS, Kind::android, 1), std::nullopt);
    EXPECT_EQ(kindAfterWarning(Kind::iOS, Kind::android, 2), Kind::iOS);
    EXPECT_EQ(displayName(Kind::macOS), QStringLiteral("macOS"));
}
