/*
 * Drives screen drag and drop on the dashboard grid against a small project whose sections and
 * screens are built by DragFixture. The fixture shows the dashboard at a fixed size and points its
 * section requests at a loopback HTTP capture. It replaces screen moves, opened URLs and the tags
 * column with recorders. Each test first asks the collection view delegate for drag data, which
 * starts the dashboard's dragging session. It then sends Qt drag and drop events to the grid
 * viewport at points computed from laid-out item frames. Finally it checks the drop target,
 * variant groups, recorded moves, toasts or the gap indicator.
 */
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Project/Dashboard/DashboardCollectionViewInterItemGapIndicator.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItem.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItemView.h>
#include <Moxary/Project/Tags/DashboardTagsViewController.h>
#include <Moxary/Views/Collection/CollectionViewLayout.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewDelegate.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Menus/MenuItem.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/LoopbackHttpCapture.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/ProjectTreeBuilder.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Moxary/Controllers/Images/ImageCache.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Identifier;
using Position = CollectionViewDelegate::DropTarget::Position;

namespace {

// "No Section" (Splash), Start (Home, Sign in, Sign up) and Billing (Invoice), owned by the
// signed-in user. Variant groups go to a loopback endpoint; moves of screens are recorded.
struct DragFixture
{
    // Builds the tree, makes the signed-in user the only member with the owner role, and creates
    // and lays out the dashboard. With `signInLeadsAGroup`, Sign in and Sign up form one variant
    // group, so Start shows two items instead of three. The services must be complete before the
    // dashboard is constructed, because they are moved into it.
    explicit DragFixture(bool signInLeadsAGroup = false)
    {
        project->identifier = Identifier("p1");
        ProjectTreeBuilder tree(project);
        tree.screen("s0", "Splash");
        tree.screen("s1", "Home");
        tree.screen("s2", "Sign in");
        tree.screen("s3", "Sign up");
        tree.screen("s4", "Invoice");
        tree.section("def", "Default", { "s0" });
        tree.section("start", "Start", { "s1", "s2", "s3" });
        tree.section("bill", "Billing", { "s4" });
        tree.finish({ "def", "start", "bill" });
        // The group lists Sign in before Sign up, so Sign in leads it and stands for the group in
        // the grid.
        if (signInLeadsAGroup) {
            auto group = std::make_shared<Quendle::VariantGroup>(Identifier("g1"), "Auth",
                std::vector<std::shared_ptr<Quendle::VariantGroup::Screen>> {
                    std::make_shared<Quendle::VariantGroup::Screen>(Identifier("s2"), "Sign in"),
                    std::make_shared<Quendle::VariantGroup::Screen>(Identifier("s3"), "Sign up") });
            project->setVariantGroups(std::vector<std::shared_ptr<Quendle::VariantGroup>> { group });
        }
        auto user = std::make_shared<Quendle::User>(Identifier("u1"), "ada@example.test");
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            user, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
        // The preferences controller is a shared singleton that outlives each fixture. Clearing
        // any collapsed state stored for Start and Billing keeps a previous test from hiding their
        // items.
        BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers(
            { "start", "bill" }, preferencesBarrel(*project));

        // Section requests go to the loopback capture under "/api/", whose status and body each
        // test sets and whose requests it can read back.
        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<FakeSessionContext>();
        const QUrl base = service.url(QStringLiteral("/api/"));
        configuration.apiBaseURL = [base] { return base; };
        client = std::make_unique<NetworkClient>(configuration);

        DashboardViewController::Services services;
        // Every project fetch completes at once with no project.
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        services.signedInUser = [user] { return std::shared_ptr<const Quendle::User>(user); };
        services.sectionClient = client.get();
        // Moves are only recorded, never applied to the project, as text such as "Sign in -> Start
        // at 0": screen names joined by commas, the target section's name and the index. The
        // fourth argument is ignored.
        services.moveProjectScreens = [this](const auto& moving, const auto& section, int index, auto) {
            QStringList names;
            for (const auto& screen : moving)
                names << QString::fromStdString(screen->name());
            moves << QStringLiteral("%1 -> %2 at %3").arg(names.join(u','), QString::fromStdString(section->name)).arg(index);
        };
        // The stage mode check in the released-project test expects this list to stay empty.
        services.openURL = [this](const QUrl& url) { opened << url; };
        // Only the raw pointer is kept. The Qt parent widget owns the column, so `tagsColumn` is
        // valid only while the dashboard view exists.
        services.makeTagsColumn = [this](QWidget* parent) -> QWidget* {
            tagsColumn = new DashboardTagsViewController(project, {}, std::nullopt, parent);
            tagsColumn->setHints({ [](const QString&) { return false; }, [](const QString&) {} });
            return tagsColumn;
        };
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        // A fixed size gives the layout stable frames, which pointIn and the gap-line checks read.
        dashboard->view()->resize(1100, 2000);
        dashboard->view()->show();
        QApplication::setActiveWindow(dashboard->view());
        // Forces layout now, so attributesForItem has frames before the first drag event arrives.
        grid().layoutIfNeeded();
    }

    CollectionViewBase& grid() const { return *dashboard->collectionView(); }
    CollectionViewDelegate& delegate() const { return *grid().delegate(); }

    // A point of a thumbnail in the viewport: `fromLeft` points in from its left edge, or from
    // its right edge when negative.
    QPoint pointIn(const IndexPath& path, qreal fromLeft) const
    {
        // Layout frames are in content coordinates. Subtracting the visible content rect's
        // top-left turns them into viewport coordinates for the events. For example, a frame
        // spanning x 300 to 564 gives x 310 for `fromLeft` 10 and x 554 for -10, both at the
        // frame's vertical centre.
        const auto attributes = grid().collectionLayout()->attributesForItem(path);
        // A missing frame fails the test but returns an empty point rather than dereferencing
        // null.
        EXPECT_TRUE(attributes);
        if (!attributes)
            return {};
        const QRectF frame = attributes->frame;
        const qreal x = fromLeft >= 0 ? frame.left() + fromLeft : frame.right() + fromLeft;
        return (QPointF(x, frame.center().y()) - grid().visibleContentRect().topLeft()).toPoint();
    }

    // Moves the drag over the grid and answers where it would land.
    std::optional<CollectionViewDelegate::DropTarget> dragOver(const QPoint& point, const QMimeData& data)
    {
        // QDragEnterEvent derives from QDragMoveEvent, and one is sent for every position. The
        // grid keeps the resulting target, which dropTarget reads back.
        QDragEnterEvent move(point, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(grid().viewport(), &move);
        return grid().dropTarget();
    }

    bool dropAt(const QPoint& point, const QMimeData& data)
    {
        // Hovering first gives the grid a current drop target at this point before the drop
        // arrives.
        dragOver(point, data);
        QDropEvent drop(point, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(grid().viewport(), &drop);
        // The accepted flag tells whether the grid took the drop.
        return drop.isAccepted();
    }

    QString toast() const
    {
        // An empty string means no toast is shown on the dashboard's window.
        const auto* shown = Toast::of(dashboard->view()->window());
        return shown ? shown->message() : QString();
    }

    // Records the alerts the dashboard shows.
    RecordingDialogs dialogs;
    // Loopback HTTP endpoint: `body` and `status` decide its answer, and `requests` lists what
    // arrived. It is declared before `client`, so it exists when the constructor asks it for its
    // URL.
    LoopbackHttpCapture service;
    std::unique_ptr<NetworkClient> client;
    // Created by the member initializer, so the constructor body can fill it.
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    // Stays null unless the dashboard calls makeTagsColumn.
    DashboardTagsViewController* tagsColumn = nullptr;
    QStringList moves;
    QList<QUrl> opened;
    // Declared last, so it is destroyed first, before the client, project and capture it uses.
    std::unique_ptr<DashboardViewController> dashboard;
};

} // namespace

// Drags Sign in and checks the drop target at five pointer positions over Home and over the
// dragged thumbnail itself.
TEST(DashboardScreenDragTest, APointerOverAThumbnailTargetsItsMiddleOrTheGapsAtItsEnds)
{
    DragFixture fixture;
    // Sign in is dragged; Home is beside it in Start (grid section 1).
    std::unique_ptr<QMimeData> data(fixture.delegate().mimeDataForItems(fixture.grid(), { { 1, 1 } }));
    ASSERT_TRUE(data);
    ASSERT_TRUE(fixture.dashboard->draggingSessionIndexPaths());
    EXPECT_EQ(*fixture.dashboard->draggingSessionIndexPaths(), (std::set<IndexPath> { { 1, 1 } }));
    struct Case
    {
        const char* name;
        IndexPath over;
        qreal fromLeft;
        CollectionViewDelegate::DropTarget expected;
    };
    // Within 10 points of an edge, the target is a gap: the left edge of Home gives "before Home",
    // and its right edge gives "before the next item" (1, 1). At 132 points in, the pointer is on
    // Home itself. Over the dragged Sign in, the left half gives the gap before it (1, 1) and the
    // right half the gap after it (1, 2).
    const Case cases[] = {
        { "middle of another screen", { 1, 0 }, 132, { { 1, 0 }, Position::on } },
        { "10 points inside its left edge", { 1, 0 }, 10, { { 1, 0 }, Position::before } },
        { "10 points inside its right edge", { 1, 0 }, -10, { { 1, 1 }, Position::before } },
        // The dragged screen itself takes no drop: its halves are the gaps beside it.
        { "left half of the dragged screen", { 1, 1 }, 100, { { 1, 1 }, Position::before } },
        { "right half of the dragged screen", { 1, 1 }, -100, { { 1, 2 }, Position::before } },
    };
    // All cases share one drag session; each dragOver only replaces the current target.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = fixture.dragOver(fixture.pointIn(c.over, c.fromLeft), *data);
        ASSERT_TRUE(target);
        EXPECT_EQ(*target, c.expected);
    }
}

// Drops Sign in onto the middle of Home and checks that a variant group is created locally, that
// no move is recorded, and what ending the drag restores.
TEST(DashboardScreenDragTest, AScreenDroppedOntoAnotherBecomesItsVariantAndTheDragEndsCleanly)
{
    DragFixture fixture;
    // The capture's answer to the group request, which the test waits to be sent.
    fixture.service.body = R"({"_id":"group","name":"Home","screens":[{"id":"s1","variantName":"Home"},)"
                           R"({"id":"s2","variantName":"Sign in"}]})";
    std::unique_ptr<QMimeData> data(fixture.delegate().mimeDataForItems(fixture.grid(), { { 1, 1 } }));
    ASSERT_TRUE(data);
    // While screens travel, thumbnails do not answer the pointer.
    for (auto* cell : fixture.grid().visibleCells())
        EXPECT_FALSE(qobject_cast<ScreenCollectionViewItem*>(cell)->itemView()->performsHitTest());

    // 132 points in is on Home (see the first test), so the drop makes a group instead of a move.
    EXPECT_TRUE(fixture.dropAt(fixture.pointIn({ 1, 0 }, 132), *data));
    ASSERT_TRUE(fixture.project->variantGroups());
    // The group exists before the server answers, with the target first and the dropped screen
    // second.
    ASSERT_EQ(fixture.project->variantGroups()->size(), 1u);
    const auto group = fixture.project->variantGroups()->front();
    EXPECT_EQ(group->name, "Home");
    ASSERT_EQ(group->screens.size(), 2u);
    EXPECT_EQ(group->screens[0]->identifier, Identifier("s1"));
    EXPECT_EQ(group->screens[1]->identifier, Identifier("s2"));
    EXPECT_TRUE(fixture.moves.isEmpty());
    // The request to store the group goes out asynchronously, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return !fixture.service.requests.isEmpty(); }));

    // Emitting dragFinished by hand ends the session as a finished system drag would, which clears
    // the session paths and turns hit testing back on.
    Q_EMIT fixture.grid().dragFinished({ { 1, 1 } }, Qt::MoveAction);
    EXPECT_FALSE(fixture.dashboard->draggingSessionIndexPaths());
    for (auto* cell : fixture.grid().visibleCells())
        EXPECT_TRUE(qobject_cast<ScreenCollectionViewItem*>(cell)->itemView()->performsHitTest());
    // Without a drag of the grid's own screens nothing lands.
    EXPECT_FALSE(fixture.delegate().acceptDrop(
        fixture.grid(), data.get(), { { 1, 0 }, Position::before }, Qt::MoveAction));
    EXPECT_TRUE(fixture.moves.isEmpty());
}

// With Sign in leading a group, dropping it on Home must not make a second group, so the target is
// turned into the gap before Home.
TEST(DashboardScreenDragTest, AScreenLeadingAVariantGroupIsNotDroppedOntoAnotherButReordersInAGap)
{
    DragFixture fixture(true);
    // The group shows as one item: Start holds Home and the group's Sign in.
    ASSERT_EQ(fixture.dashboard->visibleSections()[1]->screens.size(), 2u);
    std::unique_ptr<QMimeData> data(fixture.delegate().mimeDataForItems(fixture.grid(), { { 1, 1 } }));
    ASSERT_TRUE(data);
    const auto target = fixture.dragOver(fixture.pointIn({ 1, 0 }, 132), *data);
    ASSERT_TRUE(target);
    // Even 132 points in, on Home's middle, the target is a gap, not a drop on the item.
    EXPECT_EQ(target->position, Position::before);
    // Asked about the thumbnail itself, the answer is still a gap.
    CollectionViewDelegate::DropTarget on { { 1, 0 }, Position::on };
    // validateDrop takes the target by reference and rewrites its position in place while still
    // allowing a move.
    EXPECT_EQ(fixture.delegate().validateDrop(fixture.grid(), data.get(), on), Qt::MoveAction);
    EXPECT_EQ(on.position, Position::before);

    // 10 points inside Home's left edge is the gap before Home, index 0 of Start, so the group's
    // leader is recorded as moved there and the group count stays 1.
    EXPECT_TRUE(fixture.dropAt(fixture.pointIn({ 1, 0 }, 10), *data));
    EXPECT_EQ(fixture.moves, (QStringList { "Sign in -> Start at 0" }));
    EXPECT_EQ(fixture.project->variantGroups()->size(), 1u);
}

// For each blocker of reordering, checks the toast text, that a drag does not start, and that
// dropped screen data is refused.
TEST(DashboardScreenDragTest, ReorderingThatCannotHappenSaysWhatStandsInTheWay)
{
    enum class Setup { search, searchAndJira, jira, untagged, sortByName };
    struct Case
    {
        const char* name;
        Setup setup;
        const char* message;
    };
    // When search and a Jira filter are both active, the search message is the one shown.
    const Case cases[] = {
        { "search", Setup::search, "Reset search to reorder" },
        { "search wins over a Jira filter", Setup::searchAndJira, "Reset search to reorder" },
        { "Jira filter", Setup::jira, "Clear filter to reorder" },
        { "tag", Setup::untagged, "Unselect tag to reorder" },
        { "sorting by name", Setup::sortByName, "Unselect sort option to reorder" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh fixture, because search, filters, tags and sorting would
        // otherwise carry over into the next case.
        DragFixture fixture;
        auto& dashboard = *fixture.dashboard;
        auto* header = dashboard.headerViewController();
        header->loadViewIfNeeded();
        if (c.setup == Setup::search || c.setup == Setup::searchAndJira) {
            // Typing "i" into the search field and invoking the search makes a non-empty search
            // active.
            QTest::keyClicks(header->searchTextField(), "i");
            header->invokeDidSearch();
        }
        if (c.setup == Setup::jira || c.setup == Setup::searchAndJira) {
            // An issue attached to Home gives the Jira filter menu an entry; calling its first
            // action selects that issue.
            auto jira = std::make_shared<Quendle::IntegrationJira>();
            auto attachment = std::make_shared<Quendle::JiraAttachment>();
            attachment->issueKey = "APP-1";
            attachment->itemIdentifier = Identifier("s1");
            attachment->kind = Quendle::JiraAttachment::Kind::screen;
            jira->attachments.push_back(attachment);
            fixture.project->integration = std::make_shared<Quendle::Integration>(std::nullopt, jira, std::nullopt);
            dashboard.jiraFilterMenu().actions.at(0)(std::nullopt);
            ASSERT_FALSE(dashboard.selectedJiraIssues().empty());
        }
        if (c.setup == Setup::untagged) {
            ASSERT_TRUE(fixture.tagsColumn);
            // Selecting the untagged tag kind in the tags column filters the grid.
            Q_EMIT fixture.tagsColumn->selectedTagsChanged({ TagButton::Kind::untagged() });
        }
        if (c.setup == Setup::sortByName)
            header->didChooseSortingMenuItem(2);
        // The toast is expected to be on screen as soon as the setup is made, before any drag.
        EXPECT_FALSE(dashboard.canReorder());
        EXPECT_EQ(fixture.toast(), QLatin1String(c.message));
        // A drag does not start, and data dragged in is refused, with the same reason.
        Toast::dismissIn(dashboard.view()->window());
        std::unique_ptr<QMimeData> none(fixture.delegate().mimeDataForItems(fixture.grid(), { { 0, 0 } }));
        EXPECT_FALSE(none);
        EXPECT_EQ(fixture.toast(), QLatin1String(c.message));
        QMimeData dragged;
        // Screen data of the dashboard's pasteboard type, as another drag would carry it, is
        // refused with IgnoreAction.
        dragged.setData(DashboardViewController::screenPasteboardType(), "s0");
        CollectionViewDelegate::DropTarget gap { { 0, 0 }, Position::before };
        EXPECT_EQ(fixture.delegate().validateDrop(fixture.grid(), &dragged, gap), Qt::IgnoreAction);
    }
}

// With no members, the signed-in user has no role that allows reordering. The drag is refused with
// no toast, unlike the blockers above.
TEST(DashboardScreenDragTest, AReaderWithoutTheRightToArrangeIsRefusedWithoutAWord)
{
    DragFixture fixture;
    fixture.project->setMembers({});
    EXPECT_FALSE(fixture.dashboard->canReorder());
    EXPECT_FALSE(fixture.delegate().mimeDataForItems(fixture.grid(), { { 1, 0 } }));
    EXPECT_EQ(fixture.toast(), QString());
}

// A screen still in the grid whose project was released (it came from a cache that has since
// dropped it): its menu, stage mode and drags skip what needs the project instead of stopping.
TEST(DashboardScreenDragTest, AScreenWhoseProjectIsGoneIsSkippedByTheMenuAndDrags)
{
    DragFixture fixture;
    auto& dashboard = *fixture.dashboard;
    const auto invoice = dashboard.screen({ 2, 0 });
    ASSERT_TRUE(invoice);
    {
        auto released = std::make_shared<Quendle::Project>();
        invoice->setBarrel(released);
    }
    // screenMenu builds the menu for the current selection, so Invoice is selected first.
    dashboard.collectionView()->setSelectedIndexPaths({ { 2, 0 } });
    const auto menu = dashboard.screenMenu(invoice);
    QStringList titles;
    for (const auto& item : menu.items) {
        if (const auto* entry = std::get_if<MenuItem::Item>(&item.value()))
            titles << entry->title;
    }
    EXPECT_TRUE(titles.contains("Copy Screen Web Link"));
    EXPECT_FALSE(titles.contains("Rename Variant Group"));
    // Stage mode has no page of a screen without project: nothing opens.
    EXPECT_TRUE(dashboard.handleGridKey(Qt::Key_Slash, Qt::NoModifier));
    EXPECT_TRUE(fixture.opened.isEmpty());

    // Dropped into a gap it moves within the dashboard's own project.
    std::unique_ptr<QMimeData> data(fixture.delegate().mimeDataForItems(fixture.grid(), { { 2, 0 } }));
    ASSERT_TRUE(data);
    // 10 points inside Home's left edge is the gap at index 0 of Start. The move goes through the
    // dashboard's recorder, which uses the section of the dashboard's own project.
    EXPECT_TRUE(fixture.dropAt(fixture.pointIn({ 1, 0 }, 10), *data));
    EXPECT_EQ(fixture.moves, (QStringList { "Invoice -> Start at 0" }));
}

// Drags Home, whose snapshot image is in the cache, with Sign in, whose snapshot is not. Checks
// the URLs and screen identifiers the drag data carries.
TEST(DashboardScreenDragTest, ADraggedScreenCarriesItsCachedImageElseItsWebLink)
{
    DragFixture fixture;
    QTemporaryDir images;
    ASSERT_TRUE(images.isValid());
    // Home's snapshot is cached; Sign in's is not.
    const QUrl url(QStringLiteral("https://cdn.example.test/s1-%1.png").arg(QDateTime::currentMSecsSinceEpoch()));
    auto snapshot = Quendle::Snapshot::make(Identifier("snap-s1"), {}, url.toString().toStdString(), std::nullopt,
        std::nullopt, {}, {}, nullptr, nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr, nullptr, std::nullopt);
    const auto home = fixture.project->screensByIdentifier()->at(Identifier("s1"));
    // Home's latest version points at that snapshot, which is how the drag finds the cached image
    // by URL.
    home->setLatestVersion(Quendle::Version::make(Identifier("v-s1"), snapshot, std::chrono::system_clock::now()));
    const QString source = images.filePath(QStringLiteral("s1.png"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("image of s1");
    file.close();
    bool stored = false;
    // Storing is asynchronous; the test waits for the callback and ignores any error it passes.
    ImageCache::snapshot().storeImageFile(source, url, QString(), [&](std::optional<Error>) { stored = true; });
    ASSERT_TRUE(waitUntil([&] { return stored; }));

    std::unique_ptr<QMimeData> data(fixture.delegate().mimeDataForItems(fixture.grid(), { { 1, 0 }, { 1, 1 } }));
    ASSERT_TRUE(data);
    const auto urls = data->urls();
    // One URL per dragged screen, in selection order: a local file with Home's cached bytes, then
    // an https web link for Sign in.
    ASSERT_EQ(urls.size(), 2);
    ASSERT_TRUE(urls[0].isLocalFile());
    QFile dragged(urls[0].toLocalFile());
    ASSERT_TRUE(dragged.open(QIODevice::ReadOnly));
    EXPECT_EQ(dragged.readAll(), "image of s1");
    EXPECT_EQ(urls[1].scheme(), "https");
    // The dashboard's own pasteboard type carries the screen identifiers joined by newlines, in
    // the same order.
    EXPECT_EQ(data->data(DashboardViewController::screenPasteboardType()), "s1\ns2");
}

// Drags Sign up over Home and checks that the drop look of Home's thumbnail and the gap indicator
// line follow the pointer and both go away when the drag leaves.
TEST(DashboardScreenDragTest, TheGapLineAndTheThumbnailsDropLookFollowThePointer)
{
    DragFixture fixture;
    std::unique_ptr<QMimeData> data(fixture.delegate().mimeDataForItems(fixture.grid(), { { 1, 2 } }));
    ASSERT_TRUE(data);
    auto* home = qobject_cast<ScreenCollectionViewItem*>(fixture.grid().cellForItem({ 1, 0 }));
    ASSERT_TRUE(home);
    // Only a visible indicator counts; a hidden child of the viewport gives null.
    const auto line = [&]() -> DashboardCollectionViewInterItemGapIndicator* {
        auto* found = fixture.grid().viewport()->findChild<DashboardCollectionViewInterItemGapIndicator*>();
        return found && found->isVisible() ? found : nullptr;
    };
    // Home's frame in viewport coordinates, the same conversion pointIn does.
    const QRect homeFrame = fixture.grid()
                                .collectionLayout()
                                ->attributesForItem({ 1, 0 })
                                ->frame.translated(-fixture.grid().visibleContentRect().topLeft())
                                .toRect();

    // On Home's middle, the thumbnail shows its drop look and no line is visible.
    fixture.dragOver(fixture.pointIn({ 1, 0 }, 132), *data);
    EXPECT_TRUE(home->itemView()->showsDropTargetAppearance());
    EXPECT_FALSE(line());

    struct Case
    {
        const char* name;
        qreal fromLeft;
        int lineCentre;
    };
    // QRect::right() is the last pixel column, so right() + 1 is the edge just after Home where
    // the following gap begins.
    const Case cases[] = {
        { "left end: the gap before Home", 10, homeFrame.left() },
        { "right end: the gap after Home", -10, homeFrame.right() + 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.dragOver(fixture.pointIn({ 1, 0 }, c.fromLeft), *data);
        EXPECT_FALSE(home->itemView()->showsDropTargetAppearance());
        auto* shown = line();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width(), 12);
        // A 12-point-wide line starting at x L - 6 has geometry().center().x() equal to L - 1,
        // because QRect rounds the centre down. Adding 1 gives L, so the line is centred on the
        // gap edge.
        EXPECT_EQ(shown->geometry().center().x() + 1, c.lineCentre);
        EXPECT_EQ(shown->geometry().top(), homeFrame.top());
        // The line leaves 40 points free above and below.
        EXPECT_EQ(shown->separator()->geometry().top(), 40);
        // The separator is inset 40 points at the top and the same at the bottom, hence the height
        // minus 80.
        EXPECT_EQ(shown->separator()->height(), shown->height() - 80);
    }
    // A drag leave clears both the line and the drop look.
    QDragLeaveEvent leave;
    QApplication::sendEvent(fixture.grid().viewport(), &leave);
    EXPECT_FALSE(line());
    EXPECT_FALSE(home->itemView()->showsDropTargetAppearance());
}
