/*
 * Checks that a ScreenViewController showing a snapshot with one instance of the "button"
 * component emits componentsChanged exactly once when a component or component section of its
 * screen's project, or of a styleguide returned by ancestorStyleguides, is posted through the
 * notification center. It also checks that the controller stays silent when the changed model
 * belongs to another project. The controller receives the test's NotificationCenter through its
 * services, so each case posts directly to it. A QSignalSpy counts the emissions that follow each
 * post.
 */
#include <Moxary/Controllers/Components/ComponentNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Window/ScreenViewController.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>

#include <Quendle/ComponentSection.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

TEST(ScreenViewComponentChangesTest, ComponentsOfTheProjectOrItsStyleguidesRebuildTheInstances)
{
    auto project = std::make_shared<Quendle::Project>();
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    auto elsewhere = std::make_shared<Quendle::Project>();
    const auto shown = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"i","name":"Pay","sourceId":"s-i","type":"group","rect":{"x":10,"y":10,"width":100,"height":40},"opacity":1,
  "componentId":"button","componentName":"Button","interactionLevel":"top","layers":[]}]})"));
    // Attaching the screen to project makes project the owning barrel in this test. elsewhere
    // backs no screen and is not returned as a styleguide, so its models are expected to be
    // ignored.
    shown.screen->setBarrel(project);
    // Each call makes a fresh "button" component whose barrel is the one passed in, so the cases
    // differ only in ownership.
    const auto componentOf = [](const std::shared_ptr<Quendle::Barrel>& barrel) {
        auto made = component("button", "Button");
        made->setBarrel(barrel);
        return made;
    };
    // A component section with no components, tied to the given barrel; the cases post it under
    // the section notification instead of the component one.
    const auto sectionOf = [](const std::shared_ptr<Quendle::Barrel>& barrel) {
        auto made = Quendle::ComponentSection::create(Quendle::Identifier("section"), "Section", std::nullopt,
            std::nullopt, Quendle::ComponentSection::Components {}, nullptr, std::nullopt);
        made->setBarrel(barrel);
        return made;
    };

    NotificationCenter center;
    ScreenViewController::Services services;
    services.context.center = &center;
    services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
        return std::shared_ptr<CancelableTask>();
    };
    services.componentCandidates = [] { return ComponentCandidates {}; };
    services.ancestorStyleguides = [styleguide] { return std::vector<std::shared_ptr<Quendle::Barrel>> { styleguide }; };
    ScreenViewController controller(shown.screen, shown.version, std::move(services));
    // The view is built before the spy is attached, so only emissions caused by the posts below
    // are counted.
    controller.view();
    QSignalSpy rebuilt(&controller, &ScreenViewController::componentsChanged);

    struct Case
    {
        const char* name;
        QString notification;
        // Holding the model as shared_ptr<void> lets components and sections share one table and
        // keeps each alive while its raw pointer is posted.
        std::shared_ptr<void> object;
        bool rebuilds;
    };
    const std::vector<Case> cases {
        { "a component of the project", ComponentNotification::componentDidChange, componentOf(project), true },
        { "a component of its styleguide", ComponentNotification::componentDidChange, componentOf(styleguide), true },
        { "a component of another project", ComponentNotification::componentDidChange, componentOf(elsewhere), false },
        { "a section of the project", ComponentNotification::componentSectionComponentsDidChange, sectionOf(project),
            true },
        { "a section of another project", ComponentNotification::componentSectionComponentsDidChange,
            sectionOf(elsewhere), false },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Clearing before every post makes each expectation count that case's notification alone.
        rebuilt.clear();
        center.post(each.notification, each.object.get());
        EXPECT_EQ(rebuilt.count(), each.rebuilds ? 1 : 0);
    }
}

} // namespace
