/*
 * Tests how DashboardViewController reacts to model-change notifications: which ones rebuild the
 * whole grid, and which ones only update an item, a header, a tag or a fetch. ChangesFixture
 * builds a three-section project whose screens all have snapshots, and clears any collapsed
 * sections. It gives the dashboard services that finish the fetch at once, shows and lays out the
 * view, and then counts each contentDidUpdate as a rebuild. A test usually sets a sorting or a
 * search, calls settle to zero the count, and posts a change through the default
 * NotificationCenter. It then checks the rebuild count, and often checks that an explicit
 * updateContent produces the same layout as the incremental path. Follow-up service hooks record
 * emoji, manifest and styleguide requests, and the last test records every loading-indicator call.
 */
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Organizations/Barrel+IntegrationEvents.h>
#include <Moxary/Controllers/Organizations/ProjectTagNotifications.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Screens/Screen+ModelUpdates.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Dashboard/DashboardSectionHeaderView.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Project/Sections/SectionHeaderView.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItem.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItemView.h>
#include <Moxary/Views/Collection/CollectionElementKind.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewLayout.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Text/ExpandingFocusTextField.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <Moxary/tests/Support/ProjectTreeBuilder.h>

#include <Quendle/Extension.h>
#include <Quendle/Integration.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QCoreApplication>
#include <QDir>

#include <utility>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Builds a version whose snapshot has the given pixel size at scale 2.0, with ids and image URL
// derived from the id, so a test can vary only the thumbnail's aspect ratio.
std::shared_ptr<Quendle::Version> versionOfSize(const char* id, double width, double height)
{
    auto snapshot = Quendle::Snapshot::make(Identifier(std::string(id) + "-snap"), { width, height },
        "https://images.moxary.test/" + std::string(id) + ".png", 2.0, std::nullopt, {}, {}, nullptr, nullptr,
        std::nullopt, std::nullopt, std::nullopt, nullptr, nullptr, std::nullopt);
    return Quendle::Version::make(Identifier(id), snapshot, Quendle::Date {});
}

// "No Section" (Splash), Start > Login (Sign in), Billing (Invoice): every screen with a snapshot,
// so that its item shows its name. The project is loaded at once.
struct ChangesFixture
{
    // followUps defaults to empty, so only the test that inspects emoji, manifest and styleguide
    // requests passes hooks.
    explicit ChangesFixture(DashboardViewController::FollowUpServices followUps = {})
    {
        project->identifier = Identifier("changes-p1");
        Testing::buildSplashLoginBillingTree(
            project, [](const char* screen) { return versionOfSize(screen, 1440, 900); });
        // The collapsed-section preference is shared, so a collapse left behind would hide items.
        // Removing all four identifiers makes every section show its screens.
        BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers(
            { "def", "start", "login", "bill" }, preferencesBarrel(*project));

        DashboardViewController::Services services;
        // The fetch completes synchronously with no error, so the project counts as loaded before
        // the first layout.
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        services.signedInUser = [] { return std::shared_ptr<const Quendle::User>(); };
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        dashboard->setFollowUpServices(std::move(followUps));
        dashboard->view()->resize(1000, 2400);
        dashboard->view()->show();
        // Events are processed and layout forced so that cells and headers exist before any test
        // reads them.
        QCoreApplication::processEvents();
        dashboard->collectionView()->layoutIfNeeded();
        // Connected only after the initial build, so that build is never counted as a rebuild.
        QObject::connect(dashboard.get(), &DashboardViewController::contentDidUpdate, [this] { ++rebuilds; });
    }

    std::shared_ptr<Quendle::Screen> screen(const char* id) const
    {
        return project->screensByIdentifier()->at(Identifier(id));
    }
    std::shared_ptr<Quendle::Section> section(const char* id) const
    {
        return project->sectionsByIdentifier()->at(Identifier(id));
    }
    // Returns the position among the currently visible sections, matched by actionable identifier,
    // or -1 if the section is hidden, for example by a search.
    int visibleIndex(const char* sectionId) const
    {
        const auto& visible = dashboard->visibleSections();
        for (int index = 0; index < int(visible.size()); ++index) {
            if (visible[index]->actionableSectionIdentifier() == Identifier(sectionId))
                return index;
        }
        return -1;
    }
    // Menu indexes match the Sorting enum in the first test: 0 sections, 1 last updated, 2 by
    // name.
    void sortBy(int menuIndex) { dashboard->headerViewController()->didChooseSortingMenuItem(menuIndex); }
    void search(const QString& text)
    {
        dashboard->headerViewController()->searchTextField()->setText(text);
        // Setting the text alone is not relied on; the search is run explicitly afterwards.
        dashboard->headerViewController()->invokeDidSearch();
    }
    // Lets the dashboard answer, then counts from zero again.
    void settle()
    {
        QCoreApplication::processEvents();
        dashboard->collectionView()->layoutIfNeeded();
        // Zeroed last, so rebuilds caused by sorting, searching or the first layout do not count
        // against a test.
        rebuilds = 0;
    }
    QRectF itemFrame(const IndexPath& path) const
    {
        const auto attributes = dashboard->collectionView()->collectionLayout()->attributesForItem(path);
        // An empty rectangle when the layout has no attributes, so a frame comparison fails
        // visibly instead of crashing.
        return attributes ? attributes->frame : QRectF();
    }
    QRectF headerFrame(int section) const
    {
        const auto attributes = dashboard->collectionView()->collectionLayout()->attributesForSupplementary(
            CollectionElementKind::sectionHeader, { section, 0 });
        return attributes ? attributes->frame : QRectF();
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::unique_ptr<DashboardViewController> dashboard;
    int rebuilds = 0;
};

// Posts screenDidChange naming a single key path with the screen as the object, the same shape the
// model setters produce.
void postScreenChange(const Quendle::Screen& screen, const QString& keyPath)
{
    ModelChangeNotification::post(NotificationCenter::defaultCenter(), ScreenNotification::screenDidChange,
        QStringList { keyPath }, &screen);
}

} // namespace

// A screen's name, newest version or tags rebuild the grid only when the sorting or the filters
// the grid shows depend on them; otherwise the item showing the screen takes the change.
TEST(DashboardChangeHandlingTest, AScreenChangeRebuildsOnlyWhenTheGridDependsOnIt)
{
    // other stands for a key path the dashboard has no rule for.
    enum class Change { name, version, tags, other };
    // Values double as sorting menu indexes passed to sortBy.
    enum Sorting { sections = 0, lastUpdated = 1, byName = 2 };
    // A name change rebuilds when sorting by name or when a search is active, since either can
    // reorder or filter by name. A version change rebuilds only under last-updated sorting. A tag
    // change never rebuilds here, because nothing sorts or filters by tags.
    const struct
    {
        Change change;
        Sorting sorting;
        QString search;
        int rebuilds;
    } cases[] = {
        { Change::name, sections, {}, 0 },
        { Change::name, lastUpdated, {}, 0 },
        { Change::name, byName, {}, 1 },
        { Change::name, sections, QStringLiteral("in"), 1 },
        { Change::version, sections, {}, 0 },
        { Change::version, byName, {}, 0 },
        { Change::version, lastUpdated, {}, 1 },
        { Change::tags, sections, {}, 0 },
        { Change::tags, lastUpdated, {}, 0 },
        // A property the dashboard does not know may matter: the rebuild decides.
        { Change::other, sections, {}, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.change) << " sorting " << int(c.sorting) << " search " << c.search.toStdString());
        // A fresh fixture for each case keeps one case's sorting, search and rebuild count from
        // affecting the next.
        ChangesFixture fixture;
        if (c.sorting != sections)
            fixture.sortBy(c.sorting);
        if (!c.search.isEmpty())
            fixture.search(c.search);
        fixture.settle();
        const auto invoice = fixture.screen("s2");
        switch (c.change) {
        case Change::name:
            // setName and setLatestVersion take the center and post their own notifications; a tag
            // change is set directly and then posted by hand.
            ASSERT_TRUE(setName(*fixture.project, *invoice, "Invoices", NotificationCenter::defaultCenter()));
            break;
        case Change::version:
            setLatestVersion(*invoice, versionOfSize("s2-new", 1440, 900), NotificationCenter::defaultCenter());
            break;
        case Change::tags:
            invoice->setTagIdentifiers(std::vector { Identifier("t1") });
            postScreenChange(*invoice, ScreenTagKeyPath::tagIdentifiers);
            break;
        case Change::other:
            postScreenChange(*invoice, QStringLiteral("thumbnailURL"));
            break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(fixture.rebuilds, c.rebuilds);
        // Only a name change has a visible label to check, with or without a rebuild.
        if (c.change != Change::name)
            continue;
        // Either way the grid shows the new name.
        fixture.dashboard->collectionView()->layoutIfNeeded();
        const auto paths = fixture.dashboard->indexPaths({ invoice });
        ASSERT_EQ(paths.size(), 1u);
        auto* item = qobject_cast<ScreenCollectionViewItem*>(fixture.dashboard->collectionView()->cellForItem(paths.front()));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->itemView()->nameLabel()->fullText(), "Invoices");
    }
}

// A taller snapshot makes a taller thumbnail: the grid lays out as a rebuild would, without one.
TEST(DashboardChangeHandlingTest, ANewVersionOfAnotherSizeLaysTheGridOutAsARebuildWould)
{
    ChangesFixture fixture;
    fixture.settle();
    const auto login = fixture.screen("s1");
    // Paths are taken before the change. With no rebuild they must still address the same items
    // afterwards.
    const IndexPath loginPath = fixture.dashboard->indexPaths({ login }).front();
    const IndexPath invoicePath = fixture.dashboard->indexPaths({ fixture.screen("s2") }).front();
    const QRectF before = fixture.itemFrame(loginPath);
    const QRectF invoiceBefore = fixture.itemFrame(invoicePath);

    // 900×1440 is portrait where the old snapshot was 1440×900, so the thumbnail gets taller.
    setLatestVersion(*login, versionOfSize("s1-tall", 900, 1440), NotificationCenter::defaultCenter());
    QCoreApplication::processEvents();
    fixture.dashboard->collectionView()->layoutIfNeeded();
    const QRectF after = fixture.itemFrame(loginPath);
    const QRectF invoiceAfter = fixture.itemFrame(invoicePath);
    EXPECT_EQ(fixture.rebuilds, 0);
    EXPECT_GT(after.height(), before.height());
    // Billing, below, moved down by as much.
    EXPECT_DOUBLE_EQ(invoiceAfter.top() - invoiceBefore.top(), after.height() - before.height());

    // A forced rebuild must reproduce the frames the incremental update produced, for the changed
    // item and for the one it pushed down.
    fixture.dashboard->updateContent();
    fixture.dashboard->collectionView()->layoutIfNeeded();
    EXPECT_EQ(fixture.itemFrame(loginPath), after);
    EXPECT_EQ(fixture.itemFrame(invoicePath), invoiceAfter);
}

// A section's new name or description refreshes its own header, and the header the user typed in
// is left as it is; anything that can move screens rebuilds.
TEST(DashboardChangeHandlingTest, ASectionChangeReloadsOnlyItsHeaderUnlessTypedHere)
{
    using Source = ChangeSource;
    // Push and unspecified sources reload the header, but an api source leaves the shown header as
    // typed. A name change under a search, or any change to screen membership, rebuilds, since
    // either can move or hide screens.
    const struct
    {
        QString keyPath;
        Source source;
        QString search;
        int rebuilds;
        bool headerReloaded;
    } cases[] = {
        { ScreenKeyPath::name, Source::push, {}, 0, true },
        { ScreenKeyPath::name, Source::unspecified, {}, 0, true },
        { ScreenKeyPath::name, Source::api, {}, 0, false },
        { ScreenKeyPath::description, Source::push, {}, 0, true },
        { ScreenKeyPath::description, Source::api, {}, 0, false },
        // Searches find sections by name.
        { ScreenKeyPath::name, Source::push, QStringLiteral("o"), 1, false },
        { ScreenKeyPath::screenIdentifiers, Source::push, {}, 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keyPath.toStdString() << " source " << int(c.source) << " search "
                                        << c.search.toStdString());
        ChangesFixture fixture;
        if (!c.search.isEmpty())
            fixture.search(c.search);
        fixture.settle();
        const auto billing = fixture.section("bill");
        // The header is looked up by visible position, which a search can change.
        const int index = fixture.visibleIndex("bill");
        ASSERT_GE(index, 0);
        auto* header = fixture.dashboard->sectionHeaderView(index);
        ASSERT_TRUE(header);
        const QString shownName = header->sectionHeaderView()->nameTextField()->text();
        // Recorded so that a description change can be shown to make the header taller.
        const qreal headerHeight = fixture.headerFrame(index).height();

        // Only what the notification names changes, so that a rebuild afterwards reads the same.
        if (c.keyPath == ScreenKeyPath::description)
            billing->description = "What customers pay";
        else
            billing->name = "Payments";
        // The source is passed last; it decides whether the header's text field is reloaded.
        ModelChangeNotification::post(NotificationCenter::defaultCenter(), ScreenNotification::sectionDidChange,
            QStringList { c.keyPath }, billing.get(), c.source);
        QCoreApplication::processEvents();
        fixture.dashboard->collectionView()->layoutIfNeeded();

        EXPECT_EQ(fixture.rebuilds, c.rebuilds);
        // After a rebuild the header is a new one, so the incremental checks below would prove
        // nothing.
        if (c.rebuilds > 0)
            continue;
        const auto record = fixture.dashboard->sectionRecord(Identifier("bill"));
        ASSERT_TRUE(record);
        if (c.keyPath == ScreenKeyPath::name) {
            EXPECT_EQ(record->name(), "Payments");
            // The elevator lists the new name.
            QStringList elevator;
            for (const auto& section : fixture.dashboard->elevatorSections())
                elevator << section->name();
            EXPECT_TRUE(elevator.contains("Payments")) << elevator.join(", ").toStdString();
            auto* shown = fixture.dashboard->sectionHeaderView(index);
            ASSERT_TRUE(shown);
            // For an api change the field keeps the name it showed before, since that is where the
            // edit was typed.
            EXPECT_EQ(shown->sectionHeaderView()->nameTextField()->text(), c.headerReloaded ? QStringLiteral("Payments") : shownName);
        } else {
            EXPECT_EQ(record->description, QStringLiteral("What customers pay"));
            // The header grows for its description whoever typed it.
            EXPECT_GT(fixture.headerFrame(index).height(), headerHeight);
        }
        // A rebuild would show the same.
        const auto afterChange = fixture.headerFrame(index);
        fixture.dashboard->updateContent();
        fixture.dashboard->collectionView()->layoutIfNeeded();
        // A forced rebuild must give the header the same frame the incremental update gave it.
        EXPECT_EQ(fixture.headerFrame(index), afterChange);
    }
}

TEST(DashboardChangeHandlingTest, TagChangesRebuildOnlyWhenTheGridIsSortedOrFilteredByTagsOrTheLastOneWent)
{
    ChangesFixture fixture;
    auto& project = *fixture.project;
    // The group is not yet shown on thumbnails, so no screen has a status tag until
    // shouldShowOnThumbnails is set below.
    auto status = std::make_shared<Quendle::TagGroup>(Identifier("g-status"), "Status", Quendle::TagGroup::Kind::status,
        "a", false, std::vector { Identifier("t-done") }, Quendle::TagGroup::TagsOrderBy::none);
    project.setTagGroups(std::vector { status });
    auto done = std::make_shared<Quendle::Tag>(Identifier("t-done"), "Done", std::nullopt, nullptr);
    project.setTagsByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Tag>> { { done->identifier, done } });
    fixture.screen("s2")->setTagIdentifiers(std::vector { Identifier("t-done") });
    // The tag and the screen's tag list are set directly, so the dashboard is rebuilt once and
    // settle then zeroes the count.
    fixture.dashboard->updateContent();
    fixture.settle();
    EXPECT_FALSE(fixture.dashboard->statusTag(*fixture.screen("s2")));

    // Showing the status group on thumbnails marks them without a rebuild.
    status->shouldShowOnThumbnails = true;
    // Showing a group on thumbnails is a reload notification on the project, answered without
    // rebuilding the grid.
    ModelChangeNotification::post(NotificationCenter::defaultCenter(),
        ProjectTagNotification::tagGroupShownOnThumbnailDidChange, ChangeType::reload, std::nullopt, {}, &project);
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.rebuilds, 0);
    EXPECT_EQ(fixture.dashboard->statusTag(*fixture.screen("s2")), done);

    // A tag renamed while the grid neither sorts nor filters by tags.
    done->name = "Finished";
    // Renaming a tag while nothing sorts or filters by tags does not rebuild.
    ModelChangeNotification::post(NotificationCenter::defaultCenter(), ProjectTagNotification::tagsDidChange,
        ChangeType::update, std::nullopt, {}, &project);
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.rebuilds, 0);

    // The project's last tag went.
    project.setTagsByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Tag>> {});
    // Removing the project's last tag rebuilds, and the status tag disappears from the screen.
    ModelChangeNotification::post(NotificationCenter::defaultCenter(), ProjectTagNotification::tagsDidChange,
        ChangeType::remove, std::nullopt, {}, &project);
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.rebuilds, 1);
    EXPECT_FALSE(fixture.dashboard->statusTag(*fixture.screen("s2")));
}

// What the project's integration, extensions, local manifests and styleguide link bring in.
TEST(DashboardChangeHandlingTest, ProjectChangesFetchWhatTheyBringIn)
{
    int emojiFetches = 0;
    std::vector<QString> manifests;
    int styleguideLoads = 0;
    DashboardViewController::FollowUpServices followUps;
    // Counts emoji fetches and completes each one at once with no error.
    followUps.fetchIntegrationEmojis = [&](const auto&, auto completion) {
        ++emojiFetches;
        completion(std::nullopt);
    };
    followUps.fetchManifest = [&](const std::shared_ptr<Quendle::Extension>& extension) {
        manifests.push_back(QString::fromStdString(extension->name));
    };
    followUps.loadAncestorStyleguides = [&](const std::shared_ptr<Quendle::Project>&) { ++styleguideLoads; };
    ChangesFixture fixture(followUps);
    auto& project = *fixture.project;
    auto& center = NotificationCenter::defaultCenter();
    fixture.settle();

    // A Slack that may read emojis arrives.
    auto slack = std::make_shared<Quendle::IntegrationSlack>();
    slack->scope = "identify,emoji:read";
    project.integration = std::make_shared<Quendle::Integration>(
        std::vector { slack }, nullptr, std::nullopt);
    // The Slack may read emojis, but the key path names only Jira, so no emoji fetch is made; this
    // change rebuilds once.
    ModelChangeNotification::post(center, BarrelNotification::integrationDidChange, { IntegrationKeyPath::jira }, &project);
    QCoreApplication::processEvents();
    EXPECT_EQ(emojiFetches, 0);
    EXPECT_EQ(fixture.rebuilds, 1);
    fixture.rebuilds = 0;
    // Naming the Slack key path fetches emojis once and does not rebuild.
    ModelChangeNotification::post(center, BarrelNotification::integrationDidChange, { IntegrationKeyPath::slacks }, &project);
    QCoreApplication::processEvents();
    EXPECT_EQ(emojiFetches, 1);
    EXPECT_EQ(fixture.rebuilds, 0);
    // Another project's change is not ours.
    Quendle::Project other;
    // Posted for another project, so it must neither fetch nor rebuild. The count is checked right
    // after the post.
    ModelChangeNotification::post(center, BarrelNotification::integrationDidChange, { IntegrationKeyPath::slacks }, &other);
    EXPECT_EQ(emojiFetches, 1);

    // Extensions: an inserted one and a whole new list have their manifests asked for.
    const auto extension = [](const char* name) {
        return std::make_shared<Quendle::Extension>(Identifier(std::string("x-") + name), name, std::nullopt,
            "https://extensions.moxary.test/" + std::string(name) + ".json", false,
            std::vector<Quendle::BarrelMember::Partial> {}, std::string());
    };
    // A reload asks for every extension's manifest, in list order.
    project.extensions = std::vector { extension("Swift"), extension("Kotlin") };
    ModelChangeNotification::post(center, BarrelNotification::extensionsDidChange, ChangeType::reload, std::nullopt, {}, &project);
    EXPECT_EQ(manifests, (std::vector<QString> { "Swift", "Kotlin" }));
    manifests.clear();
    const auto css = extension("CSS");
    project.extensions->insert(project.extensions->begin() + 1, css);
    // An insert whose child is the new extension asks for its manifest. The following remove asks
    // for none.
    ModelChangeNotification::post(center, BarrelNotification::extensionsDidChange, ChangeType::insert, 1,
        QVariant::fromValue(static_cast<const void*>(css.get())), &project);
    ModelChangeNotification::post(center, BarrelNotification::extensionsDidChange, ChangeType::remove, 0,
        QVariant::fromValue(static_cast<const void*>(css.get())), &project);
    // A child that is no extension of the project names nothing.
    ModelChangeNotification::post(center, BarrelNotification::extensionsDidChange, ChangeType::insert, 0,
        QVariant::fromValue(static_cast<const void*>(&other)), &project);
    EXPECT_EQ(manifests, (std::vector<QString> { "CSS" }));

    // The link to a styleguide changed; other properties of the project did not ask for it.
    ModelChangeNotification::post(center, BarrelController::projectDidChangeNotification, { QStringLiteral("name") }, &project);
    EXPECT_EQ(styleguideLoads, 0);
    ModelChangeNotification::post(center, BarrelController::projectDidChangeNotification, { QStringLiteral("styleguideLink") }, &project);
    EXPECT_EQ(styleguideLoads, 1);

    // A manifest added on this computer becomes a local extension at once.
    manifests.clear();
    const auto barrel = preferencesBarrel(project);
    // The URL lies under the home directory. Its path relative to home, tools/ext/manifest.json,
    // becomes the name, with the parts joined by the ▸ character.
    BarrelPreferencesController::shared().setLocalExtensionManifestURLs(
        { QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/tools/ext/manifest.json")) }, barrel);
    ASSERT_TRUE(project.localExtensions);
    ASSERT_EQ(project.localExtensions->size(), 1u);
    EXPECT_EQ(QString::fromStdString(project.localExtensions->front()->name),
        QStringLiteral("tools \u25B8 ext \u25B8 manifest.json"));
    EXPECT_EQ(manifests, (std::vector<QString> { QStringLiteral("tools \u25B8 ext \u25B8 manifest.json") }));
    // The preferences are shared, so the local URL is removed again for later tests.
    BarrelPreferencesController::shared().setLocalExtensionManifestURLs({}, barrel);
}

// The window's loading indicator runs exactly while the project's details are being fetched,
// retries included, and stops when the dashboard goes before an answer.
TEST(DashboardChangeHandlingTest, TheLoadingIndicatorRunsWhileTheProjectIsFetched)
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Identifier("changes-loading");
    std::vector<bool> indicator;
    // Holds the pending completion, so the test decides when and how each fetch answers.
    DashboardViewController::Services::FetchCompletion pending;
    DashboardViewController::Services services;
    services.fetchProject = [&](const auto&, auto completion) { pending = std::move(completion); };
    services.signedInUser = [] { return std::shared_ptr<const Quendle::User>(); };
    services.setLoadingIndicatorAnimating = [&](bool loading) { indicator.push_back(loading); };
    auto dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
    dashboard->view()->resize(800, 600);
    // Constructing the dashboard starts the first fetch, so the indicator is already on.
    EXPECT_EQ(indicator, (std::vector<bool> { true }));

    // A failure stops it; Retry starts it again.
    std::exchange(pending, nullptr)(Error(QStringLiteral("test"), 1, QStringLiteral("offline")));
    EXPECT_EQ(indicator, (std::vector<bool> { true, false }));
    dashboard->loadContent();
    EXPECT_EQ(indicator, (std::vector<bool> { true, false, true }));
    ASSERT_TRUE(pending);
    // Empty screen and section maps give the project loaded contents before the successful answer.
    project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {});
    project->setSectionsByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> {});
    std::exchange(pending, nullptr)(std::nullopt);
    EXPECT_EQ(indicator, (std::vector<bool> { true, false, true, false }));

    // Gone while a fetch runs: the indicator stops with it, and a late answer changes nothing.
    dashboard->loadContent();
    // Destroying the dashboard during a fetch turns the indicator off.
    dashboard.reset();
    EXPECT_EQ(indicator, (std::vector<bool> { true, false, true, false, true, false }));
    // A late answer, if one is still held, must add no entries; the count stays at six.
    if (pending)
        pending(std::nullopt);
    EXPECT_EQ(indicator.size(), 6u);
}
