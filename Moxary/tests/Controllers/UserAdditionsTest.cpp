// What the views read from a user: the status order, names for each viewer, avatar addresses and
// the onboarding threshold.
#include <Moxary/Controllers/Session/User+Additions.h>
#include <Moxary/Foundation/Digest.h>
#include <Quendle/DateCoding.h>

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::User;
using Role = Quendle::BarrelMember::Role;

namespace {

// Builds a user with the fixed identifier "u1"; passing nullopt for the username gives the user
// that the display-name test expects to see shown as pending.
User person(const char* email, std::optional<std::string> username = "ada",
    std::optional<std::string> fullName = std::nullopt)
{
    User user(Quendle::Identifier("u1"), email);
    user.username = std::move(username);
    user.fullName = std::move(fullName);
    return user;
}

} // namespace

TEST(UserAdditionsTest, StatusesAreOrderedFromInvitedToVerified)
{
    using Status = User::Status;
    // statusRank numbers the statuses 0, 1 and 2, and the comparison operators below must agree
    // with that order.
    EXPECT_EQ(UserAdditions::statusRank(Status::invited), 0);
    EXPECT_EQ(UserAdditions::statusRank(Status::registered), 1);
    EXPECT_EQ(UserAdditions::statusRank(Status::verified), 2);
    EXPECT_LT(Status::invited, Status::registered);
    EXPECT_LT(Status::registered, Status::verified);
    EXPECT_LT(Status::invited, Status::verified);
    // The ordering is strict: a status is not less than itself, but it is both <= and >= itself.
    EXPECT_FALSE(Status::registered < Status::registered);
    EXPECT_LE(Status::registered, Status::registered);
    EXPECT_GE(Status::registered, Status::registered);
}

TEST(UserAdditionsTest, NotificationSettingsCompareTheirListsInOrder)
{
    const Quendle::Identifier a("p1"), b("p2");
    User::NotificationSettings first, second;
    // Two default settings are equal; the lists are then compared element by element, so the same
    // identifiers in swapped order differ, and a difference in any other list counts as well.
    EXPECT_TRUE(UserAdditions::sameNotificationSettings(first, second));
    first.mutedProjectIdentifiers = { a, b };
    second.mutedProjectIdentifiers = { b, a };
    EXPECT_FALSE(UserAdditions::sameNotificationSettings(first, second));
    second.mutedProjectIdentifiers = { a, b };
    EXPECT_TRUE(UserAdditions::sameNotificationSettings(first, second));
    second.mutedStyleguideIdentifiers = { a };
    EXPECT_FALSE(UserAdditions::sameNotificationSettings(first, second));
}

// The first whitespace-separated word of the trimmed full name wins, so a padded two-word name
// yields its first word. A missing or empty full name falls back to the email, but a name made
// only of spaces yields nullopt rather than the address.
TEST(UserAdditionsTest, FirstNamesComeFromTheFullNameOrTheAddress)
{
    const struct
    {
        std::optional<std::string> fullName;
        std::optional<QString> expected;
    } cases[] = {
        { "  Ada   Lindqvist ", QStringLiteral("Ada") },
        { std::nullopt, QStringLiteral("ada@demo.test") },
        { "", QStringLiteral("ada@demo.test") },
        { " ", std::nullopt },
    };
    // The streamed full name labels a failing case, with "(none)" standing for nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(UserAdditions::firstName(person("ada@demo.test", "ada", c.fullName)), c.expected)
            << c.fullName.value_or("(none)");
}

// A user with no username shows as pending with the email to every viewer. Otherwise the full name
// is shown, or the username when the full name is absent. King, owner and queen viewers also see
// the email in parentheses; user, pawn, rook and no viewer do not.
TEST(UserAdditionsTest, DisplayNamesRevealTheAddressOnlyToPrivilegedViewers)
{
    const User invited = person("new@demo.test", std::nullopt);
    const User named = person("ada@demo.test", "ada", "Ada L.");
    const User unnamed = person("ada@demo.test", "ada");
    const struct
    {
        // A reference is enough because the three users above outlive the array.
        const User& user;
        std::optional<Role> viewer;
        QString expected;
    } cases[] = {
        { invited, std::nullopt, QStringLiteral("Pending\u2026 (new@demo.test)") },
        { invited, Role::king, QStringLiteral("Pending\u2026 (new@demo.test)") },
        { named, Role::user, QStringLiteral("Ada L.") },
        { named, Role::pawn, QStringLiteral("Ada L.") },
        { named, std::nullopt, QStringLiteral("Ada L.") },
        { named, Role::king, QStringLiteral("Ada L. (ada@demo.test)") },
        { named, Role::owner, QStringLiteral("Ada L. (ada@demo.test)") },
        { unnamed, Role::queen, QStringLiteral("ada (ada@demo.test)") },
        { unnamed, Role::rook, QStringLiteral("ada") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserAdditions::displayName(c.user, c.viewer), c.expected)
            << c.expected.toStdString();
}

TEST(UserAdditionsTest, AvatarAddressesAreMadeOncePerKey)
{
    // The cache outlives single tests, so it is emptied first and the provider count starts from a
    // known state.
    UserAdditions::clearAvatarImageURLCache();
    int serviceAsked = 0;
    // Each call of the provider is counted, so the count tells how many times an uploaded avatar
    // went through the image service.
    UserAdditions::setImageServiceURLProvider([&] {
        ++serviceAsked;
        return QUrl(QStringLiteral("https://images.moxary.test"));
    });

    // The address's bytes as stored, mixed case included.
    const User mixed = person("Ada@Demo.test");
    const auto fromAddress = UserAdditions::avatarImageURL(mixed);
    ASSERT_TRUE(fromAddress);
    // The path is "/avatar/" plus the MD5 hex digest of the email exactly as stored, without
    // lower-casing.
    EXPECT_EQ(fromAddress->path(), QStringLiteral("/avatar/") + Digest::md5Hex("Ada@Demo.test"));
    EXPECT_EQ(fromAddress->scheme(), QStringLiteral("https"));
    // The query items d=404 and s=96 are fixed parts of every email-derived address.
    EXPECT_EQ(QUrlQuery(*fromAddress).queryItemValue(QStringLiteral("d")), QStringLiteral("404"));
    EXPECT_EQ(QUrlQuery(*fromAddress).queryItemValue(QStringLiteral("s")), QStringLiteral("96"));

    // An uploaded avatar goes through the image service once.
    User uploaded = person("ben@demo.test");
    uploaded.avatarURL = "https://cdn.moxary.test/avatars/ben.png";
    const auto rendered = UserAdditions::avatarImageURL(uploaded);
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->host(), QStringLiteral("images.moxary.test"));
    EXPECT_TRUE(rendered->toString().contains(QStringLiteral("96")));
    // The second lookup returns the same URL and the count stays at 1, so the result came from the
    // cache.
    EXPECT_EQ(UserAdditions::avatarImageURL(uploaded), rendered);
    EXPECT_EQ(serviceAsked, 1);

    // An address's entry answers for every user with it, uploaded avatar or not.
    User sameAddress = person("Ada@Demo.test");
    sameAddress.avatarURL = "https://cdn.moxary.test/avatars/ada.png";
    // This user's uploaded avatar never reaches the service: the count stays 1 and the
    // email-derived URL comes back.
    EXPECT_EQ(UserAdditions::avatarImageURL(sameAddress), fromAddress);
    EXPECT_EQ(serviceAsked, 1);

    // Both the provider and the cache are process-wide, so they are reset for later tests.
    UserAdditions::setImageServiceURLProvider({});
    UserAdditions::clearAvatarImageURLCache();
}

TEST(UserAdditionsTest, OnboardingIsForUsersRegisteredAfterTheThreshold)
{
    const auto at = [](const char* text) { return *Quendle::parseApplicationDate(text); };
    User user = person("ada@demo.test");
    // A null user and a user with no registration date are never eligible.
    EXPECT_FALSE(UserAdditions::isEligibleForOnboarding(nullptr, std::nullopt));
    EXPECT_FALSE(UserAdditions::isEligibleForOnboarding(&user, std::nullopt));

    // Without a fetched configuration the threshold is 2021-08-01 UTC.
    user.registrationDate = at("2021-08-01T00:00:00.000Z");
    // Eligibility needs a date strictly after the threshold: exactly midnight fails and one second
    // later passes.
    EXPECT_FALSE(UserAdditions::isEligibleForOnboarding(&user, std::nullopt));
    user.registrationDate = at("2021-08-01T00:00:01.000Z");
    EXPECT_TRUE(UserAdditions::isEligibleForOnboarding(&user, std::nullopt));

    const auto threshold = at("2024-01-01T00:00:00.000Z");
    // A given threshold replaces the default, so the 2021 date that passed above now fails; again
    // the equal date fails and one second later passes.
    EXPECT_FALSE(UserAdditions::isEligibleForOnboarding(&user, threshold));
    user.registrationDate = at("2024-01-01T00:00:00.000Z");
    EXPECT_FALSE(UserAdditions::isEligibleForOnboarding(&user, threshold));
    user.registrationDate = at("2024-01-01T00:00:01.000Z");
    EXPECT_TRUE(UserAdditions::isEligibleForOnboarding(&user, threshold));
}
