/*
 * Builds the profile popover's content as a bare root widget that holds a child
 * NavigationController, with the profile as the bottom page. The constructor makes both
 * controllers and wires up the profile's requests: an emotar picker request pushes a new picker
 * page, and a notification-settings request is passed on through this controller's own signal.
 * When the view loads, the profile becomes the whole stack. The navigation bar then shows only for
 * pages above the profile, and the window is resized after each change of top page.
 */
#include "ProfilePopoverViewController.h"

#include "NavigationController.h"

#include <Moxary/Onboarding/EmotarPicker.h>
#include <Moxary/Views/Controls/NavigationBar.h>

#include <QVBoxLayout>

namespace Moxary {

namespace {

// The emotar picker as a page of the popover's navigation stack.
class EmotarPickerViewController final : public ViewController
{
public:
    // Holds references to the user and network controllers, so both must outlive this page; the
    // picker widget receives them in loadView.
    EmotarPickerViewController(
        UserController& users, NetworkClient& client, std::optional<Quendle::User::Emotar> selected)
        : m_users(users)
        , m_client(client)
        , m_selected(selected)
    {
        setTitle(QStringLiteral("How's your mood?"));
    }

protected:
    QWidget* loadView() override { return new EmotarPicker(m_users, m_client, m_selected); }

private:
    UserController& m_users;
    NetworkClient& m_client;
    std::optional<Quendle::User::Emotar> m_selected;
};

} // namespace

ProfilePopoverViewController::ProfilePopoverViewController(
    std::shared_ptr<Quendle::SignedInUser> user, UserController& users,
    OrganizationController& organizations, NetworkClient& client,
    ProfileViewController::Environment environment, QObject* parent)
    : ViewController(parent)
    , m_users(users)
    , m_client(client)
{
    m_childrenNavigationController = new NavigationController(this);
    m_profileViewController
        = new ProfileViewController(std::move(user), users, organizations, std::move(environment));
    connect(m_profileViewController, &ProfileViewController::emotarPickerRequested, this,
        &ProfilePopoverViewController::showEmotarPicker);
    connect(m_profileViewController, &ProfileViewController::notificationSettingsRequested, this,
        &ProfilePopoverViewController::notificationSettingsRequested);
}

QWidget* ProfilePopoverViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("ProfilePopoverView"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_childrenNavigationController->view());
    return root;
}

// The direct call after setting the stack applies the bar state even if no top-change signal came
// for the root.
void ProfilePopoverViewController::viewDidLoad()
{
    // The profile is the root and needs no bar; what it opens gets one, to come back.
    auto updateBar = [this](ViewController* top) {
        m_childrenNavigationController->navigationBar()->setVisible(top != m_profileViewController);
        // Resizing the window to its content lets the popover grow or shrink as the bar appears or
        // hides.
        if (QWidget* window = view()->window())
            window->adjustSize();
    };
    connect(m_childrenNavigationController, &NavigationController::topViewControllerChanged, this,
        updateBar);
    m_childrenNavigationController->setViewControllers({ m_profileViewController });
    updateBar(m_childrenNavigationController->topViewController());
}

// Every request pushes a fresh picker seeded with the given selection, and the bar's back button
// returns to the profile.
void ProfilePopoverViewController::showEmotarPicker(std::optional<Quendle::User::Emotar> selected)
{
    m_childrenNavigationController->push(
        new EmotarPickerViewController(m_users, m_client, selected));
}

} // namespace Moxary
