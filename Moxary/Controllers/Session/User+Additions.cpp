/*
 * Works out values that views show for users: the status rank, first name, display name, avatar
 * address and onboarding eligibility. Avatar addresses are kept in one process-wide cache holding
 * up to 4096 entries, keyed by the e-mail for service avatars and by the uploaded address
 * otherwise. Uploaded avatars are rendered through a provider that can be replaced, falling back
 * to the configured image service. Onboarding eligibility compares the registration date with a
 * threshold that is either configured or fixed.
 */
#include "User+Additions.h"
#include "UserController.h"

#include <Moxary/Controllers/Images/ImageURLs.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Foundation/Digest.h>
#include <Quendle/APIConfiguration.h>
#include <Quendle/DateCoding.h>
#include <Quendle/SignedInUser.h>

#include <QCache>
#include <QStringList>

namespace Moxary::UserAdditions {

namespace {

constexpr int avatarSize = 96;

// The outside avatar service; a setting, so that a mirror can stand in for it.
QString avatarServiceOrigin()
{
    // Read on the first call only; later changes to the variable have no effect until restart.
    static const QString origin = qEnvironmentVariable(
        "MOXARY_AVATAR_SERVICE_URL", QStringLiteral("https://www.gravatar.com"));
    return origin;
}

QCache<QString, std::optional<QUrl>>& avatarCache()
{
    // Bounded, like the system cache it stands for: an evicted entry is simply made again.
    static QCache<QString, std::optional<QUrl>> cache(4096);
    return cache;
}

std::function<QUrl()>& imageServiceProvider()
{
    static std::function<QUrl()> provider;
    return provider;
}

std::optional<QUrl> remember(const QString& key, std::optional<QUrl> url)
{
    // QCache owns the new object and deletes it on eviction or clear; the caller gets its own
    // copy.
    avatarCache().insert(key, new std::optional<QUrl>(url));
    return url;
}

} // namespace

int statusRank(Quendle::User::Status status)
{
    const auto all = Quendle::allUserStatuses();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == status)
            return static_cast<int>(i);
    // A status missing from the list ends the process.
    qFatal("Finding status index failed");
}

bool sameNotificationSettings(
    const Quendle::User::NotificationSettings& a, const Quendle::User::NotificationSettings& b)
{
    return a.mutedProjectIdentifiers == b.mutedProjectIdentifiers
        && a.mutedStyleguideIdentifiers == b.mutedStyleguideIdentifiers;
}

std::optional<QString> firstName(const Quendle::User& user)
{
    // A full name of only spaces is still chosen over the e-mail and yields nothing; full name "a
    // b" yields "a", and an address without spaces is returned whole.
    const QString source = user.fullName && !user.fullName->empty()
        ? QString::fromStdString(*user.fullName)
        : QString::fromStdString(user.email);
    const QStringList pieces = source.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces.front();
}

bool revealsEmail(Quendle::BarrelMember::Role viewerRole)
{
    using Role = Quendle::BarrelMember::Role;
    return viewerRole == Role::owner || viewerRole == Role::admin || viewerRole == Role::queen
        || viewerRole == Role::king;
}

QString displayName(
    const Quendle::User& user, std::optional<Quendle::BarrelMember::Role> viewerRole)
{
    const QString email = QString::fromStdString(user.email);
    // A user with no user name is shown as a pending invitation, whatever the viewer's role.
    if (!user.username)
        return QStringLiteral("Pending\u2026 (") + email + QLatin1Char(')');
    // A full name that is present is used even when empty; the user name only stands in when there
    // is no full name.
    const QString name = QString::fromStdString(user.fullName ? *user.fullName : *user.username);
    if (viewerRole && revealsEmail(*viewerRole))
        return name + QStringLiteral(" (") + email + QLatin1Char(')');
    return name;
}

QUrl avatarServiceURL(const QString& email)
{
    // The digest is of the UTF-8 bytes as given, without trimming or lower-casing. The query asks
    // for a 404 rather than a default picture, at 96 pixels.
    return QUrl(avatarServiceOrigin() + QStringLiteral("/avatar/") + Digest::md5Hex(email.toUtf8())
        + QStringLiteral("?d=404&s=") + QString::number(avatarSize));
}

std::optional<QUrl> avatarImageURL(const Quendle::User& user)
{
    const QString email = QString::fromStdString(user.email);
    // The e-mail key is checked before the uploaded avatar, so an entry cached for that address
    // takes precedence.
    if (const auto* cached = avatarCache().object(email))
        return *cached;
    if (!user.avatarURL) {
        const QUrl url = avatarServiceURL(email);
        // An invalid address is cached as nothing, so it is not rebuilt until evicted or cleared.
        return remember(email, url.isValid() ? std::optional<QUrl>(url) : std::nullopt);
    }
    const QUrl uploaded(QString::fromStdString(*user.avatarURL));
    const QString key = uploaded.toString();
    if (const auto* cached = avatarCache().object(key))
        return *cached;
    // The provider is asked on each miss, so a provider set later affects only entries not yet
    // cached.
    const QUrl service = imageServiceProvider() ? imageServiceProvider()()
                                                : APIConfigurationController::shared().imageURL();
    return remember(key,
        ImageURLs::imageURL(
            uploaded, service, QSizeF(avatarSize, 0), std::nullopt, std::nullopt, 1));
}

void setImageServiceURLProvider(std::function<QUrl()> provider)
{
    imageServiceProvider() = std::move(provider);
}

void clearAvatarImageURLCache()
{
    avatarCache().clear();
}

bool isEligibleForOnboarding()
{
    const auto& signedIn = UserController::shared().user();
    const auto configuration = APIConfigurationController::shared().configuration();
    // Reads the shared controller's signed-in user and the shared configuration's threshold, which
    // may be absent.
    return isEligibleForOnboarding(signedIn ? &signedIn->user : nullptr,
        configuration ? configuration->minRegistrationDateForOnboarding : std::nullopt);
}

bool isEligibleForOnboarding(
    const Quendle::User* signedIn, const std::optional<Quendle::Date>& configuredThreshold)
{
    if (!signedIn || !signedIn->registrationDate)
        return false;
    // Parsed once. If parsing failed, the time of the first call would become the fallback.
    static const Quendle::Date fallback
        = Quendle::parseApplicationDate("2021-08-01T00:00:00.000Z")
              .value_or(std::chrono::time_point_cast<Quendle::Date::duration>(
                  std::chrono::system_clock::now()));
    // Strictly after: a user registered exactly at the threshold is not eligible.
    return *signedIn->registrationDate > configuredThreshold.value_or(fallback);
}

} // namespace Moxary::UserAdditions
