#pragma once

#include <Moxary/Onboarding/ProfileViewController.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <memory>

namespace Moxary {

class NavigationController;
class NetworkClient;

// The content of the popover that the signed-in user's avatar opens: the profile inside a
// navigation stack of its own, so that what the profile opens (the emotar picker) stays inside the
// popover and comes back to the profile. A new one is made for every opening.
class ProfilePopoverViewController : public ViewController
{
    Q_OBJECT
public:
    ProfilePopoverViewController(std::shared_ptr<Quendle::SignedInUser> user, UserController& users,
        OrganizationController& organizations, NetworkClient& client,
        ProfileViewController::Environment environment, QObject* parent = nullptr);

    NavigationController* childrenNavigationController() const
    {
        return m_childrenNavigationController;
    }
    ProfileViewController* profileViewController() const { return m_profileViewController; }

Q_SIGNALS:
    void notificationSettingsRequested();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void showEmotarPicker(std::optional<Quendle::User::Emotar> selected);

    UserController& m_users;
    NetworkClient& m_client;
    NavigationController* m_childrenNavigationController = nullptr;
    ProfileViewController* m_profileViewController = nullptr;
};

} // namespace Moxary
