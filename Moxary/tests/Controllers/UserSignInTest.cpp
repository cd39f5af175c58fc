// Signing in against the stand-in: what each answer leaves in the session, in the keychain and in
// the notifications the shell follows.
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/SignInPages.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Controllers/Session/UserSessionContext.h>
#include <Moxary/Foundation/BundleInfo.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/TestApplication.h>
#include <Quendle/SignedInUser.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>

using namespace Moxary;
using Moxary::Standin::ScriptedReply;

namespace {

const QString loginPath = QStringLiteral("/api/v2/users/login");
const QString adaId = QStringLiteral("5f1a00000000000000000a01");

// Fixture giving each test a fresh controller, session context and network client aimed at the
// test server, plus an in-memory secret store, while it records every authentication-change
// notification posted during the test.
class UserSignInTest : public Testing::StandinTest
{
protected:
    // The order matters: the base set-up starts the server before apiBase() is read, and settings,
    // the secret store and the token file are all reset before the controller is built, because a
    // freshly built UserController picks up whatever session is stored (the
    // UserController().user() checks below rely on that).
    void SetUp() override
    {
        Testing::StandinTest::SetUp();
        Testing::clearSettings();
        secrets = std::make_shared<Testing::MemorySecretStore>();
        KeychainController::setStore(secrets);
        // Without this, a token file left by an earlier test would count in storedSession() and
        // could be restored by the new controller.
        QFile::remove(UserController::tokenFilePath());
        controller = std::make_unique<UserController>();
        // The client reads the token it sends from this context, so a renewed or new session token
        // reaches the next request through it.
        context = std::make_shared<UserSessionContext>(*controller);
        NetworkClient::Configuration configuration;
        configuration.session = context;
        const QUrl base(server.apiBase());
        // The base is captured by value, so the configuration holds no reference into the server
        // object.
        configuration.apiBaseURL = [base] { return base; };
        client = std::make_unique<NetworkClient>(configuration);
        // Each delivery is appended in order. A sign-in posts an empty userInfo, while a sign-out
        // forced by the service carries an expireMessage key, so tests can tell the two apart by
        // content as well as by count.
        observer = NotificationCenter::defaultCenter().addObserver(
            QLatin1String(UserController::authenticationDidChangeNotification), nullptr, nullptr,
            [this](const Notification& n) {
                announcements.push_back(n.userInfo);
                signedInWhenAnnounced.push_back(controller->user() != nullptr);
            });
    }
    // The observer goes first because its block reads controller through this. The client is
    // destroyed before the controller because the session context it was configured with was built
    // over that controller.
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(observer);
        client.reset();
        controller.reset();
        KeychainController::setStore(nullptr);
    }

    // done tells "completion not called yet" apart from "called with neither user nor error",
    // which the optionals alone cannot show.
    struct Outcome
    {
        bool done = false;
        std::shared_ptr<Quendle::SignedInUser> user;
        std::optional<Error> error;
    };
    // The returned completion writes into outcome by reference, so outcome must outlive the call.
    // Each caller either waits for done before leaving scope or, when the request is refused at
    // once, relies on the completion never running.
    UserController::SignInCompletion recordInto(Outcome& outcome)
    {
        return [&outcome](std::shared_ptr<Quendle::SignedInUser> user, std::optional<Error> e) {
            outcome = { true, std::move(user), std::move(e) };
        };
    }
    // A session begun during the run without the profile refresh of a password sign-in, whose
    // late answer would race the test's own changes of the user.
    void signInWithToken()
    {
        Outcome outcome;
        // An ASSERT here only returns from this helper, which is why every caller wraps it in
        // ASSERT_NO_FATAL_FAILURE to stop the test itself.
        ASSERT_TRUE(controller->loginWithToken(
            *client, {}, QString::fromUtf8(server.issueToken(adaId)), recordInto(outcome)));
        ASSERT_TRUE(Testing::waitUntil([&] { return outcome.done; }));
        ASSERT_TRUE(outcome.user);
    }
    // A session counts as stored if either the keychain item under this service and account or the
    // token file exists, so "no session" means both are gone.
    bool storedSession() const
    {
        return secrets->items.count(
                   { QStringLiteral("Moxary Authentication"), QStringLiteral("user") })
            || QFile::exists(UserController::tokenFilePath());
    }

    std::shared_ptr<Testing::MemorySecretStore> secrets;
    std::unique_ptr<UserController> controller;
    std::shared_ptr<UserSessionContext> context;
    std::unique_ptr<NetworkClient> client;
    // Tests clear this after setting up a session, so that only the announcements their own step
    // causes are counted.
    std::vector<QVariantHash> announcements;
    std::vector<bool> signedInWhenAnnounced;
    // Stays 0 until SetUp registers the block; TearDown passes it back to removeObserver.
    ObserverToken observer = 0;
};

} // namespace

TEST_F(UserSignInTest, PasswordSignInSavesTheSessionAndAnnouncesItBeforeCompleting)
{
    Outcome outcome;
    // This is set inside the completion, so it is true only if the authentication-change
    // notification was posted before the completion ran.
    bool announcedFirst = false;
    ASSERT_TRUE(controller->login(*client, QStringLiteral("ada"), QStringLiteral("demo-password"),
        [&](std::shared_ptr<Quendle::SignedInUser> user, std::optional<Error> error) {
            announcedFirst = announcements.size() == 1;
            outcome = { true, std::move(user), std::move(error) };
        }));
    ASSERT_TRUE(Testing::waitUntil([&] { return outcome.done; }));
    // googletest builds the streamed message only when the assertion fails, and that happens only
    // when an error is present, so the dereference is reached only when it is valid.
    ASSERT_FALSE(outcome.error) << outcome.error->description().toStdString();
    ASSERT_TRUE(outcome.user);
    EXPECT_TRUE(announcedFirst);
    // Pointer equality: the controller holds the very object passed to the completion, not a copy.
    EXPECT_EQ(controller->user(), outcome.user);
    EXPECT_EQ(QString::fromStdString(controller->user()->user.identifier.rawValue), adaId);
    // Signing in reports no support-chat session by itself; the shell's first report must go out.
    EXPECT_FALSE(controller->createSessionDate);
    EXPECT_TRUE(storedSession());
    ASSERT_EQ(announcements.size(), 1u);
    // An empty userInfo marks an ordinary sign-in; compare the expireMessage key checked after a
    // forced sign-out.
    EXPECT_TRUE(announcements.front().isEmpty());

    // The token of the new session goes out with the next request.
    const auto token = context->sessionToken();
    ASSERT_TRUE(token && !token->isEmpty());
    // The token in the context is the one the sign-in returned, so the next request is authorised
    // as this user.
    EXPECT_EQ(token->toStdString(), *outcome.user->token);
}

// Each failure leaves nobody signed in, nothing stored and nothing announced; the error the
// caller gets tells the login window what to show next.
TEST_F(UserSignInTest, FailedPasswordSignInsChangeNothing)
{
    // A missing reply leaves the server to answer on its own, which refuses the wrong password.
    // ssoRequired and multiFactor give what the error and mfaErrorResponse must show: the expected
    // token and the setup-required flag, or nothing.
    struct Case
    {
        const char* name;
        std::optional<ScriptedReply> reply;
        QString password;
        bool ssoRequired;
        std::optional<std::pair<QString, bool>> multiFactor;
    };
    const Case cases[] = {
        { "wrong password", std::nullopt, QStringLiteral("wrong"), false, std::nullopt },
        { "single sign-on", ScriptedReply::singleSignOnRequired(), QStringLiteral("demo-password"),
            true, std::nullopt },
        { "second factor", ScriptedReply::multiFactor("mfa-token", true),
            QStringLiteral("demo-password"), false,
            std::make_pair(QStringLiteral("mfa-token"), true) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, because the multi-factor case leaves mfaErrorResponse set and a
        // later case would otherwise see the earlier value.
        controller->mfaErrorResponse.reset();
        announcements.clear();
        if (c.reply)
            server.scriptReply("POST", loginPath, *c.reply);
        Outcome outcome;
        ASSERT_TRUE(
            controller->login(*client, QStringLiteral("ada"), c.password, recordInto(outcome)));
        ASSERT_TRUE(Testing::waitUntil([&] { return outcome.done; }));
        // Pending events are run after the completion, so that a late announcement or store write
        // would already show in the checks below.
        Testing::drainEvents();
        EXPECT_FALSE(outcome.user);
        ASSERT_TRUE(outcome.error);
        // Only the scripted single-sign-on reply makes isSSORequired true; a plain wrong password
        // must not be mistaken for it.
        EXPECT_EQ(UserController::isSSORequired(*outcome.error), c.ssoRequired);
        EXPECT_FALSE(controller->user());
        EXPECT_FALSE(storedSession());
        // A 401 to the sign-in itself is no sign-out of a session.
        EXPECT_TRUE(announcements.empty());
        if (c.multiFactor) {
            ASSERT_TRUE(controller->mfaErrorResponse);
            EXPECT_EQ(controller->mfaErrorResponse->token, c.multiFactor->first);
            EXPECT_EQ(controller->mfaErrorResponse->isMFASetupRequired, c.multiFactor->second);
            // The user-facing text the window shows for the second-factor case comes from the
            // error's localized description.
            EXPECT_EQ(outcome.error->localizedDescription(),
                QStringLiteral("Your workspace requires multi-factor authentication"));
        } else {
            EXPECT_FALSE(controller->mfaErrorResponse);
        }
    }
}

TEST_F(UserSignInTest, ASecondSignInWhileOneRunsSendsNothing)
{
    // The first sign-in is held open by stalling its reply, so both later attempts arrive while it
    // is still running.
    server.scriptReply("POST", loginPath, ScriptedReply::stall(300));
    Outcome first;
    Outcome second;
    ASSERT_TRUE(controller->login(
        *client, QStringLiteral("ada"), QStringLiteral("demo-password"), recordInto(first)));
    EXPECT_TRUE(controller->isSigningIn());
    // A refused attempt returns false, sends nothing and never calls its completion, as the checks
    // on second.done and on the request count below confirm.
    EXPECT_FALSE(controller->login(
        *client, QStringLiteral("ada"), QStringLiteral("demo-password"), recordInto(second)));
    EXPECT_FALSE(controller->loginWithToken(*client, {}, QStringLiteral("t"), recordInto(second)));
    ASSERT_TRUE(Testing::waitUntil([&] { return first.done; }));
    Testing::drainEvents();
    EXPECT_FALSE(second.done);
    // Exactly one login POST reached the server, so neither refused attempt went out.
    EXPECT_EQ(server.requests("POST", loginPath).size(), 1);
    // Only the first sign-in announced anything.
    EXPECT_EQ(announcements.size(), 1u);
    EXPECT_FALSE(controller->isSigningIn());
}

TEST_F(UserSignInTest, TokenSignInKeepsTheGivenTokenAndAFailedOneLeavesNoSessionBehind)
{
    // The valid token is issued before the failing attempt so that the second half runs against
    // the same server state.
    const QString token = QString::fromUtf8(server.issueToken(adaId));
    Outcome failed;
    // The call itself is accepted (true); the failure arrives through the completion's error.
    ASSERT_TRUE(
        controller->loginWithToken(*client, {}, QStringLiteral("not-a-token"), recordInto(failed)));
    ASSERT_TRUE(Testing::waitUntil([&] { return failed.done; }));
    Testing::drainEvents();
    EXPECT_TRUE(failed.error);
    EXPECT_FALSE(controller->user());
    EXPECT_FALSE(storedSession());
    EXPECT_TRUE(announcements.empty());
    // The next start finds nobody to restore.
    EXPECT_FALSE(UserController().user());

    Outcome signedIn;
    ASSERT_TRUE(controller->loginWithToken(*client, {}, token, recordInto(signedIn)));
    ASSERT_TRUE(Testing::waitUntil([&] { return signedIn.done; }));
    ASSERT_TRUE(signedIn.user);
    EXPECT_EQ(QString::fromStdString(signedIn.user->user.identifier.rawValue), adaId);
    // The session keeps the token exactly as given, not one the server might hand back.
    EXPECT_EQ(QString::fromStdString(*controller->user()->token), token);
    EXPECT_TRUE(storedSession());
    EXPECT_EQ(announcements.size(), 1u);
}

// The service ends a session it no longer accepts, however the session began.
TEST_F(UserSignInTest, AnUnauthorisedAnswerSignsOutASessionBegunDuringTheRun)
{
    ASSERT_NO_FATAL_FAILURE(signInWithToken());
    // Cleared so that the sign-in's own announcement is not counted as the sign-out.
    announcements.clear();

    server.scriptReply("GET", QStringLiteral("/api/users"),
        ScriptedReply::error(401, QStringLiteral("Unauthorized"), QStringLiteral("Expired")));
    bool answered = false;
    // The relative path is resolved against the API base, so this request meets the 401 scripted
    // for /api/users.
    client->send({ .path = QStringLiteral("users") }, nullptr,
        [&](std::optional<Error>) { answered = true; });
    // Both conditions are waited on because the request's completion and the sign-out announcement
    // may arrive in either order.
    ASSERT_TRUE(Testing::waitUntil([&] { return answered && !announcements.empty(); }));
    EXPECT_FALSE(controller->user());
    EXPECT_FALSE(storedSession());
    ASSERT_EQ(announcements.size(), 1u);
    // The forced sign-out carries an expireMessage, unlike the empty userInfo of a sign-in.
    EXPECT_TRUE(announcements.front().contains(QStringLiteral("expireMessage")));
}

TEST_F(UserSignInTest, RenewedTokensOfOneTurnAreWrittenToTheKeychainOnce)
{
    ASSERT_NO_FATAL_FAILURE(signInWithToken());
    // Events are drained first so the keychain writes of the sign-in itself are already in
    // writesBefore.
    Testing::drainEvents();
    const int writesBefore = secrets->adds + secrets->updates;

    // All five renewals happen in one turn, with no events processed between them.
    for (int i = 0; i < 5; ++i)
        context->renewToken(QStringLiteral("renewed-%1").arg(i));
    // In memory at once: the next request already sends the newest token.
    EXPECT_EQ(context->sessionToken(), QStringLiteral("renewed-4"));
    // Nothing has been written yet: the keychain write is deferred to the event loop.
    EXPECT_EQ(secrets->adds + secrets->updates, writesBefore);
    Testing::drainEvents();
    // Exactly one write covers all five renewals once events run.
    EXPECT_EQ(secrets->adds + secrets->updates, writesBefore + 1);
    // A new controller restores the last renewed token, so the single write stored the newest
    // value.
    EXPECT_EQ(UserController().user()->token, std::optional<std::string>("renewed-4"));
}

TEST(SignInPagesTest, TheForgotPasswordHandleIsOneQueryValue)
{
    const QUrl webApp(QStringLiteral("https://app.moxary.test/"));
    // The handles contain '+', '&', '=', '%', a space and '#', each of which would corrupt the
    // query if left unescaped.
    const QString handles[] = {
        QStringLiteral("ada"),
        QStringLiteral("a+b@demo.test"),
        QStringLiteral("x&password=y"),
        QStringLiteral("50%=half #1"),
    };
    for (const QString& handle : handles) {
        SCOPED_TRACE(handle.toStdString());
        const QUrl url = SignInPages::forgotPassword(webApp, handle);
        EXPECT_EQ(url.path(), QStringLiteral("/forgot-password"));
        // Parsing the fully encoded form keeps escapes intact, so the checks see exactly what
        // would go over the wire.
        const QUrlQuery query(url.query(QUrl::FullyEncoded));
        // A single item means neither '&' nor '=' inside a handle split it into extra parameters,
        // such as a second "password" item.
        ASSERT_EQ(query.queryItems(QUrl::FullyEncoded).size(), 1);
        const QString encoded = query.queryItemValue(QStringLiteral("handle"), QUrl::FullyEncoded);
        EXPECT_EQ(QUrl::fromPercentEncoding(encoded.toLatin1()), handle);
        // A literal '+' is read as a space by form decoding, so both '+' and space must appear
        // percent-encoded.
        EXPECT_FALSE(encoded.contains(QLatin1Char('+')));
    }
    // An empty handle gives the page with no query at all, rather than an empty handle parameter.
    EXPECT_FALSE(SignInPages::forgotPassword(webApp, {}).hasQuery());
}

// Mutes change the record at once; a refusal undoes only what the local step changed.
TEST_F(UserSignInTest, AFailedMuteOrUnmuteUndoesOnlyItsOwnChange)
{
    ASSERT_NO_FATAL_FAILURE(signInWithToken());
    const QString project = QStringLiteral("5f1a00000000000000000c01");
    const QString mutePath = QStringLiteral("/api/users/notificationsettings/projects/") + project
        + QStringLiteral("/mute");
    const QString unmutePath = QStringLiteral("/api/users/notificationsettings/projects/") + project
        + QStringLiteral("/unmute");
    // Records the change type of every muted-barrels notification, in order, so the local step and
    // its undo can be told apart.
    std::vector<std::optional<ChangeType>> changes;
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        QLatin1String(UserController::mutedBarrelsDidChangeNotification), nullptr, nullptr,
        [&](const Notification& n) { changes.push_back(ModelChangeNotification::changeType(n)); });
    // Counts occurrences of the project among the muted identifiers, giving 0 when the user has no
    // notification settings at all.
    const auto muted = [&] {
        const auto& settings = controller->user()->user.notificationSettings;
        if (!settings)
            return 0;
        return int(std::count(settings->mutedProjectIdentifiers.begin(),
            settings->mutedProjectIdentifiers.end(), Quendle::Identifier(project.toStdString())));
    };
    // The outer optional is set once the completion runs and the inner one is its error. The
    // function returns that error, or nullopt if the wait timed out; in that case the failed
    // EXPECT has already reported it.
    const auto run = [&](bool muting) {
        std::optional<std::optional<Error>> result;
        const auto done = [&](std::optional<Error> error) { result = std::move(error); };
        if (muting)
            controller->mute(*client, UserController::BarrelKind::project, project, done);
        else
            controller->unmute(*client, UserController::BarrelKind::project, project, done);
        EXPECT_TRUE(Testing::waitUntil([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    };
    // A scripted reply is used by one request only: after a refused unmute, the next unmute below
    // succeeds.
    const auto refuseNext = [&](const QString& path) {
        server.scriptReply("PUT", path,
            ScriptedReply::error(500, QStringLiteral("Failed"), QStringLiteral("Try again")));
    };

    // The first mute succeeds, and the server's user record now lists the project.
    EXPECT_FALSE(run(true));
    EXPECT_EQ(muted(), 1);
    EXPECT_TRUE(QString::fromUtf8(server.record(QStringLiteral("user"), adaId)).contains(project));

    // Already muted: the refusal of a second mute leaves the first one in place.
    changes.clear();
    refuseNext(mutePath);
    // The project was already muted, so the local step changed nothing and the refusal has nothing
    // to undo; hence no change notifications.
    EXPECT_TRUE(run(true));
    EXPECT_EQ(muted(), 1);
    EXPECT_TRUE(changes.empty());

    // A refused unmute mutes again.
    refuseNext(unmutePath);
    EXPECT_TRUE(run(false));
    EXPECT_EQ(muted(), 1);
    // remove is the local unmute and insert is its undo after the refusal, which leaves the count
    // at 1.
    EXPECT_EQ(changes,
        (std::vector<std::optional<ChangeType>> { ChangeType::remove, ChangeType::insert }));

    // Nothing to unmute: the refusal mutes nothing.
    EXPECT_FALSE(run(false));
    EXPECT_EQ(muted(), 0);
    refuseNext(unmutePath);
    // Nothing was muted, so the refused unmute puts back nothing and the count stays 0.
    EXPECT_TRUE(run(false));
    EXPECT_EQ(muted(), 0);

    // The change survives a restart with the stored session.
    EXPECT_FALSE(run(true));
    // Draining lets the deferred save run before a new controller reads the stored session.
    Testing::drainEvents();
    const auto restored = UserController().user();
    ASSERT_TRUE(restored && restored->user.notificationSettings);
    EXPECT_EQ(restored->user.notificationSettings->mutedProjectIdentifiers.size(), 1u);
    NotificationCenter::defaultCenter().removeObserver(observer);
}

// A refused acceptance puts back only the agreement it took off, first as before, and not one
// that the push channel reported accepted elsewhere meanwhile.
TEST_F(UserSignInTest, AFailedTermsAcceptanceUndoesOnlyItsOwnChange)
{
    ASSERT_NO_FATAL_FAILURE(signInWithToken());
    // Lists the _id of each held agreement in order, or nothing when none have been fetched.
    const auto ids = [&] {
        QStringList list;
        if (controller->termsAgreements) {
            for (const auto& agreement : std::as_const(*controller->termsAgreements))
                list.append(agreement.toObject().value(QStringLiteral("_id")).toString());
        }
        return list;
    };
    const auto object = [](const char* id) {
        return QJsonValue(QJsonObject { { QStringLiteral("_id"), QString::fromLatin1(id) } });
    };
    const QString first = QStringLiteral("5f1a00000000000000000f01");
    const QString acceptPath
        = QStringLiteral("/api/users/terms/") + first + QStringLiteral("/accept");

    // The server's own list holds just first, so after the fetch that list is in place.
    controller->fetchTermsAgreements(*client);
    ASSERT_TRUE(Testing::waitUntil([&] { return controller->termsAgreements.has_value(); }));
    ASSERT_EQ(ids(), QStringList { first });

    // meanwhile changes the list the way a push would while the refused acceptance is in flight;
    // after is the list expected once the refusal has been handled.
    struct Case
    {
        const char* name;
        std::function<void()> meanwhile;
        QStringList after;
    };
    const Case cases[] = {
        { "push adds one", [&] { controller->termsAgreements->append(object("f9")); },
            { first, QStringLiteral("f2"), QStringLiteral("f9") } },
        { "push removes another", [&] { controller->removeTermsAgreement(QStringLiteral("f2")); },
            { first } },
        { "accepted elsewhere", [&] { controller->removeTermsAgreement(first); },
            { QStringLiteral("f2") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is reset to [first, f2] for each case; the literal id here is the same value as
        // first.
        controller->termsAgreements
            = QJsonArray { object("5f1a00000000000000000f01"), object("f2") };
        server.scriptReply("PUT", acceptPath,
            ScriptedReply::error(500, QStringLiteral("Failed"), QStringLiteral("Try again")));
        // The PUT count is taken before the call, so the wait below sees this case's own request
        // and not an earlier one.
        const auto before = server.requests("PUT", acceptPath).size();
        controller->acceptTerms(*client);
        // Accepting takes first off at once, before any answer, leaving only f2.
        EXPECT_EQ(ids(), QStringList { QStringLiteral("f2") });
        c.meanwhile();
        ASSERT_TRUE(
            Testing::waitUntil([&] { return server.requests("PUT", acceptPath).size() > before; }));
        // Its result is not asserted, because the list can already match before the refusal is
        // handled; the check below reports any mismatch.
        Testing::waitUntil([&] { return ids() == c.after; }, 2000);
        EXPECT_EQ(ids(), c.after);
    }

    // Accepted for real: it does not come back from the service.
    controller->termsAgreements = QJsonArray { object("5f1a00000000000000000f01") };
    controller->acceptTerms(*client);
    ASSERT_TRUE(Testing::waitUntil([&] { return !server.requests("PUT", acceptPath).isEmpty(); }));
    Testing::drainEvents();
    // Resetting before the fetch means has_value() in the wait below becomes true only with the
    // server's fresh answer.
    controller->termsAgreements.reset();
    controller->fetchTermsAgreements(*client);
    ASSERT_TRUE(Testing::waitUntil([&] { return controller->termsAgreements.has_value(); }));
    // The server no longer lists the accepted agreement, so the refetched list is empty.
    EXPECT_TRUE(ids().isEmpty());
}

// A password sign-in refreshes the profile once; what changed is merged, announced and saved,
// while the token stays the session's.
TEST_F(UserSignInTest, ThePasswordSignInRefreshesTheProfileOnce)
{
    // The stored record is copied, one field is changed and another removed, and the result is
    // served as the profile reply, so the refresh brings back exactly those two differences.
    QJsonObject record
        = QJsonDocument::fromJson(server.record(QStringLiteral("user"), adaId)).object();
    record.insert(QStringLiteral("fullName"), QStringLiteral("Ada L."));
    record.remove(QStringLiteral("emotar"));
    server.scriptReply("GET", QStringLiteral("/api/users"),
        ScriptedReply { 200, QJsonDocument(record).toJson(), {}, 0 });
    QStringList changedKeyPaths;
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        QLatin1String(UserController::userDidChangeNotification), nullptr, nullptr,
        [&](const Notification& n) {
            changedKeyPaths += ModelChangeNotification::keyPaths(n).value_or(QStringList());
        });

    Outcome outcome;
    controller->login(
        *client, QStringLiteral("ada"), QStringLiteral("demo-password"), recordInto(outcome));
    // The completion runs before the profile refresh lands, which is why fullName is waited for
    // separately below.
    ASSERT_TRUE(Testing::waitUntil([&] { return outcome.done && outcome.user; }));
    // The token is captured before the refresh so it can be shown to survive the merge.
    const std::string token = *controller->user()->token;
    ASSERT_TRUE(Testing::waitUntil([&] { return changedKeyPaths.contains("fullName"); }));
    Testing::drainEvents();
    NotificationCenter::defaultCenter().removeObserver(observer);

    // One GET only: the sign-in refreshes the profile exactly once.
    EXPECT_EQ(server.requests("GET", QStringLiteral("/api/users")).size(), 1);
    EXPECT_EQ(controller->user()->user.fullName, std::optional<std::string>("Ada L."));
    EXPECT_FALSE(controller->user()->user.emotar);
    EXPECT_TRUE(changedKeyPaths.contains("emotar"));
    // An unchanged field such as username is not announced; only the fields that differed are.
    EXPECT_FALSE(changedKeyPaths.contains("username"));
    // The profile reply does not replace the session's token.
    EXPECT_EQ(controller->user()->token, token);
    // A new controller restores the merged profile with the original token, so the merge was
    // saved.
    const auto restored = UserController().user();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->user.fullName, std::optional<std::string>("Ada L."));
    EXPECT_EQ(restored->token, token);
}

TEST_F(UserSignInTest, AnEmotarIsShownAtOnceSavedWhenTakenAndPutBackWhenRefused)
{
    ASSERT_NO_FATAL_FAILURE(signInWithToken());
    const auto set = [&](std::optional<Quendle::User::Emotar> emotar) {
        std::optional<std::optional<Error>> result;
        EXPECT_TRUE(controller->updateEmotar(
            *client, emotar, [&](std::optional<Error> error) { result = std::move(error); }));
        // The local value changes as soon as updateEmotar returns, before the server answers.
        EXPECT_EQ(controller->user()->user.emotar, emotar);
        EXPECT_TRUE(Testing::waitUntil([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    };
    EXPECT_FALSE(set(Quendle::User::Emotar::pandaFace));
    // Success is written to the server's record and to the stored session, as the new controller
    // shows.
    EXPECT_TRUE(server.record(QStringLiteral("user"), adaId).contains("panda_face"));
    EXPECT_EQ(UserController().user()->user.emotar, Quendle::User::Emotar::pandaFace);

    server.scriptReply("PUT", QStringLiteral("/api/users/emotar"),
        ScriptedReply::error(500, QStringLiteral("Failed"), QStringLiteral("Try again")));
    EXPECT_TRUE(set(std::nullopt));
    // The refusal puts back the previous emotar, not an empty one.
    EXPECT_EQ(controller->user()->user.emotar, Quendle::User::Emotar::pandaFace);

    EXPECT_FALSE(set(std::nullopt));
    // Clearing removes the key from the server's record entirely, rather than storing an empty
    // value.
    EXPECT_FALSE(server.record(QStringLiteral("user"), adaId).contains("\"emotar\""));
    EXPECT_FALSE(UserController().user()->user.emotar);
}

TEST(IntercomAttributesTest, VersionsFollowTheBundleAndTheBuild)
{
    // A bundle that has a short version; the plain BundleInfo() case below has none.
    const BundleInfo versioned({ { QStringLiteral("CFBundleShortVersionString"), "4.12" } });
    const QString os = QStringLiteral("12.6.1");
    const struct
    {
        BundleInfo bundle;
        QString configuration;
        QVariantMap expected;
    } cases[] = {
        { versioned, QStringLiteral("release"),
            { { QStringLiteral("mac app version"), QStringLiteral("4.12") },
                { QStringLiteral("os x version"), os } } },
        { versioned, QStringLiteral("beta"),
            { { QStringLiteral("mac app version"), QStringLiteral("4.12") },
                { QStringLiteral("mac app beta version"), QStringLiteral("4.12") },
                { QStringLiteral("os x version"), os } } },
        { BundleInfo(), QStringLiteral("beta"), { { QStringLiteral("os x version"), os } } },
    };
    // A beta configuration adds a beta version equal to the app version; a bundle without a
    // version string yields only the system version.
    for (const auto& c : cases)
        EXPECT_EQ(UserController::intercomAttributes(c.bundle, c.configuration, os), c.expected)
            << c.configuration.toStdString();
}

TEST(IntercomAttributesTest, SystemVersionsHaveThreeDecimalParts)
{
    const std::pair<const char*, const char*> cases[] = {
        { "12.6.1", "12.6.1" },
        { "12", "12.0.0" },
        { "22.04", "22.4.0" },
        { "", "0.0.0" },
        { "unknown", "0.0.0" },
        { "13.1.2.7", "13.1.2" },
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(UserController::systemVersionString(QString::fromLatin1(given)),
            QString::fromLatin1(expected))
            << given;
}

TEST_F(UserSignInTest, AttributesArePostedOnlyForASignedInUser)
{
    const QString path = QStringLiteral("/api/intercom/users/attributes");
    const BundleInfo bundle({ { QStringLiteral("CFBundleShortVersionString"), "4.12" } });
    // Called before anyone is signed in, this must post nothing; the single logged request checked
    // below comes from the call after the sign-in.
    controller->updateIntercomAttributes(*client, bundle, QStringLiteral("release"));
    ASSERT_NO_FATAL_FAILURE(signInWithToken());
    controller->updateIntercomAttributes(*client, bundle, QStringLiteral("release"));
    ASSERT_TRUE(Testing::waitUntil([&] { return !server.requests("POST", path).isEmpty(); }));
    const auto sent = server.requests("POST", path);
    ASSERT_EQ(sent.size(), 1);
    // The logged request records the server's 204 answer.
    EXPECT_EQ(sent.front().status, 204);
    const QJsonObject attributes = QJsonDocument::fromJson(sent.front().body)
                                       .object()
                                       .value(QStringLiteral("customAttributes"))
                                       .toObject();
    EXPECT_EQ(attributes.value(QStringLiteral("mac app version")).toString(),
        QStringLiteral("4.12"));
    // Only the type is checked, since the system version depends on the machine running the test.
    EXPECT_TRUE(attributes.value(QStringLiteral("os x version")).isString());
}

// Sessions are reported once per calendar day; a failed report is tried again.
TEST_F(UserSignInTest, SessionsAreReportedOncePerCalendarDay)
{
    const QString path = QStringLiteral("/api/intercom/users/sessions");
    const auto reports = [&] { return server.requests("POST", path).size(); };
    // Waits until the expected number of reports is logged and every logged one carries a status,
    // then runs events once more so the completions have updated createSessionDate.
    const auto settle = [&](qsizetype expected) {
        EXPECT_TRUE(Testing::waitUntil([&] {
            return reports() == expected
                && std::ranges::all_of(server.requests("POST", path),
                    [](const auto& r) { return r.status != 0; });
        })) << "expected " << expected << " reports, saw " << reports();
        QCoreApplication::processEvents();
    };
    // The two moments are only two minutes apart but fall on different calendar days.
    const QDateTime lateEvening(QDate(2026, 3, 9), QTime(23, 59));
    const QDateTime nextMorning(QDate(2026, 3, 10), QTime(0, 1));

    // With nobody signed in, nothing is reported and no date is kept.
    controller->startIntercomSession(*client, lateEvening);
    EXPECT_FALSE(controller->createSessionDate);
    ASSERT_NO_FATAL_FAILURE(signInWithToken());
    // The log is cleared so that report counts start from the signed-in state.
    server.clearRequestLog();

    controller->startIntercomSession(*client, lateEvening);
    controller->startIntercomSession(*client, lateEvening.addSecs(30));
    settle(1);
    // Two activations 30 seconds apart on the same day give one report, and the kept date is that
    // of the first.
    EXPECT_EQ(controller->createSessionDate, lateEvening);

    // The next day's activation reports again, even though it comes only two minutes later.
    controller->startIntercomSession(*client, nextMorning);
    settle(2);

    // Refused: the same day's next activation reports again.
    server.scriptReply("POST", path,
        ScriptedReply::error(500, QStringLiteral("Failed"), QStringLiteral("Try again")));
    const QDateTime dayAfter = nextMorning.addDays(1);
    controller->startIntercomSession(*client, dayAfter);
    settle(3);
    // A refused report clears the kept date, which lets the same day's next activation try again.
    ASSERT_TRUE(Testing::waitUntil([&] { return !controller->createSessionDate; }));
    controller->startIntercomSession(*client, dayAfter.addSecs(60));
    settle(4);
    EXPECT_EQ(controller->createSessionDate, dayAfter.addSecs(60));

    // A sign-out forgets the last report.
    controller->logout(std::nullopt);
    EXPECT_FALSE(controller->createSessionDate);
}

// The read mark moves at once; the service's own date replaces it and is saved, a refusal takes
// it back without saving.
TEST_F(UserSignInTest, NotificationsAreMarkedReadAtOnceAndUndoneWhenRefused)
{
    const QString path = QStringLiteral("/api/users/notificationLastReadTime");
    // With nobody signed in there is nothing to mark, so the call returns false.
    EXPECT_FALSE(controller->markNotificationsAsRead(*client, {}));
    ASSERT_NO_FATAL_FAILURE(signInWithToken());
    int posts = 0;
    // Counts only announcements whose sole key path is the read date.
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        QLatin1String(UserController::userDidChangeNotification), nullptr, nullptr,
        [&](const Notification& n) {
            if (ModelChangeNotification::keyPaths(n)
                == QStringList { QStringLiteral("notificationLastReadDate") })
                ++posts;
        });
    const auto held = [&] { return controller->user()->user.notificationLastReadDate; };
    // Reads the read date from the session JSON saved in the keychain, to tell whether a save
    // happened.
    const auto storedDate = [&] {
        return QJsonDocument::fromJson(secrets->items[{ QStringLiteral("Moxary Authentication"),
                                                        QStringLiteral("user") }])
            .object()
            .value(QStringLiteral("notificationLastReadTime"))
            .toString();
    };
    const auto mark = [&](const QDateTime& now) {
        std::optional<std::optional<Error>> result;
        EXPECT_TRUE(controller->markNotificationsAsRead(
            *client, [&](std::optional<Error> error) { result = std::move(error); }, now));
        EXPECT_TRUE(Testing::waitUntil([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    };
    const auto before = held();
    const QString savedBefore = storedDate();
    const QDateTime now = QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1), Qt::UTC);
    // The same instant as now, in milliseconds, which is the value the local mark holds.
    const Quendle::Date nowDate(std::chrono::milliseconds(now.toMSecsSinceEpoch()));

    // Refused: the old date is back, announced twice in all, nothing saved.
    server.scriptReply("PUT", path,
        ScriptedReply::error(500, QStringLiteral("Failed"), QStringLiteral("Try again")));
    EXPECT_TRUE(mark(now));
    EXPECT_EQ(held(), before);
    // Two announcements: one for the local mark and one for putting the old date back.
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(storedDate(), savedBefore);

    // Answered with the same instant: one announcement, nothing saved.
    posts = 0;
    // The reply gives the same instant in ISO form, so nothing differs from the local mark.
    server.scriptReply("PUT", path,
        ScriptedReply { 200,
            QJsonDocument(QJsonObject { { QStringLiteral("_id"), adaId },
                              { QStringLiteral("notificationLastReadTime"),
                                  QStringLiteral("2026-05-04T03:02:01.000Z") } })
                .toJson(),
            {}, 0 });
    EXPECT_FALSE(mark(now));
    EXPECT_EQ(held(), nowDate);
    // One announcement, for the local mark only; the identical answer changes nothing and saves
    // nothing.
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(storedDate(), savedBefore);

    // The service's own date replaces the local one and is saved.
    posts = 0;
    // No reply is scripted, so the server answers with its own date, which differs from the local
    // one.
    EXPECT_FALSE(mark(now));
    ASSERT_TRUE(held());
    EXPECT_NE(held(), nowDate);
    // Two announcements: the local mark, then the server's date replacing it; that change is
    // saved.
    EXPECT_EQ(posts, 2);
    EXPECT_NE(storedDate(), savedBefore);
    EXPECT_FALSE(storedDate().isEmpty());
    NotificationCenter::defaultCenter().removeObserver(observer);
}

// Only the privacy choice differs: analytics hear of it and the session is saved, with no key path
// announced.
TEST(ApplyProfileTest, APrivacyChangeIsCopiedAndSavedWithoutAKeyPath)
{
    Quendle::User held(Quendle::Identifier("u1"), "a@b.c");
    Quendle::User fetched = held;
    fetched.privacyPreferences = std::make_shared<Quendle::User::PrivacyPreferences>(true);
    bool copied = false;
    // The privacy preferences are the only difference, so they are copied, copied is set and no
    // key path is returned.
    EXPECT_TRUE(UserController::applyProfile(fetched, held, &copied).isEmpty());
    EXPECT_TRUE(copied);
    ASSERT_TRUE(held.privacyPreferences);
    EXPECT_TRUE(held.privacyPreferences->trackingOptedOut);

    // Applied again, nothing differs, so copied goes back to false and still no key path is
    // returned.
    EXPECT_TRUE(UserController::applyProfile(fetched, held, &copied).isEmpty());
    EXPECT_FALSE(copied);
}

// The user-level lookups: their answers, and an error (not an empty answer) when the reply is
// refused or lacks its key.
TEST_F(UserSignInTest, AcquaintancesAndSurveyEligibilityAreFetched)
{
    ASSERT_NO_FATAL_FAILURE(signInWithToken());
    const QString acquaintancesPath = QStringLiteral("/api/users/acquaintances");
    const QString surveyPath = QStringLiteral("/api/users/surveys/delighted/info");
    const auto acquaintances = [&] {
        // Holds the list and the error once the completion has run; the fallback pair with neither
        // is returned on timeout, after the failed EXPECT has reported it.
        std::optional<std::pair<std::optional<UserController::Acquaintances>, std::optional<Error>>>
            result;
        controller->fetchAcquaintances(*client, nullptr, [&](auto users, auto error) {
            result.emplace(std::move(users), std::move(error));
        });
        EXPECT_TRUE(Testing::waitUntil([&] { return result.has_value(); }));
        return result.value_or(std::make_pair(std::nullopt, std::nullopt));
    };
    const auto survey = [&] {
        std::optional<std::pair<bool, std::optional<Error>>> result;
        controller->fetchSurveyEligibility(*client, nullptr,
            [&](bool canShow, auto error) { result.emplace(canShow, std::move(error)); });
        EXPECT_TRUE(Testing::waitUntil([&] { return result.has_value(); }));
        // The fallback is true with no error, so a completion that never runs also fails the
        // refusal checks below.
        return result.value_or(std::make_pair(true, std::nullopt));
    };

    const auto [users, usersError] = acquaintances();
    EXPECT_FALSE(usersError);
    ASSERT_TRUE(users);
    EXPECT_FALSE(users->empty());
    // The signed-in user is never among their own acquaintances.
    for (const auto& user : *users)
        EXPECT_NE(QString::fromStdString(user->identifier.rawValue), adaId);

    // The reply is well-formed JSON but lacks the key the lookup reads, so it must give an error,
    // not an empty list.
    server.scriptReply("GET", acquaintancesPath, ScriptedReply { 200, "{\"people\":[]}", {}, 0 });
    const auto [missing, missingError] = acquaintances();
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missingError);

    server.scriptReply(
        "GET", surveyPath, ScriptedReply { 200, "{\"canSurveyBeShown\":true}", {}, 0 });
    EXPECT_EQ(survey(), std::make_pair(true, std::optional<Error>()));
    server.scriptReply("GET", surveyPath,
        ScriptedReply::error(500, QStringLiteral("Failed"), QStringLiteral("Try again")));
    const auto [canShow, surveyError] = survey();
    // A refused lookup reports false together with the error.
    EXPECT_FALSE(canShow);
    EXPECT_TRUE(surveyError);
}
