/*
 * Declares the user account record that is decoded from and encoded to the service, with nested
 * enums for status, design tool, profession and avatar emoji, and nested value types for privacy
 * and notification settings. User::decode returns a shared record, and the protected decodeFields
 * reads every user key into it. Partial is decoded on its own as an update in which every field
 * may be absent. The EnumText specializations at the end pair each enum case with its exact wire
 * text.
 */
#pragma once

#include <Quendle/DateCoding.h>
#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

// Decoder and Encoder appear here only by reference, and SingleSignOn and SingleSignOnProvider
// only inside shared_ptr, so incomplete declarations are enough for this header.
class Decoder;
class Encoder;
class SingleSignOn;
class SingleSignOnProvider;

// One person's account as the service reports it: barrel members, version creators, commit and
// comment authors. It never holds a session token: the signed-in user's token lives only in
// SignedInUser, so no member list, author or request body built from users can carry it.
class User
{
public:
    // Declared in the same order that allUserStatuses reports as rank order.
    enum class Status {
        invited,
        registered,
        verified,
    };

    // Stored in primaryDesignTool under "designTool"; each wire text in the table below equals its
    // case name.
    enum class DesignTool {
        sketch,
        figma,
        adobeXD,
        adobePhotoshop,
    };

    // Wire texts equal the case names; "other" is the catch-all case.
    enum class Profession {
        developer,
        designer,
        productManager,
        qualityAssurance,
        copywriter,
        marketing,
        other,
    };

    // The emoji a user picks as an avatar.
    enum class Emotar {
        // Wire texts are snake_case, unlike these camelCase names: thinkingFace is
        // "thinking_face", and TV stays "TV". A new case also needs an entry in the EnumText table
        // below, or it has no wire text.
        sunglasses,
        thinkingFace,
        heartEyes,
        grin,
        sweatSmile,
        whiteFrowningFace,
        unamused,
        upsideDownFace,
        relieved,
        nerdFace,
        weary,
        anguished,
        faceWithRollingEyes,
        scream,
        smile,
        smirk,
        faceWithThermometer,
        faceWithHeadBandage,
        pandaFace,
        newMoonWithFace,
        tomato,
        fullMoonWithFace,
        tennis,
        spaceInvader,
        monkeyFace,
        tophat,
        lionFace,
        fourLeafClover,
        shit,
        pigNose,
        robotFace,
        mouse,
        mushroom,
        penguin,
        chestnut,
        koala,
        hamburger,
        jackOLantern,
        rabbit,
        lollipop,
        hamster,
        lemon,
        TV,
        gift,
        ghost,
        frog,
        eyes,
        dart,
        darkSunglasses,
        chicken,
        cookie,
        grapes,
        bear,
        eggplant,
        alien,
        octopus,
        bread,
        dog,
        meatOnBone,
        pizza,
    };

    // The tracking opt-out, as {"trackingOptOut": {"value": Bool}}.
    class PrivacyPreferences
    {
    public:
        // Explicit, so a bare bool never converts into preferences by accident; the default false
        // means tracking is not opted out.
        explicit PrivacyPreferences(bool trackingOptedOut = false)
            : trackingOptedOut(trackingOptedOut)
        { }

        // Returns a shared pointer because User holds its preferences as std::shared_ptr, where
        // null means the key was absent.
        static std::shared_ptr<PrivacyPreferences> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        bool trackingOptedOut = false;
    };

    // The projects and styleguides whose notifications the user has muted.
    class NotificationSettings
    {
    public:
        // Both lists start empty, meaning nothing is muted.
        NotificationSettings() = default;
        NotificationSettings(std::vector<Identifier> mutedProjectIdentifiers,
            std::vector<Identifier> mutedStyleguideIdentifiers);

        // Returned as a shared pointer, matching how User and Partial hold these settings.
        static std::shared_ptr<NotificationSettings> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        std::vector<Identifier> mutedProjectIdentifiers; // "mutedProjects"
        std::vector<Identifier> mutedStyleguideIdentifiers; // "mutedStyleguides"
    };

    // The fields a user update may carry. A missing or null key leaves a field unset, so a partial
    // cannot clear a field. The token is only ever applied to the signed-in user.
    struct Partial
    {
        // Optional here although it is a plain field on User, because an update need not name the
        // account.
        std::optional<Identifier> identifier;
        std::optional<std::string> email;
        std::optional<std::string> username;
        std::optional<std::string> fullName;
        std::optional<std::string> bio;
        std::optional<Emotar> emotar;
        std::optional<std::string> avatarURL;
        std::optional<std::string> token;
        std::optional<Date> notificationLastReadDate;
        // Unlike the optionals, this is a pointer, so null plays the role of "unset".
        std::shared_ptr<NotificationSettings> notificationSettings;
        std::optional<bool> emailNotificationsEnabled;

        // Returned by value, since a partial is applied and dropped rather than shared.
        static Partial decode(const Decoder& decoder);
    };

    // Leaves identifier default-constructed and email empty; every optional field starts as
    // nullopt and every pointer as null.
    User() = default;
    // Explicit so an Identifier alone never converts into a User; the empty default email follows
    // the rule on the email field.
    explicit User(Identifier identifier, std::string email = {});

    // Returns a shared record, since versions, commits and member lists point to users through
    // std::shared_ptr.
    static std::shared_ptr<User> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // The username when there is one (even an empty one), else the e-mail address.
    const std::string& handle() const;

    Identifier identifier; // "_id"
    std::string email; // empty when the service sends none
    std::optional<std::string> username;
    std::optional<std::string> fullName;
    std::optional<std::string> bio;
    std::optional<Emotar> emotar;
    std::optional<std::string> avatarURL; // "avatar"
    // Optional, so an absent status stays distinct from any of the three ranked cases.
    std::optional<Status> status;
    std::optional<Date> notificationLastReadDate; // "notificationLastReadTime"
    // Null when the service sent no settings, which is different from settings with empty muted
    // lists.
    std::shared_ptr<NotificationSettings> notificationSettings;
    std::optional<bool> emailNotificationsEnabled; // "emailNotifications"
    // The optional separates a missing "sso" key from an empty list of sign-ons.
    std::optional<std::vector<std::shared_ptr<SingleSignOn>>> singleSignOns; // "sso"
    std::optional<std::string> intercomHash;
    // Null when no preferences were decoded.
    std::shared_ptr<PrivacyPreferences> privacyPreferences;
    std::optional<Date> registrationDate; // "registeredAt"
    std::shared_ptr<SingleSignOnProvider> currentSSOProvider;
    std::optional<DesignTool> primaryDesignTool; // "designTool"
    std::optional<Profession> profession;

protected:
    // Reads every user key from the object the decoder is on.
    void decodeFields(const Decoder& decoder);
};

// The emoji drawn for an emotar.
std::string_view emoji(User::Emotar emotar);
std::span<const User::Emotar> allEmotars();
// In rank order: invited, registered, verified.
std::span<const User::Status> allUserStatuses();

// Each pair maps a case to its wire text; for Status the texts equal the case names.
template <> struct EnumText<User::Status>
{
    // The type's label, kept alongside its case texts.
    static constexpr std::string_view name = "Status";
    static constexpr std::pair<User::Status, std::string_view> cases[] = {
        { User::Status::invited, "invited" },
        { User::Status::registered, "registered" },
        { User::Status::verified, "verified" },
    };
};

template <> struct EnumText<User::DesignTool>
{
    static constexpr std::string_view name = "DesignTool";
    static constexpr std::pair<User::DesignTool, std::string_view> cases[] = {
        { User::DesignTool::sketch, "sketch" },
        { User::DesignTool::figma, "figma" },
        { User::DesignTool::adobeXD, "adobeXD" },
        { User::DesignTool::adobePhotoshop, "adobePhotoshop" },
    };
};

template <> struct EnumText<User::Profession>
{
    static constexpr std::string_view name = "Profession";
    static constexpr std::pair<User::Profession, std::string_view> cases[] = {
        { User::Profession::developer, "developer" },
        { User::Profession::designer, "designer" },
        { User::Profession::productManager, "productManager" },
        { User::Profession::qualityAssurance, "qualityAssurance" },
        { User::Profession::copywriter, "copywriter" },
        { User::Profession::marketing, "marketing" },
        { User::Profession::other, "other" },
    };
};

// The texts here are snake_case forms of the case names; the "shit" case has no special spelling.
template <> struct EnumText<User::Emotar>
{
    static constexpr std::string_view name = "Emotar";
    static constexpr std::pair<User::Emotar, std::string_view> cases[] = {
        { User::Emotar::sunglasses, "sunglasses" },
        { User::Emotar::thinkingFace, "thinking_face" },
        { User::Emotar::heartEyes, "heart_eyes" },
        { User::Emotar::grin, "grin" },
        { User::Emotar::sweatSmile, "sweat_smile" },
        { User::Emotar::whiteFrowningFace, "white_frowning_face" },
        { User::Emotar::unamused, "unamused" },
        { User::Emotar::upsideDownFace, "upside_down_face" },
        { User::Emotar::relieved, "relieved" },
        { User::Emotar::nerdFace, "nerd_face" },
        { User::Emotar::weary, "weary" },
        { User::Emotar::anguished, "anguished" },
        { User::Emotar::faceWithRollingEyes, "face_with_rolling_eyes" },
        { User::Emotar::scream, "scream" },
        { User::Emotar::smile, "smile" },
        { User::Emotar::smirk, "smirk" },
        { User::Emotar::faceWithThermometer, "face_with_thermometer" },
        { User::Emotar::faceWithHeadBandage, "face_with_head_bandage" },
        { User::Emotar::pandaFace, "panda_face" },
        { User::Emotar::newMoonWithFace, "new_moon_with_face" },
        { User::Emotar::tomato, "tomato" },
        { User::Emotar::fullMoonWithFace, "full_moon_with_face" },
        { User::Emotar::tennis, "tennis" },
        { User::Emotar::spaceInvader, "space_invader" },
        { User::Emotar::monkeyFace, "monkey_face" },
        { User::Emotar::tophat, "tophat" },
        { User::Emotar::lionFace, "lion_face" },
        { User::Emotar::fourLeafClover, "four_leaf_clover" },
        { User::Emotar::shit, "shit" },
        { User::Emotar::pigNose, "pig_nose" },
        { User::Emotar::robotFace, "robot_face" },
        { User::Emotar::mouse, "mouse" },
        { User::Emotar::mushroom, "mushroom" },
        { User::Emotar::penguin, "penguin" },
        { User::Emotar::chestnut, "chestnut" },
        { User::Emotar::koala, "koala" },
        { User::Emotar::hamburger, "hamburger" },
        { User::Emotar::jackOLantern, "jack_o_lantern" },
        { User::Emotar::rabbit, "rabbit" },
        { User::Emotar::lollipop, "lollipop" },
        { User::Emotar::hamster, "hamster" },
        { User::Emotar::lemon, "lemon" },
        { User::Emotar::TV, "TV" },
        { User::Emotar::gift, "gift" },
        { User::Emotar::ghost, "ghost" },
        { User::Emotar::frog, "frog" },
        { User::Emotar::eyes, "eyes" },
        { User::Emotar::dart, "dart" },
        { User::Emotar::darkSunglasses, "dark_sunglasses" },
        { User::Emotar::chicken, "chicken" },
        { User::Emotar::cookie, "cookie" },
        { User::Emotar::grapes, "grapes" },
        { User::Emotar::bear, "bear" },
        { User::Emotar::eggplant, "eggplant" },
        { User::Emotar::alien, "alien" },
        { User::Emotar::octopus, "octopus" },
        { User::Emotar::bread, "bread" },
        { User::Emotar::dog, "dog" },
        { User::Emotar::meatOnBone, "meat_on_bone" },
        { User::Emotar::pizza, "pizza" },
    };
};

} // namespace Quendle
