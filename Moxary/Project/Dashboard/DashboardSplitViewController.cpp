/*
 * Builds the Dashboard tab as a horizontal splitter, with the dashboard controller's view on the
 * left and an inspector column on the right, and forwards routing and the screen commands to that
 * controller. The splitter exists only after loadView. loadView reads its state from QSettings
 * under splitterStateKey, and saveSplitterState writes it back; the destructor also calls
 * saveSplitterState. A route is accepted only for a fixed set of destinations whose barrel
 * identifier matches the project's.
 */
#include "DashboardSplitViewController.h"

#include <Moxary/Foundation/Routing/Route.h>

#include <Quendle/Project.h>

#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

namespace Moxary {

// The dashboard controller is parented to this controller and registered with addChild; the
// inspector factory is only stored here and is called when the view loads.
DashboardSplitViewController::DashboardSplitViewController(std::shared_ptr<Quendle::Project> project,
    DashboardViewController::Services services, std::function<QWidget*()> makeInspector, QObject* parent)
    : ViewController(parent)
    , m_dashboard(new DashboardViewController(std::move(project), std::move(services), this))
    , m_makeInspector(std::move(makeInspector))
{
    setTitle(tr("Dashboard"));
    addChild(m_dashboard);
}

DashboardSplitViewController::~DashboardSplitViewController()
{
    // Saving here keeps the divider's place after the tab closes; if the view never loaded,
    // m_splitter is null and nothing is written.
    saveSplitterState();
}

QSplitter* DashboardSplitViewController::splitter() const
{
    return m_splitter;
}

void DashboardSplitViewController::saveSplitterState() const
{
    // m_splitter is a QPointer, so it becomes null once Qt deletes the splitter with its view, and
    // a late call then writes nothing.
    if (m_splitter)
        QSettings().setValue(QLatin1String(splitterStateKey), m_splitter->saveState());
}

QWidget* DashboardSplitViewController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, view);
    m_splitter->setObjectName(QStringLiteral("dashboardSplitter"));
    m_splitter->setHandleWidth(1);
    m_splitter->addWidget(m_dashboard->view());
    // A missing factory, or one that returns null, still gives a plain placeholder, so the
    // splitter always has two panes for the stretch, collapse and size calls below.
    QWidget* inspector = m_makeInspector ? m_makeInspector() : nullptr;
    if (!inspector) {
        inspector = new QWidget;
        inspector->setObjectName(QStringLiteral("inspectorColumn"));
    }
    // A zero minimum width lets the splitter collapse the inspector completely.
    inspector->setMinimumWidth(0);
    m_splitter->addWidget(inspector);
    // The dashboard takes the window's width changes; the inspector may be collapsed.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, true);
    // The 900/280 split applies only when nothing was saved; a stored state is restored
    // afterwards, once both panes exist, and overrides it.
    m_splitter->setSizes({ 900, 280 });
    const QByteArray state = QSettings().value(QLatin1String(splitterStateKey)).toByteArray();
    if (!state.isEmpty())
        m_splitter->restoreState(state);
    layout->addWidget(m_splitter);
    return view;
}

bool DashboardSplitViewController::canRoute(const Route& route) const
{
    using Destination = Route::Destination;
    // Destinations outside this list are refused outright. A listed one is accepted only when the
    // route names this project's barrel, so a screen route for another project, or one without a
    // barrel identifier, returns false.
    switch (route.destination()) {
    case Destination::project:
    case Destination::extensions:
    case Destination::extensionOptions:
    case Destination::screen:
    case Destination::annotation:
    case Destination::dot:
        break;
    default:
        return false;
    }
    const auto& project = m_dashboard->project();
    return project && route.barrelIdentifier
        && route.barrelIdentifier->identifier == QString::fromStdString(project->identifier.rawValue);
}

void DashboardSplitViewController::route(const std::shared_ptr<Route>& route)
{
    m_dashboard->route(route);
}

std::shared_ptr<Route> DashboardSplitViewController::currentRoute() const
{
    return m_dashboard->currentRoute();
}

} // namespace Moxary

namespace Moxary {

std::optional<std::vector<std::shared_ptr<Quendle::Screen>>> DashboardSplitViewController::selectedScreens() const
{
    const auto& project = m_dashboard->project();
    // Returning nullopt before the screens map exists tells "not loaded" apart from an empty
    // selection; once loaded, previewScreens gives the selection.
    if (!project || !project->screensByIdentifier())
        return std::nullopt;
    return m_dashboard->previewScreens();
}

void DashboardSplitViewController::deleteSelectedScreens()
{
    m_dashboard->deleteSelectedScreens();
}

void DashboardSplitViewController::renameSelectedScreen(ViewController* /*presentingFrom*/)
{
    // The dashboard presents the rename sheet over its own view.
    m_dashboard->renameSelectedScreen();
}

// Checking first makes the menu command do nothing when the dashboard declines.
void DashboardSplitViewController::setFirstSelectedScreenAsThumbnail()
{
    // The dashboard's own rule also declines the project's current thumbnail.
    if (m_dashboard->canSetSelectedScreenAsThumbnail())
        m_dashboard->setSelectedScreenAsThumbnail();
}

void DashboardSplitViewController::manageTags(QWidget* /*window*/)
{
    m_dashboard->manageSelectedScreensTags();
}

} // namespace Moxary
