/*
 * Tests for the free functions in TagSuggestions: status presets offered for a tag group, member
 * tag names built from identifiers, member titles chosen from user data, counts of screens per
 * tag, and toggling of a tag selection together with the analytics properties built from it. Each
 * function is called with plain values and its result compared, so the expectations spell out the
 * rules: names already present are left out, suggestions vanish once a group holds enough tags,
 * and an untagged entry excludes real tags.
 */
#include <Moxary/Controllers/Organizations/TagSuggestions.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary::TagSuggestions;

namespace {

// Keeps preset order, so the comparisons also check the order of suggestions.
QStringList names(const std::vector<StatusPreset>& presets)
{
    QStringList result;
    for (const auto& preset : presets)
        result.append(preset.name);
    return result;
}

} // namespace

TEST(TagSuggestions, StatusAndMemberSuggestions)
{
    // With no existing tags all three statuses come back in a fixed order; an existing one is left
    // out.
    EXPECT_EQ(names(statusSuggestions({})), (QStringList { "In Review", "Blocked", "Released" }));
    EXPECT_EQ(names(statusSuggestions({ "Blocked" })), (QStringList { "In Review", "Released" }));
    // Once Blocked is removed, the first preset is In Review, with this color.
    EXPECT_EQ(statusSuggestions({ "Blocked" }).front().color, QColor(254, 207, 51));
    // Two existing tags leave no suggestions, even when one of them is not a preset.
    EXPECT_TRUE(statusSuggestions({ "Blocked", "Done" }).empty());
    EXPECT_TRUE(statusSuggestions({ "In Review", "Blocked", "Released" }).empty());

    const std::vector<Quendle::Identifier> members { Quendle::Identifier("u1"), Quendle::Identifier("u2"),
        Quendle::Identifier("u3"), Quendle::Identifier("u4") };
    // Names are the identifiers with an @ prefix, taken from the start of the list; with @u1
    // already present, u4 still does not take its place.
    EXPECT_EQ(memberSuggestionNames(members, {}), (QStringList { "@u1", "@u2", "@u3" }));
    EXPECT_EQ(memberSuggestionNames(members, { "@u1" }), (QStringList { "@u2", "@u3" }));
    EXPECT_TRUE(memberSuggestionNames(members, { "@u1", "@u2", "@u3" }).empty());
    // Four unrelated existing names also leave nothing to suggest.
    EXPECT_TRUE(memberSuggestionNames(members, { "a", "b", "c", "d" }).empty());
}

TEST(TagSuggestions, MemberTitlesAndScreenCounts)
{
    auto member = [](const char* id, std::optional<std::string> fullName, std::optional<std::string> username) {
        auto user = std::make_shared<Quendle::User>(Quendle::Identifier(id), std::string(id) + "@example.test");
        user->fullName = fullName;
        user->username = username;
        return std::make_shared<Quendle::BarrelMember>(user, std::nullopt, std::nullopt, std::nullopt);
    };
    const std::vector<std::shared_ptr<Quendle::BarrelMember>> members { member("u1", "Ada Lovelace", "ada"),
        member("u2", std::nullopt, "grace"), member("u3", std::nullopt, std::nullopt) };
    // The title falls back from full name to username to email; an unknown or empty tag gives
    // Anonymous.
    EXPECT_EQ(memberTagTitle("@u1", members), "Ada Lovelace");
    EXPECT_EQ(memberTagTitle("@u2", members), "grace");
    EXPECT_EQ(memberTagTitle("@u3", members), "u3@example.test");
    EXPECT_EQ(memberTagTitle("@gone", members), "Anonymous");
    EXPECT_EQ(memberTagTitle("", members), "Anonymous");

    auto screen = [](const char* id, std::optional<std::vector<Quendle::Identifier>> tags) {
        return Quendle::Screen::make(Quendle::Identifier(id), id, "", nullptr, std::nullopt, std::move(tags),
            std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    };
    ScreenMap screens = std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
        { Quendle::Identifier("s1"), screen("s1", std::vector { Quendle::Identifier("t1") }) },
        { Quendle::Identifier("s2"), screen("s2", std::vector { Quendle::Identifier("t1"), Quendle::Identifier("t2") }) },
        { Quendle::Identifier("s3"), screen("s3", std::vector<Quendle::Identifier>()) },
        { Quendle::Identifier("s4"), screen("s4", std::nullopt) },
    };
    // s1 and s2 carry t1; a tag that no screen carries counts zero.
    EXPECT_EQ(screenCount(screens, Quendle::Identifier("t1")), 2);
    EXPECT_EQ(screenCount(screens, Quendle::Identifier("t9")), 0);
    // With no tag identifier, the screens whose tags are empty or missing are counted: s3 and s4.
    EXPECT_EQ(screenCount(screens, std::nullopt), 2);
    // Without a screen map the count is zero.
    EXPECT_EQ(screenCount(std::nullopt, Quendle::Identifier("t1")), 0);
}

TEST(TagSuggestions, SelectionTogglesAndFilterEvent)
{
    const std::optional<Quendle::Identifier> untagged;
    const Quendle::Identifier t1("t1"), t2("t2");
    // Toggling a tag into an empty selection gives just that tag; a selection of one tag yields no
    // filter properties.
    TagSelection selection = toggledSelection({}, t1);
    EXPECT_EQ(selection, (TagSelection { t1 }));
    EXPECT_TRUE(filteredByTagProperties(selection, "status").isEmpty());
    selection = toggledSelection(selection, t2);
    EXPECT_EQ(selection, (TagSelection { t1, t2 }));
    // Two tags report Type Multiple and pass the group type through as Tag Group Type.
    EXPECT_EQ(filteredByTagProperties(selection, "status").value("Type").toString(), "Multiple");
    EXPECT_EQ(filteredByTagProperties(selection, "status").value("Tag Group Type").toString(), "status");
    // "Untagged" replaces the tags; a tag then replaces "Untagged".
    selection = toggledSelection(selection, untagged);
    EXPECT_EQ(selection, (TagSelection { untagged }));
    // A selection holding only untagged reports Type Untagged.
    EXPECT_EQ(filteredByTagProperties(selection, "default").value("Type").toString(), "Untagged");
    selection = toggledSelection(selection, t2);
    EXPECT_EQ(selection, (TagSelection { t2 }));
    // A selected pill clicked again is deselected.
    EXPECT_TRUE(toggledSelection(selection, t2).empty());
    EXPECT_TRUE(toggledSelection({ untagged }, untagged).empty());
    // An empty selection yields no properties.
    EXPECT_TRUE(filteredByTagProperties({}, "member").isEmpty());
}
