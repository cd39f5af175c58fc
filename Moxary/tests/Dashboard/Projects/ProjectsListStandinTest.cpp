/*
 * Builds a projects list over the standin workspace that the shared fixture loads, and checks its
 * layout: an untitled pinned area of two cards, then the named sections, then "Individual
 * Projects", with loading and empty cards where a section has nothing ready to show. It then saves
 * a picture of the view to look at.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Projects/ProjectsViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Dashboard/ProductStudioStandinTest.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>

#include <QSettings>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Kind = ProjectsListContent::Item::Kind;

namespace {


// Reuses the shared fixture's barrels, organizations, preferences, client, source and ben, which
// the test below wires into the list.
class ProjectsListStandinTest : public ProductStudioStandinTest
{
protected:
    // What the workspace view loads before it shows its projects.
    void load() { loadWorkspace(); }
};

} // namespace

TEST_F(ProjectsListStandinTest, TheSeededWorkspaceShowsPinsSectionsAndEveryKindOfCard)
{
    load();
    ProjectsViewController::Services services;
    services.barrels = &barrels;
    services.organizations = &organizations;
    services.preferences = &preferences;
    services.signedInUser = [] { return std::optional(Quendle::Identifier(ben.toStdString())); };
    services.client = client.get();
    // Tracked events are dropped, because this test checks only the layout.
    services.track = [](const QString&, const QVariantMap&) { };
    ProjectsViewController list(services);
    list.view()->resize(1000, 1500);
    list.view()->show();
    // The calls go source, then status, then the change call, so the sections are built from a
    // succeeded source. Draining events lets queued layout work run before the checks.
    list.setSource(source);
    list.setStatus(ProjectsViewController::Status::succeeded);
    list.sourceDidChange();
    drainEvents();

    std::vector<std::string> titles;
    for (const auto& section : list.sections())
        titles.push_back(section.title.toStdString());
    EXPECT_EQ(titles, (std::vector<std::string> { "", "Mobile Apps", "Web & Brand", "Ideas", "Individual Projects" }));
    // The untitled first section is the pinned area, which must exist before its two items are
    // counted.
    ASSERT_TRUE(list.hasFocusArea());
    EXPECT_EQ(list.sections()[0].items.size(), 2u);
    // A project of the section the member has not joined is not in their list: it shows loading.
    const auto& mobile = list.sections()[1].items;
    ASSERT_EQ(mobile.size(), 3u);
    EXPECT_EQ(mobile[2].kind, Kind::loading);
    // The archived project stays hidden; the status-less one too.
    EXPECT_EQ(list.sections()[2].items.size(), 1u);
    // Ideas has nothing it may show, so its only item is an empty card.
    EXPECT_EQ(list.sections()[3].items[0].kind, Kind::empty);
    EXPECT_EQ(list.sections()[4].items.size(), 1u);
    grabForALook(*list.view(), "projectslist-standin");
}
