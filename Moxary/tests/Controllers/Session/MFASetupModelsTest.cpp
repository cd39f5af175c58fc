// The models of the multi-factor set-up without a service: the recovery-code columns, the keys
// record, and what the set-up model does with missing keys and without a screen.
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Session/MFASetupViewModel.h>
#include <Moxary/Controllers/Session/MFASuccessViewModel.h>
#include <Moxary/Controllers/Session/MultiFactorAuthenticationKeys.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// The i-th code is the letter 'a'+i repeated length times. For example, codes(3) gives "aaaaaaaa",
// "bbbbbbbb" and "cccccccc".
QStringList codes(int count, int length = 8)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QString(length, QChar(u'a' + i)));
    return list;
}

} // namespace

TEST(MFASuccessViewModelTest, SplitsTheCodesIntoTwoNumberedColumns)
{
    struct Case
    {
        const char* name;
        QStringList codes;
        QString first;
        QString second;
    };
    // Each line is the number, a dot, the formatted code and a newline, and numbering carries on
    // into the second column. With three codes the odd one goes to the first column, giving two
    // and one. With twelve codes only the first ten are used, five per column, numbered 6 to 10 in
    // the second.
    const Case cases[] = {
        { "none", {}, {}, {} },
        { "three, the odd one in the first column",
            { QStringLiteral("abcdefgh"), QStringLiteral("ijklmnop"), QStringLiteral("qrstuvwx") },
            QStringLiteral("1. abcd efgh\n2. ijkl mnop\n"), QStringLiteral("3. qrst uvwx\n") },
        { "twelve, of which ten are kept", codes(12),
            QStringLiteral(
                "1. aaaa aaaa\n2. bbbb bbbb\n3. cccc cccc\n4. dddd dddd\n5. eeee eeee\n"),
            QStringLiteral(
                "6. ffff ffff\n7. gggg gggg\n8. hhhh hhhh\n9. iiii iiii\n10. jjjj jjjj\n") },
    };
    UserController users;
    // An unconfigured client is enough because these cases check only the model's lists and text.
    NetworkClient client(NetworkClient::Configuration {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MFASuccessViewModel model(QStringLiteral("token"), c.codes, client, users);
        EXPECT_LE(model.recoveryCodes().size(), 10);
        // Kept codes are the first ten, in their order. mid(0, 10) also covers lists shorter than
        // ten.
        EXPECT_EQ(model.recoveryCodes(), c.codes.mid(0, 10));
        EXPECT_EQ(model.firstFiveRecoveryCodes(), c.first);
        EXPECT_EQ(model.secondFiveRecoveryCodes(), c.second);
    }
}

TEST(MFASuccessViewModelTest, FormatsACodeInTwoHalvesLosingNoCharacter)
{
    // The first half takes the smaller share. Nine characters split as 4 and 5 ("abcd efghi"), ten
    // as 5 and 5, one as 0 and 1 (" a"), and an empty code leaves a single space.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("abcdefghi"), QStringLiteral("abcd efghi") },
        { QStringLiteral("abcdefghij"), QStringLiteral("abcde fghij") },
        { QStringLiteral("a"), QStringLiteral(" a") },
        { QString(), QStringLiteral(" ") },
        // Characters as the user sees them: an accent stays on its letter.
        { QStringLiteral("e\u0301e\u0301ab"), QStringLiteral("e\u0301e\u0301 ab") },
    };
    for (const auto& [code, formatted] : cases)
        EXPECT_EQ(MFASuccessViewModel::formattedRecoveryCode(code), formatted)
            << code.toStdString();
}

TEST(MultiFactorAuthenticationKeysTest, DecodesOnlyWithBothTextsAndEncodesInOrder)
{
    // Decoding needs an object with both mfaURL and secret as strings. Key order and extra keys do
    // not matter, while a missing key, a null, an array or truncated JSON each fail.
    const std::pair<QByteArray, bool> replies[] = {
        { QByteArrayLiteral("{\"mfaURL\":\"otpauth://totp/a?secret=AB\",\"secret\":\"AB\"}"),
            true },
        { QByteArrayLiteral("{\"secret\":\"AB\",\"mfaURL\":\"u\",\"extra\":1}"), true },
        { QByteArrayLiteral("{\"mfaURL\":\"u\"}"), false },
        { QByteArrayLiteral("{\"secret\":\"AB\"}"), false },
        { QByteArrayLiteral("{\"mfaURL\":null,\"secret\":\"AB\"}"), false },
        { QByteArrayLiteral("[\"u\",\"AB\"]"), false },
        { QByteArrayLiteral("{\"mfaURL\":\"u\","), false },
    };
    for (const auto& [json, decodes] : replies)
        EXPECT_EQ(MultiFactorAuthenticationKeys::decode(json).has_value(), decodes)
            << json.toStdString();

    // The quote in the URL must be escaped as \" in the encoded text, and the keys must come out
    // as mfaURL then secret.
    const MultiFactorAuthenticationKeys keys { QStringLiteral("otpauth://totp/M:a\"b?secret=AB"),
        QStringLiteral("AB") };
    EXPECT_EQ(keys.encode(),
        QByteArrayLiteral("{\"mfaURL\":\"otpauth://totp/M:a\\\"b?secret=AB\",\"secret\":\"AB\"}"));
    // Encoding then decoding must give back an equal record.
    EXPECT_EQ(MultiFactorAuthenticationKeys::decode(keys.encode()), keys);
}

namespace {

// Records each output call as a short string, so a test can compare the exact sequence and count
// of screen calls.
class RecordingSetupOutput final : public MFASetupViewModelOutput
{
public:
    QStringList calls;
    void showOnboarding() override { calls << QStringLiteral("onboarding"); }
    void showQRCode(const QString& url) override { calls << QStringLiteral("qr ") + url; }
    void showSecretKey(const QString& key) override { calls << QStringLiteral("key ") + key; }
    void startLoading() override { calls << QStringLiteral("start"); }
    void stopLoading() override { calls << QStringLiteral("stop"); }
    void showLoginError(const Error&) override { calls << QStringLiteral("error"); }
    void close() override { calls << QStringLiteral("close"); }
    void pushVerification(const QString& token) override
    {
        calls << QStringLiteral("verify ") + token;
    }
    void openHelpArticle() override { calls << QStringLiteral("help"); }
};

} // namespace

// Without keys, both switch buttons must leave the state at onboarding and call nothing on the
// output. They only write the two log lines below.
TEST(MFASetupViewModelTest, SwitchingWithoutKeysOnlyLogs)
{
    // The sink is installed before the clicks, so their log lines are captured.
    auto sink = Testing::RecordingLogSink::install();
    NetworkClient client(NetworkClient::Configuration {});
    MFASetupViewModel model(QStringLiteral("step"), client);
    RecordingSetupOutput output;
    model.setOutput(&output);
    model.enterSecretKeyClicked();
    model.enterQRCodeClicked();
    EXPECT_EQ(model.state(), MFASetupViewModel::State::onboarding);
    EXPECT_TRUE(output.calls.isEmpty());
    const QStringList logged = sink->texts();
    EXPECT_TRUE(
        logged.contains(QStringLiteral("Finding multi-factor authentication secret key failed")));
    EXPECT_TRUE(
        logged.contains(QStringLiteral("Finding multi-factor authentication QR code URL failed")));
}

TEST(MFASetupViewModelTest, TheIntroductionAnswersBackHelpAndItsOwnLoading)
{
    NetworkClient client(NetworkClient::Configuration {});
    MFASetupViewModel model(QStringLiteral("step"), client);
    RecordingSetupOutput output;
    model.setOutput(&output);
    model.viewDidLoad();
    model.notSureButtonClicked();
    model.onboardingSuggestionClicked();
    model.backButtonClicked();
    // viewDidLoad shows the onboarding, both suggestion buttons open help, and back closes. No
    // loading calls appear in between.
    EXPECT_EQ(output.calls,
        (QStringList { QStringLiteral("onboarding"), QStringLiteral("help"), QStringLiteral("help"),
            QStringLiteral("close") }));

    // Without its screen the model shows nothing.
    model.setOutput(nullptr);
    model.viewDidLoad();
    model.backButtonClicked();
    model.notSureButtonClicked();
    // The count is still four, so none of the three calls after setOutput(nullptr) reached the old
    // output.
    EXPECT_EQ(output.calls.size(), 4);
}
