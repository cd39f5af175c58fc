/*
 * Tests the projects list's section headers and card menu against a server that records every
 * request and can be scripted to fail or stall: renaming, deleting, describing and creating
 * sections, filtering and assigning workflow statuses, archiving and leaving projects, collapsing
 * sections and the invitation shown when no named section exists. The fixture builds one
 * ProjectsViewController over the loaded workspace and catches its tracked events and
 * status-popover requests in vectors instead of showing anything. Each test acts through a header
 * view or a controller method, then waits on the server's request log, the recorded dialogs or the
 * events vector. The fixture builds the list only after the workspace has loaded, and destroys it
 * before the base fixture's own teardown runs.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Create/CreateProjectViewController.h>
#include <Moxary/Dashboard/Projects/ProjectsListSectionHeaders.h>
#include <Moxary/Dashboard/Projects/ProjectsViewController.h>
#include <Moxary/Dashboard/WorkspaceSectionEmptyStateView.h>
#include <Moxary/Dashboard/Workspace/SectionDescriptionMarkdownView.h>
#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderSummaryView.h>
#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderView.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Collection/CollectionElementKind.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewLayout.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/DottedButton.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Dashboard/ProductStudioStandinTest.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/RecordingPresenter.h>

#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/WorkflowStatus.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

// Path prefix for one organization's sections; a section identifier appended to it gives the URL
// that rename, description and delete requests are checked against.
const QString sections = QStringLiteral("/api/organizations/5f1a0000000000000000e001/sections/");
// Identifier of the section whose header reads "Mobile Apps" and whose summary counts two
// projects.
const QString mobileApps = QStringLiteral("5f1a0000000000000000e012");
// Identifier of the section listed as "Ideas", which starts with neither projects nor links, so
// deleting it needs no confirmation.
const QString ideas = QStringLiteral("5f1a0000000000000000e014");

// Fixture that adds one fully built projects list to the workspace fixture, plus recorders for
// what the list reports outward.
class SectionHeadersStandinTest : public ProductStudioStandinTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because loadWorkspace and the services below use the base
        // fixture's members.
        ProductStudioStandinTest::SetUp();

        loadWorkspace();
        // If loading the workspace failed fatally, the list is left unbuilt; gtest then skips the
        // test body, so no test sees a null list.
        if (HasFatalFailure())
            return;

        ProjectsViewController::Services services;
        services.barrels = &barrels;
        services.organizations = &organizations;
        services.preferences = &preferences;
        services.signedInUser = [] { return std::optional(Quendle::Identifier(ben.toStdString())); };
        services.client = client.get();
        // Every tracked event is appended and never cleared, so tests look at back() for something
        // just done, or search the whole vector when the event comes after a network round trip.
        services.track = [this](const QString& event, const QVariantMap& properties) { events.push_back({ event, properties }); };
        // The popover is never shown; each request is kept so a test can read its counts and
        // anchor and call its picked callback itself.
        services.showWorkflowStatuses = [this](ProjectsViewController::WorkflowStatusRequest request) {
            statusRequests.push_back(std::move(request));
        };
        list = std::make_unique<ProjectsViewController>(services);
        // header() only returns visible header views, so the view is given a size before it is
        // shown and filled.
        list->view()->resize(1000, 2600);
        list->view()->show();
        // Source, then a succeeded status, then sourceDidChange: the same order that fills the
        // list in the pin test, and drainEvents lets the queued rebuild finish before any test
        // body starts.
        list->setSource(source);
        list->setStatus(ProjectsViewController::Status::succeeded);
        list->sourceDidChange();
        drainEvents();
    }

    void TearDown() override
    {
        // The list is destroyed first, while the barrels, organizations, preferences and client it
        // was given addresses of are still in place.
        list.reset();
        ProductStudioStandinTest::TearDown();
    }

    // Finds the on-screen header for a section identifier. Layout is forced first so headers exist
    // for the current sections; hidden views are skipped, and nullptr comes back when none
    // matches, which is why callers assert on the result and fetch it again after each change
    // instead of keeping an old pointer.
    WorkspaceSectionHeaderView* header(const QString& identifier)
    {
        list->collectionView()->layoutIfNeeded();
        for (auto* shown : list->collectionView()->findChildren<WorkspaceSectionHeaderView*>())
            if (shown->isVisible() && shown->section()
                && shown->section()->identifier() == Quendle::Identifier(identifier.toStdString()))
                return shown;
        return nullptr;
    }

    // Checks the list's own section model, not its views, so it holds even for sections whose
    // header is off screen; titles must match exactly after UTF-8 decoding.
    bool isListed(const char* title) const
    {
        return std::any_of(list->sections().begin(), list->sections().end(),
            [&](const auto& section) { return section.title == QString::fromUtf8(title); });
    }

    // Held by pointer so it can be built after loadWorkspace in SetUp and reset in TearDown.
    std::unique_ptr<ProjectsViewController> list;
    std::vector<std::pair<QString, QVariantMap>> events;
    std::vector<ProjectsViewController::WorkflowStatusRequest> statusRequests;
};

} // namespace

// One header shows its name, permissions and project count; a link click is tracked by type; a
// trimmed rename reaches the server, and a refused one brings an alert and the earlier name back.
TEST_F(SectionHeadersStandinTest, WorkspaceSectionsShowTheirHeaderAndRenameInPlace)
{
    RecordingDialogs dialogs;
    WorkspaceSectionHeaderView* mobile = header(mobileApps);
    ASSERT_TRUE(mobile);
    EXPECT_EQ(mobile->nameTextField()->text(), QStringLiteral("Mobile Apps"));
    EXPECT_TRUE(mobile->isEditable()) << "a king may change the sections";
    EXPECT_FALSE(mobile->isRestricted());
    // The summary's first item counts the section's projects, two for "Mobile Apps".
    EXPECT_EQ(mobile->summaryView()->items().front().text, QStringLiteral("2 projects"));
    // Saves a picture of the list under this name for a person to look at; nothing is asserted on
    // it.
    grabForALook(*list->view(), "createsheets-projectslist-headers");

    // A link of no known service is reported as "custom".
    Q_EMIT mobile->summaryView()->linkOpened(std::make_shared<Quendle::Organization::Section::Link>(
        Quendle::Identifier("l1"), "Wiki", "https://wiki.example.test/page"));
    // No wait is needed: the link event is tracked during the signal emission itself.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().first, QStringLiteral("Clicked project section link"));
    EXPECT_EQ(events.back().second.value(QStringLiteral("type")).toString(), QStringLiteral("custom"));

    // Renaming in place sends the name and the list shows it.
    WorkspaceSectionHeaderView* idea = header(ideas);
    ASSERT_TRUE(idea);
    // The padding is deliberate: the PUT body checked below must carry the trimmed "Someday".
    idea->nameTextField()->setText(QStringLiteral("  Someday  "));
    idea->nameEditingDidEnd();
    // The rename goes out asynchronously, so the test polls until the PUT shows up in the server
    // log.
    ASSERT_TRUE(waitUntil([&] { return !server.requests("PUT", sections + ideas).isEmpty(); }));
    EXPECT_EQ(QJsonDocument::fromJson(server.requests("PUT", sections + ideas).last().body)[QStringLiteral("name")].toString(),
        QStringLiteral("Someday"));
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(events.begin(), events.end(), [](const auto& e) { return e.first == QLatin1String("Renamed project section"); });
    }));
    EXPECT_TRUE(isListed("Someday"));

    // A refused name comes back with the alert.
    server.scriptReply("PUT", sections + ideas, Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Broken")));
    idea = header(ideas);
    ASSERT_TRUE(idea);
    idea->nameTextField()->setText(QStringLiteral("Never"));
    idea->nameEditingDidEnd();
    ASSERT_TRUE(waitUntil([&] { return !dialogs.shown.empty(); }));
    // The failure alert names the section by the name it still has, "Someday", not the refused
    // "Never".
    EXPECT_EQ(dialogs.shown.back().alert.messageText, QStringLiteral("Renaming “Someday” failed"));
    // Waits for the listed title to return to "Someday", so the refused name does not stay in the
    // list.
    ASSERT_TRUE(waitUntil([&] { return isListed("Someday"); }));
}

// Deleting confirms only when a section holds something; cancelling sends nothing, and confirming
// keeps the projects, which become selected.
TEST_F(SectionHeadersStandinTest, DeletingAsksOnlyForSectionsWithProjectsOrLinks)
{
    RecordingDialogs dialogs;
    // "Ideas" has neither projects nor links: it goes at once.
    WorkspaceSectionHeaderView* idea = header(ideas);
    ASSERT_TRUE(idea);
    idea->chooseSettingsEntry(QStringLiteral("Delete Section"));
    // No dialog for "Ideas": the DELETE is sent at once.
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_TRUE(waitUntil([&] { return !server.requests("DELETE", sections + ideas).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(events.begin(), events.end(), [](const auto& e) { return e.first == QLatin1String("Deleted project section"); });
    }));
    EXPECT_FALSE(isListed("Ideas"));

    WorkspaceSectionHeaderView* mobile = header(mobileApps);
    ASSERT_TRUE(mobile);
    mobile->chooseSettingsEntry(QStringLiteral("Delete Section"));
    // "Mobile Apps" holds two projects, so exactly one confirmation comes up instead.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Delete Section?"));
    EXPECT_EQ(dialogs.shown[0].alert.buttonTitles, (QStringList { QStringLiteral("Delete Section"), QStringLiteral("Cancel") }));
    // Button 1 is Cancel, so no DELETE for this section may appear even after events are drained.
    dialogs.answer(1);
    drainEvents();
    EXPECT_TRUE(server.requests("DELETE", sections + mobileApps).isEmpty());

    // A fresh header lookup, then button 0, "Delete Section", confirms.
    header(mobileApps)->chooseSettingsEntry(QStringLiteral("Delete Section"));
    dialogs.answer(0);
    ASSERT_TRUE(waitUntil([&] { return !server.requests("DELETE", sections + mobileApps).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] {
        // Two because the deletion of "Ideas" earlier in this test was already tracked once.
        return std::count_if(events.begin(), events.end(), [](const auto& e) { return e.first == QLatin1String("Deleted project section"); }) == 2;
    }));
    EXPECT_FALSE(isListed("Mobile Apps"));
    // Its projects stay, now outside any section, and are selected.
    std::vector<std::string> selected;
    for (const auto& project : list->selectedProjects())
        selected.push_back(project->name);
    // Sorted because only which projects are selected is checked, not their order.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<std::string> { "Banking App", "Wallet" }));
}

// The settings menu opens a create sheet bound to its section, and the description editor grows
// the header, then sends and tracks the text.
TEST_F(SectionHeadersStandinTest, TheSettingsMenuCreatesAProjectInItsSectionAndEditsTheDescription)
{
    RecordingPresenter presenter;
    RecordingDialogs dialogs;
    WorkspaceSectionHeaderView* mobile = header(mobileApps);
    ASSERT_TRUE(mobile);
    ASSERT_TRUE(mobile->settingsMenuTitles().contains(QStringLiteral("Create Project in Section")));
    mobile->chooseSettingsEntry(QStringLiteral("Create Project in Section"));
    // The presenter records the sheet instead of showing it, so exactly one presentation is
    // expected.
    ASSERT_EQ(presenter.presentations.size(), 1u);
    auto* sheet = qobject_cast<CreateProjectViewController*>(presenter.presentations[0].presented.data());
    ASSERT_TRUE(sheet);
    // The sheet carries the section's identifier, so the project it creates lands in that section.
    EXPECT_EQ(sheet->organizationSectionIdentifier(), Quendle::Identifier(mobileApps.toStdString()));

    // The description editor opens on the header, which makes room for it.
    WorkspaceSectionHeaderView* idea = header(ideas);
    ASSERT_TRUE(idea);
    // The position in list->sections() is the collection section index the layout is asked about
    // below; -1 means not found.
    int index = -1;
    for (int i = 0; i < int(list->sections().size()); ++i)
        if (list->sections()[std::size_t(i)].localIdentifier == Quendle::Identifier(ideas.toStdString()))
            index = i;
    ASSERT_GE(index, 0);
    // Header height before editing, for comparison once the editor is open.
    const auto heightBefore = list->collectionView()->collectionLayout()
                                  ->attributesForSupplementary(CollectionElementKind::sectionHeader, { index, 0 })
                                  ->frame.height();
    list->sectionHeaders().addSectionDescription(*idea->section());
    // Events are drained and layout forced so the header's new height is in the layout attributes
    // before they are read.
    drainEvents();
    list->collectionView()->layoutIfNeeded();
    EXPECT_TRUE(idea->section()->isEditingDescription());
    EXPECT_GT(list->collectionView()->collectionLayout()
                  ->attributesForSupplementary(CollectionElementKind::sectionHeader, { index, 0 })
                  ->frame.height(),
        heightBefore);
    list->sectionHeaders().submitSectionDescription(*idea->section(), QStringLiteral("Half-baked *plans*."));
    // Editing ends at once on submit, before the server has answered.
    EXPECT_FALSE(idea->section()->isEditingDescription());
    ASSERT_TRUE(waitUntil([&] { return !server.requests("PUT", sections + ideas).isEmpty(); }));
    EXPECT_EQ(QJsonDocument::fromJson(server.requests("PUT", sections + ideas).last().body)[QStringLiteral("description")].toString(),
        QStringLiteral("Half-baked *plans*."));
    // The description event is shared with other targets, so the target property is checked too.
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(events.begin(), events.end(), [](const auto& e) {
            return e.first == QLatin1String("Changed description")
                && e.second.value(QStringLiteral("target")).toString() == QLatin1String("Project section");
        });
    }));
    EXPECT_TRUE(dialogs.shown.empty());
}

// The toolbar button filters by status and a card's button assigns one; both go through the same
// request type, told apart by whether a barrel is set.
TEST_F(SectionHeadersStandinTest, TheStatusFilterAndACardsStatusGoThroughTheStatusesPopover)
{
    const auto organization = organizations.organization(productStudio);
    ASSERT_TRUE(organization && organization->workflowStatuses);
    // Looks a status up by exact name in the organization's list, skipping null entries; an empty
    // pointer means no such status.
    const auto status = [&](const char* name) {
        for (const auto& candidate : *organization->workflowStatuses)
            if (candidate && candidate->name == name)
                return candidate;
        return std::shared_ptr<Quendle::WorkflowStatus>();
    };
    ASSERT_TRUE(status("Review") && status("In progress"));

    list->workflowStatusButton()->click();
    ASSERT_EQ(statusRequests.size(), 1u);
    EXPECT_EQ(statusRequests[0].barrel, nullptr) << "the button filters";
    EXPECT_EQ(statusRequests[0].anchor.data(), list->workflowStatusButton());
    // Counts are keyed by raw status identifier; one project has "Review" in the seed.
    EXPECT_EQ(statusRequests[0].countsByIdentifier[status("Review")->identifier.rawValue], 1);
    statusRequests[0].picked(status("Review"));
    ASSERT_TRUE(list->selectedWorkflowStatus());
    EXPECT_EQ(list->selectedWorkflowStatus()->name, "Review");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().first, QStringLiteral("Filtered by status"));
    EXPECT_EQ(events.back().second.value(QStringLiteral("Name")).toString(), QStringLiteral("Review"));
    std::vector<std::string> shown;
    for (const auto& project : list->displayedProjects())
        shown.push_back(project->name);
    // Every displayed project is "Wallet", and the next check makes sure there is at least one, so
    // the filter hides the rest.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Wallet"), int(shown.size()));
    EXPECT_FALSE(shown.empty());

    // A card's status button assigns: the pick is sent for that project.
    const auto wallet = list->displayedProjects().front();
    // Passing a card's barrel turns the request into an assignment for that project; the anchor is
    // just the toolbar button here.
    list->showWorkflowStatuses(nullptr, *wallet, list->workflowStatusButton());
    ASSERT_EQ(statusRequests.size(), 2u);
    ASSERT_TRUE(statusRequests[1].barrel);
    EXPECT_EQ(statusRequests[1].barrel->identifier, wallet->identifier);
    statusRequests[1].picked(status("In progress"));
    // The project's status changes locally as soon as the pick is made, without waiting for the
    // server.
    EXPECT_EQ(wallet->workflowStatus, status("In progress"));
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(events.begin(), events.end(), [](const auto& e) {
            return e.first == QLatin1String("Set project status") && e.second.value(QStringLiteral("Name")) == QStringLiteral("In progress")
                && e.second.value(QStringLiteral("Color")) == QStringLiteral("#3498DB");
        });
    }));
    // The status it has already sends nothing more.
    list->showWorkflowStatuses(nullptr, *wallet, list->workflowStatusButton());
    statusRequests.back().picked(status("In progress"));
    drainEvents();
    ASSERT_EQ(server.requests("PUT", QStringLiteral("/api/projects/workflowStatus")).size(), 1);
    const auto body = QJsonDocument::fromJson(server.requests("PUT", QStringLiteral("/api/projects/workflowStatus")).last().body);
    // The PUT body lists the projects under "projects" and names the chosen status under "wsid".
    EXPECT_EQ(body[QStringLiteral("projects")][0].toString(), QString::fromStdString(wallet->identifier.rawValue));
    EXPECT_EQ(body[QStringLiteral("wsid")].toString(), QString::fromStdString(status("In progress")->identifier.rawValue));
}

// A new section clears any search so it stays visible, and is inserted right after the section of
// the projects it is made from.
TEST_F(SectionHeadersStandinTest, ANewSectionIsMadeVisibleAndPlacedAfterItsProjectsSection)
{
    const QString path = QStringLiteral("/api/organizations/5f1a0000000000000000e001/sections");
    // A search would hide the new section: it is dropped first.
    list->headerViewControllerDidSearch(&list->headerViewController(), QStringLiteral("wallet"));
    ASSERT_FALSE(list->query().isEmpty());
    list->sectionHeaders().createSection({});
    EXPECT_TRUE(list->query().isEmpty());
    EXPECT_TRUE(isListed("Untitled Section"));
    const auto fresh = std::find_if(list->sections().begin(), list->sections().end(),
        [](const auto& section) { return section.title == QLatin1String("Untitled Section"); });
    ASSERT_NE(fresh, list->sections().end());
    // The new section's record is still marked new, so its header asks for a name before anything
    // else.
    const auto* record = list->sectionHeaders().existingRecord(fresh->localIdentifier);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isNew()) << "its header takes the name first";
    ASSERT_TRUE(waitUntil([&] { return !server.requests("POST", path).isEmpty(); }));
    auto body = QJsonDocument::fromJson(server.requests("POST", path).last().body);
    EXPECT_EQ(body[QStringLiteral("name")].toString(), QStringLiteral("Untitled Section"));
    // With no projects the new section is sent at index 1.
    EXPECT_EQ(body[QStringLiteral("index")].toInt(), 1) << "an empty section comes first";
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(events.begin(), events.end(), [](const auto& e) {
            return e.first == QLatin1String("Created project section") && e.second.value(QStringLiteral("Is Empty")).toBool();
        });
    }));

    // From a card of "Mobile Apps" (the first named section) the new section follows it.
    std::shared_ptr<Quendle::Barrel> wallet;
    for (const auto& project : list->displayedProjects())
        if (project->name == "Wallet")
            wallet = project;
    ASSERT_TRUE(wallet);
    const auto organization = organizations.organization(productStudio);
    const auto& order = *organization->sectionIdentifiers;
    // Position of "Mobile Apps" in the organization's section order; made from Wallet's card, the
    // new section's index is one more, so a position of 1 would give index 2.
    const auto mobileAt = std::find(order.begin(), order.end(), Quendle::Identifier(mobileApps.toStdString())) - order.begin();
    list->sectionHeaders().createSection({ wallet });
    // The second POST is the one made from Wallet.
    ASSERT_TRUE(waitUntil([&] { return server.requests("POST", path).size() == 2; }));
    body = QJsonDocument::fromJson(server.requests("POST", path).last().body);
    EXPECT_EQ(body[QStringLiteral("index")].toInt(), int(mobileAt) + 1);
    // The moved project goes along in the POST body's "projects" array.
    EXPECT_EQ(body[QStringLiteral("projects")][0].toString(), QString::fromStdString(wallet->identifier.rawValue));
}

// Archiving confirms first; Cancel sends nothing, a refused request restores the status and
// alerts, and a success archives and hides the card.
TEST_F(SectionHeadersStandinTest, ArchivingAProjectAsksFirstAndReportsWhatHappened)
{
    RecordingDialogs dialogs;
    std::shared_ptr<Quendle::Barrel> wallet;
    for (const auto& project : list->displayedProjects())
        if (project->name == "Wallet")
            wallet = project;
    ASSERT_TRUE(wallet);
    const QString path = QStringLiteral("/api/projects/") + QString::fromStdString(wallet->identifier.rawValue)
        + QStringLiteral("/archive");
    BarrelCardMenu::Choice archive;
    archive.action = BarrelCardAction::archive;
    // Menu choices are normally made on a card; here the choice is built and performed directly,
    // with no source view.
    list->performMenuChoice(nullptr, *wallet, archive, {});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Archive “Wallet”?"));
    EXPECT_EQ(dialogs.shown[0].alert.buttonTitles, (QStringList { QStringLiteral("Archive"), QStringLiteral("Cancel") }));
    // Button 1 is Cancel: no POST, and the project stays active.
    dialogs.answer(1);
    drainEvents();
    EXPECT_TRUE(server.requests("POST", path).isEmpty());
    EXPECT_EQ(wallet->status, Quendle::Barrel::Status::active);

    server.scriptReply("POST", path, Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Broken")));
    list->performMenuChoice(nullptr, *wallet, archive, {});
    dialogs.answer(0);
    // Three dialogs: the cancelled confirmation, the new confirmation and the failure alert.
    ASSERT_TRUE(waitUntil([&] { return dialogs.shown.size() == 3; }));
    EXPECT_EQ(dialogs.shown.back().alert.messageText, QStringLiteral("Archiving “Wallet” failed"));
    EXPECT_EQ(wallet->status, Quendle::Barrel::Status::active) << "a refusal puts the status back";

    list->performMenuChoice(nullptr, *wallet, archive, {});
    dialogs.answer(0);
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(events.begin(), events.end(), [](const auto& e) { return e.first == QLatin1String("Archived project"); });
    }));
    // After success the project is archived and no longer among the displayed cards.
    EXPECT_EQ(wallet->status, Quendle::Barrel::Status::archived);
    const auto shown = list->displayedProjects();
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [&](const auto& project) { return project == wallet; }));
}

// Leaving asks first, sends nothing on Cancel and names the project when the service refuses; the
// entries whose sheets this list does not have are not offered.
TEST_F(SectionHeadersStandinTest, LeavingAProjectAsksFirstAndNamesItWhenRefused)
{
    RecordingDialogs dialogs;
    // The list leaves as the shared signed-in user, so the DELETE path is built from that user's
    // identifier.
    const auto user = UserController::shared().user();
    ASSERT_TRUE(user);
    // A project the user may leave (not the one they own).
    std::shared_ptr<Quendle::Barrel> wallet;
    // The !wallet test keeps the first project the user is permitted to leave rather than the
    // last.
    for (const auto& project : list->displayedProjects())
        if (!wallet && isActionPermitted(MemberAction::leave, &user->user, *project))
            wallet = project;
    ASSERT_TRUE(wallet);
    const QString name = QString::fromStdString(wallet->name);
    const QString path = QStringLiteral("/api/projects/") + QString::fromStdString(wallet->identifier.rawValue)
        + QStringLiteral("/users/") + QString::fromStdString(user->user.identifier.rawValue);
    BarrelCardMenu::Choice leave;
    leave.action = BarrelCardAction::leave;
    list->performMenuChoice(nullptr, *wallet, leave, {});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Leave “%1”?").arg(name));
    EXPECT_EQ(dialogs.shown[0].alert.buttonTitles, (QStringList { QStringLiteral("Leave"), QStringLiteral("Cancel") }));
    dialogs.answer(1);
    drainEvents();
    EXPECT_TRUE(server.requests("DELETE", path).isEmpty());

    server.scriptReply("DELETE", path, Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Broken")));
    list->performMenuChoice(nullptr, *wallet, leave, {});
    dialogs.answer(0);
    // Again three dialogs: cancelled confirmation, confirmation, failure alert.
    ASSERT_TRUE(waitUntil([&] { return dialogs.shown.size() == 3; }));
    EXPECT_EQ(dialogs.shown.back().alert.messageText, QStringLiteral("Leaving “%1” failed").arg(name));
    // Only the refused request reached the server; the cancelled one sent nothing.
    EXPECT_EQ(server.requests("DELETE", path).size(), 1);

    // Actions needing sheets this list lacks are reported unavailable, while leave stays on offer.
    const auto unavailable = list->unavailableMenuActions();
    for (const auto action : { BarrelCardAction::invite, BarrelCardAction::makeCopy, BarrelCardAction::deleteBarrel })
        EXPECT_NE(std::find(unavailable.begin(), unavailable.end(), action), unavailable.end());
    EXPECT_EQ(std::find(unavailable.begin(), unavailable.end(), BarrelCardAction::leave), unavailable.end());
}

// Collapsing everything also folds a description only where it is long: "Mobile Apps" gets four
// lines, every other grouped section keeps its description open.
TEST_F(SectionHeadersStandinTest, CollapsingAllSectionsFoldsTheLongDescriptionsShown)
{
    WorkspaceSectionHeaderView* mobile = header(mobileApps);
    ASSERT_TRUE(mobile);
    list->sectionHeaders().submitSectionDescription(*mobile->section(), QStringLiteral("One\nTwo\nThree\nFour"));
    ASSERT_TRUE(waitUntil([&] { return !server.requests("PUT", sections + mobileApps).isEmpty(); }));
    drainEvents();
    ASSERT_TRUE(header(mobileApps));
    // More than two laid-out lines is what makes this description count as long here.
    EXPECT_GT(header(mobileApps)->descriptionView()->laidOutLineCount(), 2);

    list->collapseAllSections();
    for (const auto& section : list->sections()) {
        // Only grouped sections have headers that collapse; other kinds are skipped.
        if (section.kind != ProjectsListSection::Kind::grouped)
            continue;
        EXPECT_TRUE(section.isCollapsed) << section.title.toStdString();
        const bool isMobile = section.localIdentifier == Quendle::Identifier(mobileApps.toStdString());
        EXPECT_EQ(section.isDescriptionCollapsed, isMobile) << section.title.toStdString();
    }
}

TEST_F(SectionHeadersStandinTest, AWorkspaceWithoutNamedSectionsInvitesToCreateOne)
{
    ASSERT_TRUE(list->sectionEmptyStateView());
    EXPECT_TRUE(list->sectionEmptyStateView()->isHidden()) << "the workspace has named sections";
    // Top margin while named sections exist, to compare against once the invitation appears.
    const qreal withSections = list->contentTopMargin();

    // Only the default section left.
    const auto organization = organizations.organization(productStudio);
    // Keeps only the organization's first section, the default one, then rebuilds the list without
    // it.
    organization->setSections(std::vector { organization->sections()->front() });
    list->reloadProjects(false, false);
    ASSERT_FALSE(list->sectionEmptyStateView()->isHidden());
    ASSERT_TRUE(list->sectionEmptyStateView()->createSectionButton());
    EXPECT_FALSE(list->sectionEmptyStateView()->createSectionButton()->isHidden()) << "an unrestricted member gets the button";
    // The cards start below it: after the pinned cards' footer, or below the top margin.
    list->collectionView()->layoutIfNeeded();
    // Two layouts: with a pinned focus area the invitation sits in section 0's footer, which must
    // be at least as tall; without one the content's top margin grows to make room.
    if (list->hasFocusArea()) {
        const auto footer = list->collectionView()->collectionLayout()->attributesForSupplementary(
            CollectionElementKind::sectionFooter, { 0, 0 });
        ASSERT_TRUE(footer);
        EXPECT_GE(footer->frame.height(), list->sectionEmptyStateView()->height());
    } else {
        EXPECT_GT(list->contentTopMargin(), withSections);
    }
    grabForALook(*list->view(), "createsheets-section-empty-state");

    list->headerViewControllerDidSearch(&list->headerViewController(), QStringLiteral("wallet"));
    // The invitation is hidden during a search and returns once the query is empty.
    EXPECT_TRUE(list->sectionEmptyStateView()->isHidden()) << "not while searching";
    list->headerViewControllerDidSearch(&list->headerViewController(), QString());
    ASSERT_FALSE(list->sectionEmptyStateView()->isHidden());

    list->sectionEmptyStateView()->createSectionButton()->click();
    const QString path = QStringLiteral("/api/organizations/5f1a0000000000000000e001/sections");
    ASSERT_TRUE(waitUntil([&] { return !server.requests("POST", path).isEmpty(); }));
    EXPECT_EQ(QJsonDocument::fromJson(server.requests("POST", path).last().body)[QStringLiteral("name")].toString(),
        QStringLiteral("Untitled Section"));
    // Creating a section removes the reason for the invitation, so it hides right away.
    EXPECT_TRUE(list->sectionEmptyStateView()->isHidden()) << "the new section replaces the invitation";
}

// A rename typed while the new section has only a local identifier is held back and sent to the
// saved identifier once the POST answers.
TEST_F(SectionHeadersStandinTest, ANameTypedBeforeTheNewSectionIsSavedIsSentOnceItIs)
{
    const QString path = QStringLiteral("/api/organizations/5f1a0000000000000000e001/sections");
    // The POST reply is held back, so the section stays local while its name is typed.
    server.scriptReply("POST", path, Standin::ScriptedReply::stall(300));
    list->sectionHeaders().createSection({});
    const auto fresh = std::find_if(list->sections().begin(), list->sections().end(),
        [](const auto& section) { return section.title == QLatin1String("Untitled Section"); });
    ASSERT_NE(fresh, list->sections().end());
    const Quendle::Identifier local = fresh->localIdentifier;
    // A local identifier marks a section the server has not saved yet.
    ASSERT_TRUE(local.isLocal());
    WorkspaceSectionHeaderView* named = header(QString::fromStdString(local.rawValue));
    ASSERT_TRUE(named);
    named->nameTextField()->setText(QStringLiteral("Roadmap"));
    named->nameEditingDidEnd();
    // Counts every PUT in the log, whatever its path, so a rename sent to the local identifier
    // would show too.
    const auto putsSoFar = [&] {
        int puts = 0;
        for (const auto& request : server.requestLog())
            puts += request.method == "PUT";
        return puts;
    };
    EXPECT_EQ(putsSoFar(), 0) << "nothing to rename on the service yet";

    // The rename is tracked only after the save lands and the held name is sent, so this waits for
    // both.
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(events.begin(), events.end(), [](const auto& e) { return e.first == QLatin1String("Renamed project section"); });
    }));
    const auto organization = organizations.organization(productStudio);
    std::shared_ptr<Quendle::Organization::Section> saved;
    for (const auto& section : *organization->sections())
        if (section && section->name == "Roadmap")
            saved = section;
    ASSERT_TRUE(saved);
    // The saved section now has the server's identifier in place of the local one.
    EXPECT_FALSE(saved->identifier.isLocal());
    const auto renames = server.requests("PUT", path + QLatin1Char('/') + QString::fromStdString(saved->identifier.rawValue));
    // Exactly one rename, sent to the saved identifier, carrying "Roadmap".
    ASSERT_EQ(renames.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(renames.front().body)[QStringLiteral("name")].toString(), QStringLiteral("Roadmap"));
    // The header is found under the saved identifier and still shows the typed name.
    ASSERT_TRUE(header(QString::fromStdString(saved->identifier.rawValue))) << "its header follows the saved section";
    EXPECT_EQ(header(QString::fromStdString(saved->identifier.rawValue))->nameTextField()->text(), QStringLiteral("Roadmap"));
}
