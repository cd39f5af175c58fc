/*
 * Owns the signed-in user and its session: it restores the user from the keychain on construction,
 * saves it to both the keychain item and the owner-only token file, and clears it on logout.
 * Sign-in runs through `login`, `loginWithToken`, or the browser pair `fetchLoginParameters` then
 * `grantToken`. A successful user reaches `finishSignIn`, which calls `setUser` (and so saves)
 * before posting the authentication change. Token renewals write the token file at once and defer
 * the keychain write with `scheduleSave` to the end of the event-loop turn. Three process-wide
 * hooks, guarded by `hooksMutex`, are copied under the lock and called outside it, and deferred
 * callbacks are bound to `m_lifetime`.
 */
#include "UserController.h"

#include "KeychainController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/TrueNow.h>
#include <Quendle/DecodingError.h>
#include <Quendle/EncodingError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/SignedInUser.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Moxary {

namespace {

// Guards only the three hooks below. Each caller copies a hook under the lock and runs the copy
// unlocked, so a hook may itself set a hook without blocking on this non-recursive mutex.
std::mutex hooksMutex;
UserController::MonitoringIdentity monitoringIdentity;
std::function<std::optional<QString>()> currentRouteProvider;
std::function<void(std::function<void()>)> logoutRequestSender;

const QString userKey = QStringLiteral("user");

// Lower-cases each space-separated word and upper-cases its first character: "GOOGLE drive"
// becomes "Google Drive". Repeated spaces survive because the empty pieces are joined back.
QString capitalizedWords(const QString& text)
{
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        word = word.toLower();
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

// Hands over only the profile part of the signed-in user, or a null pointer when nobody is signed
// in.
void setMonitoringIdentity(const std::shared_ptr<Quendle::SignedInUser>& user)
{
    UserController::MonitoringIdentity handler;
    {
        std::lock_guard lock(hooksMutex);
        handler = monitoringIdentity;
    }
    if (handler)
        handler(user ? &user->user : nullptr);
}

// The keychain keeps the user as a JSON object; the model's coding layer reads and writes it with
// the service's date form, so a restored user is the same record the service sent. Decoding errors
// name the failing key, never the value, so the token cannot reach the log.
std::shared_ptr<Quendle::SignedInUser> decodeStoredUser(const QJsonObject& object, QString& error)
{
    // The decoder reads JSON text, so the keychain object is serialised back to compact text
    // first.
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    try {
        return Quendle::decodeJson<std::shared_ptr<Quendle::SignedInUser>>(
            std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
    } catch (const Quendle::DecodingError& decodingError) {
        error = QString::fromStdString(decodingError.what());
    }
    // Reached only after a decoding error, with error already holding its message.
    return nullptr;
}

// Encodes with the model's own encoder, then parses the text back into a QJsonObject for the
// keychain. Either failure fills error and returns nothing.
std::optional<QJsonObject> encodeStoredUser(const Quendle::SignedInUser& user, QString& error)
{
    std::string json;
    try {
        json = Quendle::encodeJson(user);
    } catch (const Quendle::EncodingError& encodingError) {
        error = QString::fromStdString(encodingError.what());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray::fromStdString(json), &parseError);
    if (!document.isObject()) {
        // A parse error's own text wins; valid JSON that is not an object, such as an array, is
        // reported as "not a JSON object".
        error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                             : QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    return document.object();
}

// Writes the token through a fresh owner-only file in the same folder and renames it into place,
// so that a reader never sees a half-written token and nobody else can read it at any moment.
std::optional<QString> writeOwnerOnlyAtomically(const QString& path, const QByteArray& data)
{
    // mkstemp rewrites the trailing XXXXXX in place and creates the file exclusively, so pattern
    // then holds the real temporary name used by unlink and rename.
    QByteArray pattern = QFile::encodeName(path) + ".XXXXXX";
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::fchmod(descriptor, S_IRUSR | S_IWUSR);
    // Loops because write may take fewer bytes than asked. EINTR retries the same remainder; any
    // other error closes the descriptor, deletes the temporary file and returns the message.
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(
            descriptor, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const QString error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(descriptor);
            ::unlink(pattern.constData());
            return error;
        }
        written += n;
    }
    ::fsync(descriptor);
    ::close(descriptor);
    // The temporary file sits in the same folder as path, so rename replaces the target in one
    // step. On failure the temporary file is deleted and the error returned.
    if (::rename(pattern.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString error = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(pattern.constData());
        return error;
    }
    return std::nullopt;
}

std::optional<QDateTime> secondsSince1970(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::llround(value.toDouble() * 1000.0)), Qt::UTC);
}

} // namespace

// Every kind ends with the same request to log in again. Only unlinkedAccount uses provider,
// normalised by capitalizedWords. The final return covers a value outside the enumerators.
QString LogoutReason::message() const
{
    const QString again = QStringLiteral("Please log in again.");
    switch (kind) {
    case Kind::sessionEnded:
        return again;
    case Kind::tooManyDevices:
        return QStringLiteral(
                   "You were logged out because too many devices were logged into one account.\n")
            + again;
    case Kind::organizationSecurityChanged:
        return QStringLiteral(
                   "You've been logged out because an organization you belong to has updated their "
                   "security settings.\n")
            + again;
    case Kind::unlinkedAccount:
        return QStringLiteral("You were logged out because you unlinked your ")
            + capitalizedWords(provider) + QStringLiteral(" account.\n") + again;
    }
    return again;
}

std::optional<TokenPayload> TokenPayload::fromToken(const QString& token)
{
    // Empty parts are skipped, so "a..b" still gives "b" as the second piece read as the payload.
    const QStringList pieces = token.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    QByteArray encoded = pieces.at(1).toLatin1();
    // Pads to a multiple of four for the strict decoder: a 22-character payload gets two '='.
    while (encoded.size() % 4 != 0)
        encoded += '=';
    const auto decoded = QByteArray::fromBase64Encoding(
        encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // AbortOnBase64DecodingErrors makes any character outside the base64url alphabet fail here
    // instead of being skipped.
    if (!decoded)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // "jti" must be a string. "exp" and "iat" are optional and stay absent when they are not
    // numbers.
    if (!object.value(QStringLiteral("jti")).isString())
        return std::nullopt;
    TokenPayload payload;
    payload.tokenIdentifier = object.value(QStringLiteral("jti")).toString();
    payload.expireDate = secondsSince1970(object.value(QStringLiteral("exp")));
    payload.issuedAt = secondsSince1970(object.value(QStringLiteral("iat")));
    return payload;
}

UserController::UserController()
    : m_lifetime(std::make_unique<QObject>())
{
    // Unauthorised answers are observed for the controller's whole life, but only end a session
    // that exists: a 401 to a failed sign-in must not announce a sign-out.
    m_unauthorizedObservation = NotificationCenter::defaultCenter().addObserver(
        QLatin1String(unauthorizedNotification), nullptr, nullptr,
        [this](const Notification&) { responseSerializerDidReceiveHTTPStatusCodeUnauthorized(); });

    // A missing or non-object keychain item, or one that fails to decode, leaves nobody signed in.
    // Only a decoded user reaches the monitoring handler.
    const auto stored = KeychainController::value(userKey);
    if (!stored || !stored->isObject())
        return;
    QString error;
    auto user = decodeStoredUser(stored->toObject(), error);
    if (!user) {
        Logger::log(Logger::Level::error,
            QStringLiteral("Converting user dictionary to model (from keychain storage) failed"),
            error);
        return;
    }
    m_user = std::move(user);
    setMonitoringIdentity(m_user);
}

UserController::~UserController()
{
    // The observer's callback captures this, so it must be removed before the controller goes.
    NotificationCenter::defaultCenter().removeObserver(m_unauthorizedObservation);
}

UserController& UserController::shared()
{
    // A function-local static, built on the first call with initialisation that the language makes
    // thread-safe.
    static UserController controller;
    return controller;
}

void UserController::setUser(std::shared_ptr<Quendle::SignedInUser> user)
{
    m_user = std::move(user);
    // Terms belong to a session, so clearing the user drops them and posts the terms change. A
    // non-null user keeps the current list.
    if (!m_user) {
        termsAgreements.reset();
        NotificationCenter::defaultCenter().post(
            QLatin1String(termsAgreementsDidChangeNotification));
    }
    setMonitoringIdentity(m_user);
    // Writes the token file and the keychain at once, which also cancels any save that
    // scheduleSave still has queued.
    saveUser();
}

QString UserController::tokenFilePath()
{
    return ApplicationIdentity::applicationSupportDirectoryPath() + QStringLiteral("/vk");
}

// Coalesces saves: only the first call in a turn queues the zero-delay timer, and later calls
// return. The flag is checked again in the timer because a direct saveKeychainItem in between
// clears it.
void UserController::scheduleSave()
{
    if (m_savePending)
        return;
    m_savePending = true;
    QTimer::singleShot(0, m_lifetime.get(), [this] {
        if (m_savePending)
            saveKeychainItem();
    });
}

void UserController::saveUser()
{
    saveTokenFile();
    saveKeychainItem();
}

void UserController::saveTokenFile()
{
    const QString folder = ApplicationIdentity::applicationSupportDirectoryPath();
    // A failed mkpath is only logged; the token write below is still tried and reports its own
    // failure.
    if (!QDir().mkpath(folder)) {
        Logger::log(Logger::Level::error,
            QStringLiteral("Creating application support directory failed"),
            QStringLiteral("could not create ") + folder);
    } else {
        // The folder holds the session token; nobody else needs to look inside.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const QString tokenFile = tokenFilePath();
    // Any old file is removed first, so a signed-out user, or one without a token, leaves no token
    // file behind.
    if (QFileInfo::exists(tokenFile) && !QFile::remove(tokenFile))
        Logger::log(Logger::Level::error, QStringLiteral("Removing token file failed"), tokenFile);

    if (m_user && m_user->token) {
        if (const auto error
            = writeOwnerOnlyAtomically(tokenFile, QByteArray::fromStdString(*m_user->token)))
            Logger::log(Logger::Level::error, QStringLiteral("Writing token file failed"), *error);
    }
}

void UserController::saveKeychainItem()
{
    // Cleared first, so a save queued by scheduleSave does nothing when its timer fires.
    m_savePending = false;
    if (!m_user) {
        KeychainController::setValue(std::nullopt, userKey);
        return;
    }
    QString error;
    const auto object = encodeStoredUser(*m_user, error);
    // An encoding failure only logs, without writing the keychain item.
    if (!object) {
        Logger::log(Logger::Level::error,
            QStringLiteral("Converting user model to dictionary (for keychain storage) failed"),
            error);
        return;
    }
    KeychainController::setValue(QJsonValue(*object), userKey);
}

void UserController::logout(const std::optional<LogoutReason>& reason)
{
    // The pending sign-in state is dropped whether or not anyone is signed in.
    createSessionDate.reset();
    redeemerIdentifier.reset();
    mfaErrorResponse.reset();
    QSettings settings;
    settings.setValue(QStringLiteral("UseConnectedComponentsLocalConfiguration"), false);

    QVariantHash userInfo;
    if (m_user) {
        std::function<std::optional<QString>()> provider;
        {
            std::lock_guard lock(hooksMutex);
            provider = currentRouteProvider;
        }
        // While someone is signed in, the shown route is stored together with that user's
        // identifier. With no route shown, both are forgotten.
        const std::optional<QString> route = provider ? provider() : std::nullopt;
        if (route) {
            settings.setValue(QStringLiteral("LastUserIdentifier"),
                QString::fromStdString(m_user->user.identifier.rawValue));
            settings.setValue(QStringLiteral("RouteURLString"), *route);
        } else {
            settings.remove(QStringLiteral("LastUserIdentifier"));
            settings.remove(QStringLiteral("RouteURLString"));
        }
        // The reason's message travels as "expireMessage" only when a user was actually signed
        // out.
        if (reason)
            userInfo.insert(QStringLiteral("expireMessage"), reason->message());
    }
    // Clears terms and monitoring identity and saves the empty session before the change is
    // announced, so observers already find nobody signed in.
    setUser(nullptr);
    NotificationCenter::defaultCenter().post(
        QLatin1String(authenticationDidChangeNotification), nullptr, userInfo);
}

void UserController::requestLogout()
{
    std::function<void(std::function<void()>)> sender;
    {
        std::lock_guard lock(hooksMutex);
        sender = logoutRequestSender;
    }
    // With no sender installed nothing is sent, but the local sign-out below still follows. The
    // tracking event runs from the sender's completion, whatever the request's result.
    if (sender)
        sender([] { Tracker::track(QStringLiteral("Logged out")); });
    // The request leaves with the token still in place; the local sign-out follows on the next
    // turn.
    QTimer::singleShot(0, m_lifetime.get(), [this] { logout(std::nullopt); });
}

void UserController::renewToken(const QString& token)
{
    // A renewed token arriving with nobody signed in is ignored.
    if (!m_user)
        return;
    m_user->token = token.toStdString();
    // Observers hear the "token" key path before either store is written.
    ModelChangeNotification::post(NotificationCenter::defaultCenter(),
        QLatin1String(userDidChangeNotification), QStringList { QStringLiteral("token") },
        m_user.get(), ChangeSource::unspecified);
    setMonitoringIdentity(m_user);
    // Every reply of a burst may carry a renewed token: the plug-ins' file follows each at once,
    // the Secret Service is written once for them all at the end of the turn.
    saveTokenFile();
    scheduleSave();
}

void UserController::responseSerializerDidReceiveHTTPStatusCodeUnauthorized()
{
    if (!m_user)
        return;
    // sessionEnded shows only the plain request to log in again.
    logout(LogoutReason { LogoutReason::Kind::sessionEnded, {} });
}

Error UserController::ssoRequiredError()
{
    return Error(ApplicationIdentity::errorDomain(QStringLiteral("session")), 1,
        QStringLiteral("Your workspace requires single sign-on"));
}

bool UserController::isSSORequired(const Error& error)
{
    // Matches only when both the session domain and code 1 agree, so code 1 from another domain is
    // not taken for it.
    return error.domain() == ApplicationIdentity::errorDomain(QStringLiteral("session"))
        && error.code() == 1;
}

void UserController::finishSignIn(std::shared_ptr<Quendle::SignedInUser> user)
{
    // Saves before posting, so observers of the authentication change find the new user already
    // stored.
    setUser(std::move(user));
    NotificationCenter::defaultCenter().post(QLatin1String(authenticationDidChangeNotification));
}

std::optional<NetworkClient::Request> UserController::login(NetworkClient& client,
    const QString& handle, const QString& password, SignInCompletion completion)
{
    // A second call while a sign-in runs gets nothing back. Every completion path below clears the
    // flag first.
    if (m_signingIn)
        return std::nullopt;
    m_signingIn = true;
    NetworkClient::Parameters body;
    body.insert(QStringLiteral("handle"), handle);
    body.insert(QStringLiteral("password"), password);
    return client.send<std::shared_ptr<Quendle::SignedInUser>>(
        { .method = "POST", .path = QStringLiteral("v2/users/login"), .parameters = body },
        modelResponseDecoder<Quendle::SignedInUser>(QStringLiteral("User")), m_lifetime.get(),
        // The client outlives every completion it delivers.
        [this, &client, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<Quendle::SignedInUser>> result) {
            m_signingIn = false;
            if (auto* error = std::get_if<Error>(&result)) {
                const auto status = NetworkFailure::responseCode(*error);
                // HTTP 428 becomes ssoRequiredError; any other failure is passed on unchanged.
                if (completion)
                    completion(nullptr, status == 428 ? ssoRequiredError() : *error);
                return;
            }
            auto user = std::get<std::shared_ptr<Quendle::SignedInUser>>(std::move(result));
            // A reply without a non-empty token counts as a malformed object and signs nobody in.
            if (!user || !user->token || user->token->empty()) {
                if (completion)
                    completion(
                        nullptr, NetworkClient::clientError(NetworkClient::ClientError::object));
                return;
            }
            // The session is saved and announced before the profile refresh starts and before the
            // caller hears of success.
            finishSignIn(user);
            fetchUserProfile(client, user);
            if (completion)
                completion(user, std::nullopt);
        });
}

std::optional<NetworkClient::Request> UserController::loginWithToken(
    NetworkClient& client, const QString& email, const QString& token, SignInCompletion completion)
{
    if (m_signingIn)
        return std::nullopt;
    m_signingIn = true;
    // The API client sends the token of the user in place; the provisional user stays in memory
    // only, so a failure cannot leave a session behind that the next start would restore.
    auto previous = m_user;
    // The provisional user carries only a local identifier, the e-mail and the token the request
    // is to use.
    auto provisional = std::make_shared<Quendle::SignedInUser>(
        Quendle::User(Quendle::Identifier::local(), email.toStdString()), token.toStdString());
    m_user = provisional;
    return client.send<std::shared_ptr<Quendle::SignedInUser>>(
        { .method = "GET", .path = QStringLiteral("v2/users") },
        modelResponseDecoder<Quendle::SignedInUser>(QStringLiteral("User")), m_lifetime.get(),
        [this, token, previous, provisional, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<Quendle::SignedInUser>> result) {
            m_signingIn = false;
            auto* user = std::get_if<std::shared_ptr<Quendle::SignedInUser>>(&result);
            if (!user || !*user) {
                // Restores previous only while the provisional user is still in place, so a user
                // set by something else in the meantime is kept.
                if (m_user == provisional)
                    m_user = previous;
                if (completion)
                    completion(nullptr,
                        user ? NetworkClient::clientError(NetworkClient::ClientError::object)
                             : std::get<Error>(result));
                return;
            }
            (*user)->token = token.toStdString();
            // The given token is first set on the decoded user, replacing whatever the reply
            // carried, and finishSignIn then saves it.
            finishSignIn(*user);
            if (completion)
                completion(*user, std::nullopt);
        });
}

std::optional<NetworkClient::Request> UserController::fetchLoginParameters(
    NetworkClient& client, std::function<void(std::optional<Error>)> completion)
{
    return client.sendForData({ .method = "POST", .path = QStringLiteral("auth/grant") },
        m_lifetime.get(),
        [this, completion = std::move(completion)](NetworkResult<QByteArray> result) {
            // A failed request, like a non-object reply below, clears redeemerIdentifier, so a
            // later grantToken sends nothing.
            if (auto* error = std::get_if<Error>(&result)) {
                redeemerIdentifier.reset();
                if (completion)
                    completion(*error);
                return;
            }
            const QJsonDocument document = QJsonDocument::fromJson(std::get<QByteArray>(result));
            if (!document.isObject()) {
                redeemerIdentifier.reset();
                if (completion)
                    completion(NetworkClient::clientError(NetworkClient::ClientError::object));
                return;
            }
            const QJsonValue id = document.object().value(QStringLiteral("id"));
            // An object without a string "id" also leaves no pending sign-in, yet completes
            // without an error.
            redeemerIdentifier
                = id.isString() ? std::optional<QString>(id.toString()) : std::nullopt;
            if (completion)
                completion(std::nullopt);
        });
}

std::optional<NetworkClient::Request> UserController::grantToken(NetworkClient& client,
    const QString& redeemerCode,
    std::function<void(std::optional<QString>, std::optional<Error>)> completion)
{
    if (!redeemerIdentifier)
        return std::nullopt;
    NetworkClient::Parameters body;
    body.insert(QStringLiteral("redeemerId"), *redeemerIdentifier);
    body.insert(QStringLiteral("code"), redeemerCode);
    return client.sendForData(
        { .method = "POST", .path = QStringLiteral("auth/grant/token"), .parameters = body },
        m_lifetime.get(), [completion = std::move(completion)](NetworkResult<QByteArray> result) {
            // Without a completion the reply is ignored.
            if (!completion)
                return;
            if (auto* error = std::get_if<Error>(&result)) {
                completion(std::nullopt, *error);
                return;
            }
            // A body that is not JSON, or not an object, reads as an empty object, so its missing
            // "token" ends in the same object error as an empty token.
            const QJsonValue token = QJsonDocument::fromJson(std::get<QByteArray>(result))
                                         .object()
                                         .value(QStringLiteral("token"));
            if (!token.isString() || token.toString().isEmpty()) {
                completion(
                    std::nullopt, NetworkClient::clientError(NetworkClient::ClientError::object));
                return;
            }
            completion(token.toString(), std::nullopt);
        });
}

std::optional<TokenPayload> UserController::tokenPayload() const
{
    // Decoded afresh from the current token on each call. There is nothing without a user or
    // token, or when the token cannot be read.
    if (!m_user || !m_user->token)
        return std::nullopt;
    return TokenPayload::fromToken(QString::fromStdString(*m_user->token));
}

std::optional<double> UserController::tokenExpirationInterval() const
{
    const auto payload = tokenPayload();
    if (!payload || !payload->expireDate)
        return std::nullopt;
    // Seconds from TrueNow's time to expiry, negative once expired: an expiry 90000 ms ahead gives
    // 90.0.
    return static_cast<double>(TrueNow::now().msecsTo(*payload->expireDate)) / 1000.0;
}

std::optional<qint64> UserController::sessionDurationInMinutes() const
{
    const auto payload = tokenPayload();
    if (!payload || !payload->expireDate || !payload->issuedAt)
        return std::nullopt;
    const double seconds
        = static_cast<double>(payload->issuedAt->msecsTo(*payload->expireDate)) / 1000.0;
    // Rounds up to whole minutes: 3601 s from iat to exp is 60.016 minutes, reported as 61.
    return static_cast<qint64>(std::ceil(seconds / 60.0));
}

void UserController::setMonitoringIdentityHandler(MonitoringIdentity handler)
{
    std::lock_guard lock(hooksMutex);
    // May be set from any thread; a call already holding a copy keeps the old handler.
    monitoringIdentity = std::move(handler);
}

void UserController::setCurrentRouteProvider(std::function<std::optional<QString>()> provider)
{
    std::lock_guard lock(hooksMutex);
    currentRouteProvider = std::move(provider);
}

void UserController::setLogoutRequestSender(std::function<void(std::function<void()>)> sender)
{
    std::lock_guard lock(hooksMutex);
    logoutRequestSender = std::move(sender);
}

} // namespace Moxary
