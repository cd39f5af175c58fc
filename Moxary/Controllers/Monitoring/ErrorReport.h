#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace Moxary {

// The event that a remote error report posts to the error-tracking store endpoint (store
// protocol version 7), and the settings of the build it needs.
struct ErrorReport
{
    struct Settings
    {
        // Service base + "/api/" + project number + "/store/"; a build setting.
        QUrl storeEndpoint;
        QString publicKey;
        // Without an environment name nothing is sent.
        std::optional<QString> environment;
        QString bundleIdentifier;
        QString buildNumber;
        QString appVersion;
        QString appName;
        QString osVersion;
    };
    // The build's settings, made once; replaceable for tests.
    static Settings& settings();
    static Settings defaultSettings();

    struct User
    {
        QString identifier;
        QString email;
    };
    using UserProvider = std::function<std::optional<User>()>;
    static void setUserProvider(UserProvider provider);
    static std::optional<User> currentUser();

    static QJsonObject contexts(const Settings& settings);
    static QJsonObject event(const Settings& settings, const QString& message,
        const QString& levelWord, const QVariantMap& userInfo, const std::optional<User>& user);
    // "Sentry " and four comma-separated key=value pairs, no blanks after the commas.
    static QString authHeaderValue(const QString& publicKey, qint64 secondsSince1970);
};

} // namespace Moxary
