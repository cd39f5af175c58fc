#pragma once

#include <Quendle/BarrelMember.h>
#include <Quendle/User.h>

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace Moxary {

// What the views read from a user beyond the model's own fields: the status order, the first name,
// the name shown to a viewer of a given role, the avatar's image address and whether the signed-in
// user is new enough for onboarding hints. Nothing here changes a user or sends a request; every
// caller is view code on the main thread.
//
//     label->setText(UserAdditions::displayName(member->user, viewerRole));
//     imageView->setURL(UserAdditions::avatarImageURL(member->user));
namespace UserAdditions {

// invited 0, registered 1, verified 2. The enumeration is declared in this order, so `<` on
// statuses follows it.
int statusRank(Quendle::User::Status status);

// Equal when both muted lists are, in order.
bool sameNotificationSettings(
    const Quendle::User::NotificationSettings& a, const Quendle::User::NotificationSettings& b);

// The first space-separated word of the full name (when not empty), else of the e-mail address.
std::optional<QString> firstName(const Quendle::User& user);

// Roles whose holders see members' e-mail addresses beside their names.
bool revealsEmail(Quendle::BarrelMember::Role viewerRole);
// "Pending… (address)" for an invitation; else the full name (or user name), followed by the
// address in brackets for a viewer whose role reveals it.
QString displayName(
    const Quendle::User& user, std::optional<Quendle::BarrelMember::Role> viewerRole);

// The avatar to show: the image service's 96-wide rendition of an uploaded avatar, else the avatar
// service's picture for the e-mail address (which answers "not found" when it has none). Each
// address is made once per key and kept in a process-wide cache; an e-mail's entry answers for
// every user with that address.
std::optional<QUrl> avatarImageURL(const Quendle::User& user);
// The avatar service's address for an e-mail address: MD5 of its bytes as stored.
QUrl avatarServiceURL(const QString& email);
// The image service the uploaded avatars are rendered by; the configured one when not set.
void setImageServiceURLProvider(std::function<QUrl()> provider);
void clearAvatarImageURLCache();

// The signed-in user registered after the configuration's onboarding threshold (2021-08-01 UTC
// without a fetched configuration); never without a signed-in user or a registration date.
bool isEligibleForOnboarding();
bool isEligibleForOnboarding(
    const Quendle::User* signedIn, const std::optional<Quendle::Date>& configuredThreshold);

} // namespace UserAdditions

} // namespace Moxary
