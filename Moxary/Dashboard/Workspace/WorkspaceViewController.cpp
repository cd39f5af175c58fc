/*
 * Hosts the Projects and Styleguides lists of one workspace, either the personal one or an
 * organization, under a shared header that holds a profile name and a tab bar. A status is kept
 * per BarrelSource. Loading runs from fetchWorkspaces or loadWorkspace, through
 * fetchOrganizations, to loadOrganizationWorkspace or loadPersonalWorkspace for the shown
 * workspace, then fetchOtherWorkspaces for the rest, with each load ending in finishResult. A
 * route that arrives before its workspace has loaded is held in m_postponed and replayed as loads
 * finish. applySource pushes the shown source and its status into both list hooks and the header.
 */
#include "WorkspaceViewController.h"

#include "WorkspaceBarrelListStandIn.h"
#include "WorkspacePickerViewController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Dashboard/Common/LoadingContentViews.h>
#include <Moxary/Dashboard/Common/ProjectsListGeometry.h>
#include <Moxary/Dashboard/Common/WorkspaceTitleView.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/TabView.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/TabController.h>
#include <Moxary/Views/States/LoadingView.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QLabel>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// These names are matched as strings, so they must equal the names used by whoever posts or
// observes them.
const QString reachabilityDidRestoreNotification
    = QStringLiteral("AppDelegateReachabilityDidRestoreNotification");
const QString presentBarrelClassKindDidChangeNotification
    = QStringLiteral("presentBarrelClassKindDidChangeNotification");

// One of these may become the navigation title while workspaces are fetched; see makeLoadingTitle.
const QStringList loadingTitles { QStringLiteral("Feeding the hamsters…"),
    QStringLiteral("Brewing the coffee…"), QStringLiteral("Chopping the onions…"),
    QStringLiteral("Scrambling the eggs…"), QStringLiteral("Reticulating splines…") };

// Index 1 is the styleguides tab and any other index is projects. This matches the order in which
// the TabController and TabView are built.
QString tabTitle(int index)
{
    return index == 1 ? QStringLiteral("Styleguides") : QStringLiteral("Projects");
}

// Every destination other than the two lists and notifications names a single project or
// styleguide, which routeToBarrel handles.
bool isBarrelDestination(Route::Destination destination)
{
    return destination != Route::Destination::projects
        && destination != Route::Destination::styleguides
        && destination != Route::Destination::notifications;
}

// Used when Services gives no list factory, or when the factory returns hooks without a
// controller. The names are read from BarrelController for the given source, skipping null
// entries. A source with no entry yields an empty list.
WorkspaceListHooks standInList(WorkspaceViewController& owner, bool styleguides)
{
    auto names = [styleguides](const BarrelSource& source) {
        QStringList result;
        const auto& barrels = BarrelController::shared();
        if (styleguides) {
            const auto lists = barrels.styleguidesBySource();
            if (const auto found = lists.find(source); found != lists.end()) {
                for (const auto& styleguide : found->second) {
                    if (styleguide)
                        result << QString::fromStdString(styleguide->name);
                }
            }
        } else {
            const auto lists = barrels.projectsBySource();
            if (const auto found = lists.find(source); found != lists.end()) {
                for (const auto& project : found->second) {
                    if (project)
                        result << QString::fromStdString(project->name);
                }
            }
        }
        return result;
    };
    auto* list = new WorkspaceBarrelListStandIn(
        styleguides ? QStringLiteral("styleguides") : QStringLiteral("projects"), std::move(names),
        { styleguides ? BarrelController::styleguidesDidChangeNotification
                      : BarrelController::projectsDidChangeNotification },
        &owner);
    return list->hooks();
}

} // namespace

WorkspaceViewController::WorkspaceViewController(Services services, QObject* parent)
    : ViewController(parent)
    , m_services(std::move(services))
{
    m_projects
        = m_services.makeProjects ? m_services.makeProjects(*this) : standInList(*this, false);
    m_styleguides
        = m_services.makeStyleguides ? m_services.makeStyleguides(*this) : standInList(*this, true);
    // This fallback guarantees that both tabs hand the TabController a controller.
    if (!m_projects.controller)
        m_projects = standInList(*this, false);
    if (!m_styleguides.controller)
        m_styleguides = standInList(*this, true);
    // The order here fixes the tab indices: 0 is projects and 1 is styleguides, as tabTitle and
    // selectedTab assume.
    m_tabController = new TabController({ m_projects.controller, m_styleguides.controller }, this);
    setTitle(tabTitle(0));

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Every observer captures this, so all tokens are collected to be removed together when the
    // object is destroyed.
    const QList<ObserverToken> tokens {
        center.addObserver(OrganizationController::organizationsDidChangeNotification, nullptr,
            this, [this](const Notification&) { organizationsDidChange(); }),
        center.addObserver(OrganizationController::organizationDidChangeNotification, nullptr, this,
            [this](
                const Notification& notification) { organizationDidChange(notification.object); }),
        center.addObserver(reachabilityDidRestoreNotification, nullptr, this,
            [this](const Notification&) { networkDidComeBack(); }),
        center.addObserver(QLatin1String(Tracker::shouldLogVisitedAppEventNotification), this, this,
            [this](const Notification& notification) {
                // If the key is missing, toBool gives false, which is passed on as 0.
                const bool logsNow
                    = notification.userInfo.value(QLatin1String(Tracker::logsVisitedAppEventNowKey))
                          .toBool();
                // The window's return carries only whether the absence was long.
                m_visitLog.windowDidReturn(logsNow ? 30 : 0, visit());
            }),
    };
    // The tokens are captured by value because this runs while the object is being torn down.
    connect(this, &QObject::destroyed, [tokens] {
        for (const auto& token : tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
    });
}

WorkspaceViewController::~WorkspaceViewController()
{
    // Between two turns in the navigation bar the title views belong to nobody else.
    if (m_titleView && !m_titleView->parent())
        delete m_titleView.data();
    if (m_loadingTitle && !m_loadingTitle->parent())
        delete m_loadingTitle.data();
}

QWidget* WorkspaceViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("workspace"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Colors::backgroundColor().resolve());
    view->setPalette(palette);

    // The tab controller's view fills the whole view. The header is created after it and is raised
    // again on each layout pass, so it stays on top.
    addChild(m_tabController);
    m_tabController->view()->setParent(view);

    m_header = new QWidget(view);
    m_header->setObjectName(QStringLiteral("workspaceHeader"));
    m_header->setAutoFillBackground(true);
    m_header->setPalette(palette);
    auto* headerLayout = new QVBoxLayout(m_header);
    headerLayout->setSpacing(0);
    // The top margin is 0 for the personal workspace. applySource raises it to 36 when the profile
    // label shows.
    headerLayout->setContentsMargins(36, 0, 36, 0);
    m_profileLabel = new QLabel(m_header);
    m_profileLabel->setObjectName(QStringLiteral("organizationProfile"));
    m_profileLabel->setTextFormat(Qt::PlainText);
    QFont profileFont = m_profileLabel->font();
    profileFont.setPointSizeF(22);
    profileFont.setBold(true);
    m_profileLabel->setFont(profileFont);
    m_profileLabel->hide();
    headerLayout->addWidget(m_profileLabel);
    m_tabView = new TabView({ tabTitle(0), tabTitle(1) }, m_header);
    m_tabView->setObjectName(QStringLiteral("workspaceTabs"));
    headerLayout->addWidget(m_tabView);

    // A list may provide an elevator child. Its view sits above the lists, and layoutParts keeps
    // it parked just left of the view while its x stays negative.
    for (const auto* list : { &m_projects, &m_styleguides }) {
        if (!list->elevator)
            continue;
        addChild(list->elevator);
        list->elevator->view()->setParent(view);
        list->elevator->view()->raise();
    }

    // The title view has no parent here. viewDidLoad hands it to the navigation through Services.
    m_titleView = new WorkspaceTitleView;
    m_titleView->setObjectName(QStringLiteral("workspaceTitle"));
    updateTitleView();

    // A route that waited since before the window existed names the workspace to start with.
    const auto& waiting = m_postponed.route();
    // A waiting route's workspace wins. Otherwise the last used workspace is restored, and an
    // empty or missing identifier means personal.
    if (waiting && waiting->workspaceIdentifier) {
        m_source = sourceFor(waiting->workspaceIdentifier);
    } else {
        const auto last = m_services.lastWorkspaceIdentifier ? m_services.lastWorkspaceIdentifier()
                                                             : std::nullopt;
        m_source = last && !last->isEmpty() ? sourceFor(last) : BarrelSource::personal();
    }
    // applySource can still swap in the personal source if the loaded organizations lack the
    // chosen one.
    applySource();
    return view;
}

void WorkspaceViewController::viewDidLoad()
{
    // These connections come after loadView because they need the widgets it created.
    connect(
        m_tabView, &TabView::selectionChanged, this, &WorkspaceViewController::tabViewValueChanged);
    connect(m_titleView, &WorkspaceTitleView::chevronClicked, this,
        &WorkspaceViewController::workspaceTitleViewDidClickChevron);
    showTitleViewInNavigation();
    // This call hands the title view to the navigation through Services.
    layoutParts();
}

void WorkspaceViewController::viewDidLayout()
{
    layoutParts();
}

void WorkspaceViewController::layoutParts()
{
    QWidget* view = viewIfLoaded();
    if (!view)
        return;
    const QRect bounds = view->rect();
    // The header is moved up by headerPushUp() as the list scrolls. With pushUp 20 and height 80,
    // it spans y -20 to 60.
    const int headerHeight = m_header->sizeHint().height();
    const int pushUp = int(headerPushUp());
    m_header->setGeometry(0, -pushUp, bounds.width(), headerHeight);
    m_tabController->view()->setGeometry(bounds);
    for (const auto* list : { &m_projects, &m_styleguides }) {
        // Lists always get the full header height as inset, whatever the push-up.
        if (list->setContentTopInset)
            list->setContentTopInset(headerHeight);
        if (list->elevator && list->elevator->isViewLoaded()) {
            QWidget* elevator = list->elevator->view();
            if (elevator->x() < 0)
                elevator->setGeometry(-elevatorWidth, 0, elevatorWidth, bounds.height());
        }
    }
    m_header->raise();
    if (m_loadingView) {
        // bottom()+1 equals top plus height, so with the example above the overlay starts at 60.
        // Its height is clamped at zero.
        const int top = m_header->geometry().bottom() + 1;
        m_loadingView->setGeometry(0, top, bounds.width(), std::max(0, bounds.height() - top));
        m_loadingView->raise();
    }
}

void WorkspaceViewController::viewDidAppear()
{
    // The current source reads pending only when it has no entry, so the first appearance starts
    // the fetch. Later appearances only log a visit.
    if (status(m_source) != Status::pending)
        logVisit(true);
    else
        fetchWorkspaces();
}

void WorkspaceViewController::viewDidDisappear()
{
    m_visitLog.didDisappear();
}

WorkspaceViewController::Status WorkspaceViewController::status(const BarrelSource& source) const
{
    // A source with no entry reads as pending. didPickWorkspace tells the two cases apart with
    // count.
    const auto found = m_statusBySource.find(source);
    return found == m_statusBySource.end() ? Status::pending : found->second;
}

void WorkspaceViewController::setStatus(const BarrelSource& source, Status status)
{
    // Stores the new status, then pushes the shown source's status to both lists, even when the
    // changed source is a different one.
    m_statusBySource[source] = status;
    applyStatusToLists();
}

void WorkspaceViewController::applyStatusToLists()
{
    const auto found = m_statusBySource.find(m_source);
    // With no entry for the shown source, for example right after networkDidComeBack clears the
    // map, the lists keep their last status.
    if (found == m_statusBySource.end())
        return;
    for (const auto* list : { &m_projects, &m_styleguides }) {
        if (list->setStatus)
            list->setStatus(found->second);
    }
}

WorkspaceViewController::Organization WorkspaceViewController::findOrganization(
    const std::optional<QString>& identifier) const
{
    // Returns null when there is no identifier, no loading service, or no loaded list yet.
    // Otherwise it does a linear match on the raw identifier text.
    if (!identifier || !m_services.loading)
        return nullptr;
    const auto organizations = m_services.loading->organizations();
    if (!organizations)
        return nullptr;
    for (const auto& organization : *organizations) {
        if (organization
            && QString::fromStdString(organization->identifier.rawValue) == *identifier)
            return organization;
    }
    return nullptr;
}

std::optional<QString> WorkspaceViewController::identifierText(const BarrelSource& source)
{
    // The personal source has no identifier and gives none. sourceFor maps none back to personal.
    const auto& identifier = source.organizationIdentifier();
    if (!identifier)
        return std::nullopt;
    return QString::fromStdString(identifier->rawValue);
}

BarrelSource WorkspaceViewController::sourceFor(
    const std::optional<QString>& organizationIdentifier)
{
    if (!organizationIdentifier)
        return BarrelSource::personal();
    return BarrelSource::organization(Quendle::Identifier(organizationIdentifier->toStdString()));
}

void WorkspaceViewController::updateTitleView()
{
    if (!m_titleView)
        return;
    // A list that is not loaded yet is passed as nullopt. A loaded list is passed as a vector,
    // possibly empty, skipping null organizations.
    std::optional<std::vector<std::pair<QString, QString>>> loaded;
    if (const auto organizations
        = m_services.loading ? m_services.loading->organizations() : std::nullopt) {
        loaded.emplace();
        for (const auto& organization : *organizations) {
            if (organization) {
                loaded->emplace_back(QString::fromStdString(organization->identifier.rawValue),
                    QString::fromStdString(organization->name));
            }
        }
    }
    const auto title = WorkspaceTitleView::title(identifierText(m_source), loaded);
    m_titleView->setKind(title.kind);
}

void WorkspaceViewController::applySource()
{
    // A workspace that left the loaded list is no reason to stop: the personal one takes its place.
    if (!m_source.isPersonal() && m_services.loading) {
        // This applies only when the loaded list is non-empty; an empty or missing list keeps the
        // chosen source.
        const auto organizations = m_services.loading->organizations();
        if (organizations && !organizations->empty() && !findOrganization(identifierText(m_source)))
            m_source = BarrelSource::personal();
    }
    updateTitleView();
    // Both lists get the status before they get the source.
    const Status shown = status(m_source);
    for (const auto* list : { &m_projects, &m_styleguides }) {
        if (list->setStatus)
            list->setStatus(shown);
    }
    for (const auto* list : { &m_projects, &m_styleguides }) {
        if (list->setSource)
            list->setSource(m_source);
    }
    // The header exists only after loadView. Before that, only the title view and the lists are
    // updated.
    if (m_header) {
        auto* layout = m_header->layout();
        // The label shows the organization's name, or empty text if it is not in the loaded list.
        // The 36-point top margin makes room for it.
        if (const auto organization = findOrganization(identifierText(m_source));
            !m_source.isPersonal()) {
            m_profileLabel->setText(
                organization ? QString::fromStdString(organization->name) : QString());
            m_profileLabel->show();
            layout->setContentsMargins(36, 36, 36, 0);
        } else {
            m_profileLabel->hide();
            layout->setContentsMargins(36, 0, 36, 0);
        }
        // For the personal source, the header position is recomputed as if scrolled to the top.
        if (m_source.isPersonal())
            updateHeader(0);
        layoutParts();
    }
    if (m_services.sourceDidChange)
        m_services.sourceDidChange();
}

void WorkspaceViewController::updateHeader(double scrollOffset)
{
    // m_topOffsets and m_scrollOffsets hold one slot per tab, indexed by the Tab value 0 or 1. The
    // scroll offset is stored only for organizations.
    const std::size_t index = std::size_t(selectedTab());
    const auto position = ProjectsListGeometry::headerPosition(
        scrollOffset, { m_topOffsets[index], m_scrollOffsets[index] }, !m_source.isPersonal());
    m_topOffsets[index] = position.pushUp;
    if (!m_source.isPersonal())
        m_scrollOffsets[index] = position.scrollOffset;
    layoutParts();
}

WorkspaceViewController::Tab WorkspaceViewController::selectedTab() const
{
    // This reads as projects until the tab view exists.
    return m_tabView && m_tabView->selectedIndex() == 1 ? Tab::styleguides : Tab::projects;
}

void WorkspaceViewController::selectTab(Tab tab)
{
    // Loading the view makes sure m_tabView exists before it is used.
    loadViewIfNeeded();
    // The tab bar reports only a change, so choosing the shown tab again does nothing.
    m_tabView->setSelectedIndex(int(tab));
}

void WorkspaceViewController::tabViewValueChanged(int index)
{
    // The steps run in order: switch the content, retitle, run the callback, broadcast the change,
    // then relayout.
    m_tabController->setIndex(index);
    setTitle(tabTitle(index));
    if (m_services.tabDidChange)
        m_services.tabDidChange();
    NotificationCenter::defaultCenter().post(presentBarrelClassKindDidChangeNotification);
    layoutParts();
}

ViewController* WorkspaceViewController::activeViewController() const
{
    return m_tabController->activeViewController();
}

void WorkspaceViewController::createNewBarrel()
{
    const auto& list = selectedTab() == Tab::styleguides ? m_styleguides : m_projects;
    // Nothing to create into while the list has not loaded.
    if (status(m_source) != Status::succeeded || !list.createNewBarrel)
        return;
    list.createNewBarrel();
}

void WorkspaceViewController::workspaceTitleViewDidClickChevron()
{
    // A second chevron click dismisses the open picker. m_picker is cleared before dismiss, so the
    // dismissed handler below finds nothing to clear.
    if (m_picker) {
        auto* picker = m_picker.data();
        m_picker = nullptr;
        dismiss(picker);
        return;
    }
    WorkspacePickerViewController::Workspaces workspaces;
    if (const auto organizations
        = m_services.loading ? m_services.loading->organizations() : std::nullopt) {
        for (const auto& organization : *organizations) {
            if (organization) {
                workspaces.emplace_back(QString::fromStdString(organization->identifier.rawValue),
                    QString::fromStdString(organization->name));
            }
        }
    }
    auto* picker
        = new WorkspacePickerViewController(std::move(workspaces), identifierText(m_source));
    connect(picker, &WorkspacePickerViewController::picked, this,
        &WorkspaceViewController::didPickWorkspace);
    connect(picker, &ViewController::dismissed, this, [this, picker] {
        // The pointer is cleared only if it still names this picker, so a newer picker is not
        // forgotten.
        if (m_picker == picker)
            m_picker = nullptr;
    });
    m_picker = picker;
    presentAsPopover(picker, m_titleView, Qt::BottomEdge);
}

void WorkspaceViewController::didPickWorkspace(const std::optional<QString>& organizationIdentifier)
{
    if (m_picker) {
        auto* picker = m_picker.data();
        m_picker = nullptr;
        dismiss(picker);
    }
    const BarrelSource picked = sourceFor(organizationIdentifier);
    switch (status(picked)) {
    case Status::pending:
        if (m_statusBySource.count(picked))
            break;
        // No entry: it was never asked for (a workspace that failed behind the shown one is
        // marked failed, so only a fresh one gets here).
        loadWorkspace(organizationIdentifier);
        break;
    // The content is ready, so any loading overlay is removed.
    case Status::succeeded:
        removeLoadingView();
        break;
    // Both fetching and failed start a new fetch of the picked workspace.
    case Status::fetching:
    case Status::failed:
        loadWorkspace(organizationIdentifier);
        break;
    }
    // The source switches at once, even while its load runs, so the lists show the picked
    // workspace's status.
    m_source = picked;
    applySource();
    // The visit is taken after applySource, so it reflects the newly picked workspace.
    const auto visited = visit();
    TrackerEvents::trackVisitedApp(visited.location, visited.group);
}

// Loading

LoadingView* WorkspaceViewController::showLoadingView()
{
    QWidget* view = this->view();
    // The overlay is created once, parented to the view and reused. Every call resets it to
    // Executing.
    if (!m_loadingView) {
        m_loadingView = new LoadingView(new BarrelsLoadingContentView, view);
        m_loadingView->setObjectName(QStringLiteral("workspaceLoading"));
        m_loadingView->show();
    }
    m_loadingView->setStatus(LoadingView::Executing {});
    layoutParts();
    return m_loadingView;
}

void WorkspaceViewController::removeLoadingView()
{
    if (m_loadingView)
        delete m_loadingView.data();
}

QLabel* WorkspaceViewController::makeLoadingTitle()
{
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("loadingTitle"));
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Colors::secondaryLabelColor().resolve());
    label->setPalette(palette);
    // randomBelow comes from Services, otherwise a global generator is used; both draw 0 to 49.
    // Draws 0 to 4 pick one of the five titles, while 5 to 49 or any out-of-range value show
    // "Loading workspace…". So about one draw in ten gets a themed title.
    const int drawn = m_services.randomBelow ? m_services.randomBelow(50)
                                             : int(QRandomGenerator::global()->bounded(50));
    label->setText(drawn >= 0 && drawn < loadingTitles.size()
            ? loadingTitles.at(drawn)
            : QStringLiteral("Loading workspace…"));
    return label;
}

void WorkspaceViewController::showTitleViewInNavigation()
{
    // The loading title is deleted later, not at once, because the navigation may still hold it
    // until the title view replaces it.
    if (m_loadingTitle) {
        m_loadingTitle->deleteLater();
        m_loadingTitle = nullptr;
    }
    if (m_services.setNavigationTitleView)
        m_services.setNavigationTitleView(m_titleView);
}

void WorkspaceViewController::beginActivity()
{
    // Only the step from 0 to 1 starts the loading bar, and only the step from 1 to 0 in
    // endActivity stops it.
    if (++m_activities == 1 && m_services.setLoadingBarAnimating)
        m_services.setLoadingBarAnimating(true);
}

void WorkspaceViewController::endActivity()
{
    // Several loads may end the same activity; the count never goes below nothing.
    if (m_activities == 0)
        return;
    if (--m_activities == 0 && m_services.setLoadingBarAnimating)
        m_services.setLoadingBarAnimating(false);
}

void WorkspaceViewController::showFailure(
    const Error& error, const std::optional<QString>& retryWorkspace, bool retriesShown)
{
    LoadingView* loading = showLoadingView();
    // A decoding error shows a fixed message with the support address and offers no retry.
    if (NetworkFailure::decodingError(error)) {
        loading->setStatus(LoadingView::FailedWithDescription {
            QStringLiteral("Decoding projects failed with an unusual error, please contact us at ")
                + m_services.supportEmail + u'.',
            QStringLiteral("Decoding projects failed") });
        return;
    }
    // The retry runs later, so it checks through a guarded pointer that the controller still
    // exists. With retriesShown it reloads whatever source is shown at that time; otherwise it
    // reloads retryWorkspace.
    QPointer<WorkspaceViewController> guard(this);
    loading->setStatus(LoadingView::FailedWithError {
        error, QStringLiteral("Fetching projects failed"), [guard, retryWorkspace, retriesShown] {
            if (!guard)
                return;
            guard->removeLoadingView();
            guard->loadWorkspace(retriesShown ? identifierText(guard->m_source) : retryWorkspace);
        } });
}

void WorkspaceViewController::fetchWorkspaces()
{
    // This prevents a second overlapping fetch for the shown source.
    if (status(m_source) == Status::fetching)
        return;
    setStatus(m_source, Status::fetching);
    beginActivity();
    showLoadingView();
    if (!m_loadingTitle)
        m_loadingTitle = makeLoadingTitle();
    if (m_services.setNavigationTitleView)
        m_services.setNavigationTitleView(m_loadingTitle);
    if (!m_services.loading)
        return;
    // The requested source is kept, so its stale entry can be erased below even if m_source
    // changed meanwhile.
    const BarrelSource asked = m_source;
    m_services.loading->fetchOrganizations(
        this, [this, asked](const auto& organizations, const auto& error) {
            // A failure restores the title view, marks the shown source failed, stops the
            // activity, reloads the lists, and shows a retry for whatever is shown then.
            const auto fail = [this](const Error& failure) {
                showTitleViewInNavigation();
                setStatus(m_source, Status::failed);
                endActivity();
                for (const auto* list : { &m_projects, &m_styleguides }) {
                    if (list->reload)
                        list->reload();
                }
                showFailure(failure, std::nullopt, true);
            };
            if (error || !organizations) {
                // A reply with no list and no error is reported as a findingFailed error.
                fail(error.value_or(Error::findingFailed(QStringLiteral("workspaces"))));
                return;
            }
            const auto listed = *organizations;
            Organization active;
            // This looks up the shown source in the fresh list. The loop does not break, so if an
            // identifier repeats, the last match wins.
            if (const auto identifier = identifierText(m_source)) {
                for (const auto& organization : listed) {
                    if (organization
                        && QString::fromStdString(organization->identifier.rawValue) == *identifier)
                        active = organization;
                }
            }
            // Runs once the shown workspace's content has finished. It queues loads for every
            // other workspace. If the shown source is gone from the list, it falls back to
            // personal and finishes on the next event-loop turn.
            const auto afterActive = [this, listed, fail](const std::optional<Error>& failure,
                                         const std::optional<QString>& activeIdentifier) {
                showTitleViewInNavigation();
                if (failure) {
                    fail(*failure);
                    return;
                }
                fetchOtherWorkspaces(listed, activeIdentifier, {});
                if (!findOrganization(identifierText(m_source))) {
                    m_source = BarrelSource::personal();
                    applySource();
                    showTitleViewInNavigation();
                    QTimer::singleShot(0, this, [this] { finishWorkspaceLoad(); });
                }
                flushPushIfIdle();
            };
            if (active) {
                const auto activeIdentifier = QString::fromStdString(active->identifier.rawValue);
                // A waiting route may name a section to highlight. That section is passed into the
                // first stage of the load.
                const auto highlighted = m_postponed.route()
                    ? m_postponed.route()->highlightedSectionIdentifier
                    : std::nullopt;
                loadOrganizationWorkspace(
                    active, highlighted,
                    [this, active] {
                        m_source = BarrelSource::organization(active->identifier);
                        applySource();
                        showTitleViewInNavigation();
                        QTimer::singleShot(0, this, [this] { finishWorkspaceLoad(); });
                    },
                    [afterActive, activeIdentifier](const std::optional<Error>& failure) {
                        afterActive(failure, activeIdentifier);
                    });
            } else {
                // A stored or routed workspace the user no longer belongs to shows the personal
                // one; its own entry would otherwise say "fetching" for ever.
                if (!asked.isPersonal())
                    m_statusBySource.erase(asked);
                // The personal workspace becomes the shown source before it loads.
                m_source = BarrelSource::personal();
                loadPersonalWorkspace([afterActive](const std::optional<Error>& failure) {
                    afterActive(failure, std::nullopt);
                });
            }
        });
}

void WorkspaceViewController::loadWorkspace(const std::optional<QString>& organizationIdentifier)
{
    // Unlike fetchWorkspaces, this keeps no loading title, and its retry targets the requested
    // workspace rather than the shown one.
    const BarrelSource asked = sourceFor(organizationIdentifier);
    setStatus(asked, Status::fetching);
    beginActivity();
    showLoadingView();
    if (!m_services.loading)
        return;
    m_services.loading->fetchOrganizations(
        this, [this, asked, organizationIdentifier](const auto& organizations, const auto& error) {
            const auto fail = [this, asked, organizationIdentifier](const Error& failure) {
                setStatus(asked, Status::failed);
                endActivity();
                for (const auto* list : { &m_projects, &m_styleguides }) {
                    if (list->reload)
                        list->reload();
                }
                showFailure(failure, organizationIdentifier, false);
            };
            if (error || !organizations) {
                fail(error.value_or(Error::findingFailed(QStringLiteral("workspaces"))));
                return;
            }
            const auto listed = *organizations;
            Organization found;
            for (const auto& organization : listed) {
                // A request without an identifier, meaning personal, never matches, so it takes
                // the personal branch below.
                if (organization && organizationIdentifier
                    && QString::fromStdString(organization->identifier.rawValue)
                        == *organizationIdentifier)
                    found = organization;
            }
            const auto after = [this, listed, fail](const std::optional<Error>& failure,
                                   const std::optional<QString>& foundIdentifier) {
                if (failure) {
                    fail(*failure);
                    return;
                }
                fetchOtherWorkspaces(listed, foundIdentifier, {});
                // The fallback to personal is checked before applySource, which always runs here.
                if (!findOrganization(identifierText(m_source)))
                    m_source = BarrelSource::personal();
                applySource();
                showTitleViewInNavigation();
                // On the next event-loop turn the overlay is removed and the activity is ended.
                QTimer::singleShot(0, this, [this] {
                    removeLoadingView();
                    endActivity();
                });
                flushPushIfIdle();
            };
            if (found) {
                const auto foundIdentifier = QString::fromStdString(found->identifier.rawValue);
                loadOrganizationWorkspace(
                    found, std::nullopt,
                    [this, found] {
                        m_source = BarrelSource::organization(found->identifier);
                        applySource();
                        showTitleViewInNavigation();
                        QTimer::singleShot(0, this, [this] { finishWorkspaceLoad(); });
                    },
                    [after, foundIdentifier](
                        const std::optional<Error>& failure) { after(failure, foundIdentifier); });
            } else {
                if (!asked.isPersonal())
                    m_statusBySource.erase(asked);
                loadPersonalWorkspace(
                    [after](const std::optional<Error>& failure) { after(failure, std::nullopt); });
            }
        });
}

void WorkspaceViewController::loadOrganizationWorkspace(const Organization& organization,
    const std::optional<QString>& highlightedSectionIdentifier, std::function<void()> onLoaded,
    WorkspaceLoading::Done done)
{
    // Loading has two stages: making the organization usable, then loading its content. done is
    // called once, after whichever stage ends the load.
    const BarrelSource source = BarrelSource::organization(organization->identifier);
    setStatus(source, Status::fetching);
    m_services.loading->loadUsableOrganization(this, organization, highlightedSectionIdentifier,
        [this, organization, source, onLoaded = std::move(onLoaded), done](
            const std::optional<Error>& error) {
            // Only a caller that passes onLoaded, and whose source is still shown, gets its status
            // set here. Background loads get their status from finishResult.
            if (onLoaded && m_source == source) {
                if (!error) {
                    setStatus(source, Status::succeeded);
                    onLoaded();
                } else {
                    setStatus(source, Status::failed);
                }
            }
            // A first-stage error skips the content load. finishResult records the source as
            // failed.
            if (error) {
                finishResult(source, error);
                if (done)
                    done(error);
                return;
            }
            m_services.loading->loadOrganizationContent(
                this, organization, [this, source, done](const std::optional<Error>& failure) {
                    // finishResult marks success or failure for the source before done reports to
                    // the caller.
                    finishResult(source, failure);
                    if (done)
                        done(failure);
                });
        });
}

void WorkspaceViewController::loadPersonalWorkspace(WorkspaceLoading::Done done)
{
    setStatus(BarrelSource::personal(), Status::fetching);
    // The personal workspace loads in a single stage.
    m_services.loading->loadPersonal(this, [this, done](const std::optional<Error>& error) {
        finishResult(BarrelSource::personal(), error);
        if (done)
            done(error);
    });
}

void WorkspaceViewController::finishResult(
    const BarrelSource& source, const std::optional<Error>& error)
{
    setStatus(source, error ? Status::failed : Status::succeeded);
    // If a route was waiting and replay leaves nothing waiting, because the route was taken or
    // dropped, the overlay is removed and the activity is ended.
    const bool waited = m_postponed.route() != nullptr;
    if (waited && !replayPostponedRoute()) {
        removeLoadingView();
        endActivity();
    }
}

void WorkspaceViewController::fetchOtherWorkspaces(
    const WorkspaceLoading::Organizations& organizations,
    const std::optional<QString>& activeIdentifier, std::function<void(bool)> completion)
{
    // A source needs loading when it has no entry or has failed. Sources that are fetching or
    // succeeded are skipped.
    const auto needsLoad = [this](const BarrelSource& source) {
        const auto found = m_statusBySource.find(source);
        return found == m_statusBySource.end() || found->second == Status::failed;
    };
    std::vector<std::function<void(WorkspaceLoading::Done)>> loads;
    // The personal workspace is queued only when an organization is the active one.
    if (activeIdentifier && needsLoad(BarrelSource::personal()))
        loads.emplace_back(
            [this](WorkspaceLoading::Done done) { loadPersonalWorkspace(std::move(done)); });
    for (const auto& organization : organizations) {
        if (!organization)
            continue;
        const auto identifier = QString::fromStdString(organization->identifier.rawValue);
        if (activeIdentifier && identifier == *activeIdentifier)
            continue;
        if (!needsLoad(BarrelSource::organization(organization->identifier)))
            continue;
        loads.emplace_back([this, organization](WorkspaceLoading::Done done) {
            loadOrganizationWorkspace(organization, std::nullopt, {}, std::move(done));
        });
    }
    struct Join
    {
        std::size_t remaining = 0;
        bool allSucceeded = true;
    };
    // Example: with three loads, remaining counts down 3, 2, 1, 0, and the last one runs ended.
    // Any error clears allSucceeded.
    auto join = std::make_shared<Join>(Join { loads.size(), true });
    const auto ended = [this, join, completion] {
        if (completion)
            completion(join->allSucceeded);
        flushPushIfIdle();
        // The last load may leave a route that no workspace can take any more.
        if (m_postponed.route() && !isAnythingLoading() && !replayPostponedRoute()) {
            removeLoadingView();
            endActivity();
        }
    };
    // With nothing to load, ended runs immediately, so completion and the route check still
    // happen.
    if (loads.empty()) {
        ended();
        return;
    }
    for (const auto& load : loads) {
        load([join, ended](const std::optional<Error>& error) {
            if (error)
                join->allSucceeded = false;
            if (--join->remaining == 0)
                ended();
        });
    }
}

void WorkspaceViewController::finishWorkspaceLoad()
{
    // The route is replayed first, so a routed page opens before the visit is logged. The overlay
    // stays while a route still waits.
    if (m_postponed.route())
        replayPostponedRoute();
    if (m_services.isFrontViewController && m_services.isFrontViewController())
        logVisit(true);
    if (!m_postponed.route()) {
        removeLoadingView();
        endActivity();
    }
}

bool WorkspaceViewController::isAnythingLoading() const
{
    const auto organizations
        = m_services.loading ? m_services.loading->organizations() : std::nullopt;
    // A list that is not loaded yet counts as loading.
    if (!organizations)
        return true;
    // The personal workspace plus each organization is checked; for example, two organizations
    // give three sources. Any source with no entry reads as pending, so it counts as loading.
    std::vector<BarrelSource> sources { BarrelSource::personal() };
    for (const auto& organization : *organizations) {
        if (organization)
            sources.push_back(BarrelSource::organization(organization->identifier));
    }
    for (const auto& source : sources) {
        const Status shown = status(source);
        if (shown == Status::pending || shown == Status::fetching)
            return true;
    }
    return false;
}

bool WorkspaceViewController::replayPostponedRoute()
{
    auto waiting = m_postponed.route();
    if (!waiting)
        return false;
    // The route is cleared and routed again. route() may postpone it once more.
    m_postponed.clear();
    route(waiting);
    if (!m_postponed.route())
        return false;
    // For a route that still waits, settle decides whether to keep or drop it, given whether
    // anything is still loading. The function returns true only while a route is still kept.
    const auto decision = m_postponed.settle(isAnythingLoading(), {});
    if (decision.outcome != PostponedRoute::Decision::Outcome::drop)
        return true;
    dropPostponedRoute(decision.route);
    return false;
}

void WorkspaceViewController::dropPostponedRoute(const std::shared_ptr<Route>& dropped)
{
    // Only intrusive routes to a single project or styleguide raise an alert when dropped.
    if (dropped && dropped->isIntrusive() && isBarrelDestination(dropped->destination()))
        showUnavailableBarrelAlert(*dropped);
}

void WorkspaceViewController::flushPushIfIdle()
{
    // Any fetching entry postpones the flush. The end-of-load paths call this again, so the last
    // load to finish triggers it.
    for (const auto& entry : m_statusBySource) {
        if (entry.second == Status::fetching)
            return;
    }
    if (m_services.loading)
        m_services.loading->flushPushSubscriptions();
}

// Routing

bool WorkspaceViewController::canRoute(const Route& route) const
{
    // Only the two list destinations are accepted here.
    return route.destination() == Route::Destination::projects
        || route.destination() == Route::Destination::styleguides;
}

std::shared_ptr<Route> WorkspaceViewController::currentRoute() const
{
    // The current route is built from the shown workspace and the selected tab.
    const auto identifier = identifierText(m_source);
    return selectedTab() == Tab::styleguides ? Route::styleguides(identifier)
                                             : Route::projects(identifier);
}

void WorkspaceViewController::route(const std::shared_ptr<Route>& route)
{
    if (!route)
        return;
    // Notification routes are ignored.
    if (route->destination() == Route::Destination::notifications)
        return;
    if (isBarrelDestination(route->destination()))
        routeToBarrel(route);
    else
        routeToList(route);
}

void WorkspaceViewController::switchSource(const BarrelSource& source)
{
    // Re-applying the shown source is skipped.
    if (source == m_source)
        return;
    m_source = source;
    applySource();
}

void WorkspaceViewController::routeToBarrel(const std::shared_ptr<Route>& route)
{
    // A child shown above the lists that can take the route gets it first.
    if (m_services.routingChildAbove) {
        if (Routing* above = m_services.routingChildAbove(*route)) {
            above->route(route);
            return;
        }
    }
    const auto source = route->barrelIdentifier && m_services.loading
        ? m_services.loading->sourceOfBarrel(route->barrelIdentifier->identifier)
        : std::nullopt;
    if (source) {
        // When the barrel's workspace is known, the route waits until that workspace has
        // succeeded. Then the view pops back here, selects the right tab, switches workspace and
        // hands the route to the list.
        if (status(*source) != Status::succeeded) {
            m_postponed.postpone(route);
            return;
        }
        if (m_services.popToWorkspace)
            m_services.popToWorkspace();
        const bool styleguide = !route->barrelIdentifier->isProject();
        selectTab(styleguide ? Tab::styleguides : Tab::projects);
        switchSource(*source);
        const auto& list = styleguide ? m_styleguides : m_projects;
        if (list.route)
            list.route(route);
        return;
    }
    const auto organizations
        = m_services.loading ? m_services.loading->organizations() : std::nullopt;
    // Example: with two organizations, three entries must exist and all must have succeeded. A
    // failed entry keeps the route postponed.
    const std::size_t workspaces = (organizations ? organizations->size() : 0) + 1;
    bool allLoaded = m_statusBySource.size() == workspaces;
    for (const auto& entry : m_statusBySource)
        allLoaded = allLoaded && entry.second == Status::succeeded;
    if (!allLoaded) {
        m_postponed.postpone(route);
        return;
    }
    // Once every workspace has loaded and none holds the barrel, it counts as unavailable.
    if (route->isIntrusive())
        showUnavailableBarrelAlert(*route);
}

void WorkspaceViewController::routeToList(const std::shared_ptr<Route>& route)
{
    if (m_services.popToWorkspace)
        m_services.popToWorkspace();
    const bool styleguides = route->destination() == Route::Destination::styleguides;
    selectTab(styleguides ? Tab::styleguides : Tab::projects);
    // A workspace identifier missing from the loaded list routes to the personal workspace.
    const auto organization = findOrganization(route->workspaceIdentifier);
    const BarrelSource wanted = organization ? BarrelSource::organization(organization->identifier)
                                             : BarrelSource::personal();
    // The route waits until the target workspace's status is succeeded.
    if (status(wanted) != Status::succeeded) {
        m_postponed.postpone(route);
        return;
    }
    switchSource(wanted);
    const auto& list = styleguides ? m_styleguides : m_projects;
    if (list.route)
        list.route(route);
}

void WorkspaceViewController::showUnavailableBarrelAlert(const Route& route)
{
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    const bool styleguide = route.barrelIdentifier && !route.barrelIdentifier->isProject();
    // The message text depends on the route's kind, project or styleguide.
    alert.messageText = styleguide ? QStringLiteral("Styleguide not available anymore")
                                   : QStringLiteral("Project not available anymore");
    alert.informativeText
        = QStringLiteral("It was either deleted or you were removed, please contact the owner.");
    QWidget* view = viewIfLoaded();
    Dialogs::shared().showAlert(view ? view->window() : nullptr, alert, this, {});
}

// Observed changes

void WorkspaceViewController::organizationsDidChange()
{
    // Changes are ignored until the shown workspace has loaded.
    if (status(m_source) != Status::succeeded)
        return;
    const auto organizations
        = m_services.loading ? m_services.loading->organizations() : std::nullopt;
    // If the shown workspace is still listed, is personal, or there is no list, only the title is
    // refreshed.
    if (m_source.isPersonal() || !organizations || findOrganization(identifierText(m_source))) {
        updateTitleView();
        return;
    }
    // The alert shows only when this controller is in front. The switch to personal happens either
    // way.
    if (m_services.isFrontViewController && m_services.isFrontViewController()) {
        Dialogs::Alert alert;
        alert.messageText = QStringLiteral("Workspace not available anymore");
        alert.informativeText = QStringLiteral(
            "It was either deleted or you were removed, please contact the admins.");
        QWidget* view = viewIfLoaded();
        Dialogs::shared().showAlert(view ? view->window() : nullptr, alert, this, {});
    }
    m_source = BarrelSource::personal();
    applySource();
}

void WorkspaceViewController::organizationDidChange(const void* object)
{
    if (status(m_source) != Status::succeeded || m_source.isPersonal() || !object)
        return;
    const auto organization = findOrganization(identifierText(m_source));
    // This compares against the shared organization instance, so only a change posted with that
    // exact object updates the title and the label.
    if (organization && organization.get() == object) {
        updateTitleView();
        if (m_profileLabel)
            m_profileLabel->setText(QString::fromStdString(organization->name));
    }
}

void WorkspaceViewController::networkDidComeBack()
{
    // Clearing every status makes the current source read pending, so fetchWorkspaces below
    // fetches again and other workspaces count as needing a load.
    m_statusBySource.clear();
    applyStatusToLists();
    fetchWorkspaces();
    const auto shown = m_services.navigationRoute ? m_services.navigationRoute() : nullptr;
    if (!shown)
        return;
    // A page that no list here can open again stays where it is rather than being lost.
    const auto& list = shown->barrelIdentifier && !shown->barrelIdentifier->isProject()
        ? m_styleguides
        : m_projects;
    // A page is re-routed if this controller can route it or if it names a barrel and the matching
    // list can route.
    if (!canRoute(*shown) && !(shown->barrelIdentifier && list.route))
        return;
    if (m_services.popToWorkspace)
        m_services.popToWorkspace();
    // If a route is already waiting, that route is replayed later instead.
    if (!m_postponed.route())
        route(shown);
}

// Visits

VisitLog::Visit WorkspaceViewController::visit() const
{
    std::optional<Tracker::GroupSource> group;
    // A group is attached only when the shown organization is in the loaded list. The personal
    // workspace has none.
    if (findOrganization(identifierText(m_source))) {
        group = Tracker::GroupSource { Tracker::GroupSource::Kind::organization,
            *identifierText(m_source), std::nullopt, std::nullopt };
    }
    return { TrackerValues::VisitedAppLocation::workspace, group };
}

void WorkspaceViewController::logVisit(bool)
{
    // The current visit is handed to the visit log.
    m_visitLog.logOnAppearance(visit());
}

} // namespace Moxary
