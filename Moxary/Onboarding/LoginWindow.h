#pragma once

#include "LoginView.h"

#include <Moxary/Views/Kit/Window.h>

class QStackedWidget;

namespace Moxary {

// The window shown while nobody is signed in: 380 by 520 points, titled "Moxary", closable but
// not resizable, centred when made. Its content is the login view; the screens of a second factor
// (its verification, or its set-up followed by the verification of a first code and the recovery
// codes) are stacked over it, each after the screen that opened it. The shell makes it when the session ends and closes it on the next sign-in.
class LoginWindow : public Window
{
    Q_OBJECT
public:
    LoginWindow(UserController& users, NetworkClient& client, LoginView::Environment environment,
        QWidget* parent = nullptr);

    LoginView* loginView() const { return m_loginView; }
    // The screen on top: the login view or a second factor's.
    QWidget* currentScreen() const;

    // Each screen goes right after `after` (the screen on top when none).
    void pushVerification(
        const QString& token, bool isSetupVerification, QWidget* after = nullptr);
    void pushSetup(const QString& token);

private:
    void push(QWidget* screen, QWidget* after);
    // Back to the screen below `screen`.
    void pop(QWidget* screen);
    void discard(QWidget* screen);

    UserController& m_users;
    NetworkClient& m_client;
    QStackedWidget* m_stack = nullptr;
    LoginView* m_loginView = nullptr;
};

} // namespace Moxary
