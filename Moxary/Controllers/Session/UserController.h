#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QObject;

#include <Quendle/User.h>

namespace Quendle {
class Barrel;
class Identifier;
class SignedInUser;
} // namespace Quendle

namespace Moxary {

class BundleInfo;

// Why a session was ended for the user; its message is shown when the login window comes back.
struct LogoutReason
{
    enum class Kind {
        sessionEnded,
        tooManyDevices,
        organizationSecurityChanged,
        unlinkedAccount,
    };
    Kind kind = Kind::sessionEnded;
    QString provider;

    QString message() const;
};

// The claims of the session token's payload that the application reads.
struct TokenPayload
{
    QString tokenIdentifier;
    std::optional<QDateTime> expireDate;
    std::optional<QDateTime> issuedAt;

    static std::optional<TokenPayload> fromToken(const QString& token);
};

// The one owner of the signed-in user and its session token. The session survives restarts in the
// keychain item "user" (the signed-in user's JSON, token included, dates in the service's form);
// the token is also kept in the file "vk" of the support folder for the design-tool plug-ins,
// owner-only and only while a user with a token is signed in.
class UserController
{
public:
    UserController();
    ~UserController();
    UserController(const UserController&) = delete;
    UserController& operator=(const UserController&) = delete;

    static UserController& shared();

    const std::shared_ptr<Quendle::SignedInUser>& user() const { return m_user; }
    // Clears the terms when nobody is signed in any more, hands the user to the monitoring
    // services and saves; announces nothing by itself.
    void setUser(std::shared_ptr<Quendle::SignedInUser> user);

    struct MFAErrorResponse
    {
        QString token;
        bool isMFASetupRequired = false;
    };
    std::optional<MFAErrorResponse> mfaErrorResponse;
    std::optional<QString> redeemerIdentifier;
    std::optional<QDateTime> createSessionDate;
    std::optional<QJsonArray> termsAgreements;

    void saveUser();
    void logout(const std::optional<LogoutReason>& reason);
    // The user's own sign-out: tells the service, and signs out locally without waiting.
    void requestLogout();
    // A renewed token from a reply header of the service's own host.
    void renewToken(const QString& token);
    // Run for every unauthorised answer of the service.
    void responseSerializerDidReceiveHTTPStatusCodeUnauthorized();

    // Signing in. Only one sign-in runs at a time: while one is in flight another returns nothing
    // and its completion never runs (a second Return in the login window sends no second login).
    // Completions run on the main thread while the controller lives.
    using SignInCompletion
        = std::function<void(std::shared_ptr<Quendle::SignedInUser>, std::optional<Error>)>;
    // With a handle (e-mail address or user name) and a password. A demand for single sign-on
    // fails with `ssoRequiredError()`; a demand for a second factor with the client's mapped
    // error, the demand itself left in `mfaErrorResponse`.
    std::optional<NetworkClient::Request> login(NetworkClient& client, const QString& handle,
        const QString& password, SignInCompletion completion);
    // With a session token obtained elsewhere (browser sign-in, multi-factor verification). The
    // token is held in memory while the service is asked for its user; a failure leaves the
    // session as it was, nothing saved.
    std::optional<NetworkClient::Request> loginWithToken(NetworkClient& client,
        const QString& email, const QString& token, SignInCompletion completion);
    bool isSigningIn() const { return m_signingIn; }

    // A browser sign-in: "auth/grant" names the pending sign-in (kept in `redeemerIdentifier`,
    // cleared when the request fails); the one-time code the web application hands back through
    // the app link is redeemed against it for a session token. Without a pending sign-in
    // `grantToken` sends nothing and never completes.
    std::optional<NetworkClient::Request> fetchLoginParameters(
        NetworkClient& client, std::function<void(std::optional<Error>)> completion);
    std::optional<NetworkClient::Request> grantToken(NetworkClient& client,
        const QString& redeemerCode,
        std::function<void(std::optional<QString> token, std::optional<Error>)> completion);

    // The service demands single sign-on for the account (HTTP 428 to a password sign-in).
    static Error ssoRequiredError();
    static bool isSSORequired(const Error& error);

    // Muted notifications of projects and styleguides, kept on the signed-in user's record.
    // The user's own request changes the local state at once and sends it; a refusal undoes only
    // what the local step changed (muting an already muted barrel is no change to undo). The
    // local operations alone are for changes the push channel reports; they return whether
    // anything changed, and post "MutedBarrelsDidChangeNotification" and save when it did.
    enum class BarrelKind { project, styleguide };
    std::optional<NetworkClient::Request> mute(NetworkClient& client, BarrelKind kind,
        const QString& barrelIdentifier, std::function<void(std::optional<Error>)> completion);
    std::optional<NetworkClient::Request> unmute(NetworkClient& client, BarrelKind kind,
        const QString& barrelIdentifier, std::function<void(std::optional<Error>)> completion);
    bool muteLocally(BarrelKind kind, const QString& barrelIdentifier);
    bool unmuteLocally(BarrelKind kind, const QString& barrelIdentifier);
    // Refreshes a signed-in user's profile from "users": the fetched fields are merged into that
    // record (identifier, token and single sign-on kept), each change announced with its key
    // path, and the session saved when it is still the one signed in.
    void fetchUserProfile(NetworkClient& client, std::shared_ptr<Quendle::SignedInUser> user,
        std::function<void(std::optional<Error>)> completion = {});
    // The merge itself; the key paths of the fields that changed, in order. `copied` tells whether
    // anything was copied at all: the privacy preferences and the design tool are copied without a
    // key path, and a changed privacy choice identifies the user to analytics anew.
    static QStringList applyProfile(
        const Quendle::User& fetched, Quendle::User& user, bool* copied = nullptr);

    // Moves the date up to which the signed-in user has read the notifications to `now` at once
    // and tells the service; a refusal puts the previous date back, and nothing is saved until the
    // service answers with its own date. Nothing (and no completion) while nobody is signed in.
    std::optional<NetworkClient::Request> markNotificationsAsRead(NetworkClient& client,
        std::function<void(std::optional<Error>)> completion = {},
        QDateTime now = QDateTime::currentDateTimeUtc());
    void postNotificationLastReadDateChange();

    // Sets the signed-in user's emotar (none clears it): shown at once, saved when the service
    // took it, put back when it refused. Nothing without a signed-in user.
    std::optional<NetworkClient::Request> updateEmotar(NetworkClient& client,
        std::optional<Quendle::User::Emotar> emotar,
        std::function<void(std::optional<Error>)> completion);

    // The terms agreements waiting for the user's approval ("users/terms"): absent until fetched
    // or after a failed fetch. Accepting takes the first one off at once; a refusal puts back only
    // that one, keeping what the push channel changed meanwhile (an agreement accepted elsewhere
    // stays removed).
    void fetchTermsAgreements(NetworkClient& client);
    void acceptTerms(NetworkClient& client);
    void removeTermsAgreement(const QString& identifier);

    // The people the user already works with ("users/acquaintances"); a failed or undecodable
    // reply completes with no users and the error. The completion is bound to `context` (the
    // controller itself when none).
    using Acquaintances = std::vector<std::shared_ptr<Quendle::User>>;
    NetworkClient::Request fetchAcquaintances(NetworkClient& client, QObject* context,
        std::function<void(std::optional<Acquaintances>, std::optional<Error>)> completion);
    // Whether the service would have the satisfaction survey offered now; false with the error
    // when the request fails.
    NetworkClient::Request fetchSurveyEligibility(NetworkClient& client, QObject* context,
        std::function<void(bool, std::optional<Error>)> completion);

    // The colour and text-style suggestions the service prepares for a project or styleguide:
    // the reply names a download for each kind, each fetched without the session's headers and
    // laid into the barrel as its candidates. It is also the body of the push events that
    // update the signed-in user's suggestions.
    struct StyleguideSuggestionResponse
    {
        std::optional<QUrl> colorsURL; // "colors", absent or null when there is none
        std::optional<QUrl> textStylesURL; // "textStyles"

        // Nothing when the reply is not an object or a present address is not a text.
        static std::optional<StyleguideSuggestionResponse> decode(const QByteArray& json);
        QByteArray encode() const;
    };
    enum class CandidateKind { colors, textStyles };
    // Never fails the caller's loading: the completion says only whether a step was cancelled.
    // Nothing is asked while nobody is signed in.
    void fetchSuggestions(NetworkClient& client, std::shared_ptr<Quendle::Barrel> barrel,
        std::function<void(bool cancelled)> completion = {});
    // Downloads what the reply names (colours first) and applies each download that arrives;
    // the completion gets the first failure, after every download has ended.
    void applySuggestions(NetworkClient& client, const StyleguideSuggestionResponse& suggestions,
        std::shared_ptr<Quendle::Barrel> barrel,
        std::function<void(std::optional<Error>)> completion = {});
    // The user dismissed every candidate of a kind, which the caller has cleared already; a
    // refusal is only logged.
    void deleteCandidates(NetworkClient& client, const Quendle::Barrel& barrel, CandidateKind kind);
    static QString suggestionsPath(const Quendle::Identifier& user, const Quendle::Barrel& barrel);

    // Changes of the signed-in user reported by the push channel: each sets its fields, posts
    // "UserDidChangeNotification" with their key paths and saves the session, even when the value
    // is the one already held. Nothing while nobody is signed in. A new e-mail address also makes
    // the user registered (not yet verified). A renewed token goes through `renewToken`.
    void setUsername(const std::optional<QString>& username);
    void setFullName(const std::optional<QString>& fullName, const std::optional<QString>& bio);
    void setEmail(const QString& email);
    void setEmotar(std::optional<Quendle::User::Emotar> emotar);
    void setAvatarURL(const QString& avatarURL);
    void setStatus(Quendle::User::Status status);
    void setEmailNotificationsEnabled(bool enabled);

    // Support-chat reports, sent without waiting for an answer. The attributes name the
    // application's short version (again as the beta version in a "beta" build) and the system's
    // version; nothing is sent while nobody is signed in.
    void updateIntercomAttributes(
        NetworkClient& client, const BundleInfo& bundle, const QString& buildConfiguration);
    // Reports a working session at most once per calendar day of `now` (the system clock); a
    // failed report is tried again at the next call. Sign-out forgets the last report.
    void startIntercomSession(
        NetworkClient& client, const QDateTime& now = QDateTime::currentDateTime());
    static QVariantMap intercomAttributes(
        const BundleInfo& bundle, const QString& buildConfiguration, const QString& systemVersion);
    // A system version as major.minor.patch, missing or unreadable numbers as zero.
    static QString systemVersionString(const QString& productVersion);

    // A named support-chat event ("intercom/users/events"). Its metadata is the client's default
    // metadata with the given entries added, a given value replacing a default one of the same
    // key. The completion, when given, gets nothing or the failure; callers that do not care drop
    // the returned request and give no completion. Nothing is checked about who is signed in: the
    // service refuses an event without a session, and the refusal is what the completion gets.
    NetworkClient::Request sendIntercomEvent(NetworkClient& client, const QString& name,
        const std::optional<QVariantMap>& metadata = std::nullopt,
        std::function<void(std::optional<Error>)> completion = {});
    // "client", "clientVersion" and "shortOSVersion" of this build on this system, made once.
    static const QVariantMap& defaultIntercomMetadata();
    // The same from given facts. "clientVersion" is "<short version> (<build version>)"; a version
    // the bundle lacks is logged and reads "0" rather than ending the program.
    static QVariantMap intercomMetadata(
        const BundleInfo& bundle, const QString& clientName, const QString& shortOSVersion);
    // "<major>.<minor>" of the system: the operating-system version when Qt knows it, otherwise the
    // product version (Linux distributions), missing or unreadable parts as zero.
    static QString shortOSVersion(int knownMajor, int knownMinor, const QString& productVersion);
    // The body of an event: its name and the defaults merged with the given metadata.
    static NetworkClient::Parameters intercomEventBody(const QString& name,
        const QVariantMap& defaults, const std::optional<QVariantMap>& metadata);

    static constexpr const char* mutedBarrelsDidChangeNotification
        = "MutedBarrelsDidChangeNotification";

    std::optional<TokenPayload> tokenPayload() const;
    std::optional<double> tokenExpirationInterval() const;
    std::optional<qint64> sessionDurationInMinutes() const;

    static QString tokenFilePath();

    // Seams to the parts around the session. The monitoring services get the profile only, never
    // the token; nothing means nobody is signed in.
    using MonitoringIdentity = std::function<void(const Quendle::User*)>;
    static void setMonitoringIdentityHandler(MonitoringIdentity handler);
    // The app URL of the route the front main window shows, if any.
    static void setCurrentRouteProvider(std::function<std::optional<QString>()> provider);
    // Sends "users/logout"; the callback runs when the request has completed, whatever its result.
    static void setLogoutRequestSender(std::function<void(std::function<void()> completed)> sender);

    static constexpr const char* authenticationDidChangeNotification
        = "UserControllerAuthenticationDidChangeNotification";
    static constexpr const char* termsAgreementsDidChangeNotification
        = "TermsAgreementsDidChangeNotification";
    static constexpr const char* userDidChangeNotification = "UserDidChangeNotification";
    static constexpr const char* unauthorizedNotification
        = "NetworkClientDidReceiveHTTPStatusCodeUnauthorizedNotification";

private:
    void scheduleSave();
    void saveTokenFile();
    void saveKeychainItem();
    void finishSignIn(std::shared_ptr<Quendle::SignedInUser> user);
    void changeUser(
        const QStringList& keyPaths, const std::function<void(Quendle::SignedInUser&)>& change);

    std::shared_ptr<Quendle::SignedInUser> m_user;
    bool m_signingIn = false;
    // Agreements the push channel reported accepted elsewhere while an acceptance was running.
    QStringList m_termsAcceptedElsewhere;
    int m_termsAcceptancesRunning = 0;
    // A save asked for by a renewed token, written once at the end of the event-loop turn.
    bool m_savePending = false;
    std::uint64_t m_unauthorizedObservation = 0;
    // Ends with the controller, taking the work it deferred to a later turn with it.
    std::unique_ptr<QObject> m_lifetime;
};

} // namespace Moxary
