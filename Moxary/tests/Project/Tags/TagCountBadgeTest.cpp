/*
 * Tests for the count badge on tag pills. The badge shows only for saved tags and the untagged
 * pill. It sits 4 inside the pill, with the number inset by its digit count, and it is hidden when
 * updateCount is told to hide it. Its text colour follows the pill's on state. The last test
 * builds a project, opens the dashboard's tag column and hovers a pill. The badge must then show
 * the pill's screen count without moving any pill.
 */
#include <Moxary/Project/Tags/DashboardTagsViewController.h>
#include <Moxary/Project/Tags/TagButton.h>
#include <Moxary/Project/Tags/TagGroupView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHoverEvent>

#include <gtest/gtest.h>

using namespace Moxary;
using Kind = TagButton::Kind;

namespace {

std::shared_ptr<Quendle::Tag> tag(const std::string& identifier, const char* name)
{
    return std::make_shared<Quendle::Tag>(Quendle::Identifier(identifier), name, std::string("a0"), nullptr);
}

void hover(QWidget* widget, bool entered)
{
    // The hover event carries (4, 4) as its local position, its global mapping, and (-1, -1) as
    // the old position.
    QHoverEvent event(entered ? QEvent::HoverEnter : QEvent::HoverLeave, QPointF(4, 4), widget->mapToGlobal(QPointF(4, 4)),
        QPointF(-1, -1));
    // sendEvent delivers at once, so the checks that follow see the hover already handled.
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST(TagCountBadge, OnlySavedTagsAndUntaggedShowTheNumberWithInsetsByItsDigits)
{
    const struct {
        const char* name;
        Kind kind;
        int count;
        bool shown;
        int inset;
    } cases[] = {
        { "two digits", Kind::screenTag(tag("t1", "Blocked")), 5, true, 4 },
        { "three digits", Kind::screenTag(tag("t1", "Blocked")), 120, true, 2 },
        { "untagged", Kind::untagged(), 7, true, 4 },
        { "unsaved tag", Kind::screenTag(tag(Quendle::Identifier::local().rawValue, "New")), 5, false, 0 },
        { "plain name (suggestion)", Kind::normal(QStringLiteral("In Review")), 5, false, 0 },
        { "add pill", Kind::add(), 5, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TagButton button(c.kind);
        button.resize(button.sizeHint());
        button.updateCount(c.count, false);
        // Kinds without a badge may return null, which counts as hidden.
        const bool shown = button.countBadge() && button.countBadge()->isVisibleTo(&button);
        EXPECT_EQ(shown, c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(button.countLabel()->fullText(), QString::number(c.count));
        // The single digits 5 and 7 give an inset of 4, and the three digits of 120 give 2.
        EXPECT_EQ(button.countInset(), c.inset);
        // Inside the pill: 4 from its top, bottom and right end.
        const QRect badge = button.countBadge()->geometry();
        EXPECT_EQ(badge.top(), 4);
        // QRect's bottom and right are the last pixel inside, so height - 5 leaves 4 pixels below
        // the badge and width - 5 leaves 4 on the right.
        EXPECT_EQ(badge.bottom(), button.height() - 5);
        EXPECT_EQ(badge.right(), button.width() - 5);
        EXPECT_GE(badge.left(), 4);
        // The label's position is relative to the badge, so its left edge is the inset itself.
        EXPECT_EQ(button.countLabel()->geometry().left(), c.inset);

        // A true second argument hides the badge even with the same count.
        button.updateCount(c.count, true);
        EXPECT_FALSE(button.countBadge()->isVisibleTo(&button));
    }
}

TEST(TagCountBadge, TheNumberTakesTheColoursOfThePillsState)
{
    TagButton button(Kind::screenTag(tag("t1", "Blocked")));
    button.resize(button.sizeHint());
    // The badge needs a count before its label and colour can be checked.
    button.updateCount(3, false);
    ASSERT_TRUE(button.countLabel()->textColor());
    EXPECT_EQ(button.countLabel()->textColor()->resolve(), Colors::secondaryLabelColor().resolve());
    button.setOn(true);
    EXPECT_EQ(button.countLabel()->textColor()->resolve(), Colors::selectedLabelColor().resolve());
    button.setOn(false);
    // Switching the pill back off must restore the secondary colour, not keep the selected one.
    EXPECT_EQ(button.countLabel()->textColor()->resolve(), Colors::secondaryLabelColor().resolve());
}

// Hovering a pill of the dashboard's column reveals its screen count without moving any pill.
TEST(TagCountBadge, HoveringAColumnPillShowsItsCountAndMovesNothing)
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier("p1");
    project->setTagGroups(std::vector<std::shared_ptr<Quendle::TagGroup>> {
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "Topics", std::nullopt, "a0", std::nullopt,
            std::vector<Quendle::Identifier> { Quendle::Identifier("t1"), Quendle::Identifier("t2") },
            Quendle::TagGroup::TagsOrderBy::none) });
    // Both tags belong to the Topics group. Both screens carry only t1, so Checkout's count is 2
    // and Onboarding's is 0.
    project->setTagsByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Tag>> {
        { Quendle::Identifier("t1"), tag("t1", "Checkout") }, { Quendle::Identifier("t2"), tag("t2", "Onboarding") } });
    std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> screens;
    for (const char* identifier : { "s1", "s2" })
        screens.emplace(Quendle::Identifier(identifier),
            Quendle::Screen::make(Quendle::Identifier(identifier), identifier, {}, nullptr, std::nullopt,
                std::vector<Quendle::Identifier> { Quendle::Identifier("t1") }, std::nullopt, std::nullopt, std::nullopt, nullptr,
                std::nullopt));
    project->setScreensByIdentifier(screens);
    auto user = std::make_shared<Quendle::User>(Quendle::Identifier("u0"));
    const std::vector<std::shared_ptr<Quendle::BarrelMember>> members {
        std::make_shared<Quendle::BarrelMember>(user, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) };

    DashboardTagsViewController column(project, members, Quendle::Identifier("u0"));
    // Both hint callbacks are stubs. The first answers true for any string; the second ignores its
    // argument.
    column.setHints({ [](const QString&) { return true; }, [](const QString&) {} });
    column.reloadTagGroups();
    column.resize(260, 400);
    ASSERT_FALSE(column.tagGroupViews().empty());
    const auto& pills = column.tagGroupViews()[0]->tagButtons();
    const auto found = std::find_if(pills.begin(), pills.end(), [](TagButton* pill) { return pill->title() == "Checkout"; });
    ASSERT_NE(found, pills.end());
    TagButton* checkout = *found;

    // Geometry is recorded before hovering so that showing the badge can be checked against every
    // pill's place.
    std::vector<QRect> before;
    for (TagButton* pill : pills)
        before.push_back(pill->geometry());
    hover(checkout, true);
    ASSERT_TRUE(checkout->countBadge());
    EXPECT_TRUE(checkout->countBadge()->isVisibleTo(checkout));
    EXPECT_EQ(checkout->countLabel()->fullText(), "2");
    EXPECT_EQ(checkout->title(), "Checkout");
    for (std::size_t index = 0; index < pills.size(); ++index)
        EXPECT_EQ(pills[index]->geometry(), before[index]) << pills[index]->title().toStdString();
    column.grab().save(QStringLiteral("/tmp/tagfinish-count-badge.png"));

    // Leaving the pill hides the badge again.
    hover(checkout, false);
    EXPECT_FALSE(checkout->countBadge()->isVisibleTo(checkout));
}
