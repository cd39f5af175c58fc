/*
 * Keeps the login view at the bottom of a QStackedWidget and stacks second-factor screens above
 * it. The view's multiFactorRequired opens set-up or verification. Set-up's verificationRequested
 * pushes a verification right after the set-up screen, and a confirmed set-up pushes the success
 * screen after that verification. push trims everything above its anchor before adding; pop
 * removes a screen with all those above it. Removed screens are deleted later, not at once.
 */
#include "LoginWindow.h"

#include "MFASetupView.h"
#include "MFASuccessView.h"
#include "MFAVerificationView.h"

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
    // Centred once, on the primary screen's available area; with no primary screen the window
    // keeps its default position.
    setFixedSize(ptSize(380, 520));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    connect(m_loginView, &LoginView::multiFactorRequired, this,
        [this](const QString& token, bool setupRequired) {
            if (setupRequired)
                pushSetup(token);
            else
                pushVerification(token, false);
        });
}

void LoginWindow::pushVerification(const QString& token, bool isSetupVerification, QWidget* after)
{
    auto* verification = new MFAVerificationView(m_users, m_client, token, isSetupVerification);
    connect(verification, &MFAVerificationView::closeRequested, this,
        [this, verification] { pop(verification); });
    // Help requests go to the login view, which holds the environment's help address.
    connect(verification, &MFAVerificationView::helpRequested, m_loginView,
        &LoginView::openMultiFactorHelp);
    // The success screen goes directly over this verification, dropping anything above it.
    connect(verification, &MFAVerificationView::setupConfirmed, this,
        [this, verification](const QString& sessionToken, const QStringList& recoveryCodes) {
            auto model = std::make_unique<MFASuccessViewModel>(
                sessionToken, recoveryCodes, m_client, m_users);
            push(new MFASuccessView(std::move(model)), verification);
        });
    // With no `after` the verification lands over whatever is on top, such as the login view for a
    // sign-in that needs a code.
    push(verification, after ? after : m_stack->currentWidget());
}

void LoginWindow::pushSetup(const QString& token)
{
    auto* setup = new MFASetupView(std::make_unique<MFASetupViewModel>(token, m_client));
    connect(setup, &MFASetupView::closeRequested, this, [this, setup] { pop(setup); });
    connect(setup, &MFASetupView::helpRequested, m_loginView, &LoginView::openMultiFactorHelp);
    connect(setup, &MFASetupView::verificationRequested, this,
        [this, setup](const QString& stepToken) {
            pushVerification(stepToken, true, setup);
        });
    push(setup, m_stack->currentWidget());
}

QWidget* LoginWindow::currentScreen() const
{
    return m_stack->currentWidget();
}

// Stack [login, setup, verify] with after = setup: verify is discarded, then the new screen goes
// on top, giving [login, setup, new]. The count check never removes index 0. An `after` not in the
// stack clears it down to the login view.
void LoginWindow::push(QWidget* screen, QWidget* after)
{
    // Whatever lay above `after` goes, so the stack reads as the way the user came.
    while (m_stack->count() > 1 && m_stack->widget(m_stack->count() - 1) != after)
        discard(m_stack->widget(m_stack->count() - 1));
    m_stack->addWidget(screen);
    m_stack->setCurrentWidget(screen);
}

void LoginWindow::pop(QWidget* screen)
{
    // Unknown screens (index −1) and the login view itself (index 0) are ignored.
    const int index = m_stack->indexOf(screen);
    if (index <= 0)
        return;
    // The screens above the one that leaves go with it.
    while (m_stack->count() > index)
        discard(m_stack->widget(m_stack->count() - 1));
    m_stack->setCurrentIndex(index - 1);
    if (m_stack->currentWidget() == m_loginView)
        m_loginView->handleField()->setFocus(Qt::OtherFocusReason);
}

// pop runs inside the closing screen's own closeRequested emission. deleteLater defers destruction
// until that emission has returned.
void LoginWindow::discard(QWidget* screen)
{
    m_stack->removeWidget(screen);
    screen->deleteLater();
}

} // namespace Moxary
