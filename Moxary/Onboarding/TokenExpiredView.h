#pragma once

#include <Moxary/Foundation/NotificationObserverCollection.h>

#include <QWidget>

#include <optional>

namespace Moxary {

class Button;
class UserController;

// The sheet over the main window when a workspace's session length has run out: it says that the
// workspace asks for a new sign-in every so often and its one button signs out (the login window
// follows). It closes its sheet on the next sign-in or sign-out, whoever causes it.
//
//     auto* sheet = new Sheet(mainWindow);
//     sheet->setContent(new TokenExpiredView(users, users.sessionDurationInMinutes()));
//     sheet->present();
class TokenExpiredView : public QWidget
{
    Q_OBJECT
public:
    TokenExpiredView(UserController& users, std::optional<qint64> sessionDurationMinutes,
        QWidget* parent = nullptr);

    // " every 2 weeks": the largest whole unit of the session's length; empty without one.
    static QString sessionDurationText(std::optional<qint64> minutes);

    QString title() const;
    QString message() const;
    Button* loginButton() const { return m_loginButton; }

private:
    UserController& m_users;
    QString m_title;
    QString m_message;
    Button* m_loginButton = nullptr;
    NotificationObserverCollection m_observers;
};

} // namespace Moxary
