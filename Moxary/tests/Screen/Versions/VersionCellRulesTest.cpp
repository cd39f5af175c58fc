/*
 * Checks VersionCellRules as plain functions of a version, the signed-in user and that user's role
 * in the project that holds the version's screen. The fixture puts two versions created by me into
 * one screen and gives me a role through setRole. The permission test walks a table of roles. The
 * height test passes a recording measure callback, so the texts and widths the rules ask about can
 * be checked along with the sums they produce.
 */
#include <Moxary/Screen/Versions/VersionCellRules.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Commit.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;

namespace {

class VersionCellRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both versions have a default date and me as creator; only their place in the screen list
        // and the role vary.
        older = Quendle::Version::make(Identifier("v1"), nullptr, {}, nullptr, me);
        latest = Quendle::Version::make(Identifier("v2"), nullptr, {}, nullptr, me);
        screen = Quendle::Screen::make(Identifier("s"), "S", "", latest, std::nullopt, std::nullopt,
            std::vector { older, latest }, std::nullopt, std::nullopt, nullptr, std::nullopt);
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens {
            { screen->identifier(), screen }
        };
        project->setScreensByIdentifier(std::move(screens));
        setRole(Role::user);
    }

    // Replaces the member list with me alone; std::nullopt makes me a member with no role.
    void setRole(std::optional<Role> role)
    {
        project->setMembers(
            { std::make_shared<Quendle::BarrelMember>(me, role, std::nullopt, std::nullopt) });
    }

    std::shared_ptr<Quendle::User> me = std::make_shared<Quendle::User>(Identifier("me"));
    std::shared_ptr<Quendle::User> other = std::make_shared<Quendle::User>(Identifier("other"));
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Version> older;
    std::shared_ptr<Quendle::Version> latest;
    std::shared_ptr<Quendle::Screen> screen;
};

TEST_F(VersionCellRulesTest, permissionsFollowTheRoleAndTheCreator)
{
    struct Case
    {
        std::optional<Role> role;
        bool editMessages;
        bool setColor;
    };
    // One table drives three rules: knight may set a colour but not edit messages, while pawn and
    // no role may do neither.
    const Case cases[] = {
        { Role::user, true, true },
        { Role::owner, true, true },
        { Role::king, true, true },
        { Role::knight, false, true },
        { Role::pawn, false, false },
        { std::nullopt, false, false },
    };
    for (const auto& c : cases) {
        setRole(c.role);
        EXPECT_EQ(VersionCellRules::mayEditCommitMessages(*latest, me.get()), c.editMessages);
        EXPECT_EQ(VersionCellRules::maySetVersionColor(*latest, me.get()), c.setColor);
        // isCommitMessageEditable matches mayEditCommitMessages when the user is the creator.
        EXPECT_EQ(VersionCellRules::isCommitMessageEditable(*latest, me.get()), c.editMessages);
    }
    // With a permitted role, the creator check alone decides the two lines below.
    setRole(Role::user);
    // Not the creator, or nobody signed in.
    EXPECT_FALSE(VersionCellRules::isCommitMessageEditable(*latest, other.get()));
    EXPECT_FALSE(VersionCellRules::isCommitMessageEditable(*latest, nullptr));
    // A version that lost its screen permits nothing.
    auto loose = Quendle::Version::make(Identifier("v3"), nullptr, {}, nullptr, me);
    EXPECT_FALSE(VersionCellRules::maySetVersionColor(*loose, me.get()));
}

TEST_F(VersionCellRulesTest, placeholdersAndHeights)
{
    // Own newest version, own older version and another user's version each get their own
    // placeholder.
    EXPECT_EQ(VersionCellRules::emptyMessageText(*latest, me.get()), "Got any notes?");
    EXPECT_EQ(VersionCellRules::emptyMessageText(*older, me.get()), "What has changed?");
    EXPECT_EQ(VersionCellRules::emptyMessageText(*latest, other.get()), "No commit message yet.");

    // Heights: 20 with a barrel, 10 without; plain text 7.
    std::vector<std::tuple<QString, bool, bool, double>> asked;
    // Returns 7 for plain text, 20 when a barrel is given and 10 otherwise, and records each call.
    const auto measure
        = [&](const QString& text, const Quendle::Barrel* barrel, bool isPlain, double width) {
              asked.emplace_back(text, barrel != nullptr, isPlain, width);
              return isPlain ? 7.0 : barrel ? 20.0 : 10.0;
          };
    // No message and no draft: max(20 + 46, 10 + 46) + 44 = 110, and the first measurement is at
    // width 234 for a row width of 300.
    EXPECT_EQ(VersionCellRules::rowHeight(*latest, std::nullopt, 300, true, me.get(), measure),
        std::max(20.0 + 46, 10.0 + 46) + 44);
    EXPECT_EQ(std::get<3>(asked.front()), 234);
    // An empty string in place of std::nullopt is measured as plain text: max(7 + 36, 10 + 46) +
    // 44 = 100.
    EXPECT_EQ(VersionCellRules::rowHeight(*latest, QString(), 300, true, me.get(), measure),
        std::max(7.0 + 36, 10.0 + 46) + 44);
    // Someone else's version: no prompt.
    EXPECT_EQ(VersionCellRules::rowHeight(*latest, std::nullopt, 300, false, other.get(), measure),
        20.0 + 36 + 37);
    latest->setCommit(std::make_shared<Quendle::Commit>(me, "Fixed the header", nullptr));
    asked.clear();
    // With a commit message the height is 20 + 36 + 44 = 100, and the last text measured is that
    // message.
    EXPECT_EQ(VersionCellRules::rowHeight(*latest, std::nullopt, 300, true, me.get(), measure),
        20.0 + 36 + 44);
    EXPECT_EQ(std::get<0>(asked.back()), "Fixed the header");
}

} // namespace
