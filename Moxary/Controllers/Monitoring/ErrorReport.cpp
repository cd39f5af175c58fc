/*
 * Builds what an error report needs: process-wide settings drawn from environment overrides and
 * the application identity, a user provider set from outside, and the event JSON and authorization
 * header value for the store endpoint. settings() creates its value from defaultSettings on first
 * use and hands out a mutable reference. event() folds the settings, level word, user info and
 * user into one object, calling contexts() for the app, OS and device blocks.
 */
#include "ErrorReport.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <QJsonArray>
#include <QOperatingSystemVersion>
#include <QStringList>
#include <QVersionNumber>

#include <mutex>

namespace Moxary {

namespace {

std::mutex userProviderMutex;
// Set through setUserProvider and read by currentUser, both under the mutex.
ErrorReport::UserProvider userProvider;

} // namespace

ErrorReport::Settings ErrorReport::defaultSettings()
{
    Settings settings;
    // When set, the environment variables replace the endpoint and the key; otherwise the built-in
    // values are used.
    settings.storeEndpoint = QUrl(qEnvironmentVariable("MOXARY_ERROR_TRACKING_STORE_URL",
        QStringLiteral("https://errors.moxary.com/api/1/store/")));
    settings.publicKey = qEnvironmentVariable(
        "MOXARY_ERROR_TRACKING_KEY", QStringLiteral("0123456789abcdef0123456789abcdef"));
    // Debug builds leave the environment unset, which event() sends as an empty string.
    if (ApplicationIdentity::isReleaseBuild())
        settings.environment = QStringLiteral("release");
    settings.bundleIdentifier = ApplicationIdentity::bundleIdentifier();
    settings.buildNumber = QStringLiteral(MOXARY_VERSION);
    settings.appVersion = QStringLiteral(MOXARY_VERSION);
    settings.appName = QStringLiteral("Moxary");
    // The kernel version's leading numbers fill the three parts, missing ones as 0, e.g.
    // "6.5.0-14-generic" gives "6.5.0" and "6.5" gives "6.5.0".
    const QVersionNumber os = QVersionNumber::fromString(QSysInfo::kernelVersion());
    settings.osVersion = QStringLiteral("%1.%2.%3")
                             .arg(os.majorVersion())
                             .arg(os.minorVersion())
                             .arg(os.microVersion());
    return settings;
}

ErrorReport::Settings& ErrorReport::settings()
{
    // Initialised once, on the first call; changes made through the returned reference last for
    // the rest of the process.
    static Settings settings = defaultSettings();
    return settings;
}

void ErrorReport::setUserProvider(UserProvider provider)
{
    std::lock_guard lock(userProviderMutex);
    userProvider = std::move(provider);
}

std::optional<ErrorReport::User> ErrorReport::currentUser()
{
    // The provider is copied under the lock and called after the lock is released, so a provider
    // that itself calls setUserProvider does not deadlock, and a slow one does not hold up other
    // callers.
    UserProvider provider;
    {
        std::lock_guard lock(userProviderMutex);
        provider = userProvider;
    }
    return provider ? provider() : std::nullopt;
}

QJsonObject ErrorReport::contexts(const Settings& settings)
{
    return QJsonObject {
        { QStringLiteral("device"),
            QJsonObject { { QStringLiteral("type"), QStringLiteral("device") } } },
        { QStringLiteral("app"),
            QJsonObject {
                { QStringLiteral("app_version"), settings.appVersion },
                { QStringLiteral("app_identifier"), settings.bundleIdentifier },
                { QStringLiteral("type"), QStringLiteral("app") },
                { QStringLiteral("app_build"), settings.buildNumber },
                { QStringLiteral("app_name"), settings.appName },
            } },
        { QStringLiteral("os"),
            QJsonObject {
                { QStringLiteral("version"), settings.osVersion },
                { QStringLiteral("type"), QStringLiteral("os") },
                { QStringLiteral("name"), ApplicationIdentity::clientPlatformName() },
            } },
    };
}

QJsonObject ErrorReport::event(const Settings& settings, const QString& message,
    const QString& levelWord, const QVariantMap& userInfo, const std::optional<User>& user)
{
    QJsonObject extra;
    // Every user-info value is sent as its string form; a value with no string conversion becomes
    // an empty string.
    for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it)
        extra.insert(it.key(), it.value().toString());
    // The release reads bundle identifier, a hyphen and version, e.g. app.id and 4.1 give
    // "app.id-4.1".
    QJsonObject event {
        { QStringLiteral("message"), message },
        { QStringLiteral("environment"), settings.environment.value_or(QString()) },
        { QStringLiteral("dist"), settings.buildNumber },
        { QStringLiteral("extra"), extra },
        { QStringLiteral("release"),
            QString(settings.bundleIdentifier + QLatin1Char('-') + settings.appVersion) },
        { QStringLiteral("level"), levelWord },
        { QStringLiteral("contexts"), contexts(settings) },
    };
    // The user block appears only when a user is given; otherwise the event carries none.
    if (user) {
        event.insert(QStringLiteral("user"),
            QJsonObject { { QStringLiteral("id"), user->identifier },
                { QStringLiteral("email"), user->email } });
    }
    return event;
}

// Four comma-joined pairs follow the scheme word and a space; a time of 100 puts
// sentry_timestamp=100 third, and the key goes last, unchanged.
QString ErrorReport::authHeaderValue(const QString& publicKey, qint64 secondsSince1970)
{
    const QStringList pairs {
        QStringLiteral("sentry_version=7"),
        QStringLiteral("sentry_client=cocoa"),
        QStringLiteral("sentry_timestamp=%1").arg(secondsSince1970),
        QStringLiteral("sentry_key=") + publicKey,
    };
    return QStringLiteral("Sentry ") + pairs.join(QLatin1Char(','));
}

} // namespace Moxary
