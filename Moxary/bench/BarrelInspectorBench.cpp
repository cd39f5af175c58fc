// The barrel inspector: 500 change notifications of its barrel's members and integrations in one
// turn of the event loop against one rebuild of those two sections (at most 2×).

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Dashboard/Inspector/BarrelInspectorViewController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <Quendle/Integration.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace Moxary;

namespace {

// The offscreen platform is set only when the environment does not choose one, and it must be set
// before the application is built. The static pointer gives one application per process, which is
// never destroyed.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "moxary_barrel_inspector_bench";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// A project with 20 members and three Slack channels, viewed by its first member.
std::shared_ptr<Quendle::Project> project()
{
    // The project's kind is web, and its identifier is P1.
    auto made = std::make_shared<Quendle::Project>();
    made->identifier = Quendle::Identifier("P1");
    made->name = "Bench";
    made->kind = Quendle::Barrel::Kind::web;
    std::vector<std::shared_ptr<Quendle::BarrelMember>> members;
    for (int index = 0; index < 20; ++index) {
        // Members have the identifiers u0 to u19, each holding the plain user role.
        auto user = std::make_shared<Quendle::User>(Quendle::Identifier("u" + std::to_string(index)));
        user->fullName = "Member " + std::to_string(index);
        members.push_back(std::make_shared<Quendle::BarrelMember>(
            user, Quendle::BarrelMember::Role::user, std::nullopt, std::nullopt));
    }
    made->setMembers(members);
    std::vector<std::shared_ptr<Quendle::IntegrationSlack>> slacks;
    for (int index = 0; index < 3; ++index) {
        auto slack = std::make_shared<Quendle::IntegrationSlack>();
        slack->channel = "#channel-" + std::to_string(index);
        slack->scope = "incoming-webhook,emoji:read";
        slacks.push_back(slack);
    }
    // The integration is built from the three Slack channels alone.
    made->integration = std::make_shared<Quendle::Integration>(slacks, nullptr, std::nullopt);
    return made;
}

// The members are constructed in declaration order, so the center exists before the barrel
// controller takes its address. The inspector, built last in the body, is destroyed first.
struct Inspected
{
    NotificationCenter center;
    BarrelController barrels { &center };
    std::shared_ptr<Quendle::Project> barrel = project();
    std::unique_ptr<BarrelInspectorViewController> inspector;

    Inspected()
    {
        BarrelInspectorViewController::Services services;
        services.center = &center;
        services.barrels = &barrels;
        // Every call returns a fresh user with identifier u0, a separate object from the member's
        // own user.
        services.signedInUser = [] { return std::make_shared<const Quendle::User>(Quendle::Identifier("u0")); };
        inspector = std::make_unique<BarrelInspectorViewController>(barrel, nullptr, services);
        inspector->view()->resize(280, 900);
        // Letting the first build settle here keeps it out of whatever the benchmarks time
        // afterwards.
        QCoreApplication::processEvents();
    }
};

void changeNotificationsInOneTurn(benchmark::State& state)
{
    application();
    Inspected inspected;
    for (auto _ : state) {
        // Each turn interleaves the two notifications, 250 of each, all for the same barrel.
        for (int index = 0; index < 250; ++index) {
            ModelChangeNotification::post(
                inspected.center, BarrelNotification::integrationDidChange, {}, inspected.barrel.get());
            ModelChangeNotification::post(
                inspected.center, BarrelNotification::membersDidChange, {}, inspected.barrel.get());
        }
        // Replaced widgets go at the end of the turn, as they would in the application.
        QCoreApplication::sendPostedEvents();
        // The plain call above does not deliver deferred deletions. This call removes the replaced
        // widgets, so their cost counts in the turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(changeNotificationsInOneTurn)->Unit(benchmark::kMicrosecond);

void oneRebuildBaseline(benchmark::State& state)
{
    application();
    Inspected inspected;
    for (auto _ : state) {
        // The baseline rebuilds each section once, directly. It is the cost that the 500
        // notifications are measured against.
        inspected.inspector->updateMembers();
        inspected.inspector->updateIntegrations();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(oneRebuildBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
