/*
 * Reports the signed-in user to the Intercom support endpoints: attribute updates, at most one
 * session report per local calendar day, and named events. Version strings are normalised first:
 * the OS version gets three numeric parts for attributes and major.minor for event metadata. Event
 * metadata is built once per process from the build's own version and merged with each caller's
 * extra keys. Requests either ignore their reply or hand the error to the caller. Only
 * startIntercomSession keeps state: it sets createSessionDate before sending and clears it again
 * if that same request fails.
 */
#include "UserController.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/BundleInfo.h>

#include <QOperatingSystemVersion>
#include <QSysInfo>
#include <QVersionNumber>

#include <algorithm>

namespace Moxary {

QString UserController::systemVersionString(const QString& productVersion)
{
    // The support chat groups users by a three-part version; a system that names fewer parts
    // (Debian's "12") gets zeros, and anything that is not a number counts as zero.
    const QStringList parts = productVersion.split(QLatin1Char('.'));
    QStringList numbers;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int value = i < parts.size() ? parts.at(i).trimmed().toInt(&ok) : 0;
        // Parts past the end of the list leave ok false and fall into the same zero branch as a
        // failed parse. Example: "24.04" becomes "24.4.0" because "04" parses as 4, and a part
        // such as "-1" becomes 0.
        numbers.push_back(QString::number(ok && value > 0 ? value : 0));
    }
    return numbers.join(QLatin1Char('.'));
}

QVariantMap UserController::intercomAttributes(
    const BundleInfo& bundle, const QString& buildConfiguration, const QString& systemVersion)
{
    QVariantMap attributes;
    // The app version keys appear only when the bundle knows its short version; a beta build sends
    // the same value under the beta key as well.
    if (const auto version = bundle.shortVersionString()) {
        attributes.insert(QStringLiteral("mac app version"), *version);
        if (buildConfiguration == QLatin1String("beta"))
            attributes.insert(QStringLiteral("mac app beta version"), *version);
    }
    attributes.insert(QStringLiteral("os x version"), systemVersion);
    return attributes;
}

void UserController::updateIntercomAttributes(
    NetworkClient& client, const BundleInfo& bundle, const QString& buildConfiguration)
{
    if (!m_user)
        return;
    // The OS value comes from systemVersionString, so it always has three numeric parts; the empty
    // completion drops any error.
    NetworkClient::Parameters body;
    body.insert(QStringLiteral("customAttributes"),
        intercomAttributes(
            bundle, buildConfiguration, systemVersionString(QSysInfo::productVersion())));
    client.send({ .method = "POST",
                    .path = QStringLiteral("intercom/users/attributes"),
                    .parameters = body },
        m_lifetime.get(), [](std::optional<Error>) {});
}

void UserController::startIntercomSession(NetworkClient& client, const QDateTime& now)
{
    if (!m_user)
        return;
    // With no earlier report, the first call always sends.
    if (createSessionDate) {
        // Calendar days, not 24-hour spans: a report at 23:59 and another at 00:01 are two days.
        const QDate last = createSessionDate->toLocalTime().date();
        const QDate today = now.toLocalTime().date();
        // Example: last report on one day at 23:59 and now the next day at 00:01 gives daysTo 1,
        // so a report is sent. A clock set back to before the last report gives a negative count,
        // and an invalid date also sends nothing.
        if (!last.isValid() || !today.isValid() || last.daysTo(today) < 1)
            return;
    }
    // Set before the request leaves, so that activations in quick succession send one report.
    createSessionDate = now;
    client.send({ .method = "POST", .path = QStringLiteral("intercom/users/sessions") },
        m_lifetime.get(), [this, now](std::optional<Error> error) {
            // Only the report this request made is undone; a later one stays.
            if (error && createSessionDate == now)
                createSessionDate.reset();
        });
}

QString UserController::shortOSVersion(
    int knownMajor, int knownMinor, const QString& productVersion)
{
    // A non-negative major comes from QOperatingSystemVersion, and a negative minor is shown as 0,
    // so major 14 with minor -1 gives "14.0".
    if (knownMajor >= 0)
        return QStringLiteral("%1.%2").arg(knownMajor).arg(std::max(knownMinor, 0));
    // Qt names no version for Linux; the distribution's release ("12", "24.04") stands in.
    const QVersionNumber version = QVersionNumber::fromString(productVersion.trimmed());
    return QStringLiteral("%1.%2")
        .arg(std::max(version.majorVersion(), 0))
        .arg(std::max(version.minorVersion(), 0));
}

QVariantMap UserController::intercomMetadata(
    const BundleInfo& bundle, const QString& clientName, const QString& shortOSVersion)
{
    const auto shortVersion = bundle.shortVersionString();
    const auto buildVersion = bundle.bundleVersion();
    // Support reads the events of a build without versions as well; they are not worth a crash.
    if (!shortVersion || !buildVersion)
        Logger::log(Logger::Level::error,
            QStringLiteral("Reading bundle version or bundle build version failed"));
    // clientVersion reads "short (build)", and each missing part becomes "0", e.g. "0 (0)" when
    // neither is known.
    return QVariantMap {
        { QStringLiteral("client"), clientName },
        { QStringLiteral("clientVersion"),
            QString(shortVersion.value_or(QStringLiteral("0")) + QStringLiteral(" (")
                + buildVersion.value_or(QStringLiteral("0")) + QLatin1Char(')')) },
        { QStringLiteral("shortOSVersion"), shortOSVersion },
    };
}

const QVariantMap& UserController::defaultIntercomMetadata()
{
    // A function-local static runs its initialiser a single time even with concurrent callers, so
    // the OS version is sampled only at the first call. Both bundle keys carry MOXARY_VERSION, so
    // clientVersion repeats that value in both places.
    static const QVariantMap metadata = [] {
        const QOperatingSystemVersion system = QOperatingSystemVersion::current();
        // The same version the application shows and reports to analytics.
        const BundleInfo bundle({ { QStringLiteral("CFBundleShortVersionString"),
                                      QStringLiteral(MOXARY_VERSION) },
            { QStringLiteral("CFBundleVersion"), QStringLiteral(MOXARY_VERSION) } });
        return intercomMetadata(bundle, ApplicationIdentity::clientPlatformName(),
            shortOSVersion(
                system.majorVersion(), system.minorVersion(), QSysInfo::productVersion()));
    }();
    return metadata;
}

NetworkClient::Parameters UserController::intercomEventBody(
    const QString& name, const QVariantMap& defaults, const std::optional<QVariantMap>& metadata)
{
    // Inserting a whole map replaces values on shared keys, so a caller's key such as "client"
    // overrides the default.
    QVariantMap merged = defaults;
    if (metadata)
        merged.insert(*metadata);
    return NetworkClient::Parameters {
        { QStringLiteral("name"), name },
        { QStringLiteral("metadata"), merged },
    };
}

NetworkClient::Request UserController::sendIntercomEvent(NetworkClient& client,
    const QString& name, const std::optional<QVariantMap>& metadata,
    std::function<void(std::optional<Error>)> completion)
{
    // The completion may be empty; the wrapper calls it only when set, with the error or nullopt.
    return client.send({ .method = "POST",
                           .path = QStringLiteral("intercom/users/events"),
                           .parameters = intercomEventBody(name, defaultIntercomMetadata(), metadata) },
        m_lifetime.get(), [completion = std::move(completion)](std::optional<Error> error) {
            if (completion)
                completion(std::move(error));
        });
}

} // namespace Moxary
