/*
 * Base fixture for login-window tests. SetUp starts the StandinTest server, installs an in-memory
 * secret store in KeychainController and removes the token file. It then builds a UserController,
 * a NetworkClient whose session context wraps that controller and whose API base is the server,
 * and finally shows a LoginWindow. The window's environment returns fixed web-app and help
 * addresses, and it appends every address it is asked to open to `opened` instead of opening it.
 * TearDown destroys the window, then the client, then the user controller, because each was built
 * from references to the ones after it.
 */
#pragma once

#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Controllers/Session/UserSessionContext.h>
#include <Moxary/Onboarding/LoginWindow.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <QFile>
#include <QUrl>

#include <memory>

namespace Moxary::Testing {

// A login window shown against a started stand-in, with its own user controller and client, a
// keychain in memory, the pages it opens recorded and its alerts answered by the test.
class LoginWindowTest : public StandinTest
{
public:
    static inline const QUrl webApp { QStringLiteral("https://app.moxary.test") };
    static inline const QUrl multiFactorHelp { QStringLiteral(
        "https://support.moxary.test/two-factor") };

protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        secrets = std::make_shared<MemorySecretStore>();
        KeychainController::setStore(secrets);
        // Removed before the UserController is built, so it cannot find a token file left behind
        // by an earlier test.
        QFile::remove(UserController::tokenFilePath());
        users = std::make_unique<UserController>();
        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<UserSessionContext>(*users);
        const QUrl base(server.apiBase());
        // The base is captured by value, so the lambda does not reach back into the server object
        // each time it is called.
        configuration.apiBaseURL = [base] { return base; };
        client = std::make_unique<NetworkClient>(configuration);
        window = std::make_unique<LoginWindow>(*users, *client, environment());
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        client.reset();
        users.reset();
        KeychainController::setStore(nullptr);
    }

    LoginView::Environment environment()
    {
        LoginView::Environment environment;
        environment.webAppURL = [] { return webApp; };
        // Captures `this`. That is sound only because the window holding this environment is reset
        // in TearDown before `opened` goes away.
        environment.openURL = [this](const QUrl& url) { opened.append(url); };
        environment.multiFactorHelpURL = [] { return multiFactorHelp; };
        return environment;
    }

    std::shared_ptr<MemorySecretStore> secrets;
    std::unique_ptr<UserController> users;
    std::unique_ptr<NetworkClient> client;
    std::unique_ptr<LoginWindow> window;
    RecordingDialogs dialogs;
    QList<QUrl> opened;
};

} // namespace Moxary::Testing
