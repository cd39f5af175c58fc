/*
 * Runs one open project's three tabs behind a segmented control that sits inside a title view, and
 * keeps the control's selection and the tab index in step. The constructor styles the control,
 * connects its selection and click signals, sets the candidates' dot and registers the
 * notification observers. viewDidLoad then builds the segments and adds the project to the recent
 * ones. Routes are checked and handed to whichever tab owns their destination, and the current
 * route is read back from the selected segment. Notifications keep the dot current and close the
 * project once it is no longer available, while one flag decides whether an appearance sends a
 * "Visited app" event.
 */
#include "ProjectTabController.h"

#include "NavigationController.h"
#include "PreferencesController.h"
#include "RecentBarrelsController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/SegmentedControl.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/States/BadgeView.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <QResizeEvent>
#include <QTimer>

namespace Moxary {
namespace {

// The title view: the segmented control filling it, the candidates' dot over its top right.
class TitleView : public QWidget
{
public:
    TitleView(SegmentedControl* control, BadgeView* badge)
        : m_control(control)
        , m_badge(badge)
    {
        control->setParent(this);
        badge->setParent(this);
        // Raised after both are parented, so the dot, which overlaps the control's top right, is
        // drawn above the segments rather than beneath them.
        badge->raise();
    }
    // The control's own size leaves out the wider flows segment; the title view takes the
    // segments' whole extent so that the last title is not cut short.
    QSize sizeHint() const override
    {
        // Unites the buttons' rectangles. For example, buttons 91, 108 and 91 wide placed side by
        // side from x 0 give an extent 290 wide, which is then grown to the control's own hint in
        // any dimension where that hint is larger.
        QRect extent;
        for (const auto* button : m_control->buttons())
            extent |= button->geometry();
        return extent.size().expandedTo(m_control->sizeHint());
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_control->setGeometry(rect());
        const QSize badge = m_badge->sizeHint();
        // The dot keeps its preferred size, is inset pt(8) from the right edge and pt(3) from the
        // top, and so follows the right edge whenever the view is resized.
        m_badge->setGeometry(width() - pt(8) - badge.width(), pt(3), badge.width(), badge.height());
    }

private:
    SegmentedControl* m_control;
    BadgeView* m_badge;
};

} // namespace

// The base is initialised before m_tabs receives the moved tabs, so the three pointers are still
// read here. Their order gives indices 0, 1 and 2 that match Position, and reloadSegments builds
// the segments in that same order.
ProjectTabController::ProjectTabController(std::shared_ptr<Quendle::Project> project,
    PreferencesController& preferences, Tabs tabs, QObject* parent)
    : TabController({ tabs.dashboard, tabs.flows, tabs.styleguide }, parent)
    , m_project(std::move(project))
    , m_preferences(preferences)
    , m_tabs(std::move(tabs))
    , m_segmentedControl(new SegmentedControl)
    , m_candidatesBadge(new BadgeView)
{
    m_segmentedControl->setSegmentWidth(91);
    m_segmentedControl->setRoundsAllCorners(true);
    m_segmentedControl->setDisplaysSeparator(false);
    m_segmentedControl->setSegmentBackgroundColor(ColorRef(QColor(Qt::transparent)));
    m_segmentedControl->setSelectedSegmentBackgroundColor(ColorRef(Colors::paletteAmber()));
    m_segmentedControl->setSelectedSegmentHighlightedBackgroundColor(
        ColorRef(Colors::paletteAmber().darker(115)));
    // The title view becomes the parent of the control and the badge through its constructor, so
    // deleting the title view also deletes both of them.
    m_titleView = new TitleView(m_segmentedControl, m_candidatesBadge);
    connect(m_segmentedControl, &SegmentedControl::selectionChanged, this, [this](int selected) {
        // A negative value is ignored. The index check stops a second switch when setIndex has
        // already moved the tab and then synced the control.
        if (selected >= 0 && selected != index()) {
            setIndex(selected);
            logVisitedApp();
        }
    });
    connect(m_segmentedControl, &SegmentedControl::segmentClicked, this,
        &ProjectTabController::segmentClicked);
    // The dot reflects the project's current lists from the start, before any change notification
    // arrives.
    updateCandidatesBadge();
    observe();
}

ProjectTabController::~ProjectTabController()
{
    // m_titleView is a QPointer, so if something else has already destroyed the title view this
    // deletes null and does nothing.
    delete m_titleView.data();
}

QString ProjectTabController::projectIdentifier() const
{
    return QString::fromStdString(m_project->identifier.rawValue);
}

void ProjectTabController::viewDidLoad()
{
    TabController::viewDidLoad();
    // Segments are built here rather than in the constructor. They are built again whenever the
    // flows mark has to go.
    reloadSegments();
    RecentBarrelsController::addProject(projectIdentifier(), m_preferences);
}

void ProjectTabController::reloadSegments()
{
    // Selected segment indices are used directly as tab indices, so these three must stay in
    // Position order.
    SegmentedControl::Segment dashboardSegment { tr("Dashboard"), QStringLiteral("⇧⌘D"),
        std::nullopt, std::nullopt, std::nullopt };
    // Until the flows tab was first clicked, it is marked new.
    SegmentedControl::Segment flowsSegment = m_preferences.flowTabClicked()
        ? SegmentedControl::Segment { tr("Flows"), QStringLiteral("⇧⌘L"), std::nullopt,
              std::nullopt, std::nullopt }
        : SegmentedControl::Segment { tr("Flows"), std::nullopt, tr("NEW"), std::nullopt, 108 };
    SegmentedControl::Segment styleguideSegment { tr("Styleguide"), QStringLiteral("⇧⌘G"),
        std::nullopt, std::nullopt, std::nullopt };
    // Replaces all segments at once. segmentClicked calls this again after the first click on
    // flows so that the NEW mark disappears.
    m_segmentedControl->setSegments({ dashboardSegment, flowsSegment, styleguideSegment });
}

void ProjectTabController::setIndex(int position)
{
    // The base moves the tab first. The control is then synced only when it differs, so the
    // selection handler finds selected equal to index() and does not switch again.
    TabController::setIndex(position);
    if (m_segmentedControl->selectedIndex() != position)
        m_segmentedControl->setSelectedIndex(position);
}

void ProjectTabController::select(int position)
{
    // When the control already shows the position but the tab lags behind, the tab is switched
    // directly. When both already match, nothing happens.
    if (m_segmentedControl->selectedIndex() != position)
        m_segmentedControl->setSelectedIndex(position);
    else if (index() != position)
        setIndex(position);
}

void ProjectTabController::segmentClicked(int position)
{
    // This tests the control's selected index, not the clicked position. The event is therefore
    // tracked for every click while flows is selected.
    if (m_segmentedControl->selectedIndex() == flows) {
        if (!m_preferences.flowTabClicked()) {
            m_preferences.setFlowTabClicked(true);
            reloadSegments();
            // After the rebuild, setIndex puts both the tab and the control back on flows.
            setIndex(flows);
        }
        Tracker::track(QStringLiteral("Clicked flows button on dashboard"));
    }
    // Back on the dashboard, the pages followed from links are forgotten.
    if (position == dashboard) {
        // Without a NavigationController ancestor there are no stored routes to clear.
        if (auto* navigation = ancestor<NavigationController>())
            navigation->clearPreviousRoutes();
    }
}

void ProjectTabController::observe()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(BarrelNotification::didChange, m_project.get(), this,
        [this](const Notification& notification) {
            const auto keyPaths = ModelChangeNotification::keyPaths(notification);
            // Only changes whose key paths name candidate colours or candidate text styles refresh
            // the dot. A notification that carries no key paths is ignored.
            if (keyPaths
                && (keyPaths->contains(BarrelNotification::KeyPath::candidateColors)
                    || keyPaths->contains(BarrelNotification::KeyPath::candidateTextStyles)))
                updateCandidatesBadge();
        });
    const auto availability = [this](const Notification& notification) {
        checkAvailability(ModelChangeNotification::changeSource(notification));
    };
    // One handler serves both a change in this project's members and a change in the barrel
    // controller's project lists.
    center.addObserver(BarrelNotification::membersDidChange, m_project.get(), this, availability);
    center.addObserver(
        BarrelController::projectsDidChangeNotification, nullptr, this, availability);
    // The notification is observed with this controller as its sender. If the info key is true,
    // the event is sent at once. In either case the flag makes the next logVisitedApp skip its own
    // event.
    center.addObserver(QLatin1String(Tracker::shouldLogVisitedAppEventNotification), this, this,
        [this](const Notification& notification) {
            if (notification.userInfo.value(QLatin1String(Tracker::logsVisitedAppEventNowKey))
                    .toBool())
                sendVisitedApp();
            m_isVisitedAppEventHandled = true;
        });
}

void ProjectTabController::sendVisitedApp()
{
    const int position = index();
    // Index 0 reports "Project", index 1 reports "Flow", and any other index reports "Project
    // styleguide".
    const QString location = position == dashboard ? QStringLiteral("Project")
        : position == flows                        ? QStringLiteral("Flow")
                                                   : QStringLiteral("Project styleguide");
    Tracker::track(QStringLiteral("Visited app"), { { QStringLiteral("Location"), location } },
        Tracker::GroupSource {
            Tracker::GroupSource::Kind::project, projectIdentifier(), std::nullopt, std::nullopt });
}

void ProjectTabController::logVisitedApp()
{
    // A view that logged this appearance itself has said so beforehand.
    if (m_isVisitedAppEventHandled) {
        m_isVisitedAppEventHandled = false;
        return;
    }
    sendVisitedApp();
}

void ProjectTabController::viewDidAppear()
{
    TabController::viewDidAppear();
    logVisitedApp();
}

void ProjectTabController::viewDidDisappear()
{
    TabController::viewDidDisappear();
    m_isVisitedAppEventHandled = false;
}

void ProjectTabController::checkAvailability(ChangeSource source)
{
    const auto user
        = m_tabs.signedInUserIdentifier ? m_tabs.signedInUserIdentifier() : std::nullopt;
    // With no user callback, or nobody signed in, nothing is checked and the project stays open.
    if (!user)
        return;
    const bool archived = m_project->status == Quendle::Barrel::Status::archived;
    // A missing isLoaded callback counts as not loaded, which closes the project.
    const bool loaded = m_tabs.isLoaded && m_tabs.isLoaded(projectIdentifier());
    const auto& members = m_project->members();
    // Entries that are null or have no user are skipped. Identifiers are compared as QStrings.
    const bool member = std::any_of(members.cbegin(), members.cend(), [&user](const auto& entry) {
        return entry && entry->user
            && QString::fromStdString(entry->user->identifier.rawValue) == *user;
    });
    if (!archived && loaded && member)
        return;
    auto* navigation = ancestor<NavigationController>();
    // The window is taken before the pop, which removes the project's pages from the navigation
    // stack, so the alert below still has a window to attach to.
    QWidget* window = view()->window();
    // Returns to the first controller on the stack. Nothing is popped when there is no navigation
    // controller or its stack is empty.
    if (navigation && !navigation->viewControllers().isEmpty())
        navigation->popToViewController(navigation->viewControllers().first());
    // The user's own change needs no explanation.
    if (source == ChangeSource::api)
        return;
    Dialogs::Alert alert;
    alert.messageText = tr("Project not available anymore");
    // Any case other than archived, whether the project is unloaded or the user is no longer a
    // member, gets the deleted-or-removed text.
    alert.informativeText = archived
        ? tr("It was probably archived, please contact the owner.")
        : tr("It was either deleted or you were removed, please contact the owner.");
    Dialogs::shared().showAlert(window, alert, nullptr, {});
}

void ProjectTabController::showFlowsHint()
{
    const auto& buttons = m_segmentedControl->buttons();
    // The hint is anchored to the second button, the flows segment. With fewer than two buttons
    // the method returns before the timer is started or the hint is marked dismissed.
    if (buttons.size() < 2)
        return;
    QWidget* anchor = buttons[1];
    if (m_flowsHint)
        m_flowsHint->close();
    // The previous hint is closed first. Because popovers delete themselves on close, the pointer
    // is reset by hand as well.
    m_flowsHint = nullptr;
    // If the anchor is not visible in a window, no popover appears, but the timer is still started
    // and the hint is still marked dismissed below.
    if (anchor->window() && anchor->isVisible()) {
        auto* popover = new Popover(anchor->window());
        popover->setAttribute(Qt::WA_DeleteOnClose);
        auto* label = makeLabel(systemFont(13), Colors::labelColor());
        label->setWordWrap(true);
        label->setPlainText(
            tr("We added your screens successfully, start creating your flows here"));
        label->setContentsMargins(pt(12), pt(4), pt(12), pt(8));
        label->setFixedSize(pt(280), pt(64));
        popover->setContent(label);
        popover->showFor(anchor, Qt::BottomEdge);
        m_flowsHint = popover;
    }
    // A single timer is reused. Starting it again restarts the countdown, so the latest hint
    // closes 5000 ms after the last call.
    if (!m_flowsHintTimer) {
        m_flowsHintTimer = new QTimer(this);
        m_flowsHintTimer->setSingleShot(true);
        connect(m_flowsHintTimer, &QTimer::timeout, this, [this] {
            if (m_flowsHint)
                m_flowsHint->close();
        });
    }
    m_flowsHintTimer->start(5000);
    if (m_tabs.markFlowsHintDismissed)
        m_tabs.markFlowsHintDismissed();
}

void ProjectTabController::updateCandidatesBadge()
{
    // A missing list counts as empty. For example, 0 colours and 2 text styles still show the dot.
    const std::size_t colors = m_project->candidateColors ? m_project->candidateColors->size() : 0;
    const std::size_t textStyles
        = m_project->candidateTextStyles ? m_project->candidateTextStyles->size() : 0;
    m_candidatesBadge->setShown(colors + textStyles > 0);
}

bool ProjectTabController::isOwnProject(const Route& route) const
{
    // Matches only project barrel identifiers whose identifier equals this project's identifier.
    return route.barrelIdentifier && route.barrelIdentifier->isProject()
        && route.barrelIdentifier->identifier == projectIdentifier();
}

bool ProjectTabController::canRoute(const Route& route) const
{
    using D = Route::Destination;
    // List-level destinations are always refused. Styleguide items defer to the styleguide tab.
    // Flow destinations need their flow identifier among the project's flows. Any value outside
    // the switch falls through to false.
    switch (route.destination()) {
    case D::projects:
    case D::styleguides:
    case D::styleguide:
    case D::notifications:
        return false;
    case D::project:
    case D::annotation:
    case D::dot:
    case D::screen:
    case D::extensions:
    case D::extensionOptions:
        return isOwnProject(route);
    case D::colors:
    case D::textStyles:
    case D::spacing:
    case D::components: {
        // A styleguide tab that does not implement Routing refuses these routes.
        const auto* styleguideTab = dynamic_cast<const Routing*>(m_tabs.styleguide);
        return styleguideTab && styleguideTab->canRoute(route);
    }
    case D::flow:
    case D::flowGroup:
    case D::flowDot:
        return route.flowIdentifier && m_tabs.flowIdentifiers
            && m_tabs.flowIdentifiers().contains(*route.flowIdentifier);
    }
    return false;
}

void ProjectTabController::route(const std::shared_ptr<Route>& route)
{
    // A null route is ignored without changing the tab.
    if (!route)
        return;
    using D = Route::Destination;
    // A tab that does not implement Routing drops the route after the tab has already been
    // selected.
    const auto handTo = [&route](ViewController* tab) {
        if (auto* routing = dynamic_cast<Routing*>(tab))
            routing->route(route);
    };
    switch (route->destination()) {
    case D::projects:
    case D::styleguides:
    case D::styleguide:
    case D::notifications:
        return;
    case D::project:
    case D::annotation:
    case D::dot:
        select(dashboard);
        handTo(m_tabs.dashboard);
        return;
    case D::screen:
        // A screen of a flow shows the flows tab; the dashboard still opens the screen.
        select(route->flowIdentifier ? flows : dashboard);
        handTo(m_tabs.dashboard);
        return;
    case D::extensions:
    case D::extensionOptions:
        // Extension routes go to whichever of the styleguide or dashboard tabs is showing, without
        // switching tabs. On the flows tab they are dropped.
        if (index() == styleguide)
            handTo(m_tabs.styleguide);
        else if (index() == dashboard)
            handTo(m_tabs.dashboard);
        return;
    case D::colors:
    case D::textStyles:
    case D::spacing:
    case D::components:
        select(styleguide);
        handTo(m_tabs.styleguide);
        return;
    case D::flow:
    case D::flowGroup:
    case D::flowDot:
        select(flows);
        handTo(m_tabs.flows);
        return;
    }
}

std::shared_ptr<Route> ProjectTabController::currentRoute() const
{
    // The result comes from the control's selection rather than from index(). The dashboard always
    // yields a project route, while flows yields a route only when the board shows a flow.
    switch (m_segmentedControl->selectedIndex()) {
    case dashboard:
        return Route::project(projectIdentifier());
    case flows: {
        const auto flow = m_tabs.shownFlowIdentifier ? m_tabs.shownFlowIdentifier() : std::nullopt;
        return flow ? Route::flow(projectIdentifier(), *flow) : nullptr;
    }
    case styleguide: {
        const auto* routing = dynamic_cast<const Routing*>(m_tabs.styleguide);
        return routing ? routing->currentRoute() : nullptr;
    }
    default:
        return nullptr;
    }
}

ProjectTabController* ProjectTabController::find(const QList<ViewController*>& children)
{
    for (ViewController* child : children) {
        // qobject_cast works through ProjectTabController's Q_OBJECT metadata. The first match is
        // returned, or null when there is none.
        if (auto* tab = qobject_cast<ProjectTabController*>(child))
            return tab;
    }
    return nullptr;
}

} // namespace Moxary
