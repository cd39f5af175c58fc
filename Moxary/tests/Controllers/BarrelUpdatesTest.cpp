/*
 * Checks that BarrelController's update methods write the new value into a barrel and post one
 * BarrelNotification::didChange per call, and that its identifier lookup follows every change to
 * the lists it holds. The fixture loads one project and one styleguide under a single organization
 * source. It then records each post as the posting object plus its key paths, in the order they
 * arrive. Tests read the posts vector after calling the controller, so each expectation also
 * checks call order.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// The one source every fixture list is keyed by; LookupsFollowEveryListChange removes it to empty
// both lists at once.
const BarrelSource workspace = BarrelSource::organization(Identifier("w1"));

// Builds a default barrel of type T with only its identifier set.
template <class T> std::shared_ptr<T> make(const std::string& identifier)
{
    auto barrel = std::make_shared<T>();
    barrel->identifier = Identifier(identifier);
    return barrel;
}

class BarrelUpdatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controller.setProjectsBySource({ { workspace, { project } } });
        controller.setStyleguidesBySource({ { workspace, { styleguide } } });
        // A null object means posts from any barrel are recorded. A post without key paths is kept
        // with an empty list, so it still counts.
        center.addObserver(BarrelNotification::didChange, nullptr, nullptr,
            [this](const Notification& notification) {
                posts.emplace_back(notification.object,
                    ModelChangeNotification::keyPaths(notification).value_or(QStringList()));
            });
    }

    // A linked-project entry naming the fixture project's identifier, which is what updateName and
    // updateUpdateDate match when they edit linked entries.
    std::shared_ptr<Quendle::Styleguide::LinkedProject> linked(const std::string& name)
    {
        return std::make_shared<Quendle::Styleguide::LinkedProject>(
            project->identifier, name, Quendle::Date {}, std::nullopt);
    }

    // Declared before controller, so it is built first and is alive when controller's constructor
    // takes its address.
    NotificationCenter center;
    BarrelController controller { &center };
    std::shared_ptr<Quendle::Project> project = make<Quendle::Project>("p1");
    std::shared_ptr<Quendle::Styleguide> styleguide = make<Quendle::Styleguide>("s1");
    std::vector<std::pair<const void*, QStringList>> posts;
};

TEST_F(BarrelUpdatesTest, EveryUpdatePostsItsKeyPathEvenForAnEqualValue)
{
    // The name already equals the value passed, yet a post is still expected.
    project->name = "Same";
    controller.updateName(*project, "Same");
    controller.updateDescription(*styleguide, "About");
    controller.updateDensityScale(*project, 2);
    controller.updateThumbnailURL(*project, "https://x.test/t.png");
    const std::vector<std::pair<const void*, QStringList>> expected { { project.get(), { "name" } },
        { styleguide.get(), { "description" } }, { project.get(), { "densityScale" } },
        { project.get(), { "thumbnailURL" } } };
    EXPECT_EQ(posts, expected);
    EXPECT_EQ(styleguide->description, "About");
    EXPECT_EQ(project->densityScale, 2.0);
}

TEST_F(BarrelUpdatesTest, ABarrelNoListHoldsIsLeftAlone)
{
    // Never handed to setProjectsBySource, so the controller cannot find it by identifier.
    const auto stray = make<Quendle::Project>("stray");
    controller.updateDescription(*stray, "changed");
    EXPECT_TRUE(stray->description.empty());
    EXPECT_TRUE(posts.empty());

    // Resetting connected components needs no lookup.
    controller.resetConnectedComponents(*stray);
    EXPECT_EQ(posts.size(), 1u);
}

TEST_F(BarrelUpdatesTest, RenamingAProjectRenamesOnlyItsFirstLinkedEntry)
{
    const auto entry = linked("Old");
    // The entry is filed under the styleguide's identifier but names the project, so a rename of
    // the project reaches it through this map.
    controller.linkedProjectsByStyleguideIdentifier()[styleguide->identifier] = { entry };
    controller.updateName(*project, "New");
    EXPECT_EQ(entry->name, "New");
    const Quendle::Date date { std::chrono::milliseconds(1000) };
    controller.updateUpdateDate(*project, date);
    EXPECT_EQ(entry->updateDate, date);

    // Renaming the styleguide that files the entry leaves the entry alone, because the entry names
    // the project.
    controller.updateName(*styleguide, "Styles");
    EXPECT_EQ(entry->name, "New");
}

TEST_F(BarrelUpdatesTest, LookupsFollowEveryListChange)
{
    EXPECT_TRUE(controller.barrel(project->identifier));
    // Replacing the source's project list with an empty one drops the project from lookup, while
    // the styleguide list stays untouched.
    controller.setProjectsBySource({ { workspace, {} } });
    EXPECT_FALSE(controller.barrel(project->identifier));
    controller.modifyFocusBarrelItemsBySource([&](auto& items) {
        items[workspace].push_back({ project, BarrelIdentifier::Kind::project });
    });
    EXPECT_TRUE(controller.barrel(project->identifier));
    // Removing the source clears both the focus items added above and the source's styleguides.
    controller.removeSource(workspace);
    EXPECT_FALSE(controller.barrel(project->identifier));
    EXPECT_FALSE(controller.barrel(styleguide->identifier));

    // An observed styleguide is found by lookup without belonging to any source, and reset clears
    // it as well.
    controller.addObservedStyleguide(styleguide);
    EXPECT_TRUE(controller.barrel(styleguide->identifier));
    controller.reset();
    EXPECT_FALSE(controller.barrel(styleguide->identifier));
}

} // namespace
