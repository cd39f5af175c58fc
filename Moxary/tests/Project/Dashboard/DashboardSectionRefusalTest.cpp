/*
 * Builds a project with two screens and two sections owned by the signed-in user, points a network
 * client at a loopback HTTP capture that answers 500, and checks that a refused section rename
 * leaves the model, the header's text field and the elevator list on the former name. The fixture
 * lays out the collection view before any test looks up a header. billingHeader walks from section
 * record to visible index to header view and yields null if any step finds nothing. The test waits
 * for a recorded dialog before it checks the outcome.
 */
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Project/Dashboard/DashboardSectionHeaderView.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Project/Sections/SectionHeaderView.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Text/ExpandingFocusTextField.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/LoopbackHttpCapture.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/User.h>

#include <QApplication>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Identifier;

namespace {

// "No Section" (Splash) and Billing (Invoice), owned by the signed-in user; the section requests
// go to a loopback endpoint that refuses them.
struct RefusalFixture
{
    RefusalFixture()
    {
        project->identifier = Identifier("refusal-p1");
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        for (const auto& [id, name] : std::vector<std::pair<const char*, const char*>> { { "s0", "Splash" }, { "s1", "Invoice" } }) {
            auto screen = Quendle::Screen::make(Identifier(id), name, "", nullptr, std::nullopt, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
            // Each screen is linked back to the project before it is stored by identifier.
            screen->setBarrel(project);
            screens.emplace(Identifier(id), screen);
        }
        project->setScreensByIdentifier(std::move(screens));
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> sections;
        for (const auto& [id, name, screen] : std::vector<std::tuple<const char*, const char*, const char*>> {
                 { "def", "Default", "s0" }, { "bill", "Billing", "s1" } }) {
            auto made = std::make_shared<Quendle::Section>(Identifier(id), name, std::nullopt,
                std::vector { Identifier(screen) }, std::nullopt, std::nullopt);
            sections.emplace(made->identifier, made);
        }
        project->setSectionsByIdentifier(std::move(sections));
        // Root order is Default then Billing, so Billing's header follows Default's.
        project->rootSectionIdentifiers = std::vector { Identifier("def"), Identifier("bill") };
        auto user = std::make_shared<Quendle::User>(Identifier("u1"), "ada@example.test");
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            user, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
        // Clears both sections from the stored collapsed set for this project, so state left by
        // another test cannot change which headers are laid out.
        BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers({ "def", "bill" }, preferencesBarrel(*project));

        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<FakeSessionContext>();
        const QUrl base = service.url(QStringLiteral("/api/"));
        // The base URL is given as a callable; it captures the loopback address once.
        configuration.apiBaseURL = [base] { return base; };
        client = std::make_unique<NetworkClient>(configuration);
        // Every request the service receives, the rename included, is answered with status 500.
        service.status = 500;

        DashboardViewController::Services services;
        // The project fetch always completes with nothing.
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        // Returns u1, the project's owner member.
        services.signedInUser = [user] { return std::shared_ptr<const Quendle::User>(user); };
        // The dashboard gets a raw pointer; client is declared before dashboard, so members are
        // destroyed in reverse and the client outlives the dashboard.
        services.sectionClient = client.get();
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        // The tall view keeps both section headers inside the visible area, and the layout pass
        // creates their header views.
        dashboard->view()->resize(1100, 1600);
        dashboard->view()->show();
        QApplication::setActiveWindow(dashboard->view());
        dashboard->collectionView()->layoutIfNeeded();
    }

    SectionHeaderView* billingHeader() const
    {
        const auto record = dashboard->sectionRecord(Identifier("bill"));
        // A section that is not visible yields no index, so the function returns null rather than
        // a stale view.
        const auto index = record ? dashboard->visibleSectionIndex(*record) : std::nullopt;
        auto* view = index ? dashboard->sectionHeaderView(*index) : nullptr;
        return view ? view->sectionHeaderView() : nullptr;
    }

    RecordingDialogs dialogs;
    LoopbackHttpCapture service;
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::unique_ptr<DashboardViewController> dashboard;
};

} // namespace

// The header the user typed a new name in is not refreshed by the change it sends; when the
// service refuses it, the header shows the section's name again, not the refused text.
TEST(DashboardSectionRefusalTest, ARefusedRenameShowsTheFormerNameInItsHeaderAgain)
{
    RefusalFixture fixture;
    auto* header = fixture.billingHeader();
    ASSERT_TRUE(header);
    // Puts the refused text in the field the way typing would, then emits the rename signal
    // directly.
    header->nameTextField()->setText(QStringLiteral("Payments"));
    Q_EMIT header->renamed(Identifier("bill"), QStringLiteral("Payments"));
    // If no dialog is recorded before the wait gives up, the test stops here.
    ASSERT_TRUE(waitUntil([&] { return !fixture.dialogs.shown.empty(); }));
    // Runs queued events so the handling of the refusal finishes before layout.
    drainEvents();
    fixture.dashboard->collectionView()->layoutIfNeeded();
    EXPECT_EQ(fixture.project->sectionsByIdentifier()->at(Identifier("bill"))->name, "Billing");
    // Looks the header up again, since the earlier view may have been replaced.
    auto* shown = fixture.billingHeader();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->nameTextField()->text(), "Billing");
    // The elevator list must also still carry the former name.
    QStringList elevator;
    for (const auto& section : fixture.dashboard->elevatorSections())
        elevator << section->name();
    EXPECT_TRUE(elevator.contains("Billing")) << elevator.join(", ").toStdString();
}
