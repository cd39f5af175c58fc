// The login view against the stand-in: what each button sends, what it opens in the browser and
// what it shows when the service says no.
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Controllers/Session/UserSessionContext.h>
#include <Moxary/Onboarding/EmotarPicker.h>
#include <Moxary/Onboarding/LoginWindow.h>
#include <Moxary/Onboarding/MFAVerificationView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ProgressIndicator.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Text/SecureFocusTextField.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Onboarding/LoginWindowTestSupport.h>
#include <Quendle/SignedInUser.h>

#include <QAbstractButton>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

using namespace Moxary;
using Moxary::Standin::ScriptedReply;

namespace {

// Recorded login POSTs are read and scripted replies are set against this path.
const QString loginPath = QStringLiteral("/api/v2/users/login");
const QUrl webApp = Testing::LoginWindowTest::webApp;
const QUrl multiFactorHelp = Testing::LoginWindowTest::multiFactorHelp;

// From the base class it uses window, server, users, client, dialogs, and opened, the list of URLs
// the buttons send out.
class LoginViewTest : public Testing::LoginWindowTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it creates the window this view is taken from.
        Testing::LoginWindowTest::SetUp();
        view = window->loginView();
    }

    // Ada with a second factor signs in with her password: the verification screen comes up.
    MFAVerificationView* signInToSecondFactor();

    // Replaces both fields' text directly, without key events.
    void type(const QString& handle, const QString& password)
    {
        view->handleField()->setText(handle);
        view->passwordField()->setText(password);
    }
    // Every recorded login POST in order, each body parsed as a JSON object; a body that fails to
    // parse gives an empty object.
    QList<QJsonObject> loginBodies() const
    {
        QList<QJsonObject> bodies;
        for (const auto& record : server.requests("POST", loginPath))
            bodies.append(QJsonDocument::fromJson(record.body).object());
        return bodies;
    }

    LoginView* view = nullptr;
};

} // namespace

TEST_F(LoginViewTest, IsTheSizeOfTheLoginWindow)
{
    EXPECT_EQ(window->size(), QSize(380, 520));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Moxary"));
    EXPECT_EQ(view->handleField()->placeholderText(), QStringLiteral("email"));
    EXPECT_EQ(view->handleField()->maxLength(), 256);
}

// Surrounding spaces, a tab and a no-break space are all trimmed. The second Return, pressed while
// the first request is in flight, must send nothing more.
TEST_F(LoginViewTest, ReturnTwiceSendsOneTrimmedLogin)
{
    type(QStringLiteral(" \tada\u00a0 "), QStringLiteral("demo-password"));
    view->passwordField()->setFocus();
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
    // While the request runs, the button shows no title; "Login" comes back afterwards.
    EXPECT_TRUE(view->submitButton()->title().isEmpty());
    ASSERT_TRUE(Testing::waitUntil([&] { return users->user() != nullptr; }));
    // Flushes queued events so a second request, if any, is recorded before bodies are counted.
    Testing::drainEvents();
    const auto bodies = loginBodies();
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies.front().value(QStringLiteral("handle")).toString(), QStringLiteral("ada"));
    EXPECT_EQ(bodies.front().value(QStringLiteral("password")).toString(),
        QStringLiteral("demo-password"));
    EXPECT_EQ(view->submitButton()->title(), QStringLiteral("Login"));
    EXPECT_FALSE(view->progressIndicator()->isAnimating());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LoginViewTest, AnEmptyHandleOrPasswordSendsNothing)
{
    // A whitespace-only handle or an empty password each stop submit before anything is sent.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("   "), QStringLiteral("demo-password") },
        { QStringLiteral("ada"), QString() },
        { QString(), QString() },
    };
    for (const auto& [handle, password] : cases) {
        type(handle, password);
        view->submit();
        EXPECT_EQ(view->submitButton()->title(), QStringLiteral("Login"));
    }
    Testing::drainEvents();
    EXPECT_TRUE(loginBodies().isEmpty());
}

TEST_F(LoginViewTest, AFailedLoginShowsWhyAndFocusesThePassword)
{
    type(QStringLiteral("ada"), QStringLiteral("wrong"));
    view->submit();
    ASSERT_TRUE(Testing::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown.back().alert.messageText, QStringLiteral("Login failed"));
    EXPECT_TRUE(dialogs.shown.back().alert.informativeText.contains(QStringLiteral("incorrect")));
    EXPECT_EQ(view->submitButton()->title(), QStringLiteral("Login"));
    // Answering with the first button returns focus to the password field and keeps the handle.
    dialogs.answer(0);
    EXPECT_TRUE(view->passwordField()->hasFocus());
    EXPECT_EQ(view->handleField()->text(), QStringLiteral("ada"));
    EXPECT_FALSE(users->user());
}

TEST_F(LoginViewTest, ADemandForSingleSignOnOpensTheRequiredPage)
{
    // A scripted single-sign-on demand: the view shows no alert and opens the required page
    // instead.
    server.scriptReply("POST", loginPath, ScriptedReply::singleSignOnRequired());
    type(QStringLiteral("ada"), QStringLiteral("demo-password"));
    view->submit();
    ASSERT_TRUE(Testing::waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_TRUE(dialogs.shown.empty());
    const QUrl page = opened.front();
    EXPECT_EQ(page.path(), QStringLiteral("/login/sso-required"));
    const QUrlQuery query(page);
    ASSERT_TRUE(users->redeemerIdentifier);
    // The redirect target ends with the redeemer identifier that the user controller sets for this
    // attempt.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect"), QUrl::FullyDecoded),
        QStringLiteral("https://app.moxary.test/grant-token/") + *users->redeemerIdentifier);
}

TEST_F(LoginViewTest, ADemandForASecondFactorIsHandedOnOnce)
{
    // The signal carries the token and a flag; it must fire once per demand.
    QSignalSpy demanded(view, &LoginView::multiFactorRequired);
    server.scriptReply("POST", loginPath, ScriptedReply::multiFactor("mfa-token", true));
    type(QStringLiteral("ada"), QStringLiteral("demo-password"));
    view->submit();
    ASSERT_TRUE(Testing::waitUntil([&] { return demanded.size() == 1; }));
    EXPECT_EQ(demanded.front().at(0).toString(), QStringLiteral("mfa-token"));
    EXPECT_TRUE(demanded.front().at(1).toBool());
    EXPECT_FALSE(users->mfaErrorResponse);

    // A 403 without a demand is an ordinary failure.
    server.scriptReply("POST", loginPath,
        ScriptedReply::error(403, QStringLiteral("Forbidden"), QStringLiteral("Not allowed")));
    const auto alertsBefore = dialogs.shown.size();
    view->submit();
    ASSERT_TRUE(Testing::waitUntil([&] { return dialogs.shown.size() > alertsBefore; }));
    EXPECT_EQ(dialogs.shown.back().alert.messageText, QStringLiteral("Login failed"));
    // The ordinary failure does not fire the signal again.
    EXPECT_EQ(demanded.size(), 1);
}

TEST_F(LoginViewTest, BrowserSignInsOpenTheirPagesWithTheirQueries)
{
    // The expected query keys are compared as an ordered list, so their order matters.
    struct Case
    {
        Button* button;
        QString path;
        QStringList keys;
    };
    const Case cases[] = {
        { view->figmaButton(), QStringLiteral("/auth/figma"),
            { QStringLiteral("action"), QStringLiteral("redirect") } },
        { view->googleButton(), QStringLiteral("/auth/google"),
            { QStringLiteral("action"), QStringLiteral("redirect") } },
        { view->ssoButton(), QStringLiteral("/login/sso"), { QStringLiteral("redirect") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        opened.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_TRUE(Testing::waitUntil([&] { return !opened.isEmpty(); }));
        EXPECT_EQ(opened.front().path(), c.path);
        QStringList keys;
        for (const auto& item : QUrlQuery(opened.front()).queryItems())
            keys.append(item.first);
        EXPECT_EQ(keys, c.keys);
    }
}

// Unlike login, the handle keeps its leading space. '+', '&' and '=' must be percent-encoded so
// that decoding the encoded value returns the exact text. An empty handle gives a page with no
// query, and sign-up opens the register path.
TEST_F(LoginViewTest, ForgotPasswordCarriesTheHandleAsTyped)
{
    view->handleField()->setText(QStringLiteral(" a+b&c=d@demo.test"));
    QTest::mouseClick(view->forgotPasswordButton(), Qt::LeftButton);
    view->handleField()->clear();
    QTest::mouseClick(view->forgotPasswordButton(), Qt::LeftButton);
    QTest::mouseClick(view->signUpButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 3);
    const QUrlQuery query(opened.at(0));
    EXPECT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(QUrl::fromPercentEncoding(
                  query.queryItemValue(QStringLiteral("handle"), QUrl::FullyEncoded).toLatin1()),
        QStringLiteral(" a+b&c=d@demo.test"));
    EXPECT_FALSE(opened.at(1).hasQuery());
    EXPECT_EQ(opened.at(1).path(), QStringLiteral("/forgot-password"));
    EXPECT_EQ(opened.at(2).path(), QStringLiteral("/register"));
}

namespace {

// One secret shared by the server's setup and the external code tool; the -b flag tells the tool
// it is base32.
const QString authenticatorSecret = QStringLiteral("JBFHX9CSUMMI2IFV");
const QString recoveryCode = QStringLiteral("ab12CD34");

// Gives ada a second factor on the stand-in.
void requireSecondFactor(const Standin::StandinServer& server)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(server.origin() + QStringLiteral("/control/mfa")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.post(request,
        QJsonDocument(
            QJsonObject { { QStringLiteral("userId"), QStringLiteral("5f1a00000000000000000a01") },
                { QStringLiteral("secret"), authenticatorSecret },
                { QStringLiteral("recoveryCodes"), QJsonArray { recoveryCode } } })
            .toJson());
    ASSERT_TRUE(Testing::waitUntil([&] { return reply->isFinished(); }));
    ASSERT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 204);
    delete reply;
}

// The authenticator app's current code, from an implementation that is not ours.
std::optional<QString> authenticatorCode()
{
    QProcess oathtool;
    oathtool.start(QStringLiteral("oathtool"),
        { QStringLiteral("--totp"), QStringLiteral("-b"), authenticatorSecret });
    if (!oathtool.waitForFinished(10000) || oathtool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLatin1(oathtool.readAllStandardOutput().trimmed());
}

} // namespace

// Uses EXPECT, not ASSERT, so on a timeout it returns nullptr and each caller asserts on that.
MFAVerificationView* LoginViewTest::signInToSecondFactor()
{
    requireSecondFactor(server);
    type(QStringLiteral("ada"), QStringLiteral("demo-password"));
    view->submit();
    EXPECT_TRUE(Testing::waitUntil(
        [&] { return qobject_cast<MFAVerificationView*>(window->currentScreen()); }));
    return qobject_cast<MFAVerificationView*>(window->currentScreen());
}

TEST_F(LoginViewTest, ASecondFactorIsVerifiedWithTheAuthenticatorsCode)
{
    // The test is skipped where the external tool is not installed, since a real code cannot be
    // made without it.
    if (QStandardPaths::findExecutable(QStringLiteral("oathtool")).isEmpty())
        GTEST_SKIP() << "oathtool is not installed (scripts/install-deps.sh installs it)";
    auto* verification = signInToSecondFactor();
    ASSERT_TRUE(verification);
    EXPECT_FALSE(users->user());
    EXPECT_TRUE(dialogs.shown.empty());

    // Only digits, at most six, and fewer send nothing.
    const QString verifyPath = QStringLiteral("/api/users/mfa/verify");
    // The letter is dropped, leaving five digits, and five is too few for submit to send anything.
    QTest::keyClicks(verification->codeField(), QStringLiteral("12a345"));
    EXPECT_EQ(verification->codeField()->text(), QStringLiteral("12345"));
    verification->submit();
    Testing::drainEvents();
    EXPECT_TRUE(server.requests("POST", verifyPath).isEmpty());

    // A wrong code is refused and the user may try again.
    const QString good = authenticatorCode().value_or(QString());
    ASSERT_EQ(good.size(), 6);
    // A wrong code is chosen that surely differs from the current one.
    const QString wrong
        = good == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    verification->codeField()->setText(wrong);
    verification->submit();
    ASSERT_TRUE(Testing::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown.back().alert.messageText, QStringLiteral("Login failed."));
    dialogs.answer(0);
    EXPECT_EQ(window->currentScreen(), verification);
    EXPECT_FALSE(users->user());

    // A fresh code is asked for rather than reusing the earlier one.
    verification->codeField()->setText(authenticatorCode().value_or(QString()));
    QTest::mouseClick(verification->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(
        Testing::waitUntil([&] { return users->user() != nullptr && !users->isSigningIn(); }));
    EXPECT_EQ(QString::fromStdString(users->user()->user.identifier.rawValue),
        QStringLiteral("5f1a00000000000000000a01"));
    const auto verifications = server.requests("POST", verifyPath);
    ASSERT_EQ(verifications.size(), 2);
    // The header name matches case-insensitively and must have a value, on the last, successful
    // verify request.
    bool carriedStepToken = false;
    for (const auto& [name, value] : verifications.back().headers)
        carriedStepToken
            |= name.compare("Moxary-Token", Qt::CaseInsensitive) == 0 && !value.isEmpty();
    EXPECT_TRUE(carriedStepToken);
}

// The recovery entry takes at most eight characters, so the trailing "x" is dropped. The first
// go-back returns to authenticator entry with an empty field, and the second leaves the screen.
TEST_F(LoginViewTest, GoingBackLeavesTheRecoveryEntryThenTheScreen)
{
    auto* verification = signInToSecondFactor();
    ASSERT_TRUE(verification);
    QTest::mouseClick(verification->recoveryCodeButton(), Qt::LeftButton);
    EXPECT_EQ(verification->state(), MFAVerificationView::State::recoveryCode);
    EXPECT_EQ(verification->codeField()->placeholderText(), QStringLiteral("Enter code"));
    QTest::keyClicks(verification->codeField(), QStringLiteral("ab12CD34x"));
    EXPECT_EQ(verification->codeField()->text(), QStringLiteral("ab12CD34"));
    QTest::mouseClick(verification->goBackButton(), Qt::LeftButton);
    EXPECT_EQ(verification->state(), MFAVerificationView::State::authenticatorCode);
    EXPECT_TRUE(verification->codeField()->text().isEmpty());
    QTest::mouseClick(verification->goBackButton(), Qt::LeftButton);
    EXPECT_EQ(window->currentScreen(), view);
}

TEST_F(LoginViewTest, TheEmotarPickerSavesAChoiceAndPutsThePreviousBackWhenRefused)
{
    bool signedIn = false;
    // Signs in a second account by token, with no password step, before the picker is opened.
    users->loginWithToken(*client, {},
        QString::fromUtf8(server.issueToken(QStringLiteral("5f1a00000000000000000a02"))),
        [&](std::shared_ptr<Quendle::SignedInUser> user, std::optional<Error>) {
            signedIn = user != nullptr;
        });
    ASSERT_TRUE(Testing::waitUntil([&] { return signedIn; }));
    EmotarPicker picker(*users, *client, std::nullopt);
    picker.show();
    // One more choice than there are emotars; that first extra choice is checked at the start.
    ASSERT_EQ(picker.choices().size(), qsizetype(Quendle::allEmotars().size()) + 1);
    EXPECT_TRUE(picker.choices().front()->isChecked());

    // The emotar's index among all emotars, offset by one below for the extra first choice.
    const auto heartEyes = std::find(Quendle::allEmotars().begin(), Quendle::allEmotars().end(),
                               Quendle::User::Emotar::heartEyes)
        - Quendle::allEmotars().begin();
    QAbstractButton* choice = picker.choices().at(heartEyes + 1);
    QTest::mouseClick(choice, Qt::LeftButton);
    EXPECT_TRUE(choice->isChecked());
    EXPECT_FALSE(picker.choices().front()->isChecked());
    const QString emotarPath = QStringLiteral("/api/users/emotar");
    ASSERT_TRUE(Testing::waitUntil([&] { return !server.requests("PUT", emotarPath).isEmpty(); }));
    EXPECT_TRUE(server.requests("PUT", emotarPath).front().body.contains("\"heart_eyes\""));

    server.scriptReply("PUT", emotarPath,
        ScriptedReply::error(500, QStringLiteral("Failed"), QStringLiteral("Try again")));
    // The click checks the choice at once; after the 500 the previous choice and the user's emotar
    // come back, and the alert is shown.
    QTest::mouseClick(picker.choices().front(), Qt::LeftButton);
    EXPECT_TRUE(picker.choices().front()->isChecked());
    ASSERT_TRUE(Testing::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown.back().alert.messageText, QStringLiteral("Updating emotar failed"));
    EXPECT_EQ(picker.selectedEmotar(), Quendle::User::Emotar::heartEyes);
    EXPECT_TRUE(choice->isChecked());
    EXPECT_EQ(users->user()->user.emotar, Quendle::User::Emotar::heartEyes);
    EXPECT_EQ(server.requests("PUT", emotarPath).size(), 2);
}

// A recovery code stands in for the authenticator once; the help link opens the help page.
TEST_F(LoginViewTest, ARecoveryCodeSignsInOnceAndTheHelpPageOpens)
{
    auto* verification = signInToSecondFactor();
    ASSERT_TRUE(verification);
    QTest::mouseClick(verification->helpButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl> { multiFactorHelp });

    const QString recoverPath = QStringLiteral("/api/users/mfa/recover");
    QTest::mouseClick(verification->recoveryCodeButton(), Qt::LeftButton);
    verification->codeField()->setText(QStringLiteral("zz99YY88"));
    verification->submit();
    ASSERT_TRUE(Testing::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown.back().alert.messageText, QStringLiteral("Login failed."));
    dialogs.answer(0);
    EXPECT_FALSE(users->user());

    verification->codeField()->setText(recoveryCode);
    verification->submit();
    ASSERT_TRUE(
        Testing::waitUntil([&] { return users->user() != nullptr && !users->isSigningIn(); }));
    // Both recovery attempts went to the recover path; no verify request was made.
    EXPECT_EQ(server.requests("POST", recoverPath).size(), 2);
    const auto verifyRequests = server.requests("POST", QStringLiteral("/api/users/mfa/verify"));
    EXPECT_TRUE(verifyRequests.isEmpty());
    // Signs out and drains events so that signing in again starts from the login view.
    users->logout(std::nullopt);
    Testing::drainEvents();

    // Used up: the same code does not sign in a second time.
    dialogs.shown.clear();
    // The first call leaves recovery entry and the second leaves the verification screen.
    verification->goBack();
    verification->goBack();
    ASSERT_TRUE(Testing::waitUntil([&] { return window->currentScreen() == view; }));
    type(QStringLiteral("ada"), QStringLiteral("demo-password"));
    view->submit();
    MFAVerificationView* again = nullptr;
    ASSERT_TRUE(Testing::waitUntil([&] {
        again = qobject_cast<MFAVerificationView*>(window->currentScreen());
        return again != nullptr;
    }));
    QTest::mouseClick(again->recoveryCodeButton(), Qt::LeftButton);
    // The same code, used once already, must now be refused.
    again->codeField()->setText(recoveryCode);
    again->submit();
    ASSERT_TRUE(Testing::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown.back().alert.messageText, QStringLiteral("Login failed."));
    EXPECT_FALSE(users->user());
}
