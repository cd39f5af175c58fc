#include "LoginWindow.h"

#include "MFAVerificationView.h"

#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>

namespace Moxary {

LoginWindow::LoginWindow(UserController& users, NetworkClient& client,
    LoginView::Environment environment, QWidget* parent)
    : Window(parent)
    , m_users(users)
    , m_client(client)
{
    setObjectName(QStringLiteral("LoginWindow"));
    setWindowTitle(QStringLiteral("Moxary"));
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
        & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    m_stack = new QStackedWidget(this);
    m_loginView = new LoginView(users, client, std::move(environment));
    m_stack->addWidget(m_loginView);
    setContent(m_stack);
    setFixedSize(ptSize(380, 520));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    connect(m_loginView, &LoginView::multiFactorRequired, this,
        [this](const QString& token, bool setup) {
            if (!setup) {
                auto* verification = new MFAVerificationView(m_users, m_client, token);
                connect(verification, &MFAVerificationView::closeRequested, this,
                    [this, verification] { pop(verification); });
                connect(verification, &MFAVerificationView::helpRequested, m_loginView,
                    &LoginView::openMultiFactorHelp);
                push(verification);
                return;
            }
            // Setting a second factor up is not part of this build: say so instead of leaving
            // the user without an answer.
            Dialogs::Alert alert;
            alert.messageText = QStringLiteral("Login failed");
            alert.informativeText = QStringLiteral(
                "Your workspace requires multi-factor authentication. Set it up in the web "
                "application, then log in again.");
            Dialogs::shared().showAlert(this, alert, this, {});
        });
}

QWidget* LoginWindow::currentScreen() const
{
    return m_stack->currentWidget();
}

void LoginWindow::push(QWidget* screen)
{
    m_stack->addWidget(screen);
    m_stack->setCurrentWidget(screen);
}

void LoginWindow::pop(QWidget* screen)
{
    m_stack->removeWidget(screen);
    screen->deleteLater();
    m_stack->setCurrentWidget(m_loginView);
    m_loginView->handleField()->setFocus(Qt::OtherFocusReason);
}

} // namespace Moxary
