/*
 * Exercises section editing on the dashboard. The fixture builds a three-level tree with a
 * loopback endpoint that answers with the status and body each test sets. It covers headers and
 * collapsing, renames and descriptions that the server refuses, creating and splitting sections,
 * deletion, and filters by tag and Jira issue. It also covers preview, image downloads, routes,
 * the move menu, web links and variant groups. Most actions change the project model at once, then
 * send a request. Tests wait for the request and drain events before checking the state after the
 * answer. `record` and `header` look up by displayed name, while `stored` reads the project by
 * identifier.
 */
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Dashboard/DashboardSectionHeaderView.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Project/Sections/SectionHeaderView.h>
#include <Moxary/Project/Tags/DashboardTagsViewController.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Menus/MenuItem.h>
#include <Moxary/Views/Preview/PreviewWindow.h>
#include <Moxary/Views/Kit/RenameViewController.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Text/ExpandingFocusTextField.h>

#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/LoopbackHttpCapture.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/ProjectTreeBuilder.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Moxary/Controllers/Images/ImageCache.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Identifier;

namespace {

// Turns names into identifiers in the given order, for comparing against a section's screen list.
std::vector<Identifier> ids(std::initializer_list<const char*> names)
{
    std::vector<Identifier> list;
    for (const char* name : names)
        list.emplace_back(name);
    return list;
}

// "No Section" (Splash), Start (Home) > Login (Sign in, Sign up) > Deep (Code), Billing (Invoice),
// owned by the signed-in user; the section actions go to a loopback endpoint that answers as the
// test says.
struct EditingFixture
{
    // Clears stored collapsed state for all four named sections, so every level shows; the visible
    // order is then No Section, Start, Login, Deep, Billing, at indexes 0 to 4. The tags column is
    // made only when `withTagsColumn` is set.
    explicit EditingFixture(bool withTagsColumn = false)
    {
        project->identifier = Identifier("p1");
        ProjectTreeBuilder tree(project);
        tree.screen("s0", "Splash");
        tree.screen("s1", "Home");
        tree.screen("s2", "Sign in");
        tree.screen("s3", "Sign up");
        tree.screen("s4", "Code");
        tree.screen("s5", "Invoice");
        tree.section("def", "Default", { "s0" }, {});
        tree.section("start", "Start", { "s1" }, { "login" });
        tree.section("login", "Login", { "s2", "s3" }, { "deep" }, "start");
        tree.section("deep", "Deep", { "s4" }, {}, "login");
        tree.section("bill", "Billing", { "s5" }, {});
        tree.finish({ "def", "start", "bill" });
        auto user = std::make_shared<Quendle::User>(Identifier("u1"), "ada@example.test");
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            user, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
        BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers(
            { "start", "login", "deep", "bill" }, preferencesBarrel(*project));

        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<FakeSessionContext>();
        const QUrl base = service.url(QStringLiteral("/api/"));
        configuration.apiBaseURL = [base] { return base; };
        client = std::make_unique<NetworkClient>(configuration);

        DashboardViewController::Services services;
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        services.signedInUser = [user] { return std::shared_ptr<const Quendle::User>(user); };
        services.sectionClient = client.get();
        // Returns whatever `downloadFolder` holds at the time of the call; nullopt acts as a
        // cancelled folder choice.
        services.chooseDownloadFolder = [this](QWidget*) { return downloadFolder; };
        if (withTagsColumn) {
            services.makeTagsColumn = [this](QWidget* parent) -> QWidget* {
                tagsColumn = new DashboardTagsViewController(project, {}, std::nullopt, parent);
                tagsColumn->setHints({ [](const QString&) { return false; }, [](const QString&) {} });
                return tagsColumn;
            };
        }
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        dashboard->view()->resize(1100, 3000);
        dashboard->view()->show();
        QApplication::setActiveWindow(dashboard->view());
        dashboard->collectionView()->layoutIfNeeded();
    }

    // Names of the shown sections in order. The root section "def" is expected to show as "No
    // Section".
    QStringList visibleTitles() const
    {
        QStringList titles;
        for (const auto& section : dashboard->visibleSections())
            titles << section->name();
        return titles;
    }

    // Looks through all of the dashboard's sections by displayed name and returns the first match,
    // or null.
    std::shared_ptr<DashboardSection> record(const char* name) const
    {
        for (const auto& section : dashboard->sections())
            if (section->name() == QLatin1String(name))
                return section;
        return nullptr;
    }

    // Null when the section is unknown or not visible, for example inside a collapsed parent.
    SectionHeaderView* header(const char* name) const
    {
        const auto section = record(name);
        const auto index = section ? dashboard->visibleSectionIndex(*section) : std::nullopt;
        auto* view = index ? dashboard->sectionHeaderView(*index) : nullptr;
        return view ? view->sectionHeaderView() : nullptr;
    }

    // Reads the project model by identifier, so it sees optimistic changes before any answer. It
    // is null after deletion or before a server identifier is applied.
    std::shared_ptr<Quendle::Section> stored(const char* id) const
    {
        const auto found = project->sectionsByIdentifier()->find(Identifier(id));
        return found == project->sectionsByIdentifier()->end() ? nullptr : found->second;
    }

    // Matches by path suffix, so the "/api/" base need not be written in each check.
    bool sent(const QByteArray& method, const QByteArray& path) const
    {
        return std::any_of(service.requests.cbegin(), service.requests.cend(),
            [&](const auto& request) { return request.method == method && request.path.endsWith(path); });
    }

    RecordingDialogs dialogs;
    LoopbackHttpCapture service;
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    DashboardTagsViewController* tagsColumn = nullptr;
    // nullopt by default, so download tests start with a cancelled choice.
    std::optional<QString> downloadFolder;
    std::unique_ptr<DashboardViewController> dashboard;
};

// Disabled items get " (off)" and hints get a "hint: " prefix; separators and submenus are left
// out.
QStringList titles(const std::vector<MenuItem>& items)
{
    QStringList list;
    for (const auto& item : items) {
        if (const auto* entry = std::get_if<MenuItem::Item>(&item.value()))
            list << entry->title + (entry->isEnabled ? QString() : QStringLiteral(" (off)"));
        else if (const auto* hint = std::get_if<MenuItem::Hint>(&item.value()))
            list << QStringLiteral("hint: ") + hint->text;
    }
    return list;
}

} // namespace

// Checks the header shows the section's name and is editable, that subsection creation stops at
// the third level, and that collapsing Start also hides Login and Deep under it.
TEST(DashboardSectionEditingTest, HeadersAreTheSectionsOwnAndTheirTogglesCollapseAndExpand)
{
    EditingFixture fixture;
    auto* start = fixture.header("Start");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->nameTextField()->text(), "Start");
    EXPECT_TRUE(start->options().isEditable);
    // The deepest level offers no further subsection.
    ASSERT_TRUE(fixture.header("Deep"));
    EXPECT_FALSE(fixture.header("Deep")->options().isSubsectionCreationEnabled);
    EXPECT_TRUE(fixture.header("Login")->options().isSubsectionCreationEnabled);

    start->toggleButton()->click();
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Billing" }));
    // The header is looked up again after the toggle rather than reusing `start`.
    fixture.header("Start")->toggleButton()->click();
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Deep", "Billing" }));
}

// A refused rename is shown at once, then rolled back with an alert. A later accepted description
// is kept, with no further alert.
TEST(DashboardSectionEditingTest, RenamesAndDescriptionsGoOutAndARefusalRestoresWithAnAlert)
{
    EditingFixture fixture;
    // Every request in this part fails with 500.
    fixture.service.status = 500;
    Q_EMIT fixture.header("Billing")->renamed(fixture.record("Billing")->identifier(), QStringLiteral("Payments"));
    // The new name is in the model before the server answers.
    EXPECT_EQ(fixture.stored("bill")->name, "Payments");
    ASSERT_TRUE(waitUntil([&] { return !fixture.dialogs.shown.empty(); }));
    EXPECT_EQ(fixture.dialogs.shown.front().alert.messageText, "Renaming “Billing” failed");
    EXPECT_EQ(fixture.stored("bill")->name, "Billing");
    EXPECT_TRUE(fixture.sent("PUT", "/projects/p1/sections/bill"));

    fixture.service.status = 200;
    fixture.service.body = "{}";
    Q_EMIT fixture.header("Billing")->descriptionChanged(fixture.record("Billing")->identifier(), QStringLiteral("Plans"));
    // The second request is the description update. Draining events lets its answer be applied
    // before the checks.
    ASSERT_TRUE(waitUntil([&] { return fixture.service.requests.size() == 2; }));
    drainEvents();
    EXPECT_EQ(fixture.stored("bill")->description, std::optional<std::string>("Plans"));
    EXPECT_EQ(fixture.dialogs.shown.size(), 1u);
    // The rebuilt header shows the stored description.
    EXPECT_EQ(fixture.record("Billing")->description, std::optional<QString>("Plans"));
}

// Collapses Billing (visible index 4) without the user-facing toggle source, then checks that
// adding a description expands it and focuses the field.
TEST(DashboardSectionEditingTest, AddingADescriptionOpensTheFieldOfACollapsedSection)
{
    EditingFixture fixture;
    fixture.dashboard->collapseSections({ 4 }, DashboardViewController::SectionToggleSource::silent);
    ASSERT_TRUE(fixture.record("Billing")->isCollapsed);
    fixture.dashboard->handleSectionMenuEntry(
        fixture.record("Billing"), SectionHeaderMenuEntry::Kind::addDescription, std::nullopt, nullptr);
    EXPECT_FALSE(fixture.record("Billing")->isCollapsed);
    ASSERT_TRUE(waitUntil([&] { return fixture.header("Billing")->descriptionTextField()->hasFocus(); }));
    EXPECT_TRUE(fixture.header("Billing")->descriptionTextField()->isVisible());
}

// Creates a subsection under a collapsed Billing, first with a refusal, then stored. Then checks
// how Escape on its name behaves before and after editing.
TEST(DashboardSectionEditingTest, ACreatedSubsectionIsNamedOnceStoredAndARefusedOneGoesAway)
{
    EditingFixture fixture;
    // Refused: the section is shown at once (its collapsed parent opened), then taken out again
    // with an alert.
    fixture.dashboard->collapseSections({ 4 }, DashboardViewController::SectionToggleSource::silent);
    fixture.service.status = 500;
    fixture.dashboard->handleSectionMenuEntry(
        fixture.record("Billing"), SectionHeaderMenuEntry::Kind::createSubsection, std::nullopt, nullptr);
    // The new section shows before any answer, and its collapsed parent has been opened.
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Deep", "Billing", "Untitled Section" }));
    ASSERT_TRUE(waitUntil([&] { return !fixture.dialogs.shown.empty(); }));
    EXPECT_EQ(fixture.dialogs.shown.front().alert.messageText, "Creating section failed");
    drainEvents();
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Deep", "Billing" }));

    // Stored: the new record is marked new and its name field takes the focus.
    fixture.service.status = 200;
    fixture.service.body = R"({"_id":"fresh"})";
    fixture.dashboard->handleSectionMenuEntry(
        fixture.record("Billing"), SectionHeaderMenuEntry::Kind::createSubsection, std::nullopt, nullptr);
    // The record first has a local identifier and waits until the server's "fresh" replaces it.
    ASSERT_TRUE(waitUntil([&] {
        const auto made = fixture.record("Untitled Section");
        return made && made->actionableSectionIdentifier() == Identifier("fresh");
    }));
    EXPECT_TRUE(fixture.record("Untitled Section")->isNew);
    ASSERT_TRUE(waitUntil([&] { return fixture.header("Untitled Section")->nameTextField()->hasFocus(); }));
    EXPECT_EQ(fixture.stored("fresh")->parentSectionIdentifier, Identifier("bill"));

    // Escape on the new name asks whether to delete it; "Cancel" keeps it.
    Q_EMIT fixture.header("Untitled Section")->renameCancelled(fixture.record("Untitled Section")->identifier());
    // Escape on a section still marked new asks whether to delete it, as the second alert.
    ASSERT_EQ(fixture.dialogs.shown.size(), 2u);
    EXPECT_EQ(fixture.dialogs.shown.back().alert.messageText, "Delete “Untitled Section”?");
    // Answer 1 is Cancel, so the stored section remains.
    fixture.dialogs.answer(1);
    EXPECT_TRUE(fixture.stored("fresh"));
    // Once its name was edited it is no longer new: Escape only ends editing.
    Q_EMIT fixture.header("Untitled Section")->nameEditingEnded(fixture.record("Untitled Section")->identifier());
    Q_EMIT fixture.header("Untitled Section")->renameCancelled(fixture.record("Untitled Section")->identifier());
    EXPECT_EQ(fixture.dialogs.shown.size(), 2u);
}

// Checks the split menu per section level, which screens a split takes, and the result of
// splitting Login.
TEST(DashboardSectionEditingTest, SplitMenuAndScreensFollowTheSectionLevelAndVariantGroups)
{
    EditingFixture fixture;
    auto& dashboard = *fixture.dashboard;
    struct Case
    {
        int section;
        QStringList titles;
    };
    // No Section offers one split. Login, at level two, offers both. Deep, at level three,
    // disables the subsection split and shows a hint instead.
    for (const auto& [section, expected] : std::vector<Case> {
             { 0, { "Split to Section" } },
             { 2, { "Split to Same Level Section", "Split to Subsection" } },
             { 3, { "Split to Same Level Section", "Split to Subsection (off)",
                      "hint: You can have up to 3 levels of\nsections." } },
         }) {
        EXPECT_EQ(titles(dashboard.splitMenu({ section, 0 }).items), expected) << section;
    }
    // A section index beyond the grid gives an empty menu.
    EXPECT_TRUE(dashboard.splitMenu({ 9, 0 }).items.empty());

    const auto names = [](const std::vector<std::shared_ptr<Quendle::Screen>>& screens) {
        QStringList list;
        for (const auto& screen : screens)
            list << QString::fromStdString(screen->name());
        return list;
    };
    // A split takes the item and every one after it in its section: from index 1 of Login only
    // Sign up, from index 0 both, and past the end none.
    EXPECT_EQ(names(dashboard.screensToSplit({ 2, 1 })), QStringList { "Sign up" });
    EXPECT_EQ(names(dashboard.screensToSplit({ 2, 0 })), (QStringList { "Sign in", "Sign up" }));
    EXPECT_TRUE(dashboard.screensToSplit({ 2, 2 }).empty());

    // Splitting Login after its first screen makes a sibling right after it holding "Sign up".
    fixture.service.status = 200;
    fixture.service.body = R"({"_id":"split"})";
    auto menu = dashboard.splitMenu({ 2, 1 });
    // The first action is "Split to Same Level Section". Start's subsection list gains the new
    // section at index 1, right after Login, before the server answers.
    menu.actions.front()(std::nullopt);
    const auto start = fixture.stored("start");
    ASSERT_TRUE(start->sectionIdentifiers);
    ASSERT_EQ(start->sectionIdentifiers->size(), 2u);
    const auto made = fixture.project->sectionsByIdentifier()->at(start->sectionIdentifiers->at(1));
    EXPECT_EQ(made->screenIdentifiers, ids({ "s3" }));
    EXPECT_EQ(fixture.stored("login")->screenIdentifiers, ids({ "s2" }));
    // The section stored under the server's "split" identifier appears only after the answer.
    ASSERT_TRUE(waitUntil([&] { return fixture.stored("split") != nullptr; }));
}

// Deletes Login after confirmation and checks that the screens of it and its subsection are
// selected afterwards.
TEST(DashboardSectionEditingTest, DeletingAfterConfirmationSelectsTheKeptScreens)
{
    EditingFixture fixture;
    fixture.dashboard->confirmDeletion(fixture.record("Login"));
    ASSERT_EQ(fixture.dialogs.shown.size(), 1u);
    // Sections with subsections warn that these go too; Deep, which has none, gets the short text.
    EXPECT_EQ(fixture.dialogs.shown[0].alert.messageText, "Delete “Login”?");
    EXPECT_EQ(fixture.dialogs.shown[0].alert.informativeText, "This is irreversible. Subsections will also be deleted.");
    // Answer 1 is Cancel: nothing changes and no request is sent.
    fixture.dialogs.answer(1);
    EXPECT_TRUE(fixture.stored("login"));
    EXPECT_TRUE(fixture.service.requests.isEmpty());

    fixture.dashboard->confirmDeletion(fixture.record("Deep"));
    EXPECT_EQ(fixture.dialogs.shown.back().alert.informativeText, "This is irreversible.");
    fixture.dialogs.answer(1);

    fixture.dashboard->confirmDeletion(fixture.record("Login"));
    // Answer 0 confirms. The section leaves the model and the grid at once, taking Deep with it,
    // and the DELETE follows.
    fixture.dialogs.answer(0);
    EXPECT_FALSE(fixture.stored("login"));
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Billing" }));
    ASSERT_TRUE(waitUntil([&] { return fixture.sent("DELETE", "/v2/projects/p1/sections/login"); }));
    ASSERT_TRUE(waitUntil([&] { return fixture.dashboard->selectedScreens().size() == 3; }));
    QStringList selected;
    for (const auto& screen : fixture.dashboard->selectedScreens())
        selected << QString::fromStdString(screen->name());
    // The selection holds Login's screens followed by Deep's.
    EXPECT_EQ(selected, (QStringList { "Sign in", "Sign up", "Code" }));
}

// Selecting a tag in the column leaves only screens carrying it, here Invoice alone. Selecting no
// tags restores every section.
TEST(DashboardSectionEditingTest, TheTagsColumnFiltersTheGrid)
{
    EditingFixture fixture(true);
    auto* column = fixture.tagsColumn;
    ASSERT_TRUE(column);
    // Only the identifier matters for filtering; the tag is not added to the project.
    auto phone = std::make_shared<Quendle::Tag>();
    phone->identifier = Identifier("t1");
    fixture.project->screensByIdentifier()->at(Identifier("s5"))->setTagIdentifiers(ids({ "t1" }));
    Q_EMIT column->selectedTagsChanged({ TagButton::Kind::screenTag(phone) });
    QStringList shown;
    for (const auto& section : fixture.dashboard->sections())
        for (const auto& screen : section->screens)
            shown << QString::fromStdString(screen->name());
    EXPECT_EQ(shown, QStringList { "Invoice" });
    EXPECT_EQ(column->selectedTags().size(), 1u);
    Q_EMIT column->selectedTagsChanged({});
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Deep", "Billing" }));
}

// Space opens a preview of the selection and closes it again.
TEST(DashboardSectionEditingTest, SpacePreviewsTheSelectedScreensAndClosesAgain)
{
    EditingFixture fixture;
    auto& dashboard = *fixture.dashboard;
    // With nothing selected, Space is not handled and no window is created.
    EXPECT_FALSE(dashboard.handleGridKey(Qt::Key_Space, Qt::NoModifier));
    EXPECT_FALSE(dashboard.previewWindow());
    dashboard.collectionView()->setSelectedIndexPaths({ { 2, 0 }, { 2, 1 } });
    // Shift+Space is not handled even with two screens selected.
    EXPECT_FALSE(dashboard.handleGridKey(Qt::Key_Space, Qt::ShiftModifier));
    EXPECT_TRUE(dashboard.handleGridKey(Qt::Key_Space, Qt::NoModifier));
    ASSERT_TRUE(dashboard.previewWindow());
    EXPECT_TRUE(dashboard.previewWindow()->isVisible());
    EXPECT_EQ(dashboard.previewWindow()->numberOfItems(), 2);
    // The title names the first selected screen and its position among the selected ones.
    EXPECT_EQ(dashboard.previewWindow()->titleText(), "Sign in (1 of 2)");
    // The window follows the selection.
    dashboard.collectionView()->setSelectedIndexPaths({ { 4, 0 } });
    EXPECT_EQ(dashboard.previewWindow()->numberOfItems(), 1);
    EXPECT_TRUE(dashboard.handleGridKey(Qt::Key_Space, Qt::NoModifier));
    EXPECT_FALSE(dashboard.previewWindow()->isVisible());
}


// Checks "Create Subsection" by level and "Create Section" from the screen menu. Then, on a second
// dashboard, checks that moving a section to a project takes its subsections' screens.
TEST(DashboardSectionEditingTest, ScreenMenuMakesSectionsAndMovesSectionScreensToAProject)
{
    EditingFixture fixture;
    auto& dashboard = *fixture.dashboard;
    const auto menuTitles = [](const DashboardViewController::BackgroundMenu& menu) { return titles(menu.items); };
    // A screen two levels down offers no subsection; one in a top-level section does.
    const auto code = dashboard.screen({ 3, 0 });
    ASSERT_EQ(code->name(), "Code");
    EXPECT_FALSE(menuTitles(dashboard.screenMenu(code)).contains("Create Subsection"));
    const auto invoice = dashboard.screen({ 4, 0 });
    auto menu = dashboard.screenMenu(invoice);
    ASSERT_TRUE(menuTitles(menu).contains("Create Subsection"));

    // "Create Section" puts the selection into a new section right after its own.
    fixture.service.body = R"({"_id":"made"})";
    // titles drops separators, so the position among titled entries is mapped back to an index
    // into `items`, which `actions` parallels.
    const auto at = menuTitles(menu).indexOf("Create Section");
    int action = -1;
    for (int index = 0, titled = -1; index < int(menu.items.size()); ++index) {
        if (!std::holds_alternative<MenuItem::Separator>(menu.items[index].value()) && ++titled == at) {
            action = index;
            break;
        }
    }
    ASSERT_GE(action, 0);
    menu.actions[action](std::nullopt);
    // The root list grows to 4 at once, with the new section after Billing. Its server identifier
    // "made" replaces the local one only after the answer.
    ASSERT_EQ(fixture.project->rootSectionIdentifiers->size(), 4u);
    EXPECT_EQ(fixture.project->rootSectionIdentifiers->at(2), Identifier("bill"));
    ASSERT_TRUE(waitUntil([&] { return fixture.stored("made") != nullptr; }));
    EXPECT_EQ(fixture.project->rootSectionIdentifiers->at(3), Identifier("made"));
    EXPECT_EQ(fixture.stored("made")->screenIdentifiers, ids({ "s5" }));
    EXPECT_TRUE(fixture.stored("bill")->screenIdentifiers.empty());
    EXPECT_TRUE(fixture.sent("POST", "/v2/projects/p1/sections"));

    // Moving a section to a project takes the screens of its subsections too.
    std::vector<QStringList> moved;
    // The first dashboard is destroyed before a second one is built on the same project, with a
    // recorder for moves to another project.
    fixture.dashboard.reset();
    DashboardViewController::Services services;
    services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
    services.moveScreensToProject = [&](const auto& screens, QWidget*) {
        QStringList names;
        for (const auto& screen : screens)
            names << QString::fromStdString(screen->name());
        moved.push_back(names);
    };
    DashboardViewController other(fixture.project, std::move(services));
    other.view()->resize(1000, 800);
    other.handleSectionMenuEntry(
        other.sections()[1], SectionHeaderMenuEntry::Kind::moveToProject, std::nullopt, nullptr);
    // Start's screens come first, then Login's and Deep's, in tree order.
    EXPECT_EQ(moved, (std::vector<QStringList> { { "Home", "Sign in", "Sign up", "Code" } }));
}

// Copies cached snapshot images of the selection into a chosen folder. It replaces a file of the
// same name there and returns how many were written.
TEST(DashboardSectionEditingTest, DownloadedImagesReplaceFilesOfTheSameNameInTheChosenFolder)
{
    EditingFixture fixture;
    QTemporaryDir images;
    ASSERT_TRUE(images.isValid());
    // Two screens whose snapshots are cached; one name holds a slash.
    for (const auto& [id, name] : { std::pair { "s1", "Home" }, std::pair { "s5", "Bills/May" } }) {
        // A unique URL per run keeps the shared cache from already holding an entry for it.
        const QUrl url(QStringLiteral("https://cdn.example.test/%1-%2.png").arg(id).arg(QDateTime::currentMSecsSinceEpoch()));
        auto snapshot = Quendle::Snapshot::make(Identifier(std::string("snap-") + id), {}, url.toString().toStdString(),
            std::nullopt, std::nullopt, {}, {}, nullptr, nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr,
            nullptr, std::nullopt);
        auto screen = fixture.project->screensByIdentifier()->at(Identifier(id));
        screen->setName(name);
        screen->setLatestVersion(Quendle::Version::make(Identifier(std::string("v-") + id), snapshot, std::chrono::system_clock::now()));
        const QString source = images.filePath(QString::fromLatin1(id) + QStringLiteral(".png"));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("image of ") + id);
        file.close();
        bool stored = false;
        ImageCache::snapshot().storeImageFile(source, url, QString(), [&](std::optional<Error>) { stored = true; });
        ASSERT_TRUE(waitUntil([&] { return stored; }));
    }
    QTemporaryDir target;
    // An existing Home.png, which the download must overwrite.
    QFile old(target.filePath(QStringLiteral("Home.png")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    auto& dashboard = *fixture.dashboard;
    dashboard.collectionView()->setSelectedIndexPaths({ { 1, 0 }, { 4, 0 } });
    // Cancelling the folder copies nothing; a screen without a cached image gives no file.
    EXPECT_EQ(dashboard.downloadSelectedScreenImages(), 0);
    fixture.downloadFolder = target.path();
    EXPECT_EQ(dashboard.downloadSelectedScreenImages(), 2);
    const auto read = [&](const char* name) {
        QFile file(target.filePath(QString::fromUtf8(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(read("Home.png"), "image of s1");
    // The slash in "Bills/May" becomes a colon in the file name, giving Bills:May.png.
    EXPECT_EQ(read("Bills:May.png"), "image of s5");
    dashboard.collectionView()->setSelectedIndexPaths({ { 0, 0 } });
    // Splash has no cached image, so selecting it alone writes no file.
    EXPECT_EQ(dashboard.downloadSelectedScreenImages(), 0);
}

// Checks that the Jira filter button and menu appear with an integration, and that selecting an
// issue key filters the grid and blocks dragging. Selecting it again clears the filter.
TEST(DashboardSectionEditingTest, JiraIssuesOfItemsFilterTheGridByKeyInTurn)
{
    EditingFixture fixture;
    auto jira = std::make_shared<Quendle::IntegrationJira>();
    // Adds an attachment of one issue key to one item; `kind` may be empty.
    const auto attach = [&](const char* key, const char* item, std::optional<Quendle::JiraAttachment::Kind> kind) {
        auto attachment = std::make_shared<Quendle::JiraAttachment>();
        attachment->issueKey = key;
        attachment->itemIdentifier = Identifier(item);
        attachment->kind = kind;
        jira->attachments.push_back(attachment);
    };
    using Kind = Quendle::JiraAttachment::Kind;
    attach("APP-9", "s5", Kind::screen);
    attach("APP-10", "s2", std::nullopt);
    attach("APP-9", "s1", Kind::screen);
    attach("ALL-1", "p1", Kind::project);
    auto& dashboard = *fixture.dashboard;
    dashboard.updateContent();
    // Without an integration the button stays hidden, even after updateContent.
    EXPECT_FALSE(dashboard.jiraFilterButton()->isVisibleTo(dashboard.view()));
    fixture.project->integration = std::make_shared<Quendle::Integration>(std::nullopt, jira, std::nullopt);
    dashboard.updateContent();
    EXPECT_TRUE(dashboard.jiraFilterButton()->isVisibleTo(dashboard.view()));

    // Plain character order; the project's own issue is left out.
    auto menu = dashboard.jiraFilterMenu();
    // Keys are sorted by plain character order: in "APP-10" and "APP-9", '1' comes before '9'. The
    // key attached to the project itself is not listed.
    EXPECT_EQ(titles(menu.items), (QStringList { "APP-10", "APP-9" }));
    // Selecting APP-9 leaves Home and Invoice, the two screens it is attached to.
    menu.actions[1](std::nullopt);
    QStringList shown;
    for (const auto& section : dashboard.sections())
        for (const auto& screen : section->screens)
            shown << QString::fromStdString(screen->name());
    EXPECT_EQ(shown, (QStringList { "Home", "Invoice" }));
    EXPECT_FALSE(dashboard.canDragScreens());
    menu = dashboard.jiraFilterMenu();
    EXPECT_TRUE(std::get<MenuItem::Item>(menu.items[1].value()).isSelected);
    // Choosing the selected key again clears it.
    menu.actions[1](std::nullopt);
    EXPECT_TRUE(dashboard.selectedJiraIssues().empty());
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Deep", "Billing" }));
}

// Routing to Deep while Start is collapsed expands the path to it and highlights Deep's header
// (index 3) only.
TEST(DashboardSectionEditingTest, ASectionRouteHighlightsItsHeader)
{
    EditingFixture fixture;
    fixture.dashboard->collapseSections({ 1 }, DashboardViewController::SectionToggleSource::silent);
    fixture.dashboard->route(Route::projectWithSection(QStringLiteral("p1"), QStringLiteral("deep")));
    EXPECT_EQ(fixture.visibleTitles(), (QStringList { "No Section", "Start", "Login", "Deep", "Billing" }));
    ASSERT_TRUE(waitUntil([&] {
        auto* header = fixture.dashboard->sectionHeaderView(3);
        return header && header->isHighlighting();
    }));
    EXPECT_FALSE(fixture.dashboard->sectionHeaderView(4)->isHighlighting());
}

// The move submenu lists sections indented two spaces per level. Choosing Billing's own entry
// changes nothing and sends no request.
TEST(DashboardSectionEditingTest, MovingToTheCheckedSectionDoesNothing)
{
    EditingFixture fixture;
    auto& dashboard = *fixture.dashboard;
    auto menu = dashboard.screenMenu(dashboard.screen({ 4, 0 }));
    const auto at = std::find_if(menu.items.cbegin(), menu.items.cend(),
        [](const MenuItem& item) { return std::holds_alternative<MenuItem::Menu>(item.value()); });
    ASSERT_NE(at, menu.items.cend());
    const auto& move = std::get<MenuItem::Menu>(at->value());
    EXPECT_EQ(titles(move.menuItems), (QStringList { "Start", "  Login", "    Deep", "Billing" }));
    const auto& action = menu.actions[std::size_t(at - menu.items.cbegin())];
    // Index 3 is Billing, the section Invoice is already in.
    action(3);
    EXPECT_EQ(fixture.stored("bill")->screenIdentifiers, ids({ "s5" }));
    // Index 0 is Start: Invoice is appended after Home and Start's screen list is sent.
    action(0);
    EXPECT_EQ(fixture.stored("start")->screenIdentifiers, ids({ "s1", "s5" }));
    ASSERT_TRUE(waitUntil([&] { return fixture.sent("PUT", "/sections/start/screens"); }));
    EXPECT_FALSE(fixture.sent("PUT", "/sections/bill/screens"));
}

// The settings click asks the server for a short link with a POST. "Copy Web Link" copies it once
// it has arrived, and "Copy App URI" copies the section's route URL.
TEST(DashboardSectionEditingTest, TheSettingsClickFetchesTheShortLinkASectionCopyUses)
{
    EditingFixture fixture;
    fixture.service.body = R"({"url":"https://mxr.example.test/s/bill"})";
    auto* billing = fixture.header("Billing");
    ASSERT_TRUE(billing);
    Q_EMIT billing->settingsButtonClicked(fixture.record("Billing")->identifier());
    ASSERT_TRUE(waitUntil([&] { return fixture.sent("POST", "/urls"); }));
    // The copy action runs on every poll until the clipboard holds the fetched link, since the
    // answer arrives asynchronously.
    ASSERT_TRUE(waitUntil([&] {
        fixture.dashboard->handleSectionMenuEntry(fixture.record("Billing"), SectionHeaderMenuEntry::Kind::copyWebLink,
            std::nullopt, nullptr);
        return QGuiApplication::clipboard()->text() == "https://mxr.example.test/s/bill";
    }));
    fixture.dashboard->handleSectionMenuEntry(
        fixture.record("Billing"), SectionHeaderMenuEntry::Kind::copyAppURI, std::nullopt, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Route::projectWithSection("p1", "bill")->url());
}

// Turns two selected screens into a variant group named after the first. Then renames the group
// through a sheet and detaches it.
TEST(DashboardSectionEditingTest, SelectedScreensBecomeVariantsNamedAfterTheFirst)
{
    EditingFixture fixture;
    auto& dashboard = *fixture.dashboard;
    fixture.service.body = R"({"_id":"group","name":"Sign in","screens":[{"id":"s2","variantName":"Sign in"},)"
                           R"({"id":"s3","variantName":"Sign up"}]})";
    dashboard.collectionView()->setSelectedIndexPaths({ { 2, 0 }, { 2, 1 } });
    auto menu = dashboard.screenMenu(dashboard.screen({ 2, 0 }));
    const auto all = titles(menu.items);
    ASSERT_TRUE(all.contains("Set as Screen Variants"));
    EXPECT_FALSE(all.contains("Detach Variant Group"));
    int titled = -1;
    // Runs the action whose position among titled entries matches "Set as Screen Variants",
    // skipping separators as titles does.
    for (std::size_t index = 0; index < menu.items.size(); ++index) {
        if (std::holds_alternative<MenuItem::Separator>(menu.items[index].value()))
            continue;
        if (++titled == all.indexOf("Set as Screen Variants"))
            menu.actions[index](std::nullopt);
    }
    ASSERT_TRUE(fixture.project->variantGroups());
    ASSERT_EQ(fixture.project->variantGroups()->size(), 1u);
    const auto group = fixture.project->variantGroups()->front();
    EXPECT_EQ(group->name, "Sign in");
    ASSERT_EQ(group->screens.size(), 2u);
    EXPECT_EQ(group->screens[1]->identifier, Identifier("s3"));
    ASSERT_TRUE(waitUntil([&] { return !fixture.service.requests.isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] {
        const auto& groups = fixture.project->variantGroups();
        // The group's identifier stops being local once the server's answer is applied.
        return groups && groups->size() == 1 && !groups->front()->identifier.isLocal();
    }));
    drainEvents();

    // The group, shown as one item, is renamed through a sheet and detached.
    dashboard.collectionView()->setSelectedIndexPaths({ { 2, 0 } });
    const auto groupTitles = titles(dashboard.screenMenu(dashboard.screen({ 2, 0 })).items);
    EXPECT_TRUE(groupTitles.contains("Rename Variant Group"));
    EXPECT_TRUE(groupTitles.contains("Detach Variant Group"));
    EXPECT_FALSE(groupTitles.contains("Set as Screen Variants"));
    // Presents a rename sheet; submitting it applies the name to the group in the model.
    dashboard.renameVariantGroupOfSelection();
    ASSERT_EQ(dashboard.presentedViewControllers().size(), 1);
    auto* rename = qobject_cast<RenameViewController*>(dashboard.presentedViewControllers().front());
    ASSERT_TRUE(rename);
    rename->nameTextField()->setText(QStringLiteral("Auth"));
    rename->submit();
    EXPECT_EQ(fixture.project->variantGroups()->front()->name, "Auth");
    // Detaching removes the group from the model, leaving an empty list.
    dashboard.detachVariantGroupOfSelection();
    EXPECT_TRUE(fixture.project->variantGroups()->empty());
}
