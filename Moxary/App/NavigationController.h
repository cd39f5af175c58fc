#pragma once

#include <Moxary/Views/Kit/HasActiveViewController.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;

namespace Moxary {

class NavigationBar;
class Route;

// A stack of view controllers under a navigation bar: the top one is shown, the bar's back button
// goes one step back. When the window keeps previous routes (the pages left by following links),
// the back button goes back along them instead, asking the window to show the route again through
// `routeRequested`.
class NavigationController : public ViewController, public HasActiveViewController
{
    Q_OBJECT
public:
    struct PreviousRoute
    {
        std::shared_ptr<Route> route;
        std::optional<QString> buttonTitle;
    };

    explicit NavigationController(QObject* parent = nullptr);

    // Bottom first.
    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;
    ViewController* previousViewController() const;
    // The controller that acts now: the top one, or what it names as acting when it is a
    // container itself (a tab or navigation controller), through any depth.
    ViewController* activeViewController() const override;

    void push(ViewController* controller);
    // Removes everything above `anchor` (when it is in the stack), then pushes.
    void push(ViewController* controller, ViewController* anchor);
    void popViewController();
    void popToViewController(ViewController* controller);
    void setViewControllers(const QList<ViewController*>& controllers);

    QList<PreviousRoute> previousRoutes() const { return m_previousRoutes; }
    void appendPreviousRoute(PreviousRoute previous);
    void clearPreviousRoutes();
    // Titles the back button after the page it returns to, not "Back".
    void setPrefersViewControllerTitleForBackButton(bool prefers);
    void setDisplaysBackButton(bool displays);

    NavigationBar* navigationBar() const { return m_bar; }
    void backButtonClicked();

Q_SIGNALS:
    void topViewControllerChanged(ViewController* top);
    void routeRequested(const std::shared_ptr<Route>& route, bool clearsPreviousRoutes);

protected:
    QWidget* loadView() override;

private:
    void install(ViewController* controller);
    void discardAbove(qsizetype index);
    void updateTopViewController();
    void updateBackButtonTitle();

    QList<QPointer<ViewController>> m_stack;
    QList<PreviousRoute> m_previousRoutes;
    QPointer<ViewController> m_top;
    NavigationBar* m_bar = nullptr;
    QLabel* m_titleLabel = nullptr;
    QStackedLayout* m_container = nullptr;
    bool m_prefersTitleForBackButton = true;
    bool m_displaysBackButton = true;
    QList<QMetaObject::Connection> m_titleConnections;
};

} // namespace Moxary
