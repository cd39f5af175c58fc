// Setting a second factor up in the login window against the stand-in, with `oathtool` as the
// authenticator application: the keys, the QR code and the secret key, the first code, the
// recovery codes and the sign-in at the end.
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Controllers/Session/UserSessionContext.h>
#include <Moxary/Onboarding/LoginWindow.h>
#include <Moxary/Onboarding/MFADescriptionField.h>
#include <Moxary/Onboarding/MFASetupView.h>
#include <Moxary/Onboarding/MFASuccessView.h>
#include <Moxary/Onboarding/MFAVerificationView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Text/ClickToCopyTextField.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Text/SecureFocusTextField.h>
#include <Moxary/tests/Onboarding/LoginWindowTestSupport.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Quendle/SignedInUser.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

using namespace Moxary;
using Moxary::Standin::ScriptedReply;

namespace {

// Ada's identifier on the server. It is sent to the control endpoint and compared with the
// signed-in user's identifier at the end.
const QString adaId = QStringLiteral("5f1a00000000000000000a01");
// The endpoint the set-up posts to for new keys. The tests count the requests to it and script its
// replies.
const QString keysPath = QStringLiteral("/api/users/mfa");

class MFASetupFlowTest : public Testing::LoginWindowTest
{
protected:
    // Posts to the server's origin, not its API base, and requires a 204. An ASSERT here only
    // returns from this helper, so the calling test goes on after a failure.
    void control(const QString& path, const QJsonObject& body)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(server.origin() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson());
        // The post is asynchronous. The reply must finish before `network` leaves scope.
        ASSERT_TRUE(Testing::waitUntil([&] { return reply->isFinished(); }));
        ASSERT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 204);
        delete reply;
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. It returns
    // null on timeout, and callers ASSERT_TRUE the result.
    template <class Screen> Screen* waitForScreen()
    {
        EXPECT_TRUE(Testing::waitUntil([&] {
            return qobject_cast<Screen*>(window->currentScreen()) != nullptr;
        })) << "the screen on top is "
            << window->currentScreen()->objectName().toStdString();
        return qobject_cast<Screen*>(window->currentScreen());
    }

    // Ada, whose workspace demands a second factor she has not set up, signs in.
    MFASetupView* signInToSetup()
    {
        // Marks Ada as needing a second factor before she signs in. The sign-in is then refused
        // with a step token and the set-up screen opens.
        control(QStringLiteral("/control/mfa-setup"), { { QStringLiteral("userId"), adaId } });
        window->loginView()->handleField()->setText(QStringLiteral("ada"));
        window->loginView()->passwordField()->setText(QStringLiteral("demo-password"));
        window->loginView()->submit();
        return waitForScreen<MFASetupView>();
    }

    // Clicks the centre of the description's first clickable area. On the introduction this opens
    // the help page; on the QR code step it switches to the secret key.
    static void clickDescription(MFASetupView* setup)
    {
        MFADescriptionField* field = setup->descriptionField();
        const auto rects = field->clickableRects();
        ASSERT_FALSE(rects.isEmpty());
        QTest::mouseClick(field, Qt::LeftButton, {}, rects.first().center());
    }
};

// The authenticator application's current code for a base32 secret, from an implementation
// that is not ours.
std::optional<QString> authenticatorCode(const QString& secret)
{
    // Runs `oathtool --totp -b <secret>` and waits up to ten seconds. A timeout or a non-zero exit
    // gives nullopt, and the trailing newline is trimmed off the output.
    QProcess oathtool;
    oathtool.start(
        QStringLiteral("oathtool"), { QStringLiteral("--totp"), QStringLiteral("-b"), secret });
    if (!oathtool.waitForFinished(10000) || oathtool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLatin1(oathtool.readAllStandardOutput().trimmed());
}

} // namespace

TEST_F(MFASetupFlowTest, ASetUpAuthenticatorSignsInAndItsRecoveryCodesWorkLater)
{
    // Only this test needs oathtool, so only this test skips without it.
    if (QStandardPaths::findExecutable(QStringLiteral("oathtool")).isEmpty())
        GTEST_SKIP() << "oathtool is not installed (scripts/install-deps.sh installs it)";
    MFASetupView* setup = signInToSetup();
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->submitButton()->title(), QStringLiteral("Get started"));
    EXPECT_TRUE(setup->notSureButton()->isVisible());
    EXPECT_FALSE(setup->goBackButton()->isVisible());
    // No keys are fetched until the user starts the set-up.
    EXPECT_TRUE(server.requests("POST", keysPath).isEmpty());

    // The keys come with the step token of the refused sign-in, though nobody is signed in.
    // Return anywhere in the window is the screen's main button.
    QTest::keyClick(window.get(), Qt::Key_Return);
    // The view model reaches the QR code state only after the keys reply has been decoded.
    ASSERT_TRUE(Testing::waitUntil(
        [&] { return setup->viewModel().state() == MFASetupViewModel::State::qrCode; }));
    const auto keyRequests = server.requests("POST", keysPath);
    ASSERT_EQ(keyRequests.size(), 1);
    // Header names are compared without regard to case. The `|=` lets any one non-empty
    // Moxary-Token header count, wherever it appears.
    bool carriedStepToken = false;
    for (const auto& [name, value] : keyRequests.front().headers)
        carriedStepToken
            |= name.compare("Moxary-Token", Qt::CaseInsensitive) == 0 && !value.isEmpty();
    EXPECT_TRUE(carriedStepToken);
    EXPECT_FALSE(setup->qrCodeImageView()->pixmap().isNull());
    EXPECT_EQ(setup->contentViews(),
        (QList<QWidget*> { setup->descriptionField(), setup->qrCodeImageView() }));
    EXPECT_TRUE(setup->goBackButton()->isVisible());
    EXPECT_FALSE(setup->notSureButton()->isVisible());

    // The QR code's address names the same secret as the text the user can type in.
    const QString address = *setup->viewModel().qrCodeMFAURL();
    clickDescription(setup);
    ASSERT_EQ(setup->viewModel().state(), MFASetupViewModel::State::secretKey);
    const QString secret = setup->secretKeyField()->text();
    // The address's `secret` query item must match the shown key exactly.
    EXPECT_EQ(QUrlQuery(QUrl(address)).queryItemValue(QStringLiteral("secret")), secret);
    EXPECT_FALSE(setup->contentViews().contains(setup->qrCodeImageView()));
    // A click on the key field copies its text and raises a toast on the window.
    QTest::mouseClick(setup->secretKeyField(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), secret);
    ASSERT_TRUE(Toast::of(window.get()));
    EXPECT_EQ(Toast::of(window.get())->message(), QStringLiteral("Copied to clipboard"));

    QTest::mouseClick(setup->submitButton(), Qt::LeftButton);
    auto* verification = waitForScreen<MFAVerificationView>();
    ASSERT_TRUE(verification);
    EXPECT_TRUE(verification->isSetupVerification());
    EXPECT_FALSE(verification->recoveryCodeButton()->isVisible());
    // A missing code becomes an empty one. The failure then shows up as a timeout waiting for the
    // success screen, not as a crash.
    verification->codeField()->setText(authenticatorCode(secret).value_or(QString()));
    verification->submit();

    auto* success = waitForScreen<MFASuccessView>();
    ASSERT_TRUE(success);
    // The success screen appears while nobody is signed in yet.
    EXPECT_FALSE(users->user()) << "the recovery codes come before the sign-in";
    const QStringList codes = success->viewModel().recoveryCodes();
    // Ten codes, split into two columns of five: the first column starts at "1. " and the second
    // runs from "6. " to "10. ".
    ASSERT_EQ(codes.size(), 10);
    EXPECT_TRUE(success->firstColumn()->text().startsWith(
        QStringLiteral("1. ") + MFASuccessViewModel::formattedRecoveryCode(codes.first())));
    EXPECT_TRUE(success->secondColumn()->text().startsWith(QStringLiteral("6. ")));
    EXPECT_TRUE(success->secondColumn()->text().endsWith(
        QStringLiteral("10. ") + MFASuccessViewModel::formattedRecoveryCode(codes.last())));

    // Return moves the success screen from the codes to the congratulations step. Sign-in happens
    // only after its button is clicked.
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(success->submitButton()->title(), QStringLiteral("Continue to workspace"));
    EXPECT_EQ(success->titleField()->fullText(), QStringLiteral("Congratulations"));
    EXPECT_EQ(success->imageView()->objectName(), QStringLiteral("imgMFASetupSuccess"));
    EXPECT_FALSE(success->contentViews().contains(success->firstColumn()->parentWidget()));
    QTest::mouseClick(success->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(Testing::waitUntil([&] { return users->user() && !users->isSigningIn(); }));
    EXPECT_EQ(QString::fromStdString(users->user()->user.identifier.rawValue), adaId);
    // No alert was raised anywhere in the flow.
    EXPECT_TRUE(dialogs.shown.empty());

    // The set-up holds: the next sign-in asks for a code, and a recovery code answers it.
    users->logout(std::nullopt);
    // Reassigning destroys the old window. The new one starts on the login view, and its empty
    // environment is enough because nothing is opened.
    window = std::make_unique<LoginWindow>(*users, *client, LoginView::Environment {});
    window->show();
    window->loginView()->handleField()->setText(QStringLiteral("ada"));
    window->loginView()->passwordField()->setText(QStringLiteral("demo-password"));
    window->loginView()->submit();
    auto* later = waitForScreen<MFAVerificationView>();
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->isSetupVerification());
    // Switches the field to recovery codes. The fourth code is used here, so any issued code is
    // accepted, not just the first.
    later->useRecoveryCode();
    later->codeField()->setText(codes.at(3));
    later->submit();
    ASSERT_TRUE(Testing::waitUntil([&] { return users->user() && !users->isSigningIn(); }));
}

TEST_F(MFASetupFlowTest, GoingBackShowsTheIntroductionAndTheNextStartFetchesNewKeys)
{
    MFASetupView* setup = signInToSetup();
    ASSERT_TRUE(setup);
    // Calls the view model directly instead of clicking, which leaves the button path to the first
    // test.
    setup->viewModel().submitButtonClicked();
    ASSERT_TRUE(Testing::waitUntil([&] { return setup->viewModel().secretKey().has_value(); }));
    const QString first = *setup->viewModel().secretKey();
    clickDescription(setup);
    ASSERT_EQ(setup->viewModel().state(), MFASetupViewModel::State::secretKey);

    // Back from the secret key step returns straight to the introduction, not to the QR code.
    QTest::mouseClick(setup->goBackButton(), Qt::LeftButton);
    EXPECT_EQ(setup->viewModel().state(), MFASetupViewModel::State::onboarding);
    EXPECT_EQ(setup->contentViews(),
        (QList<QWidget*> { setup->titleField(), setup->descriptionField() }));
    EXPECT_EQ(setup->submitButton()->title(), QStringLiteral("Get started"));

    // The introduction's link and "Not sure why" open the help article.
    clickDescription(setup);
    QTest::mouseClick(setup->notSureButton(), Qt::LeftButton);
    // Both the link and the button open the help address, in that order, and nothing else is
    // opened.
    EXPECT_EQ(opened, (QList<QUrl> { multiFactorHelp, multiFactorHelp }));

    setup->viewModel().submitButtonClicked();
    // Starting again posts a second keys request instead of reusing the first reply.
    ASSERT_TRUE(Testing::waitUntil([&] { return server.requests("POST", keysPath).size() == 2; }));
    ASSERT_TRUE(Testing::waitUntil(
        [&] { return setup->viewModel().state() == MFASetupViewModel::State::qrCode; }));
    EXPECT_NE(*setup->viewModel().secretKey(), first);

    // Back twice leaves the set-up for the login view.
    QTest::mouseClick(setup->goBackButton(), Qt::LeftButton);
    // The first back goes from the QR code to the introduction; the second leaves the set-up.
    setup->viewModel().backButtonClicked();
    EXPECT_EQ(window->currentScreen(), window->loginView());
}

TEST_F(MFASetupFlowTest, KeysThatDoNotDecodeShowTheErrorAndCloseTheSetUp)
{
    // Each body either lacks a field, has a field of the wrong type or is not JSON. Every one must
    // be rejected the same way.
    const QByteArray replies[] = {
        QByteArrayLiteral("{\"mfaURL\":\"otpauth://totp/x?secret=AB\"}"),
        QByteArrayLiteral("{\"secret\":\"AB\"}"),
        QByteArrayLiteral("{\"mfaURL\":1,\"secret\":\"AB\"}"),
        QByteArrayLiteral("not json"),
    };
    for (const QByteArray& body : replies) {
        SCOPED_TRACE(body.toStdString());
        // Each round signs in again from the login view, because the previous round's failure
        // returned there.
        MFASetupView* setup = signInToSetup();
        ASSERT_TRUE(setup);
        ScriptedReply reply;
        reply.status = 200;
        reply.body = body;
        reply.headers = { { "Content-Type", "application/json" } };
        // The scripted reply answers the next keys POST in place of the server's normal keys.
        server.scriptReply("POST", keysPath, reply);
        // Counting first lets each round check its own alert, not one left from an earlier round.
        const auto shownBefore = dialogs.shown.size();
        setup->viewModel().submitButtonClicked();
        ASSERT_TRUE(Testing::waitUntil([&] { return dialogs.shown.size() > shownBefore; }));
        EXPECT_EQ(dialogs.shown.back().alert.messageText, QStringLiteral("Login failed."));
        EXPECT_EQ(window->currentScreen(), window->loginView());
        // Settles pending events before the next round signs in.
        Testing::drainEvents();
    }
}

TEST(MFASetupViewTest, AnAddressOutsideASCIIDrawsNoNewCode)
{
    // A client with a default configuration is enough, since nothing here reaches the network.
    NetworkClient client(NetworkClient::Configuration {});
    MFASetupView view(std::make_unique<MFASetupViewModel>(QStringLiteral("step"), client));
    const QString address = QStringLiteral("otpauth://totp/Moxary:ada@moxary.test?secret=AB");
    // An all-ASCII address renders; one with a non-ASCII character yields a null image.
    EXPECT_FALSE(MFASetupView::makeQRCodeImage(address).isNull());
    EXPECT_TRUE(
        MFASetupView::makeQRCodeImage(QStringLiteral("otpauth://totp/Mox\u00e4ry?secret=AB"))
            .isNull());

    view.showQRCode(address);
    const QImage shown = view.qrCodeImageView()->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    // An address that cannot be drawn leaves the previous image in place.
    view.showQRCode(QStringLiteral("otpauth://totp/Mox\u00e4ry?secret=CD"));
    EXPECT_EQ(view.qrCodeImageView()->pixmap().toImage(), shown);
    // Each step starts from an empty content area.
    view.showSecretKey(QStringLiteral("AB"));
    view.showOnboarding();
    view.showQRCode(address);
    EXPECT_EQ(
        view.contentViews(), (QList<QWidget*> { view.descriptionField(), view.qrCodeImageView() }));
}
