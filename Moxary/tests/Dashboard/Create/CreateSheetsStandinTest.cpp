/*
 * Drives the create-project and create-styleguide sheets against the fixture's standin server.
 * Each test follows a sheet from the list that opens it to the request it posts, the alerts it
 * raises, the analytics events it sends and how it reacts to later changes. The fixture wires the
 * Tracker to a recording analytics client, collects Intercom event names, loads organizations in
 * SetUp, and offers loaders that wait until each fetch answers. Tests script server replies per
 * path and click through the sheet. They then read the last POST body with lastBody and check the
 * list, the presenter's records and the events.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Common/BarrelSecondaryKindView.h>
#include <Moxary/Dashboard/Create/BarrelKindView.h>
#include <Moxary/Dashboard/Create/CreateProjectViewController.h>
#include <Moxary/Dashboard/Create/CreateStyleguideViewController.h>
#include <Moxary/Dashboard/Projects/ProjectsViewController.h>
#include <Moxary/Dashboard/Styleguides/StyleguidesViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Toolbar.h>
#include <Moxary/Views/Tables/OutlineView.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Dashboard/ProductStudioStandinTest.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/RecordingPresenter.h>

#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Kind = Quendle::Barrel::Kind;

namespace {

// Workspace whose styleguides the styleguide tests load.
const Quendle::Identifier demoWorkspace("5f1a00000000000000000b01");

class CreateSheetsStandinTest : public ProductStudioStandinTest
{
protected:
    // The Tracker points at the recorder before organizations load, so events sent during loading
    // are recorded too.
    void SetUp() override
    {
        ProductStudioStandinTest::SetUp();
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
        Tracker::setIntercomSender([this](const QString& name, const auto&) { intercom << name; });
        fetchOrganizations();
    }

    // Undoes SetUp in reverse, removing the Intercom sender, which captures this, before the
    // fixture goes away.
    void TearDown() override
    {
        Tracker::setIntercomSender({});
        Tracker::setSendsEvents(false);
        Tracker::setClient(nullptr);
        ProductStudioStandinTest::TearDown();
    }

    void loadProjects()
    {
        auto organization = organizations.organization(productStudio);
        ASSERT_TRUE(organization);
        int answered = 0;
        // Counts answers, not successes: a fetch that fails still counts as answered.
        const auto record = [&](const std::optional<Error>&) { ++answered; };
        barrels.fetchProjects(projects, false, record);
        organizations.fetchMemberProfile(productStudio, [&](const auto&, const std::optional<Error>& error) { record(error); });
        organizations.fetchSections(organization, std::nullopt, false, record);
        organizations.fetchDetail(organization, false, record);
        barrels.fetchFocusBarrels(projects, false, record);
        // Waits until all five fetches started above have answered.
        ASSERT_TRUE(waitUntil([&] { return answered == 5; }));
    }

    void loadStyleguides()
    {
        bool answered = false;
        barrels.fetchStyleguides(styleguides, false, [&](const std::optional<Error>&) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }

    // Returns the JSON body of the most recent POST to path, or an empty object when none was
    // sent.
    QJsonObject lastBody(const QString& path) const
    {
        const auto sent = server.requests("POST", path);
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
    }

    // True only when the macOS option and every tile are enabled both as options and as buttons.
    static bool tilesEnabled(const std::vector<BarrelKindView*>& tiles, BarrelSecondaryKindView* macOS)
    {
        bool enabled = macOS->isOptionEnabled() && macOS->button()->isEnabled();
        for (BarrelKindView* tile : tiles)
            enabled = enabled && tile->isOptionEnabled() && tile->button()->isEnabled();
        return enabled;
    }

    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    QStringList intercom;
    // Projects come from the productStudio organization, styleguides from the demo workspace.
    BarrelSource projects = BarrelSource::organization(productStudio);
    BarrelSource styleguides = BarrelSource::organization(demoWorkspace);
};

} // namespace

TEST_F(CreateSheetsStandinTest, TheProjectsListCreatesAProjectRetriesAfterAFailureAndOpensIt)
{
    loadProjects();
    RecordingPresenter presenter;
    RecordingDialogs dialogs;
    ProjectsViewController::Services services;
    services.barrels = &barrels;
    services.organizations = &organizations;
    services.preferences = &preferences;
    services.signedInUser = [] { return std::optional(Quendle::Identifier(ben.toStdString())); };
    services.client = client.get();
    std::vector<std::shared_ptr<Quendle::Project>> opened;
    // Records each project the list asks to open.
    services.openProject = [&](const auto& project, const auto&, bool, const auto&) { opened.push_back(project); };
    ProjectsViewController list(services);
    list.view()->resize(1000, 1200);
    list.view()->show();
    // Source, then a succeeded status, then the change notice, so the list builds its rows from
    // the projects already loaded.
    list.setSource(projects);
    list.setStatus(ProjectsViewController::Status::succeeded);
    list.sourceDidChange();
    drainEvents();

    list.createProject();
    ASSERT_EQ(presenter.presentations.size(), 1u);
    auto* sheet = qobject_cast<CreateProjectViewController*>(presenter.presentations[0].presented.data());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(presenter.presentations[0].style, ViewControllerPresenting::Style::sheet);
    sheet->view()->show();
    // Chooses iOS as the platform.
    sheet->iOSView()->button()->click();

    const QString path = QStringLiteral("/api/organizations/") + QString::fromStdString(productStudio.rawValue)
        + QStringLiteral("/projects");
    // Only the first POST fails with a 500; the test expects the second submit to go through.
    server.scriptReply("POST", path, Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Broken")));
    sheet->submitButtonClicked();
    // While the request is out, the submit title is empty and the platform choices are disabled.
    EXPECT_TRUE(sheet->toolbar()->submitButton()->title().isEmpty());
    EXPECT_FALSE(tilesEnabled({ sheet->webView(), sheet->iOSView(), sheet->androidView() }, sheet->macOSView()));
    ASSERT_TRUE(waitUntil([&] { return !dialogs.shown.empty(); }));
    // After the failure the sheet shows an alert, restores the Create button, enables the choices
    // again and stays presented.
    EXPECT_EQ(dialogs.shown.back().alert.messageText, QStringLiteral("Creating project failed"));
    EXPECT_EQ(sheet->toolbar()->submitButton()->title(), QStringLiteral("Create"));
    EXPECT_TRUE(sheet->toolbar()->submitButton()->isEnabled());
    EXPECT_TRUE(tilesEnabled({ sheet->webView(), sheet->iOSView(), sheet->androidView() }, sheet->macOSView()));
    EXPECT_EQ(sheet->selectedKind(), Kind::iOS) << "the choice stays";
    EXPECT_TRUE(presenter.dismissals.empty());

    sheet->submitButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return !presenter.dismissals.empty(); }));
    // Two POSTs: the failed one and the retry.
    EXPECT_EQ(server.requests("POST", path).size(), 2);
    const QJsonObject body = lastBody(path);
    EXPECT_EQ(body.value(QStringLiteral("name")).toString(), QStringLiteral("Untitled"));
    EXPECT_EQ(body.value(QStringLiteral("type")).toString(), QStringLiteral("ios"));
    // Created from the list's own button, so no section identifier is sent.
    EXPECT_FALSE(body.contains(QStringLiteral("oseid")));

    // The list shows the new project, selects it and opens it.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->name, "Untitled");
    const auto selected = list.selectedProjects();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], opened[0]);
    // Exactly one event despite two requests. Its Type is "iOS" while the body's type is "ios",
    // and it has no From because it was not started from a section.
    ASSERT_EQ(analytics->eventNames().count(QStringLiteral("Created project")), 1);
    const auto& event = *std::find_if(analytics->events.begin(), analytics->events.end(),
        [](const auto& e) { return e.name == QLatin1String("Created project"); });
    EXPECT_EQ(event.properties.value(QStringLiteral("Type")).toString(), QStringLiteral("iOS"));
    EXPECT_FALSE(event.properties.contains(QStringLiteral("From")));
    EXPECT_EQ(intercom.count(QStringLiteral("Created project")), 1);
}

TEST_F(CreateSheetsStandinTest, ASectionsCreateActionSendsItsSectionAndCancelStopsTheRequest)
{
    loadProjects();
    RecordingPresenter presenter;
    const auto organization = organizations.organization(productStudio);
    ASSERT_TRUE(organization && organization->sections() && !organization->sections()->empty());
    // The last section supplies the identifier that the sheet sends as oseid.
    const auto section = organization->sections()->back();
    // The presenting controller owns what it presents.
    ViewController presenting;
    // Built for that section with only the barrel controller among its services.
    auto* sheet = new CreateProjectViewController(projects, section->identifier, CreateSheetServices { &barrels, {}, {} });
    presenting.presentAsSheet(sheet);
    const QString path = QStringLiteral("/api/organizations/") + QString::fromStdString(productStudio.rawValue)
        + QStringLiteral("/projects");

    // Cancelled while the answer is on its way: no alert, no second answer, the sheet closes.
    RecordingDialogs dialogs;
    // The reply is held back so that the cancel below arrives while the request is still out.
    server.scriptReply("POST", path, Standin::ScriptedReply::stall(300));
    sheet->submitButtonClicked();
    EXPECT_TRUE(sheet->isSending());
    sheet->cancelButtonClicked();
    // Cancelling dismisses the sheet at once; draining events afterwards gives a late answer a
    // chance to raise an alert, and none is expected.
    EXPECT_EQ(presenter.dismissals.size(), 1u);
    drainEvents();
    EXPECT_TRUE(dialogs.shown.empty());

    std::vector<std::shared_ptr<Quendle::Project>> created;
    // Receives the created project, which tells the test that the second request has finished.
    struct Delegate : CreateProjectViewControllerDelegate
    {
        std::vector<std::shared_ptr<Quendle::Project>>* created;
        void createProjectViewController(CreateProjectViewController*, const std::shared_ptr<Quendle::Project>& project) override
        {
            created->push_back(project);
        }
    } delegate;
    delegate.created = &created;
    auto* again = new CreateProjectViewController(projects, section->identifier, CreateSheetServices { &barrels, {}, {} });
    again->setDelegate(&delegate);
    presenting.presentAsSheet(again);
    // No platform is chosen, so the body's type is expected to be web.
    again->submitButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return !created.empty(); }));
    EXPECT_EQ(lastBody(path).value(QStringLiteral("oseid")).toString(), QString::fromStdString(section->identifier.rawValue));
    EXPECT_EQ(lastBody(path).value(QStringLiteral("type")).toString(), QStringLiteral("web"));
    // The service keeps it in that section: a fresh fetch of the sections lists it there.
    bool fetched = false;
    // Refetches the sections to confirm that the server filed the project under the chosen
    // section.
    organizations.fetchSections(organizations.organization(productStudio), std::nullopt, false,
        [&](const std::optional<Error>&) { fetched = true; });
    ASSERT_TRUE(waitUntil([&] { return fetched; }));
    std::shared_ptr<Quendle::Organization::Section> refetched;
    for (const auto& candidate : *organizations.organization(productStudio)->sections())
        if (candidate && candidate->identifier == section->identifier)
            refetched = candidate;
    ASSERT_TRUE(refetched);
    EXPECT_NE(std::find(refetched->projectIdentifiers.begin(), refetched->projectIdentifiers.end(), created[0]->identifier),
        refetched->projectIdentifiers.end());

    // The last event is the create, marked as coming from the section menu.
    const auto& event = analytics->events.back();
    EXPECT_EQ(event.name, QStringLiteral("Created project"));
    EXPECT_EQ(event.properties.value(QStringLiteral("From")).toString(), QStringLiteral("Project section menu"));
}

TEST_F(CreateSheetsStandinTest, AChildOfAnotherPlatformIsCreatedAfterTheWarning)
{
    loadStyleguides();
    RecordingPresenter presenter;
    RecordingDialogs dialogs;
    StyleguidesViewController::Services services;
    services.barrels = &barrels;
    services.organizations = &organizations;
    services.signedInUser = [] { return std::optional(Quendle::Identifier(ben.toStdString())); };
    std::vector<std::shared_ptr<Quendle::Styleguide>> shown;
    services.showStyleguide = [&](const auto& styleguide) {
        shown.push_back(styleguide);
        return true;
    };
    StyleguidesViewController list(services);
    list.view()->resize(1200, 900);
    list.view()->show();
    list.setSource(styleguides);
    list.setStatus(StyleguidesViewController::Status::succeeded);
    list.resetForSource();
    drainEvents();

    list.createStyleguide();
    ASSERT_EQ(presenter.presentations.size(), 1u);
    auto* sheet = qobject_cast<CreateStyleguideViewController*>(presenter.presentations[0].presented.data());
    ASSERT_TRUE(sheet);
    sheet->view()->show();
    // Every active styleguide ben sees; the looping pair never reaches a root of the tree.
    std::vector<std::string> roots;
    // Shows child styleguides too, so the sheet lists roots with their trees.
    sheet->showChildStyleguidesCheckbox()->click();
    for (const auto& cell : sheet->cells())
        roots.push_back(cell.styleguide->name);
    EXPECT_EQ(roots, (std::vector<std::string> { "Demo Design System", "Marketing Site" }));
    std::shared_ptr<Quendle::Styleguide> designSystem = sheet->cells()[0].styleguide;
    ASSERT_EQ(designSystem->kind, Kind::iOS);
    // Selects the iOS design system as the parent.
    sheet->outlineView()->setCurrentIndex(sheet->indexOf(*designSystem));
    grabForALook(*sheet->view(), "createsheets-styleguide-tree");

    // Asks for Android under an iOS parent, which triggers the three-button warning on submit.
    sheet->androidView()->button()->click();
    sheet->submitButtonClicked();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Create Android child styleguide from iOS parent styleguide?"));
    EXPECT_EQ(dialogs.shown[0].alert.buttonTitles,
        (QStringList { QStringLiteral("Create as iOS"), QStringLiteral("Cancel"), QStringLiteral("Create Anyway") }));
    const QString path = QStringLiteral("/api/organizations/") + QString::fromStdString(demoWorkspace.rawValue)
        + QStringLiteral("/styleguides");

    // "Cancel" sends nothing and gives the sheet back.
    dialogs.answer(1);
    // Answer 1 is Cancel: nothing is posted and the sheet returns to its ready state.
    drainEvents();
    EXPECT_TRUE(server.requests("POST", path).isEmpty());
    EXPECT_EQ(sheet->toolbar()->submitButton()->title(), QStringLiteral("Create"));
    EXPECT_TRUE(sheet->toolbar()->submitButton()->isEnabled());

    sheet->submitButtonClicked();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    // Answer 0 is "Create as iOS": the sheet still shows Android as chosen, but the request
    // carries the parent's platform.
    dialogs.answer(0);
    EXPECT_EQ(sheet->selectedKind(), Kind::android) << "the sheet keeps the user's own choice";
    EXPECT_TRUE(sheet->androidView()->isSelected());
    ASSERT_TRUE(waitUntil([&] { return !presenter.dismissals.empty(); }));
    const QJsonObject body = lastBody(path);
    EXPECT_EQ(body.value(QStringLiteral("type")).toString(), QStringLiteral("ios")) << "created as the parent's platform";
    EXPECT_EQ(body.value(QStringLiteral("parent")).toString(), QString::fromStdString(designSystem->identifier.rawValue));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->name, "Untitled");
    EXPECT_EQ(shown[0]->parentIdentifier, designSystem->identifier);
    const auto& event = analytics->events.back();
    EXPECT_EQ(event.name, QStringLiteral("Created styleguide"));
    // The event marks a child and reports the platform actually created, iOS.
    EXPECT_EQ(event.properties.value(QStringLiteral("Child")).toBool(), true);
    EXPECT_EQ(event.properties.value(QStringLiteral("Type")).toString(), QStringLiteral("iOS"));
    EXPECT_EQ(intercom.count(QStringLiteral("Created styleguide")), 1);
}

TEST_F(CreateSheetsStandinTest, AShownCandidateArchivedElsewhereLeavesTheTreeAndExpandedRowsStay)
{
    loadStyleguides();
    RecordingDialogs dialogs;
    // Built directly rather than through the list, with the barrel controller as its only service.
    CreateStyleguideViewController sheet(styleguides, CreateSheetServices { &barrels, {}, {} });
    sheet.view()->show();
    sheet.showChildStyleguidesButtonClicked();
    ASSERT_EQ(sheet.cells().size(), 2u);
    const auto designSystem = sheet.cells()[0].styleguide;
    const auto marketing = sheet.cells()[1].styleguide;
    ASSERT_EQ(sheet.cells()[0].children.size(), 1u);
    const auto kit = sheet.cells()[0].children[0].styleguide;
    // Marketing is collapsed, so the expanded set holds only the design system and its kit;
    // archiving marketing must leave that set as it is.
    sheet.outlineView()->collapse(sheet.indexOf(*marketing));
    EXPECT_EQ(sheet.expandedStyleguides(), (std::vector { designSystem, kit }));

    bool archived = false;
    // Archives through the controller, outside the sheet, which must pick up the change by itself.
    barrels.archiveBarrel(marketing, [&](const std::optional<Error>& error) {
        EXPECT_FALSE(error);
        archived = true;
    });
    ASSERT_TRUE(waitUntil([&] { return archived; }));
    // Draining events lets the sheet rebuild before its cells are read.
    drainEvents();
    ASSERT_EQ(sheet.cells().size(), 1u);
    EXPECT_EQ(sheet.cells()[0].styleguide, designSystem);
    // The archived styleguide no longer has a row.
    EXPECT_FALSE(sheet.indexOf(*marketing).isValid());
    EXPECT_EQ(sheet.expandedStyleguides(), (std::vector { designSystem, kit }));
}
