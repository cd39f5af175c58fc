/*
 * Tests the functions that edit a project's screens and sections and announce the edits through a
 * NotificationCenter. The fixture builds a project with screens s1 to s3 and sections A and B,
 * with A first at the top level, and records every screen, project screen list and section
 * notification that is posted. The setters act only on the project's own instance of a loaded
 * screen, and only when the value really changes. removeScreens, addScreens and the section
 * cleanup keep the sections' identifier lists in step with the screen map; when the screen map is
 * unloaded (nullopt), add and remove leave everything as it is.
 */
#include <Moxary/Controllers/Screens/Project+ScreenModelUpdates.h>
#include <Moxary/Controllers/Screens/Screen+ModelUpdates.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier)
{
    // The name is the identifier and the description is "about <identifier>"; every other field is
    // empty.
    return Quendle::Screen::make(Identifier(identifier), identifier, "about " + identifier, nullptr,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
        std::nullopt);
}

std::shared_ptr<Quendle::Section> makeSection(
    const std::string& identifier, std::vector<std::string> screens)
{
    std::vector<Identifier> listed;
    for (const auto& screen : screens)
        listed.emplace_back(screen);
    // The section's name is its identifier, and it lists the given screens in order.
    return std::make_shared<Quendle::Section>(
        Identifier(identifier), identifier, std::nullopt, listed, std::nullopt, std::nullopt);
}

std::vector<std::string> texts(const std::vector<Identifier>& identifiers)
{
    std::vector<std::string> result;
    for (const auto& identifier : identifiers)
        result.push_back(identifier.rawValue);
    return result;
}

// A project with screens s1 to s3, section A (s1, s2) first at the top level and B (s3).
class ScreenModelUpdatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Quendle::Project::Map<Quendle::Screen> screens;
        // The map is optional, so it is first set to an empty map and then filled; a nullopt map
        // stands for screens that are not loaded.
        screens.emplace();
        for (const auto& screen : { s1, s2, s3 })
            screens->emplace(screen->identifier(), screen);
        project->setScreensByIdentifier(std::move(screens));
        Quendle::Project::Map<Quendle::Section> sections;
        sections.emplace();
        sections->emplace(a->identifier, a);
        sections->emplace(b->identifier, b);
        project->setSectionsByIdentifier(std::move(sections));
        project->rootSectionIdentifiers = std::vector { a->identifier, b->identifier };
        for (const QString& name :
            { ScreenNotification::screenDidChange, ScreenNotification::projectScreensDidChange,
                ScreenNotification::sectionDidChange }) {
            // The null object filter receives these notifications whatever object posts them.
            center.addObserver(name, nullptr, nullptr,
                [this](const Notification& notification) { posted.push_back(notification); });
        }
    }

    // Returns the objects of the recorded notifications with the given name, in the order they
    // were posted.
    std::vector<const void*> postedObjects(const QString& name) const
    {
        std::vector<const void*> result;
        for (const auto& notification : posted) {
            if (notification.name == name)
                result.push_back(notification.object);
        }
        return result;
    }

    NotificationCenter center;
    std::vector<Notification> posted;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> s1 = makeScreen("s1");
    std::shared_ptr<Quendle::Screen> s2 = makeScreen("s2");
    std::shared_ptr<Quendle::Screen> s3 = makeScreen("s3");
    std::shared_ptr<Quendle::Section> a = makeSection("A", { "s1", "s2" });
    std::shared_ptr<Quendle::Section> b = makeSection("B", { "s3" });
};

} // namespace

TEST_F(ScreenModelUpdatesTest, SettersChangeOnlyLoadedScreensAndRealChanges)
{
    // "s1" is already s1's name, so nothing changes and nothing is posted.
    EXPECT_FALSE(setName(*project, *s1, "s1", center));
    // A stale copy with the same identifier is not the project's screen.
    const auto stale = makeScreen("s1");
    EXPECT_FALSE(setName(*project, *stale, "Renamed", center));
    EXPECT_EQ(stale->name(), "s1");
    EXPECT_TRUE(posted.empty());

    // A real change returns true and posts one screenDidChange notification for the screen, with
    // the changed key path.
    ASSERT_TRUE(setName(*project, *s1, "Renamed", center));
    EXPECT_EQ(s1->name(), "Renamed");
    // Going from "about s2" to "" is a change; the empty string is stored.
    ASSERT_TRUE(setDescription(*project, *s2, "", center));
    EXPECT_EQ(s2->description(), "");
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].object, s1.get());
    EXPECT_EQ(ModelChangeNotification::keyPaths(posted[0]), QStringList { "name" });
    EXPECT_EQ(posted[1].object, s2.get());
    EXPECT_EQ(ModelChangeNotification::keyPaths(posted[1]), QStringList { "description" });
    // When no source is given, the notification carries ChangeSource::unspecified.
    EXPECT_EQ(ModelChangeNotification::changeSource(posted[1]), ChangeSource::unspecified);

    // Once the screens are unloaded, no screen counts as the project's own, and the setter
    // refuses.
    project->setScreensByIdentifier(std::nullopt);
    EXPECT_FALSE(setName(*project, *s1, "Again", center));
    EXPECT_EQ(s1->name(), "Renamed");
}

TEST_F(ScreenModelUpdatesTest, RemovalReturnsTheRemovedInOrderAndCleansSections)
{
    const auto outsider = makeScreen("s9");
    // The outsider is not in the project and is skipped; the result keeps the given order of the
    // screens that were removed.
    const auto removed
        = removeScreens(*project, { s2, outsider, s3 }, ChangeSource::push, true, center);
    EXPECT_EQ(texts(removed), (std::vector<std::string> { "s2", "s3" }));
    EXPECT_EQ(project->screensByIdentifier()->size(), 1u);
    EXPECT_EQ(texts(a->screenIdentifiers), std::vector<std::string> { "s1" });
    EXPECT_TRUE(b->screenIdentifiers.empty());
    // Each section that lost a screen posts once; both lists are sorted because the order of those
    // posts is not relied on.
    auto sectionsPosted = postedObjects(ScreenNotification::sectionDidChange);
    std::sort(sectionsPosted.begin(), sectionsPosted.end());
    std::vector<const void*> expected { a.get(), b.get() };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sectionsPosted, expected);
    // The list change is posted last, as a reload without an index, and carries the source given
    // to removeScreens.
    ASSERT_EQ(posted.back().name, ScreenNotification::projectScreensDidChange);
    EXPECT_EQ(posted.back().object, project.get());
    EXPECT_EQ(ModelChangeNotification::changeType(posted.back()), ChangeType::reload);
    EXPECT_FALSE(posted.back().userInfo.contains(ModelChangeNotification::indexKey));
    EXPECT_EQ(ModelChangeNotification::changeSource(posted.back()), ChangeSource::push);
}

TEST_F(ScreenModelUpdatesTest, RemovalOfStrangersOrUnloadedScreensChangesNothing)
{
    const auto outsider = makeScreen("s9");
    // When one given screen is in the project, only that one is returned.
    EXPECT_EQ(texts(removeScreens(*project, { outsider, s1 }, ChangeSource::api, true, center)),
        (std::vector<std::string> { "s1" }));
    posted.clear();
    // When none of the given screens is in the project, the whole input is returned and nothing is
    // posted.
    EXPECT_EQ(texts(removeScreens(*project, { outsider }, ChangeSource::api, true, center)),
        std::vector<std::string> { "s9" });
    EXPECT_TRUE(posted.empty());
    project->setScreensByIdentifier(std::nullopt);
    // An unloaded map behaves the same: the input comes back, and section A keeps s2.
    EXPECT_EQ(texts(removeScreens(*project, { s2, outsider }, ChangeSource::api, true, center)),
        (std::vector<std::string> { "s2", "s9" }));
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(texts(a->screenIdentifiers), std::vector<std::string> { "s2" });
}

TEST_F(ScreenModelUpdatesTest, RemovalWithoutNotifyStillAnnouncesSections)
{
    // With notify false the screen list change is not announced, but section A still posts its
    // change.
    removeScreens(*project, { s1 }, ChangeSource::api, false, center);
    EXPECT_TRUE(postedObjects(ScreenNotification::projectScreensDidChange).empty());
    EXPECT_EQ(
        postedObjects(ScreenNotification::sectionDidChange), std::vector<const void*> { a.get() });
}

TEST_F(ScreenModelUpdatesTest, SectionCleanupRemovesOneOccurrencePerGivenIdentifier)
{
    // s1 appears twice in A.
    a->screenIdentifiers = { Identifier("s1"), Identifier("s2"), Identifier("s1") };
    // Each given identifier removes its first occurrence only, so A keeps the second s1; s4 is in
    // no section and is ignored.
    removeScreenIdentifiersFromSections(*project, { Identifier("s1"), Identifier("s4") }, center);
    EXPECT_EQ(texts(a->screenIdentifiers), (std::vector<std::string> { "s2", "s1" }));
    EXPECT_EQ(
        postedObjects(ScreenNotification::sectionDidChange), std::vector<const void*> { a.get() });
    // Giving s1 twice removes the s1 that was left.
    removeScreenIdentifiersFromSections(*project, { Identifier("s1"), Identifier("s1") }, center);
    EXPECT_EQ(texts(a->screenIdentifiers), std::vector<std::string> { "s2" });
    posted.clear();
    // An empty identifier list posts nothing.
    removeScreenIdentifiersFromSections(*project, {}, center);
    EXPECT_TRUE(posted.empty());
}

TEST_F(ScreenModelUpdatesTest, AddingReplacesByIdentifierAndFilesIntoASection)
{
    const auto replacement = makeScreen("s1");
    const auto fresh = makeScreen("s4");
    // The new s1 replaces the old one in the map and is put at position 0 of B; A is not changed.
    addScreens(*project, { replacement }, b, 0, true, center);
    EXPECT_EQ(project->screensByIdentifier()->at(Identifier("s1")), replacement);
    EXPECT_EQ(texts(b->screenIdentifiers), (std::vector<std::string> { "s1", "s3" }));
    // Without a section the first top-level one receives them; a far position appends.
    addScreens(*project, { fresh }, nullptr, 99, true, center);
    EXPECT_EQ(texts(a->screenIdentifiers), (std::vector<std::string> { "s1", "s2", "s4" }));
    EXPECT_EQ(postedObjects(ScreenNotification::projectScreensDidChange).size(), 2u);
    EXPECT_EQ(project->screensByIdentifier()->size(), 4u);

    // No section to file into: the screen stays without one, and the list is still announced.
    project->rootSectionIdentifiers.reset();
    posted.clear();
    // With no top-level sections, s5 goes into the map with no section, and only the list change
    // is posted.
    addScreens(*project, { makeScreen("s5") }, nullptr, std::nullopt, true, center);
    EXPECT_EQ(project->screensByIdentifier()->size(), 5u);
    EXPECT_TRUE(postedObjects(ScreenNotification::sectionDidChange).empty());
    EXPECT_EQ(postedObjects(ScreenNotification::projectScreensDidChange).size(), 1u);
}

TEST_F(ScreenModelUpdatesTest, AddingToUnloadedScreensDoesNothing)
{
    project->setScreensByIdentifier(std::nullopt);
    // With the map unloaded, nothing is added, section A keeps its two screens, and nothing is
    // posted.
    addScreens(*project, { makeScreen("s4") }, a, std::nullopt, true, center);
    EXPECT_FALSE(project->screensByIdentifier());
    EXPECT_EQ(a->screenIdentifiers.size(), 2u);
    EXPECT_TRUE(posted.empty());
}
