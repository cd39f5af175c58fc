#include "UserController.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/BundleInfo.h>

#include <QSysInfo>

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
        numbers.push_back(QString::number(ok && value > 0 ? value : 0));
    }
    return numbers.join(QLatin1Char('.'));
}

QVariantMap UserController::intercomAttributes(
    const BundleInfo& bundle, const QString& buildConfiguration, const QString& systemVersion)
{
    QVariantMap attributes;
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
    if (createSessionDate) {
        // Calendar days, not 24-hour spans: a report at 23:59 and another at 00:01 are two days.
        const QDate last = createSessionDate->toLocalTime().date();
        const QDate today = now.toLocalTime().date();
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

} // namespace Moxary
