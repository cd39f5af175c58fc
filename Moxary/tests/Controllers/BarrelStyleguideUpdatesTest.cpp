/*
 * Tests styleguide removal, insertion, parent changes and personal-list cleanup in the barrel
 * controller. The helper builds styleguides with a root-first ancestor list and a parent taken
 * from the last ancestor. The fixture records each styleguides-list notification as type, index
 * (-1 if absent) and source. Removal is expected to repair descendants' ancestor lists and project
 * links, and to return the data needed to undo it. Detaching and attaching rewrite descendants'
 * ancestors and switch web REM preferences between linked and disabled.
 */
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Project.h>
#include <Quendle/REMPreferences.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;
using Link = Quendle::Project::StyleguideLink;

namespace {

const BarrelSource workspace = BarrelSource::organization(Identifier("w1"));

// Ancestors are listed root first, so for {"R", "G"} the parent is "G".
std::shared_ptr<Quendle::Styleguide> styleguide(const std::string& identifier,
    std::vector<std::string> ancestors = {})
{
    auto result = std::make_shared<Quendle::Styleguide>();
    result->identifier = Identifier(identifier);
    for (const auto& ancestor : ancestors)
        result->ancestorIdentifiers.emplace_back(ancestor);
    if (!ancestors.empty())
        result->parentIdentifier = Identifier(ancestors.back());
    return result;
}

// Turns identifiers into raw strings so ancestor lists can be compared with string literals.
std::vector<std::string> texts(const std::vector<Identifier>& identifiers)
{
    std::vector<std::string> result;
    for (const auto& identifier : identifiers)
        result.push_back(identifier.rawValue);
    return result;
}

class BarrelStyleguideUpdatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A post without an index is recorded with -1; the third value is the "source" entry read
        // as an int.
        center.addObserver(BarrelController::styleguidesDidChangeNotification, nullptr, nullptr,
            [this](const Notification& notification) {
                listPosts.push_back({ notification.userInfo.value("type").toInt(),
                    notification.userInfo.value("index", -1).toInt(),
                    notification.userInfo.value("source").toInt() });
            });
    }

    NotificationCenter center;
    BarrelController controller { &center };
    std::vector<std::array<int, 3>> listPosts;
};

TEST_F(BarrelStyleguideUpdatesTest, RemovalRepairsChildrenAndLinksAndSaysHowToUndo)
{
    const auto r = styleguide("R");
    const auto g = styleguide("G", { "R" });
    const auto p = styleguide("P", { "R", "G" });
    const auto c = styleguide("C", { "R", "G", "P" });
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier("project");
    // The project links to P with an invalid status, so the undo data below can be seen to keep
    // that former status.
    project->styleguideLink = std::make_shared<Link>(Identifier("P"), Link::Status::invalid, std::nullopt);
    controller.setStyleguidesBySource({ { workspace, { r, g, p, c } } });
    controller.setProjectsBySource({ { workspace, { project } } });

    // A distinct object with identifier P is not removed: the result has no source and nothing is
    // posted.
    EXPECT_FALSE(controller.removeStyleguide(styleguide("P"), true).source);
    EXPECT_TRUE(listPosts.empty());

    // Removing P, index 2 in [R, G, P, C], is expected to splice it out of C's ancestors and move
    // C's parent up to G.
    const auto removal = controller.removeStyleguide(p, true);
    ASSERT_EQ(removal.source, workspace);
    EXPECT_EQ(removal.index, 2);
    EXPECT_EQ(texts(c->ancestorIdentifiers), (std::vector<std::string> { "R", "G" }));
    EXPECT_EQ(c->parentIdentifier, Identifier("G"));
    EXPECT_EQ(removal.reparentedIdentifiers, std::vector<Identifier> { Identifier("C") });
    // P sat at position 2 of C's ancestor list [R, G, P], which is what an undo needs to put it
    // back.
    EXPECT_EQ(removal.ancestorPositions->at(Identifier("C")), 2);
    ASSERT_TRUE(project->styleguideLink);
    // The project's link moves up to P's parent G with G's ancestors [R], and its status becomes
    // active. The old invalid status is kept in linkStatuses.
    EXPECT_EQ(project->styleguideLink->styleguideIdentifier, Identifier("G"));
    EXPECT_EQ(project->styleguideLink->status, Link::Status::active);
    EXPECT_EQ(project->styleguideLink->ancestorStyleguideIdentifiers, std::vector<Identifier> { Identifier("R") });
    EXPECT_EQ(removal.linkStatuses->at(Identifier("project")), Link::Status::invalid);
    EXPECT_EQ(listPosts, (std::vector<std::array<int, 3>> { { 2, 2, 1 } }));

    // A top-level styleguide's projects are unlinked.
    project->styleguideLink = std::make_shared<Link>(Identifier("R"), Link::Status::active, std::nullopt);
    // R has no parent to move links up to, so the project's link is removed.
    controller.removeStyleguide(r, true);
    EXPECT_FALSE(project->styleguideLink);
}

TEST_F(BarrelStyleguideUpdatesTest, AnObservedObjectIsTheOneInsertedBack)
{
    const auto observed = styleguide("S");
    controller.setStyleguidesBySource({ { workspace, { styleguide("A") } } });
    controller.addObservedStyleguide(observed);
    std::vector<int> observedPosts;
    center.addObserver(BarrelController::observedStyleguidesDidChangeNotification, nullptr, nullptr,
        [&](const Notification& notification) { observedPosts.push_back(notification.userInfo.value("type").toInt()); });

    // Position 7 in a one-item list is clamped to 1. The observed object, rather than the new one
    // with the same identifier, is what ends up in the list, and it leaves the observed map with
    // one type-2 observed post.
    controller.insertStyleguide(styleguide("S"), 7, workspace);
    EXPECT_EQ(observedPosts, std::vector<int> { 2 });
    EXPECT_EQ(listPosts, (std::vector<std::array<int, 3>> { { 1, 1, 0 } }));
    EXPECT_EQ(controller.styleguidesBySource().at(workspace).back(), observed);
    EXPECT_EQ(source(*observed), workspace);
    EXPECT_TRUE(controller.observedStyleguidesByIdentifier().empty());
}

TEST_F(BarrelStyleguideUpdatesTest, APersonalAncestorOfAPersonalProjectStaysReachable)
{
    const auto parent = styleguide("S");
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier("project");
    project->styleguideLink = std::make_shared<Link>(Identifier("S"), Link::Status::active, std::vector<Identifier> {});
    controller.setStyleguidesBySource({ { BarrelSource::personal(), { parent } } });
    controller.setProjectsBySource({ { BarrelSource::personal(), { project } } });
    // The personal project still links to S, so removing S from the list is expected to keep it in
    // the observed map, where barrel("S") still finds it.
    controller.removeStyleguide(parent, false);
    EXPECT_TRUE(controller.observedStyleguidesByIdentifier().contains(Identifier("S")));
    EXPECT_EQ(controller.barrel(Identifier("S"))->barrel, parent);
}

TEST_F(BarrelStyleguideUpdatesTest, DetachingAndAttachingRewriteTheDescendantsAncestors)
{
    const auto p = styleguide("P", { "R", "G" });
    const auto c = styleguide("C", { "R", "G", "P" });
    p->kind = Quendle::Barrel::Kind::web;
    p->remPreferences = std::make_shared<Quendle::REMPreferences>(Quendle::REMPreferences::Status::linked, true, true, 20);
    controller.setStyleguidesBySource({ { workspace, { p, c } } });
    int posts = 0;
    center.addObserver(BarrelController::styleguideDidChangeNotification, nullptr, nullptr,
        [&](const Notification&) { ++posts; });

    // Detaching drops P's parent and ancestors, and C's ancestors shrink from [R, G, P] to [P].
    // P's web REM preferences go from linked to disabled at size 16, and two change notifications
    // are posted.
    controller.detachStyleguideFromParent(*p);
    EXPECT_EQ(texts(c->ancestorIdentifiers), std::vector<std::string> { "P" });
    EXPECT_FALSE(p->parentIdentifier);
    EXPECT_TRUE(p->ancestorIdentifiers.empty());
    EXPECT_EQ(p->remPreferences->status(), Quendle::REMPreferences::Status::disabled);
    EXPECT_EQ(p->remPreferences->fontSize(), 16);
    EXPECT_EQ(posts, 2);

    // Attaching under X prefixes each descendant's list with X's ancestors, so C becomes [X, P],
    // and P's REM status returns to linked.
    controller.attachStyleguide(*p, Identifier("X"), { Identifier("X") });
    EXPECT_EQ(texts(c->ancestorIdentifiers), (std::vector<std::string> { "X", "P" }));
    EXPECT_EQ(p->parentIdentifier, Identifier("X"));
    EXPECT_EQ(p->remPreferences->status(), Quendle::REMPreferences::Status::linked);
}

TEST_F(BarrelStyleguideUpdatesTest, AnAddedWorkspaceTakesItsStyleguidesOutOfThePersonalList)
{
    controller.setStyleguidesBySource({ { BarrelSource::personal(), { styleguide("A"), styleguide("B") } } });
    // No personal styleguide is called "Z", so nothing is removed and nothing is posted.
    controller.removePersonalStyleguides({ styleguide("Z") });
    EXPECT_TRUE(listPosts.empty());
    // Matching goes by identifier: a distinct "B" removes the held one, with one post that carries
    // no index.
    controller.removePersonalStyleguides({ styleguide("B") });
    EXPECT_EQ(listPosts, (std::vector<std::array<int, 3>> { { 0, -1, 0 } }));
    EXPECT_EQ(controller.styleguidesBySource().at(BarrelSource::personal()).size(), 1u);
}

} // namespace
