#pragma once

#include "NavigationTitleViewProviding.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Routing/Routing.h>
#include <Moxary/Views/Kit/TabController.h>

#include <QPointer>

class QTimer;

#include <functional>
#include <memory>

namespace Quendle {
class Project;
}

namespace Moxary {

class BadgeView;
class PreferencesController;
class SegmentedControl;

// What the main window shows for one open project: its dashboard, flows board and styleguide as
// three tabs switched by a segmented control in the navigation bar's title area. Routes go to
// the tab that owns them; a dot over the title marks colour and text-style candidates waiting.
// The tabs' own controllers come from their areas; those that take routes implement `Routing`.
class ProjectTabController : public TabController,
                             public Routing,
                             public NavigationTitleViewProviding
{
    Q_OBJECT
public:
    enum Position { dashboard = 0, flows = 1, styleguide = 2 };

    struct Tabs
    {
        ViewController* dashboard = nullptr;
        ViewController* flows = nullptr;
        ViewController* styleguide = nullptr;
        // The identifiers of the project's flows, and the one the flows board shows.
        std::function<QStringList()> flowIdentifiers;
        std::function<std::optional<QString>()> shownFlowIdentifier;
        // Whether the project stays open: the signed-in user's identifier (none when nobody is
        // signed in) and whether the barrel controller still has the project loaded.
        std::function<std::optional<QString>()> signedInUserIdentifier = {};
        std::function<bool(const QString& projectIdentifier)> isLoaded = {};
        // Marks the flows hint as shown once and for all.
        std::function<void()> markFlowsHintDismissed = {};
    };

    ProjectTabController(std::shared_ptr<Quendle::Project> project,
        PreferencesController& preferences, Tabs tabs, QObject* parent = nullptr);
    ~ProjectTabController() override;

    const std::shared_ptr<Quendle::Project>& project() const { return m_project; }
    QString projectIdentifier() const;
    SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    BadgeView* candidatesBadgeView() const { return m_candidatesBadge; }
    QWidget* navigationTitleView() const override { return m_titleView; }

    void setIndex(int index) override;
    // Shows or hides the candidates' dot from the project's candidate lists.
    void updateCandidatesBadge();

    // After screens were added: a hint pointing at the flows tab, closed after five seconds.
    void showFlowsHint();
    QWidget* flowsHint() const { return m_flowsHint; }
    // Closes the project when it was archived or deleted, or the user left it; only changes
    // made by somebody else are explained in an alert.
    void checkAvailability(ChangeSource source);

    // Routing
    bool canRoute(const Route& route) const override;
    void route(const std::shared_ptr<Route>& route) override;
    std::shared_ptr<Route> currentRoute() const override;

    // The first project tab among a container's children.
    static ProjectTabController* find(const QList<ViewController*>& children);

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;

private:
    void reloadSegments();
    void select(int position);
    void segmentClicked(int position);
    bool isOwnProject(const Route& route) const;
    void logVisitedApp();
    void sendVisitedApp();
    void observe();

    std::shared_ptr<Quendle::Project> m_project;
    PreferencesController& m_preferences;
    Tabs m_tabs;
    SegmentedControl* m_segmentedControl;
    QPointer<QWidget> m_titleView;
    BadgeView* m_candidatesBadge;
    QPointer<QWidget> m_flowsHint;
    QTimer* m_flowsHintTimer = nullptr;
    bool m_isVisitedAppEventHandled = false;
};

} // namespace Moxary
