/*
 * Tests the texts and decisions behind the screen commands. These cover the deletion question,
 * which counts fully selected variant groups apart from loose screens; the texts after the check
 * for unresolved notes; button and failure titles; and the fallback for the name limit. They also
 * cover the asset format order, the choice of the screen whose snapshot becomes a thumbnail, and
 * which member roles may manage tags. Screens come bare from makeScreen, and `group` ties a set of
 * them into one shared variant group.
 */
#include <Moxary/Controllers/Screens/Asset+ExportNames.h>
#include <Moxary/Controllers/Screens/Screen+CommandTexts.h>
#include <Quendle/APIConfiguration.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

using Screens = std::vector<std::shared_ptr<Quendle::Screen>>;

// Names the screen "Screen " plus its identifier and gives it no version, so it has no snapshot;
// the deletion and failure titles quote this name.
std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier)
{
    return Quendle::Screen::make(Identifier(identifier), "Screen " + identifier, "", nullptr,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
        std::nullopt);
}

// Puts the screens into one group of that name.
void group(const std::string& name, const Screens& screens)
{
    // Each group member entry copies a screen's identifier and name. Then the same group object is
    // set on every screen, so screens share the group by identity.
    std::vector<std::shared_ptr<Quendle::VariantGroupScreen>> members;
    for (const auto& screen : screens)
        members.push_back(
            std::make_shared<Quendle::VariantGroupScreen>(screen->identifier(), screen->name()));
    const auto made
        = std::make_shared<Quendle::VariantGroup>(Identifier("g-" + name), name, members);
    for (const auto& screen : screens)
        screen->setVariantGroup(made);
}

} // namespace

TEST(ScreenCommandTexts, DeletionQuestionCountsScreensAndWholeVariantGroups)
{
    const auto s1 = makeScreen("1"), s2 = makeScreen("2"), s3 = makeScreen("3"),
               s4 = makeScreen("4"), s5 = makeScreen("5"), s6 = makeScreen("6"),
               s7 = makeScreen("7"), s8 = makeScreen("8");
    group("Buttons", { s2, s3 }); // whole when both are deleted
    group("Cards", { s4, s5, s6 }); // never whole below
    group("Solo A", { s7 });
    group("Solo B", { s8 });

    struct Case
    {
        Screens screens;
        const char* title;
        const char* text;
    };
    // Worked cases: {s1, s2, s3} holds loose s1 plus all of Buttons, hence 1 screen, 1 group and a
    // line about its 2 variants. {s4, s5} is two of the three Cards screens, so both count as
    // plain screens with no variant line. {s7, s8} completes each one-screen group, giving 2
    // groups. A lone whole group is named in quotes, like a lone screen.
    const Case cases[] = {
        { { s1 }, "Delete “Screen 1”?", "Deleted screens cannot be restored." },
        { { s1, s2, s3 }, "Delete 1 screen, 1 screen variant group?",
            "All 2 screen variants will also be deleted. Deleted screens and variants cannot be "
            "restored." },
        { { s4, s5 }, "Delete 2 screens?", "Deleted screens cannot be restored." },
        { { s7, s8 }, "Delete 2 screen variant groups?",
            "All 2 screen variants will also be deleted. Deleted screens and variants cannot be "
            "restored." },
        { { s2, s3 }, "Delete “Buttons”?",
            "All 2 screen variants will also be deleted. Deleted screens and variants cannot be "
            "restored." },
    };
    for (const auto& test : cases) {
        // Traces by the expected title so a failing case is identifiable within the loop.
        SCOPED_TRACE(test.title);
        const auto texts = screenDeletionTexts(test.screens);
        EXPECT_EQ(texts.title, QString::fromUtf8(test.title));
        EXPECT_EQ(texts.informativeText, QString::fromUtf8(test.text));
    }
}

TEST(ScreenCommandTexts, CheckAnswersButtonsAndFailureTitles)
{
    const auto one = makeScreen("1");
    const auto texts = screenDeletionTexts({ one });
    // While the check runs, checkingForNotes is appended to the informative text and starts on a
    // new line.
    EXPECT_EQ(texts.informativeText + ScreenCommandText::checkingForNotes,
        QStringLiteral("Deleted screens cannot be restored.\nChecking for unresolved notes…"));
    // A true answer replaces the final period with a sentence about unresolved notes, while a
    // nullopt answer leaves the text as it was.
    EXPECT_EQ(checkedDeletionText(texts, true),
        QStringLiteral("Deleted screens cannot be restored. There are unresolved notes."));
    EXPECT_EQ(checkedDeletionText(texts, std::nullopt), texts.informativeText);
    // The button title is singular for a count of 1 and plural for 3.
    EXPECT_EQ(deletionButtonTitle(1), QStringLiteral("Delete Screen"));
    EXPECT_EQ(deletionButtonTitle(3), QStringLiteral("Delete Screens"));
    // One screen is named in quotes; two or more get the general title without names.
    EXPECT_EQ(deletionFailureTitle({ one }), QStringLiteral("Deleting screen “Screen 1” failed"));
    EXPECT_EQ(
        deletionFailureTitle({ one, makeScreen("2") }), QStringLiteral("Deleting screens failed"));
    EXPECT_EQ(renameFailureTitle(QStringLiteral("New")),
        QStringLiteral("Renaming screen to “New” failed"));
    EXPECT_EQ(
        thumbnailFailureTitle(*one), QStringLiteral("Setting “Screen 1” as thumbnail failed"));
}

TEST(ScreenCommandTexts, NameLimitFallsBackWithoutConfiguration)
{
    // A null configuration, or one without characterCount, falls back to 100; a set screenName
    // count replaces it.
    EXPECT_EQ(screenNameLimit(nullptr), 100);
    Quendle::APIConfiguration configuration;
    EXPECT_EQ(screenNameLimit(&configuration), 100);
    configuration.characterCount = std::make_shared<Quendle::APIConfiguration::CharacterCount>();
    configuration.characterCount->screenName = 60;
    EXPECT_EQ(screenNameLimit(&configuration), 60);
}

// sortsBefore is strict: png does not sort before png, and reversing the pdf and webp pair flips
// the answer.
TEST(AssetFormatOrder, FollowsTheListedOrder)
{
    using Format = Quendle::AssetContent::Format;
    EXPECT_TRUE(sortsBefore(Format::jpg, Format::svg));
    EXPECT_TRUE(sortsBefore(Format::pdf, Format::webp));
    EXPECT_FALSE(sortsBefore(Format::webp, Format::pdf));
    EXPECT_FALSE(sortsBefore(Format::png, Format::png));
}

TEST(ScreenCommandTexts, ThumbnailComesFromOneScreenOrTheLeaderOfAGroup)
{
    const auto project = std::make_shared<Quendle::Project>();
    // Gives the screen a version whose snapshot has an image URL, which the thumbnail choice
    // requires; a screen from makeScreen has none.
    const auto withSnapshot = [](const std::string& identifier) {
        auto snapshot = Quendle::Snapshot::make(Identifier("snap"), {},
            "https://cdn.test/" + identifier + ".png", std::nullopt, {}, {}, {}, {}, {}, {}, {}, {},
            {}, {}, {});
        return Quendle::Screen::make(Identifier(identifier), identifier, "",
            Quendle::Version::make(Identifier("v"), snapshot, {}), std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    };
    const auto lead = withSnapshot("lead"), variant = withSnapshot("variant"),
               bare = makeScreen("bare");
    Quendle::Project::Map<Quendle::Screen> screens;
    // The map is optional, so emplace() first creates it empty before the screens are added.
    screens.emplace();
    for (const auto& screen : { lead, variant, bare })
        screens->emplace(screen->identifier(), screen);
    project->setScreensByIdentifier(std::move(screens));
    group("Buttons", { lead, variant });
    // The project must list the group for the lead and variant screens to be treated as grouped.
    project->setVariantGroups(std::vector { lead->variantGroup() });

    // Nothing selected gives nothing. A single screen is chosen even when it is a variant. {lead,
    // variant} gives lead, but {variant, lead} gives nothing, so selection order matters.
    EXPECT_FALSE(thumbnailScreen({}));
    EXPECT_EQ(thumbnailScreen({ variant }), variant);
    EXPECT_EQ(thumbnailScreen({ lead, variant }), lead);
    EXPECT_FALSE(thumbnailScreen({ variant, lead }));
    // bare has no snapshot, so nothing is chosen.
    EXPECT_FALSE(thumbnailScreen({ bare }));
    const auto detached = withSnapshot("detached");
    // detached has a snapshot but is not in the project's screens, so it is refused as well.
    EXPECT_FALSE(thumbnailScreen({ detached }));
}

TEST(ScreenCommandTexts, TagsAreManagedByEditingRolesOnly)
{
    using Role = Quendle::BarrelMember::Role;
    struct Case
    {
        std::optional<Role> role;
        bool allowed;
    };
    // Only pawn and knight are refused among the roles; a member with no role is refused too.
    const Case cases[] = {
        { Role::user, true },
        { Role::admin, true },
        { Role::owner, true },
        { Role::pawn, false },
        { Role::knight, false },
        { Role::rook, true },
        { Role::queen, true },
        { Role::king, true },
        { std::nullopt, false },
    };
    const auto user = std::make_shared<Quendle::User>(Identifier("u1"));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.role ? static_cast<int>(*test.role) : -1);
        // Builds a fresh project per case, so the user is its only member, with just the role
        // under test.
        Quendle::Project project;
        project.setMembers({ std::make_shared<Quendle::BarrelMember>(
            user, test.role, std::nullopt, std::nullopt) });
        EXPECT_EQ(mayManageScreenTags(user.get(), project), test.allowed);
    }
    Quendle::Project stranger;
    // A user who is not a member is refused, and so is a null user.
    EXPECT_FALSE(mayManageScreenTags(user.get(), stranger));
    EXPECT_FALSE(mayManageScreenTags(nullptr, stranger));
}
