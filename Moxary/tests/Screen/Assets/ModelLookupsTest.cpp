/*
 * Checks two small lookups: the display title of every blend mode, and which member of an
 * extension is named as its owner.
 */
#include <Moxary/Controllers/Barrels/Extension+Owner.h>
#include <Moxary/Controllers/Screens/BlendMode+Title.h>
#include <Quendle/Extension.h>

#include <QSet>

#include <gtest/gtest.h>

using namespace Moxary;
using Role = Quendle::BarrelMember::Role;

namespace {

TEST(BlendModeTitle, everyModeHasItsOwnTitle)
{
    // A set of titles, so two modes sharing a title would make the count fall short of 34.
    QSet<QString> titles;
    for (const auto& [mode, raw] : Quendle::EnumText<Quendle::BlendMode>::cases) {
        const QString shown = title(mode);
        EXPECT_FALSE(shown.isEmpty()) << raw;
        titles.insert(shown);
    }
    EXPECT_EQ(titles.size(), 34);
    EXPECT_EQ(title(Quendle::BlendMode::colorBurn), "Color Burn");
    EXPECT_EQ(title(Quendle::BlendMode::destinationAtop), "Destination Atop");
    // The enum's own spelling carries into the title.
    EXPECT_EQ(title(Quendle::BlendMode::substract), "Substract");
}

// With hasUser false the user stays unset altogether, which differs from a user present without a
// username.
Quendle::BarrelMember::Partial member(
    std::optional<Role> role, std::optional<std::string> username, bool hasUser = true)
{
    Quendle::BarrelMember::Partial partial;
    partial.role = role;
    if (hasUser) {
        partial.user.emplace();
        partial.user->username = std::move(username);
    }
    return partial;
}

TEST(ExtensionOwner, theFirstOwnerDecides)
{
    struct Case
    {
        std::vector<Quendle::BarrelMember::Partial> users;
        std::optional<std::string> expected;
    };
    // The first owner, not the first member, decides. When that owner has no user or no username,
    // the answer is empty even though a later owner has one. A list with no owner gives nothing.
    const Case cases[] = {
        { { member(Role::admin, "ada"), member(Role::owner, "olga"), member(Role::owner, "otto") },
            "olga" },
        { { member(Role::owner, std::nullopt, false), member(Role::owner, "otto") }, std::nullopt },
        { { member(Role::owner, std::nullopt), member(Role::owner, "otto") }, std::nullopt },
        { { member(std::nullopt, "nobody"), member(Role::king, "kim") }, std::nullopt },
        { {}, std::nullopt },
    };
    for (const Case& c : cases) {
        Quendle::Extension extension;
        extension.users = c.users;
        EXPECT_EQ(ownerUsername(extension), c.expected);
    }
}

} // namespace
