/*
 * Tests for the cell listing the tags that a selection of screens carries. With no tags it shows a
 * message chosen by the screen count. When the project has no tags it shows a create prompt with
 * disabled sample pills. Otherwise it shows one pill per tag, labelled from the tag's group and,
 * for member tags, from the project members. Static helpers give a pill's width and the row height
 * for given pill widths, so layout arithmetic is checked without building widgets.
 */
#include <Moxary/Project/Tags/PresentTagsCell.h>
#include <Moxary/Project/Tags/TagButton.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

std::shared_ptr<Quendle::Tag> tag(const char* identifier, const char* name, std::shared_ptr<Quendle::Color> color = nullptr)
{
    // Every helper tag uses the order key "a0". The colour is optional and stays null unless
    // given.
    return std::make_shared<Quendle::Tag>(Quendle::Identifier(identifier), name, std::string("a0"), std::move(color));
}

// Collects each pill's visible text in pill order: the group label where the pill has one, then
// the tag name. Nothing is inserted between them, so any separator must come from the labels' own
// text.
QStringList shownNames(const PresentTagsCell& cell)
{
    QStringList names;
    for (QWidget* pill : cell.pills()) {
        QString shown;
        if (auto* group = pill->findChild<QLabel*>(QStringLiteral("presentTagGroup")))
            shown += static_cast<Label*>(group)->fullText();
        shown += static_cast<Label*>(pill->findChild<QLabel*>(QStringLiteral("presentTagName")))->fullText();
        names << shown;
    }
    return names;
}

} // namespace

TEST(PresentTagsCell, MessageByScreenCountOrTheCreatePromptWithSamples)
{
    PresentTagsCell cell;
    // One screen and several screens get different wording. The cell is one line, 38 tall, in both
    // cases.
    cell.configureWithScreenCount(1);
    EXPECT_EQ(cell.messageLabel()->fullText(), QStringLiteral("No tags on this screen yet, select one!"));
    cell.configureWithScreenCount(3);
    EXPECT_EQ(cell.messageLabel()->fullText(), QStringLiteral("No common tags for these screens, select one!"));
    EXPECT_TRUE(cell.sampleButtons().empty());
    EXPECT_EQ(cell.height(), 38);

    // The no-tags prompt adds three fixed samples. They are disabled, so they only illustrate and
    // cannot be pressed.
    cell.configureWithoutTags();
    EXPECT_EQ(cell.messageLabel()->fullText(), QStringLiteral("Create tags to organize and filter screens."));
    ASSERT_EQ(cell.sampleButtons().size(), 3u);
    QStringList samples;
    for (TagButton* sample : cell.sampleButtons()) {
        samples << sample->title();
        EXPECT_FALSE(sample->isEnabled());
    }
    EXPECT_EQ(samples, (QStringList { "Onboarding", "Error", "Dark Mode" }));
    // The prompt takes one line where it fits and grows where it does not: no sample is cut off.
    cell.resize(540, cell.height());
    cell.show();
    EXPECT_GE(cell.height(), 38);
    for (TagButton* sample : cell.sampleButtons())
        EXPECT_TRUE(cell.rect().contains(sample->geometry())) << sample->title().toStdString();
}

TEST(PresentTagsCell, PillsNameTheirGroupStatusOrMemberAndRemoveTheirTag)
{
    auto project = std::make_shared<Quendle::Project>();
    const auto plain = tag("t1", "Draft");
    const auto device = tag("t2", "Phone");
    const auto status = tag("t3", "Ready", std::make_shared<Quendle::Color>(Quendle::Identifier::local(), std::nullopt, std::nullopt, 46, 204, 113, 1));
    // A member tag's name is "@" followed by a user identifier. "@u1" matches the member below,
    // while "@left" matches nobody.
    const auto known = tag("t4", "@u1");
    const auto gone = tag("t5", "@left");
    using Ids = std::vector<Quendle::Identifier>;
    project->setTagGroups(std::vector<std::shared_ptr<Quendle::TagGroup>> {
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g0"), "Default", std::nullopt, "a0", std::nullopt, Ids { plain->identifier },
            Quendle::TagGroup::TagsOrderBy::none),
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "Devices", std::nullopt, "a1", std::nullopt, Ids { device->identifier },
            Quendle::TagGroup::TagsOrderBy::none),
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g2"), "Status", Quendle::TagGroup::Kind::status, "a2", true,
            Ids { status->identifier }, Quendle::TagGroup::TagsOrderBy::none),
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g3"), "Owner", Quendle::TagGroup::Kind::member, "a3", std::nullopt,
            Ids { known->identifier, gone->identifier }, Quendle::TagGroup::TagsOrderBy::none) });
    auto user = std::make_shared<Quendle::User>(Quendle::Identifier("u1"));
    user->fullName = "Ben Okafor";
    const std::vector<std::shared_ptr<Quendle::BarrelMember>> members { std::make_shared<Quendle::BarrelMember>(
        user, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) };

    PresentTagsCell cell;
    cell.resize(540, 100);
    // Tags are passed in the order their pills should appear; the members resolve the member tags.
    cell.configure(*project, { plain, device, status, known, gone }, members);
    EXPECT_FALSE(cell.messageLabel()->isVisibleTo(&cell));
    // The default group's tags go by their name alone; a group without kind names itself.
    EXPECT_EQ(shownNames(cell), (QStringList { "Draft", "Devices: Phone", "Ready", "Ben Okafor", "Anonymous" }));
    using Kind = PresentTagsCell::PillKind;
    EXPECT_EQ(cell.pills()[2]->width(), PresentTagsCell::pillWidth(Kind::status, "Ready"));
    EXPECT_EQ(cell.pills()[1]->width(), PresentTagsCell::pillWidth(Kind::grouped, "Phone", "Devices"));
    // The status pill is 9 wider than a plain pill with the same title.
    EXPECT_EQ(PresentTagsCell::pillWidth(Kind::status, "Ready") - PresentTagsCell::pillWidth(Kind::plain, "Ready"), 9);

    std::vector<std::shared_ptr<Quendle::Tag>> removed;
    QObject::connect(&cell, &PresentTagsCell::removeTagRequested, [&](const std::shared_ptr<Quendle::Tag>& asked) { removed.push_back(asked); });
    // The fourth pill's remove button asks to remove its own tag; the cell only emits the request
    // and removes nothing itself.
    QTest::mouseClick(cell.pills()[3]->findChild<Button*>(QStringLiteral("removeTag")), Qt::LeftButton);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed.front(), known);
}

TEST(PresentTagsCell, RowHeightByLines)
{
    const struct {
        const char* name;
        std::vector<int> widths;
        int height;
    } cases[] = {
        { "no pill", {}, 38 },
        { "one line", { 100, 100, 100 }, 38 },
        { "two pills on one line", { 300, 200 }, 38 },
        { "the last pill wraps", { 300, 250 }, 68 },
        { "a middle pill wraps", { 300, 250, 100 }, 68 },
        { "three lines", { 400, 400, 400 }, 30 + 52 + 16 },
        { "one pill too wide for the row", { 600 }, 22 + 16 },
        { "a wide first pill keeps the line open", { 520, 100 }, 52 + 16 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresentTagsCell::rowHeight(c.widths, 540), c.height) << c.name;
}
