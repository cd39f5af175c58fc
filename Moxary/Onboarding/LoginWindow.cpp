#include "LoginWindow.h"

#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Points.h>

#include <QGuiApplication>
#include <QScreen>

namespace Moxary {

LoginWindow::LoginWindow(
    UserController& users, NetworkClient& client, LoginView::Environment environment, QWidget* parent)
    : Window(parent)
{
    setObjectName(QStringLiteral("LoginWindow"));
    setWindowTitle(QStringLiteral("Moxary"));
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
        & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    m_loginView = new LoginView(users, client, std::move(environment));
    setContent(m_loginView);
    setFixedSize(ptSize(380, 520));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The verification and set-up screens of a second factor are not part of this build: say so
    // instead of leaving the user without an answer.
    connect(m_loginView, &LoginView::multiFactorRequired, this, [this](const QString&, bool setup) {
        Dialogs::Alert alert;
        alert.messageText = QStringLiteral("Login failed");
        alert.informativeText = setup
            ? QStringLiteral("Your workspace requires multi-factor authentication. Set it up in the "
                             "web application, then log in again.")
            : QStringLiteral("Your workspace requires multi-factor authentication, which this "
                             "version cannot verify yet. Please log in through the web application.");
        Dialogs::shared().showAlert(this, alert, this, {});
    });
}

} // namespace Moxary
