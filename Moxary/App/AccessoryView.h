#pragma once

#include <Quendle/User.h>

#include <QWidget>

#include <optional>

namespace Moxary {

class BadgeView;
class Button;
class FocusView;
class ImportButton;
class UserImageView;

// The row of controls at the right end of a main window's navigation bar: the search button, the
// import queue button, the notification bell, the help button and the signed-in user's picture,
// with the badges that mark unread notifications, unread chat messages and an unverified account.
// The buttons only report clicks; the main window answers them and keeps the badges in step
// through the state setters below.
class AccessoryView : public QWidget
{
    Q_OBJECT
public:
    explicit AccessoryView(QWidget* parent = nullptr);

    // The design import queue as the import managers report it.
    struct ImportState
    {
        struct Importable
        {
            enum class Status { pending, executing, success, failure };
            Status status = Status::pending;
            // Completed and total units of an executing importable, when it reports progress.
            std::optional<std::pair<qint64, qint64>> units;
        };
        int preparePhotoshopImports = 0;
        QList<Importable> importables;
        int rejectedCollections = 0;
        int importInfoHints = 0;
        // Whether one of the import's version collections failed.
        bool anyCollectionFailed = false;
    };
    // The mean progress of the importables; without any, 1 when rejected collections wait.
    static double fractionCompleted(const ImportState& state);

    // A user without status leaves the badge as it is; only a verified account hides it.
    void setUserStatus(const std::optional<Quendle::User::Status>& status);
    // The chat's unread messages; none before the chat page was ever opened.
    void setUnreadChatMessages(const std::optional<int>& count);
    // The workspace's notification badge: none hides it.
    void setNotificationBadge(const std::optional<int>& badge);
    // The bell is tinted while the notification center is the top of the stack.
    void setNotificationCenterShown(bool shown);
    void setImportState(const ImportState& state);

    UserImageView* profileImageView() const { return m_profileImageView; }
    BadgeView* profileBadgeView() const { return m_profileBadgeView; }
    Button* supportButton() const { return m_supportButton; }
    BadgeView* supportBadgeView() const { return m_supportBadgeView; }
    Button* searchButton() const { return m_searchButton; }
    Button* searchWorkspaceTitleButton() const { return m_searchWorkspaceTitleButton; }
    FocusView* searchButtonContainerView() const { return m_searchContainer; }
    Button* notificationButton() const { return m_notificationButton; }
    BadgeView* notificationBadgeView() const { return m_notificationBadgeView; }
    std::optional<int> notificationBadge() const { return m_notificationBadge; }
    ImportButton* importButton() const { return m_importButton; }

Q_SIGNALS:
    void profileClicked();
    void supportClicked();
    void notificationClicked();
    void importClicked();
    void searchClicked();

private:
    QWidget* group(QWidget* content, BadgeView* badge, int badgeRightInset);

    UserImageView* m_profileImageView;
    BadgeView* m_profileBadgeView;
    Button* m_supportButton;
    BadgeView* m_supportBadgeView;
    Button* m_searchButton;
    Button* m_searchWorkspaceTitleButton;
    FocusView* m_searchContainer;
    Button* m_notificationButton;
    BadgeView* m_notificationBadgeView;
    ImportButton* m_importButton;
    std::optional<int> m_notificationBadge;
};

} // namespace Moxary
