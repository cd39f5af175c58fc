/*
 * Supplies the emotar and status listings and the user's decoding and encoding. The emotar case
 * list is copied at compile time from EnumText, and emoji() looks a case up in a parallel table by
 * its numeric value. User::decode default-constructs a user and lets decodeFields read every key,
 * of which only "_id" is required. Partial reads an overlapping set of keys, all of them optional
 * and including the token. encode writes back each field decodeFields reads, but skips "_id" for a
 * local identifier.
 */
#include "User.h"

#include "Decoder.h"
#include "Encoder.h"
#include "SingleSignOn.h"
#include "URLCoding.h"

#include <array>

namespace Quendle {

namespace {

// UTF-8 of each emotar's emoji, in case order. The frowning face needs the emoji variation
// selector to be drawn as an emoji; the dark sunglasses are drawn as one without it.
constexpr std::array<std::string_view, 60> emojiTexts {
    "\U0001F60E",
    "\U0001F914",
    "\U0001F60D",
    "\U0001F601",
    "\U0001F605",
    "\u2639\uFE0F",
    "\U0001F612",
    "\U0001F643",
    "\U0001F60C",
    "\U0001F913",
    "\U0001F629",
    "\U0001F627",
    "\U0001F644",
    "\U0001F631",
    "\U0001F604",
    "\U0001F60F",
    "\U0001F912",
    "\U0001F915",
    "\U0001F43C",
    "\U0001F31A",
    "\U0001F345",
    "\U0001F31D",
    "\U0001F3BE",
    "\U0001F47E",
    "\U0001F435",
    "\U0001F3A9",
    "\U0001F981",
    "\U0001F340",
    "\U0001F4A9",
    "\U0001F43D",
    "\U0001F916",
    "\U0001F42D",
    "\U0001F344",
    "\U0001F427",
    "\U0001F330",
    "\U0001F428",
    "\U0001F354",
    "\U0001F383",
    "\U0001F430",
    "\U0001F36D",
    "\U0001F439",
    "\U0001F34B",
    "\U0001F4FA",
    "\U0001F381",
    "\U0001F47B",
    "\U0001F438",
    "\U0001F440",
    "\U0001F3AF",
    "\U0001F576",
    "\U0001F414",
    "\U0001F36A",
    "\U0001F347",
    "\U0001F43B",
    "\U0001F346",
    "\U0001F47D",
    "\U0001F419",
    "\U0001F35E",
    "\U0001F436",
    "\U0001F356",
    "\U0001F355",
};

// Built at compile time from the first member of each EnumText case pair, so its order is
// EnumText's order. The count of 60 matches emojiTexts.
constexpr auto emotarCases = [] {
    std::array<User::Emotar, 60> cases {};
    for (std::size_t index = 0; index < cases.size(); ++index)
        cases[index] = EnumText<User::Emotar>::cases[index].first;
    return cases;
}();

// Class template argument deduction makes this a std::array of three statuses.
constexpr std::array userStatusCases { User::Status::invited, User::Status::registered,
    User::Status::verified };

} // namespace

std::string_view emoji(User::Emotar emotar)
{
    // The case's numeric value is the index, so emojiTexts must list the emoji in the order of the
    // enum's values.
    return emojiTexts[static_cast<std::size_t>(emotar)];
}

// The span views static storage, so it stays valid for the whole run.
std::span<const User::Emotar> allEmotars()
{
    return emotarCases;
}

std::span<const User::Status> allUserStatuses()
{
    return userStatusCases;
}

std::shared_ptr<User::PrivacyPreferences> User::PrivacyPreferences::decode(const Decoder& decoder)
{
    // Reads the shape {"trackingOptOut": {"value": bool}}; both levels are required.
    const Decoder trackingOptOut = decoder.nested("trackingOptOut");
    return std::make_shared<PrivacyPreferences>(trackingOptOut.decode<bool>("value"));
}

void User::PrivacyPreferences::encode(Encoder& encoder) const
{
    // Writes the same nested shape back.
    Encoder trackingOptOut = encoder.nested("trackingOptOut");
    trackingOptOut.encode("value", trackingOptedOut);
}

User::NotificationSettings::NotificationSettings(std::vector<Identifier> mutedProjectIdentifiers,
    std::vector<Identifier> mutedStyleguideIdentifiers)
    : mutedProjectIdentifiers(std::move(mutedProjectIdentifiers))
    , mutedStyleguideIdentifiers(std::move(mutedStyleguideIdentifiers))
{ }

std::shared_ptr<User::NotificationSettings> User::NotificationSettings::decode(
    const Decoder& decoder)
{
    // Missing lists become empty vectors. A decoded and re-encoded setting therefore writes both
    // keys with empty lists instead of leaving them out.
    auto settings = std::make_shared<NotificationSettings>();
    settings->mutedProjectIdentifiers
        = decoder.decodeIfPresent<std::vector<Identifier>>("mutedProjects", {});
    settings->mutedStyleguideIdentifiers
        = decoder.decodeIfPresent<std::vector<Identifier>>("mutedStyleguides", {});
    return settings;
}

void User::NotificationSettings::encode(Encoder& encoder) const
{
    encoder.encode("mutedProjects", mutedProjectIdentifiers);
    encoder.encode("mutedStyleguides", mutedStyleguideIdentifiers);
}

// Every key is optional here, "_id" included, and "token" is read. Status, single sign-ons and the
// later profile fields are not read at all.
User::Partial User::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.email = decoder.decodeIfPresent<std::string>("email");
    partial.username = decoder.decodeIfPresent<std::string>("username");
    partial.fullName = decoder.decodeIfPresent<std::string>("fullName");
    partial.bio = decoder.decodeIfPresent<std::string>("bio");
    partial.emotar = decoder.decodeLenient<Emotar>("emotar");
    // A present but malformed avatar address throws and fails the whole partial decode.
    partial.avatarURL = decodeURLIfPresent(decoder, "avatar");
    partial.token = decoder.decodeIfPresent<std::string>("token");
    partial.notificationLastReadDate = decoder.decodeIfPresent<Date>("notificationLastReadTime");
    partial.notificationSettings
        = decoder.decodeIfPresent<std::shared_ptr<NotificationSettings>>("notificationSettings")
              .value_or(nullptr);
    partial.emailNotificationsEnabled = decoder.decodeIfPresent<bool>("emailNotifications");
    return partial;
}

User::User(Identifier identifier, std::string email)
    : identifier(std::move(identifier))
    , email(std::move(email))
{ }

std::shared_ptr<User> User::decode(const Decoder& decoder)
{
    // The user is default-constructed, so its fields keep their defaults until decodeFields
    // assigns them.
    auto user = std::make_shared<User>();
    user->decodeFields(decoder);
    return user;
}

void User::decodeFields(const Decoder& decoder)
{
    identifier = decoder.decode<Identifier>("_id");
    // A missing email becomes the empty string, which handle() returns when there is also no
    // username.
    email = decoder.decodeIfPresent<std::string>("email", std::string());
    username = decoder.decodeIfPresent<std::string>("username");
    fullName = decoder.decodeIfPresent<std::string>("fullName");
    bio = decoder.decodeIfPresent<std::string>("bio");
    emotar = decoder.decodeLenient<Emotar>("emotar");
    avatarURL = decodeURLIfPresent(decoder, "avatar");
    // "token" is deliberately not read here: see SignedInUser.
    status = decoder.decodeLenient<Status>("status");
    notificationLastReadDate = decoder.decodeIfPresent<Date>("notificationLastReadTime");
    notificationSettings
        = decoder.decodeIfPresent<std::shared_ptr<NotificationSettings>>("notificationSettings")
              .value_or(nullptr);
    emailNotificationsEnabled = decoder.decodeIfPresent<bool>("emailNotifications");
    // One malformed entry drops the whole list rather than the user.
    singleSignOns = decoder.decodeLenient<std::vector<std::shared_ptr<SingleSignOn>>>("sso");
    intercomHash = decoder.decodeIfPresent<std::string>("intercomHash");
    privacyPreferences
        = decoder.decodeIfPresent<std::shared_ptr<PrivacyPreferences>>("privacyPreferences")
              .value_or(nullptr);
    registrationDate = decoder.decodeIfPresent<Date>("registeredAt");
    currentSSOProvider
        = decoder.decodeIfPresent<std::shared_ptr<SingleSignOnProvider>>("currentSSOProvider")
              .value_or(nullptr);
    primaryDesignTool = decoder.decodeLenient<DesignTool>("designTool");
    profession = decoder.decodeLenient<Profession>("profession");
}

void User::encode(Encoder& encoder) const
{
    // An identifier for which isLocal() is true is left out, so the object carries no "_id".
    if (!identifier.isLocal())
        encoder.encode("_id", identifier);
    // No "token" is written, just as decodeFields reads none.
    encoder.encode("email", email);
    encoder.encode("username", username);
    encoder.encode("fullName", fullName);
    encoder.encode("bio", bio);
    encoder.encode("emotar", emotar);
    encoder.encode("avatar", avatarURL);
    encoder.encode("status", status);
    encoder.encode("notificationLastReadTime", notificationLastReadDate);
    encoder.encode("notificationSettings", notificationSettings);
    encoder.encode("emailNotifications", emailNotificationsEnabled);
    encoder.encode("sso", singleSignOns);
    encoder.encode("intercomHash", intercomHash);
    encoder.encode("privacyPreferences", privacyPreferences);
    encoder.encode("registeredAt", registrationDate);
    encoder.encode("currentSSOProvider", currentSSOProvider);
    encoder.encode("designTool", primaryDesignTool);
    encoder.encode("profession", profession);
}

const std::string& User::handle() const
{
    // Only presence is checked, so a username set to an empty string is still returned instead of
    // the email.
    return username ? *username : email;
}

} // namespace Quendle
