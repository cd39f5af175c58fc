#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Session/SignInPages.h>

#include <QPointer>
#include <QWidget>

#include <functional>

namespace Moxary {

class Button;
class FocusTextField;
class LoadingBar;
class ProgressIndicator;
class SecureFocusTextField;
class UserController;

// The login window's content while nobody is signed in: a password sign-in with a handle
// (e-mail address or user name), browser sign-ins (Figma, Google, the workspace's single sign-on)
// and links to the forgot-password and registration pages. A successful sign-in is announced by
// the user controller; the shell replaces the login window on it, this view does nothing for that.
//
//     LoginView::Environment environment;
//     environment.webAppURL = [] { return APIConfigurationController::shared().webAppURL(); };
//     auto* view = new LoginView(UserController::shared(), NetworkClient::shared(), environment);
class LoginView : public QWidget
{
    Q_OBJECT
public:
    struct Environment
    {
        // The web application's address, for its sign-in pages.
        std::function<QUrl()> webAppURL;
        // Opens a page in the user's browser; the desktop's default browser when empty.
        std::function<void(const QUrl&)> openURL;
        // The longest handle accepted (the fetched configuration's e-mail length).
        std::function<int()> maxHandleLength;
        // The help page for people who cannot find their authenticator code.
        std::function<QUrl()> multiFactorHelpURL;
    };

    LoginView(UserController& users, NetworkClient& client, Environment environment,
        QWidget* parent = nullptr);

    FocusTextField* handleField() const { return m_handleField; }
    SecureFocusTextField* passwordField() const { return m_passwordField; }
    Button* submitButton() const { return m_submitButton; }
    Button* figmaButton() const { return m_figmaButton; }
    Button* googleButton() const { return m_googleButton; }
    Button* ssoButton() const { return m_ssoButton; }
    Button* forgotPasswordButton() const { return m_forgotPasswordButton; }
    Button* signUpButton() const { return m_signUpButton; }
    ProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    LoadingBar* loadingBar() const { return m_loadingBar; }

    void submit();
    void loginWithBrowser(SignInPages::BrowserSignIn kind);
    void openForgotPassword();
    // Opens the help page of the second-factor screens in the browser.
    void openMultiFactorHelp() const;
    void openSignUp();

Q_SIGNALS:
    // The service demands a second factor; `setupRequired` when the user has none yet.
    void multiFactorRequired(const QString& token, bool setupRequired);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void open(const QUrl& url) const;
    QUrl webAppURL() const;
    void finishPasswordSignIn(const std::optional<Error>& error);

    UserController& m_users;
    NetworkClient& m_client;
    Environment m_environment;
    FocusTextField* m_handleField = nullptr;
    SecureFocusTextField* m_passwordField = nullptr;
    Button* m_submitButton = nullptr;
    Button* m_figmaButton = nullptr;
    Button* m_googleButton = nullptr;
    Button* m_ssoButton = nullptr;
    Button* m_forgotPasswordButton = nullptr;
    Button* m_signUpButton = nullptr;
    ProgressIndicator* m_progressIndicator = nullptr;
    LoadingBar* m_loadingBar = nullptr;
};

} // namespace Moxary
