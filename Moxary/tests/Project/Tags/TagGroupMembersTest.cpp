/*
 * Checks TagGroupMembersViewModel and its view controller. The model lists a project's members
 * filtered by a search that ignores case and accents, except inside email addresses, and it gives
 * the popover height for a row count. The controller's list follows the model's selection, which
 * wraps with the arrows, reports a chosen member with its tag, and shows an empty-state label when
 * nothing matches. The fixture has five members: u3 has no full name, u4 has no username, and u5
 * is excluded by the first test.
 */
#include <Moxary/Project/Tags/TagGroupMembersViewController.h>
#include <Moxary/Project/Tags/TagGroupMembersViewModel.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Tag.h>
#include <Quendle/User.h>

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// An empty fullName leaves the user's full name unset. A registered user gets the username
// identifier + "name" (for example "u2name"); an unregistered one gets none.
std::shared_ptr<Quendle::BarrelMember> member(const char* identifier, const char* fullName, const char* email, bool registered = true)
{
    auto user = std::make_shared<Quendle::User>(Quendle::Identifier(identifier), email);
    if (*fullName)
        user->fullName = fullName;
    if (registered)
        user->username = std::string(identifier) + "name";
    return std::make_shared<Quendle::BarrelMember>(user, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt);
}

const std::vector<std::shared_ptr<Quendle::BarrelMember>> members {
    member("u1", "Zoë Ångström", "zoe@Example.com"), member("u2", "Ben Okafor", "ben@example.com"),
    member("u3", "", "Émile@example.com"), member("u4", "Not Registered", "nr@example.com", false),
    member("u5", "Tagged Already", "t@example.com") };

// Identifiers of the model's filtered members, in the model's order.
std::vector<std::string> shown(const TagGroupMembersViewModel& model)
{
    std::vector<std::string> identifiers;
    for (const auto& user : model.filteredMembers())
        identifiers.push_back(user->identifier.rawValue);
    return identifiers;
}

} // namespace

TEST(TagGroupMembers, QueriesIgnoreCaseAndAccentsExceptInAddresses)
{
    const auto fresh = std::make_shared<Quendle::Tag>(Quendle::Identifier::local(), "@", std::nullopt, nullptr);
    // Passing u5 keeps it out of the list. u4, which has no username, is also missing from the
    // result, which leaves u1, u2 and u3.
    TagGroupMembersViewModel model({ Quendle::Identifier("u5") }, fresh, {}, members);
    EXPECT_EQ(shown(model), (std::vector<std::string> { "u1", "u2", "u3" }));
    const struct {
        const char* query;
        std::vector<std::string> expected;
    } cases[] = {
        { "  zoe angstrom ", { "u1" } },
        { "EXAMPLE.COM", { "u1", "u2", "u3" } },
        { "emile@", {} }, // accents count in addresses
        { "Émile@", { "u3" } },
        { "u2name", { "u2" } },
        { "   ", { "u1", "u2", "u3" } },
    };
    for (const auto& c : cases) {
        model.setSearchQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(shown(model), c.expected) << c.query;
    }
    // The expected heights for 3, 0 and 20 rows are pinned as plain values.
    EXPECT_EQ(TagGroupMembersViewModel::popoverHeight(3), 120);
    EXPECT_EQ(TagGroupMembersViewModel::popoverHeight(0), 118);
    EXPECT_EQ(TagGroupMembersViewModel::popoverHeight(20), 582);
}

TEST(TagGroupMembers, AnExistingTagOpensOnItsMemberAndArrowsWrap)
{
    const auto ben = std::make_shared<Quendle::Tag>(Quendle::Identifier("t2"), "@u2", std::nullopt, nullptr);
    // For a tag of an existing member, the model starts with that member's full name as its query.
    auto model = std::make_unique<TagGroupMembersViewModel>(std::vector<Quendle::Identifier> {}, ben, TagGroupView::Group {}, members);
    EXPECT_EQ(model->searchQuery(), "Ben Okafor");
    // Clearing the query with nullopt shows everyone. With no exclusions that is u1, u2, u3 and
    // u5: 4 rows.
    model->setSearchQuery(std::nullopt);
    TagGroupMembersViewController picker(std::move(model));
    auto& viewModel = picker.viewModel();
    ASSERT_EQ(picker.list()->count(), 4);
    // Moving back from the start lands on the last row, index 3, and moving forward from there
    // wraps to 0.
    viewModel.selectPreviousMember();
    EXPECT_EQ(viewModel.selectedIndex(), 3);
    viewModel.selectNextMember();
    EXPECT_EQ(viewModel.selectedIndex(), 0);
    viewModel.selectLastMember();
    // The list widget's current row follows the model's selection.
    EXPECT_EQ(picker.list()->currentRow(), 3);

    std::shared_ptr<Quendle::User> chosen;
    // The chosen member arrives together with the tag being edited; the third argument is ignored.
    QObject::connect(&picker, &TagGroupMembersViewController::memberChosen, [&](const auto& user, const auto& tag, const auto&) {
        chosen = user;
        EXPECT_EQ(tag, ben);
    });
    // An index past the 4 rows chooses no one and emits nothing.
    viewModel.selectMember(7);
    EXPECT_FALSE(chosen);
    // Index 1 is u2.
    viewModel.selectMember(1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->identifier.rawValue, "u2");

    viewModel.setSearchQuery(QStringLiteral("nobody"));
    // With no match the picker takes the zero-row height of 118 and shows its empty-state label.
    EXPECT_EQ(picker.height(), 118);
    EXPECT_TRUE(picker.emptyStateLabel()->isVisibleTo(&picker));
    viewModel.selectNextMember(); // nothing to move to
    // An empty list leaves the selection where it was.
    EXPECT_EQ(viewModel.selectedIndex(), 3);
}
