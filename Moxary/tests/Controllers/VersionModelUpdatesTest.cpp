/*
 * Tests the helpers that change a screen's or component's version list: insertVersion,
 * removeVersion, setCommitMessage and setCommitColor. Each test checks both the model afterwards
 * and the notifications posted through a NotificationCenter. The fixture builds a screen whose
 * loaded list holds two versions while its count says three, and puts it in a project's screen
 * map. As the closed-project test checks, the screen then reports a barrel only while that project
 * lives. Every notification posted under three names is recorded in order, and postedKeyPaths
 * flattens the record so a whole sequence of announcements can be compared as one list.
 */
#include <Moxary/Controllers/Components/ComponentNotifications.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Quendle/Color.h>
#include <Quendle/Commit.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Builds a version with only an identifier, a null second argument and a default date; the tests
// compare versions by pointer, so two versions made from the same string are still different
// versions.
std::shared_ptr<Quendle::Version> makeVersion(const std::string& identifier)
{
    return Quendle::Version::make(Identifier(identifier), nullptr, Quendle::Date {});
}

// A screen of a loaded project whose list holds v1 (newest) and v2, with three on the service.
class VersionModelUpdatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The latest version is v1 and the list is {v1, v2}, so index 0 holds the newest version.
        screen = Quendle::Screen::make(Identifier("s1"), "Home", "", v1, std::nullopt, std::nullopt,
            std::vector { v1, v2 }, std::nullopt, std::nullopt, nullptr, std::nullopt);
        // The count is kept above the loaded list's size so the tests can tell them apart: an
        // insert moves the count from 3 to 4 while the list grows from 2 to 3.
        screen->setVersionCount(3);
        Quendle::Project::Map<Quendle::Screen> screens;
        // The map is engaged empty first, because the next line adds the screen through
        // operator->.
        screens.emplace();
        screens->emplace(screen->identifier(), screen);
        project->setScreensByIdentifier(std::move(screens));
        // Every notification under these three names is copied into posted, in the order it was
        // posted.
        for (const QString& name :
            { ScreenNotification::screenDidChange, VersionNotification::screenVersionsDidChange,
                VersionNotification::versionDidChange }) {
            center.addObserver(name, nullptr, nullptr,
                [this](const Notification& notification) { posted.push_back(notification); });
        }
    }

    // A model-change notification contributes its key paths and any other notification contributes
    // its name; for example, an insert at the front yields latestVersion, name, versionCount and
    // then the list-change name.
    QStringList postedKeyPaths() const
    {
        QStringList result;
        for (const auto& notification : posted) {
            if (const auto keyPaths = ModelChangeNotification::keyPaths(notification))
                result += *keyPaths;
            else
                result += notification.name;
        }
        return result;
    }

    NotificationCenter center;
    std::vector<Notification> posted;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Version> v1 = makeVersion("v1");
    std::shared_ptr<Quendle::Version> v2 = makeVersion("v2");
    std::shared_ptr<Quendle::Screen> screen;
};

} // namespace

// Inserting at index 0 moves the latest version, applies the new name and source, and raises the
// count from 3 to 4; the list change is announced last.
TEST_F(VersionModelUpdatesTest, InsertingFirstRenamesCountsAndAnnouncesInOrder)
{
    const auto v0 = makeVersion("v0");
    insertVersion(*screen, v0, std::string("Renamed"), Identifier("src"), 0, center);
    EXPECT_EQ(screen->latestVersion(), v0);
    EXPECT_EQ(screen->name(), "Renamed");
    EXPECT_EQ(screen->sourceIdentifier(), Identifier("src"));
    EXPECT_EQ(screen->versions()->front(), v0);
    EXPECT_EQ(screen->versionCount(), 4);
    EXPECT_EQ(postedKeyPaths(),
        (QStringList { "latestVersion", "name", "versionCount",
            VersionNotification::screenVersionsDidChange }));
    // The last notification is the list change, carrying the insert type, index 0 and the screen
    // as its object.
    EXPECT_EQ(ModelChangeNotification::changeType(posted.back()), ChangeType::insert);
    EXPECT_EQ(posted.back().userInfo.value(ModelChangeNotification::indexKey).toLongLong(), 0);
    EXPECT_EQ(posted.back().object, screen.get());
}

// Index 9 is past the end of a two-element list, so the version is appended; the latest version
// stays v1, and the name "Home" equals the current one, so no name change is posted.
TEST_F(VersionModelUpdatesTest, InsertingPastTheEndAppendsAndKeepsTheName)
{
    const auto old = makeVersion("v3");
    insertVersion(*screen, old, std::string("Home"), std::nullopt, 9, center);
    EXPECT_EQ(screen->versions()->back(), old);
    EXPECT_EQ(screen->latestVersion(), v1);
    EXPECT_EQ(postedKeyPaths(),
        (QStringList { "versionCount", VersionNotification::screenVersionsDidChange }));
    // The reported index is the old list size, 2, not the 9 that was passed in.
    EXPECT_EQ(posted.back().userInfo.value(ModelChangeNotification::indexKey).toLongLong(), 2);
}

// With no loaded list, only the latest version changes: the count stays at 3 and no list change or
// count change is posted.
TEST_F(VersionModelUpdatesTest, InsertingIntoAnUnloadedListOnlyMovesTheLatestVersion)
{
    screen->setVersions(std::nullopt);
    const auto v0 = makeVersion("v0");
    insertVersion(*screen, v0, std::nullopt, std::nullopt, 0, center);
    EXPECT_EQ(screen->latestVersion(), v0);
    EXPECT_EQ(screen->versionCount(), 3);
    EXPECT_EQ(postedKeyPaths(), QStringList { "latestVersion" });
}

// Without a project the screen has no barrel; the rename is skipped, but the list still grows to 3
// and the count to 4.
TEST_F(VersionModelUpdatesTest, InsertingIntoAClosedProjectSkipsOnlyTheRename)
{
    project.reset();
    ASSERT_FALSE(screen->barrel());
    insertVersion(*screen, makeVersion("v3"), std::string("Renamed"), std::nullopt, 1, center);
    EXPECT_EQ(screen->name(), "Home");
    EXPECT_EQ(screen->versions()->size(), 3u);
    EXPECT_EQ(screen->versionCount(), 4);
}

// Removal matches by identity: a different version with the same identifier "v2" is not found, the
// call returns an empty result and nothing is posted.
TEST_F(VersionModelUpdatesTest, RemovingFindsByIdentityAndMovesTheLatestVersion)
{
    const auto twin = makeVersion("v2");
    EXPECT_FALSE(removeVersion(*screen, *twin, center));
    EXPECT_TRUE(posted.empty());

    // v2 sits at index 1, so removing it returns 1 and leaves v1, still at the front, as the
    // latest version.
    EXPECT_EQ(removeVersion(*screen, *v2, center), 1u);
    EXPECT_EQ(screen->latestVersion(), v1);
    EXPECT_EQ(postedKeyPaths(),
        (QStringList { "versionCount", VersionNotification::screenVersionsDidChange }));
    EXPECT_EQ(ModelChangeNotification::changeType(posted.back()), ChangeType::remove);
    EXPECT_EQ(posted.back().userInfo.value(ModelChangeNotification::childKey).value<const void*>(),
        v2.get());

    // Removing the front version v1 makes the next one, v2, the latest version, and latestVersion
    // is the first thing announced.
    posted.clear();
    screen->setVersions(std::vector { v1, v2 });
    EXPECT_EQ(removeVersion(*screen, *v1, center), 0u);
    EXPECT_EQ(screen->latestVersion(), v2);
    EXPECT_EQ(postedKeyPaths().front(), "latestVersion");
}

// Removing the only version empties the list, but the latest version stays v1 because there is
// nothing to replace it with.
TEST_F(VersionModelUpdatesTest, RemovingTheOnlyVersionKeepsTheLatestVersion)
{
    screen->setVersions(std::vector { v1 });
    EXPECT_EQ(removeVersion(*screen, *v1, center), 0u);
    EXPECT_EQ(screen->latestVersion(), v1);
    EXPECT_TRUE(screen->versions()->empty());
    EXPECT_EQ(postedKeyPaths(),
        (QStringList { "versionCount", VersionNotification::screenVersionsDidChange }));
}

// A null message on a version with no commit creates nothing and posts nothing; the first real
// value creates the commit.
TEST_F(VersionModelUpdatesTest, CommitValuesCreateACommitOnlyForAValue)
{
    setCommitMessage(*screen, std::nullopt, *v1, center);
    EXPECT_FALSE(v1->commit());
    EXPECT_TRUE(posted.empty());

    setCommitMessage(*screen, std::string("First"), *v1, center);
    ASSERT_TRUE(v1->commit());
    EXPECT_EQ(v1->commit()->message, "First");
    const auto red = std::make_shared<Quendle::Color>(
        Identifier::local(), std::nullopt, std::nullopt, 255, 0, 0, 1);
    setCommitColor(*screen, red, *v1, center);
    EXPECT_EQ(v1->commit()->color, red);
    // Clearing on an existing commit is stored and announced.
    setCommitMessage(*screen, std::nullopt, *v1, center);
    // Once a commit exists, clearing its message is stored and posted like any other value; each
    // post uses the version as its object.
    EXPECT_FALSE(v1->commit()->message);
    EXPECT_EQ(
        postedKeyPaths(), (QStringList { "commit?.message", "commit?.color", "commit?.message" }));
    EXPECT_EQ(posted.front().object, v1.get());

    // A version the list does not hold is left alone.
    posted.clear();
    // v9 is not in the screen's list, so neither a commit nor a notification is produced.
    const auto stranger = makeVersion("v9");
    setCommitMessage(*screen, std::string("Lost"), *stranger, center);
    EXPECT_FALSE(stranger->commit());
    EXPECT_TRUE(posted.empty());
}

// The same insert path for a component, whose rename depends on a section still listing that
// component.
TEST(ComponentVersionModelUpdates, RenameGoesThroughTheSectionThatStillListsTheComponent)
{
    NotificationCenter center;
    std::vector<QString> names;
    for (const QString& name : { ComponentNotification::componentDidChange,
             ComponentNotification::componentVersionsDidChange }) {
        center.addObserver(name, nullptr, nullptr,
            [&names](const Notification& notification) { names.push_back(notification.name); });
    }
    const auto v1 = makeVersion("v1");
    const auto component = Quendle::Component::create(Identifier("c1"), "Button", "", v1,
        std::nullopt, std::nullopt, std::vector { v1 }, nullptr, std::nullopt);
    // The component is reached through this section's component list.
    const auto section = Quendle::ComponentSection::create(Identifier("cs"), "Controls",
        std::nullopt, std::nullopt, std::vector { component }, nullptr, std::nullopt);
    insertVersion(
        *component, makeVersion("v2"), std::string("Primary button"), std::nullopt, 0, center);
    EXPECT_EQ(component->name(), "Primary button");
    // Three componentDidChange posts come before the single list-change post.
    EXPECT_EQ(names,
        (std::vector<QString> { ComponentNotification::componentDidChange,
            ComponentNotification::componentDidChange, ComponentNotification::componentDidChange,
            ComponentNotification::componentVersionsDidChange }));

    // Once the section no longer lists it, a new name is not applied.
    section->setComponents(std::vector<std::shared_ptr<Quendle::Component>> {});
    // With the section's list emptied, the insert still runs, but the name stays as it was.
    insertVersion(*component, makeVersion("v3"), std::string("Gone"), std::nullopt, 0, center);
    EXPECT_EQ(component->name(), "Primary button");
}
