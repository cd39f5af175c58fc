#pragma once

#include "ActionItemView.h"

#include <Moxary/Views/Kit/ViewController.h>
#include <Quendle/User.h>

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace Quendle {
class Organization;
class SignedInUser;
} // namespace Quendle

namespace Moxary {

class OrganizationController;
class ProfileView;
class UserController;

// The content of the profile popover: the signed-in user's card, one row per workspace the user
// fully belongs to (restricted memberships left out), then "Notification Settings" and "Logout".
// It follows the user's visible fields and the workspaces while it lives.
class ProfileViewController : public ViewController
{
    Q_OBJECT
public:
    struct Environment
    {
        // The web application's profile page.
        std::function<QUrl()> profileURL;
        // Opens a page in the user's browser; the desktop's default browser when empty.
        std::function<void(const QUrl&)> openURL;
    };

    ProfileViewController(std::shared_ptr<Quendle::SignedInUser> user, UserController& users,
        OrganizationController& organizations, Environment environment, QObject* parent = nullptr);

    ProfileView* profileView() const { return m_profileView; }
    // The workspaces shown, in order.
    QList<std::shared_ptr<Quendle::Organization>> shownOrganizations() const
    {
        return m_shownOrganizations;
    }
    // The height of the scrolling area of card and workspaces.
    int scrollAreaHeight() const;
    ActionItemView* actionItemView(ActionItemView::Item item) const;

    void reload();

Q_SIGNALS:
    // The card's "UPDATE": the popover shows the emotar picker with the user's emotar selected.
    void emotarPickerRequested(std::optional<Quendle::User::Emotar> selected);
    void notificationSettingsRequested();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void openProfilePage() const;

    std::shared_ptr<Quendle::SignedInUser> m_user;
    UserController& m_users;
    OrganizationController& m_organizations;
    Environment m_environment;
    ProfileView* m_profileView = nullptr;
    QWidget* m_stack = nullptr;
    QVBoxLayout* m_stackLayout = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QList<ActionItemView*> m_actionItems;
    QList<std::shared_ptr<Quendle::Organization>> m_shownOrganizations;
};

} // namespace Moxary
