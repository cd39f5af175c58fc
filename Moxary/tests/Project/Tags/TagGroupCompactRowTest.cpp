/*
 * Checks the compact kind of TagGroupView. It measures the row's height for a given width across
 * tag counts, "Add tag" display modes and a hidden name, and checks where the pills, the "Add tag"
 * button and the name label land once laid out. It also checks that a search marks the group's
 * name, and that TagWindowController builds compact rows whose names it marks when its text field
 * changes. The group helper makes a group of numbered tags, and rowHeight turns a count of pill
 * lines into the expected height. Some tests save grabbed images to files for a look; nothing
 * compares them.
 */
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Tags/TagGroupView.h>
#include <Moxary/Project/Tags/TagWindowController.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <QLineEdit>

#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using View = TagGroupView;
using Compact = TagGroupView::CompactMetrics;

namespace {

// Builds group "g1" with tagCount tags whose identifiers and titles differ only by index
// ("t0"/"Tablet 0", "t1"/"Tablet 1", …). A count of zero leaves tags empty.
View::Group group(const QString& name, int tagCount)
{
    View::Group group;
    group.identifier = Quendle::Identifier("g1");
    group.name = name;
    for (int index = 0; index < tagCount; ++index) {
        const std::string identifier = "t" + std::to_string(index);
        // Every title contains "Tablet", so a search for "tablet" matches the pills but never a
        // group name such as "Résumés".
        group.tags.push_back(std::make_shared<Quendle::Tag>(Quendle::Identifier(identifier), "Tablet " + std::to_string(index), "a" + std::to_string(index), nullptr));
    }
    return group;
}

// A name line of 30, 8 above and below the pill lines, 6 between them, 4 under the row.
int rowHeight(int pillLines, bool nameHidden)
{
    // For 1 line with the name shown: 30+8+22+0+8+4 = 72. For 3 lines: 30+8+66+12+8+4 = 128. For 2
    // lines with the name hidden: 0+8+44+6+8+4 = 70. pillLines must be at least 1, since 0 would
    // subtract a gap of 6 that no line has.
    return (nameHidden ? 0 : 30) + 8 + pillLines * 22 + (pillLines - 1) * 6 + 8 + 4;
}

} // namespace

TEST(TagGroupCompactRow, HeightFollowsTheRowsMargins)
{
    // Each case fixes the tag count, the "Add tag" display, the measuring width and whether the
    // name is hidden, together with the number of pill lines that should result.
    const struct
    {
        const char* name;
        int tags;
        View::AddTagButtonDisplay add;
        int width;
        bool nameHidden;
        int lines;
    } cases[] = {
        { "all on one line", 3, View::AddTagButtonDisplay::never, 1000, false, 1 },
        { "a group without tags keeps one line", 0, View::AddTagButtonDisplay::never, 1000, false, 1 },
        { "only Add tag", 0, View::AddTagButtonDisplay::always, 1000, false, 1 },
        { "one pill a line when narrow", 3, View::AddTagButtonDisplay::never, 50, false, 3 },
        { "a hidden Add tag takes no line", 3, View::AddTagButtonDisplay::onHover, 50, false, 3 },
        { "a shown Add tag takes its line", 3, View::AddTagButtonDisplay::always, 50, false, 4 },
        { "without its name line", 2, View::AddTagButtonDisplay::never, 50, true, 2 },
    };
    for (const auto& c : cases) {
        // A fresh view per case, so setNameHidden from one case cannot leak into the next.
        View view(group(QStringLiteral("Devices"), c.tags), true, c.add, View::Kind::compact);
        view.setNameHidden(c.nameHidden);
        EXPECT_EQ(view.heightForWidth(c.width), rowHeight(c.lines, c.nameHidden)) << c.name;
    }
    // Measured with "Add tag" shown, the row has the line it will take when the pointer reveals it.
    View hovered(group(QStringLiteral("Devices"), 3), true, View::AddTagButtonDisplay::onHover, View::Kind::compact);
    // The second argument measures as if "Add tag" were showing: 3 pills plus the button at width
    // 50 give 4 lines (184), against 3 lines (156) without it.
    EXPECT_EQ(hovered.heightForWidth(50, true), rowHeight(4, false));
    EXPECT_EQ(hovered.heightForWidth(50, false), rowHeight(3, false));
    // The dashboard's normal groups keep their own spacing.
    View normal(group(QStringLiteral("Devices"), 3), true, View::AddTagButtonDisplay::never);
    // A normal-kind view of 3 tags at width 1000 must not come out at the compact one-line height
    // of 72.
    EXPECT_NE(normal.heightForWidth(1000), rowHeight(1, false));
}

TEST(TagGroupCompactRow, PillsSitInsideTheMarginsBelowTheName)
{
    View view(group(QStringLiteral("Devices"), 3), true, View::AddTagButtonDisplay::always, View::Kind::compact);
    // Sized to its own heightForWidth, so the laid-out geometry is the one that was measured.
    view.resize(540, view.heightForWidth(540));
    view.show();
    // Geometry is read only after the window is exposed and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const auto& pills = view.tagButtons();
    ASSERT_EQ(pills.size(), 3u);
    // The first pill starts horizontalOuter in from the left and verticalOuter below the name
    // line.
    EXPECT_EQ(pills[0]->geometry().topLeft(), QPoint(Compact::horizontalOuter, Compact::nameLineHeight + Compact::verticalOuter));
    // QRect::right() is inclusive, so right() + 1 is the first pixel past the pill, and the gap
    // between pills is exactly horizontalInner.
    EXPECT_EQ(pills[1]->geometry().left(), pills[0]->geometry().right() + 1 + Compact::horizontalInner);
    EXPECT_EQ(pills[1]->geometry().top(), pills[0]->geometry().top());
    ASSERT_TRUE(view.addTagButton());
    // "Add tag" follows the last pill with the same gap as between pills.
    EXPECT_EQ(view.addTagButton()->geometry().left(), pills[2]->geometry().right() + 1 + Compact::horizontalInner);

    // The name is shown as written, in the list's type, inside its line.
    EXPECT_EQ(view.nameLabel()->fullText(), QStringLiteral("Devices"));
    // The name uses the 13-point medium system font.
    EXPECT_EQ(view.nameLabel()->font(), systemFont(13, QFont::Medium));
    // The label lies wholly within the name line, from 0 to nameLineHeight, and lines up with the
    // pills' left edge.
    EXPECT_GE(view.nameLabel()->geometry().top(), 0);
    EXPECT_LE(view.nameLabel()->geometry().bottom(), Compact::nameLineHeight);
    EXPECT_EQ(view.nameLabel()->geometry().left(), Compact::horizontalOuter);

    // The grab is saved only to be looked at; the test makes no claim about it.
    view.grab().save(QStringLiteral("/tmp/tagpolish-compact-row.png"));
}

// A search marks the row's name as well as its pills, without regard to case or accents.
TEST(TagGroupCompactRow, SearchMarksTheName)
{
    const struct
    {
        const char* query;
        bool marked;
    } cases[] = { { "resume", true }, { "SUMÉ", true }, { "tablet", false }, { "", false } };
    for (const auto& c : cases) {
        View view(group(QStringLiteral("Résumés"), 2), true, View::AddTagButtonDisplay::never, View::Kind::compact);
        view.highlightTags(QString::fromUtf8(c.query));
        EXPECT_EQ(view.nameLabel()->isHighlighted(), c.marked) << c.query;
        // Marking never rewrites the label's text.
        EXPECT_EQ(view.nameLabel()->fullText(), QStringLiteral("Résumés"));
    }
}

// The tag window lists its groups as compact rows, and its search marks the groups' names.
TEST(TagGroupCompactRow, TheTagWindowListsCompactRows)
{
    // "Default" holds only "Draft", while "Plateforme" holds "iPad" and "Plate", so the query
    // "plate" below matches one group by name and one of its tags.
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier("p1");
    using Ids = std::vector<Quendle::Identifier>;
    project->setTagGroups(std::vector<std::shared_ptr<Quendle::TagGroup>> {
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g0"), "Default", std::nullopt, "a0", std::nullopt,
            Ids { Quendle::Identifier("t1") }, Quendle::TagGroup::TagsOrderBy::none),
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "Plateforme", std::nullopt, "a1", std::nullopt,
            Ids { Quendle::Identifier("t2"), Quendle::Identifier("t3") }, Quendle::TagGroup::TagsOrderBy::none) });
    // Groups name their tags by identifier, and this map resolves those identifiers to Tag
    // objects.
    project->setTagsByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Tag>> {
        { Quendle::Identifier("t1"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), "Draft", std::string("a0"), nullptr) },
        { Quendle::Identifier("t2"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t2"), "iPad", std::string("a0"), nullptr) },
        { Quendle::Identifier("t3"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t3"), "Plate", std::string("a1"), nullptr) } });
    NotificationCenter center;
    NetworkClient client(NetworkClient::Configuration {});
    TagWindowController window(project, {}, {}, client, center);
    window.resize(540, 420);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // One view per tag group, whatever its kind in the project.
    ASSERT_EQ(window.groupViews().size(), 2u);
    for (TagGroupView* view : window.groupViews())
        EXPECT_EQ(view->kind(), View::Kind::compact) << view->group().name.toStdString();
    Testing::drainEvents();
    window.grab().save(QStringLiteral("/tmp/tagpolish-tag-window.png"));

    // The assertions follow setText with no wait, so the window must filter and mark during the
    // call itself.
    window.textField()->setText(QStringLiteral("plate"));
    ASSERT_FALSE(window.groupViews().empty());
    // "Default" matches "plate" neither by name nor by tag, so it cannot come first.
    EXPECT_EQ(window.groupViews().front()->group().name, QStringLiteral("Plateforme"));
    EXPECT_TRUE(window.groupViews().front()->nameLabel()->isHighlighted());
    Testing::drainEvents();
    window.grab().save(QStringLiteral("/tmp/tagpolish-tag-window-search.png"));
}
