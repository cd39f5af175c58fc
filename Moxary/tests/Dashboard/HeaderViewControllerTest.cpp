/*
 * Tests HeaderViewController, the bar above a dashboard list with a sorting menu, a search field
 * and accessory views. A recording delegate turns each delegate call into a short string, so tests
 * compare events in order. A fixture builds a header with four sorting kinds and a left accessory
 * holding a filter button. The tests cover sorting titles and equality, the delayed search report
 * with its Escape and Down keys, menu choices with extra items, layout gaps and centring, and
 * names shown exactly as typed.
 */
#include <Moxary/Dashboard/Common/HeaderViewController.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/TagGroup.h>

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Kind = HeaderViewController::SortingKind::Kind;
using SortingKind = HeaderViewController::SortingKind;

namespace {

// Appends one readable entry per delegate call to events. It returns extra as the additional menu
// items, so a test must set extra before the menu is built.
struct RecordingDelegate : HeaderViewControllerDelegate
{
    std::vector<QString> events;
    std::vector<MenuItem> extra;

    void headerViewControllerDidSelectSortingKind(HeaderViewController*, const SortingKind& kind) override
    {
        events.push_back("sort " + kind.title());
    }
    void headerViewControllerDidSearch(HeaderViewController*, const QString& text) override
    {
        events.push_back("search '" + text + "'");
    }
    void headerViewControllerDidCancelSearch(HeaderViewController*) override { events.push_back("cancel"); }
    void headerViewControllerDidMoveDown(HeaderViewController*) override { events.push_back("down"); }
    std::vector<MenuItem> headerViewControllerAdditionalSortingMenuItems(HeaderViewController*) override { return extra; }
    void headerViewControllerDidSelectAdditionalMenuItem(HeaderViewController*, const MenuItem&, int index) override
    {
        events.push_back("extra " + QString::number(index));
    }
};

struct HeaderFixture : ::testing::Test
{
    HeaderViewController header { { Kind::sections, Kind::created, Kind::lastUpdated, Kind::name },
        QStringLiteral("Filter by name"), HeaderViewController::Style::normal, true, true };
    RecordingDelegate delegate;
    // Its child filterButton is checked to be disabled during a search and enabled again after it.
    QWidget* leftAccessory = new QWidget;
    Button* filterButton = new Button(leftAccessory);

    void SetUp() override
    {
        header.setDelegate(&delegate);
        header.setLeftAccessoryView(leftAccessory);
        header.view()->resize(700, 48);
        header.view()->show();
    }
    FocusTextField& field() { return *header.searchTextField(); }
};

// Renders menu entries as titles, with "* " before the selected item and "---" for any entry that
// is not an item.
std::vector<QString> titles(const std::vector<MenuItem>& entries)
{
    std::vector<QString> result;
    for (const MenuItem& entry : entries) {
        if (const auto* item = std::get_if<MenuItem::Item>(&entry.value()))
            result.push_back(item->isSelected ? "* " + item->title : item->title);
        else
            result.push_back("---");
    }
    return result;
}

} // namespace

TEST(ListHeaderSortingKinds, TitlesAndEquality)
{
    const std::pair<Kind, const char*> cases[] = { { Kind::created, "Sort by Created" },
        { Kind::hierarchy, "Sort by Hierarchy" }, { Kind::lastExported, "Sort by Last Exported" },
        { Kind::lastUpdated, "Sort by Last Updated" }, { Kind::name, "Sort from A-Z" },
        { Kind::sections, "Sort by Sections" }, { Kind::tree, "Sort by Tree" } };
    for (const auto& [kind, menuTitle] : cases)
        EXPECT_EQ(SortingKind(kind).menuTitle(), QString::fromLatin1(menuTitle));

    // Equality goes by identifier only. sameIdentifier has no name yet equals group, while other
    // differs by identifier. A plain kind never equals a tag group.
    auto group = std::make_shared<Quendle::TagGroup>();
    group->identifier = Quendle::Identifier("g1");
    group->name = "Status";
    auto sameIdentifier = std::make_shared<Quendle::TagGroup>();
    sameIdentifier->identifier = Quendle::Identifier("g1");
    auto other = std::make_shared<Quendle::TagGroup>();
    other->identifier = Quendle::Identifier("g2");
    EXPECT_EQ(SortingKind::tagGroup(group), SortingKind::tagGroup(sameIdentifier));
    EXPECT_FALSE(SortingKind::tagGroup(group) == SortingKind::tagGroup(other));
    EXPECT_FALSE(SortingKind::tagGroup(group) == SortingKind(Kind::name));
    // The menu title takes the group's name.
    EXPECT_EQ(SortingKind::tagGroup(group).menuTitle(), QStringLiteral("Sort by Status"));
}

TEST_F(HeaderFixture, TypingReportsOnceAfterThePause)
{
    // Two bursts of typing with spaces at both ends; nothing is reported right away.
    QTest::keyClicks(&field(), QStringLiteral("  ba"));
    QTest::keyClicks(&field(), QStringLiteral("nk "));
    EXPECT_TRUE(delegate.events.empty());
    // waitUntil runs the event loop until the pause ends, and drainEvents lets any further report
    // through. The single entry therefore shows both bursts were reported once, trimmed to "bank".
    ASSERT_TRUE(waitUntil([&] { return !delegate.events.empty(); }));
    drainEvents();
    EXPECT_EQ(delegate.events, (std::vector<QString> { "search 'bank'" }));
    EXPECT_EQ(header.searchText(), QStringLiteral("bank"));
    // Sorting and the owner's filter buttons wait for the search to end.
    EXPECT_FALSE(header.sortingKindButton()->isEnabled());
    EXPECT_FALSE(filterButton->isEnabled());

    // The first Escape clears the field, reports an empty search and enables sorting and the
    // filter again. A second Escape on the empty field reports cancel.
    QTest::keyClick(&field(), Qt::Key_Escape);
    EXPECT_EQ(delegate.events.back(), "search ''");
    EXPECT_TRUE(header.sortingKindButton()->isEnabled());
    EXPECT_TRUE(filterButton->isEnabled());
    QTest::keyClick(&field(), Qt::Key_Escape);
    EXPECT_EQ(delegate.events.back(), "cancel");
    QTest::keyClick(&field(), Qt::Key_Down);
    EXPECT_EQ(delegate.events.back(), "down");
}

TEST_F(HeaderFixture, OnlySpacesIsNoSearchYetEscapeStillClears)
{
    // Spaces alone trim to nothing, so searchText stays empty and sorting stays enabled, though an
    // empty search is still reported.
    field().setText(QStringLiteral("   "));
    header.invokeDidSearch();
    EXPECT_EQ(header.searchText(), std::nullopt);
    EXPECT_TRUE(header.sortingKindButton()->isEnabled());
    EXPECT_EQ(delegate.events.back(), "search ''");
    delegate.events.clear();
    // Escape reports the empty search again and leaves the field empty.
    QTest::keyClick(&field(), Qt::Key_Escape);
    EXPECT_EQ(delegate.events, (std::vector<QString> { "search ''" }));
    EXPECT_TRUE(field().text().isEmpty());
}

TEST_F(HeaderFixture, MenuEntriesAndChoices)
{
    // The kinds appear in the order given, with Sections selected.
    EXPECT_EQ(titles(header.sortingMenuEntries()),
        (std::vector<QString> { "* Sort by Sections", "Sort by Created", "Sort by Last Updated", "Sort from A-Z" }));
    header.didChooseSortingMenuItem(3);
    EXPECT_EQ(header.sortingKindButton()->title(), QStringLiteral("A-Z"));
    // Choosing the kind that is already selected still reports it.
    header.didChooseSortingMenuItem(3);
    EXPECT_EQ(delegate.events, (std::vector<QString> { "sort A-Z", "sort A-Z" }));

    delegate.extra = { MenuItem::item(QStringLiteral("Show Archived")), MenuItem::item(QStringLiteral("Other")) };
    header.showSortingMenu();
    ASSERT_TRUE(header.sortingMenu());
    // Four kinds, a separator and two extra items make seven actions.
    EXPECT_EQ(header.sortingMenu()->menu()->actions().size(), 7);
    header.sortingMenu()->menu()->close();
    // Index 6 is the second extra item, reported as extra 1 (4 is the separator and 5 is extra 0).
    // -1 and 7 are out of range and add nothing, so events hold two sorts and one extra.
    header.didChooseSortingMenuItem(6);
    header.didChooseSortingMenuItem(-1);
    header.didChooseSortingMenuItem(7);
    EXPECT_EQ(delegate.events.back(), "extra 1");
    EXPECT_EQ(delegate.events.size(), 3u);

    header.setSelectedSortingKind(Kind::created);
    header.updateSortingKindButton();
    field().setText(QStringLiteral("bank"));
    // A search left alone for long ends without touching the chosen sorting.
    header.resetSearch();
    // resetSearch clears the field and reports an empty search but keeps Created;
    // resetSortingAndSearch below also returns to sections.
    EXPECT_EQ(header.selectedSortingKind(), SortingKind(Kind::created));
    EXPECT_EQ(header.sortingKindButton()->title(), QStringLiteral("Created"));
    EXPECT_TRUE(field().text().isEmpty());
    EXPECT_EQ(delegate.events.back(), "search ''");
    header.resetSortingAndSearch();
    EXPECT_EQ(header.selectedSortingKind(), SortingKind(Kind::sections));
    EXPECT_EQ(delegate.events.back(), "search ''");
}

TEST(ListHeader, NoExtraEntriesNoSeparator)
{
    HeaderViewController header({ Kind::tree }, QStringLiteral("Search for a styleguide"),
        HeaderViewController::Style::center, true, false);
    // With one kind and no delegate set, no separator or extra item follows.
    EXPECT_EQ(titles(header.sortingMenuEntries()), (std::vector<QString> { "* Sort by Tree" }));
}

TEST(ListHeader, TagsButtonKeepsTheGapBeforeTheSearch)
{
    // After pending layout, gapBeforeSearch measures from the right edge of the last button, the
    // tags button when shown, to the search field's left edge.
    for (auto style : { HeaderViewController::Style::normal, HeaderViewController::Style::center }) {
        HeaderViewController header({ Kind::lastUpdated }, QStringLiteral("Filter by name"), style, false, false);
        header.view()->resize(800, 48);
        header.view()->show();
        const auto gapBeforeSearch = [&] {
            drainEvents();
            QWidget* last = header.displaysTagsButton() ? static_cast<QWidget*>(header.tagsButton())
                                                        : header.sortingKindButton();
            return header.searchTextField()->mapTo(header.view(), QPoint()).x()
                - (last->mapTo(header.view(), QPoint()).x() + last->width());
        };
        if (style == HeaderViewController::Style::normal) {
            // In normal style the gap stays 14 whether or not the tags button is shown.
            EXPECT_EQ(gapBeforeSearch(), 14);
            header.setDisplaysTagsButton(true);
            EXPECT_TRUE(header.tagsButton()->isVisibleTo(header.view()));
            EXPECT_EQ(gapBeforeSearch(), 14);
            header.setDisplaysTagsButton(false);
            EXPECT_EQ(gapBeforeSearch(), 14);
        } else {
            // Centred: the field sits in the middle of the header.
            drainEvents();
            const QRect frame(header.searchTextField()->mapTo(header.view(), QPoint()), header.searchTextField()->size());
            // In an 800-wide header, the centred field's middle is within 2 pixels of 400 and the
            // field is 240 wide.
            EXPECT_NEAR(frame.center().x(), 400, 2);
            EXPECT_EQ(frame.width(), 240);
        }
    }
}

TEST(ListHeader, LeftEdgeAccessoryHidesDuringASearch)
{
    HeaderViewController header({ Kind::name }, QString(), HeaderViewController::Style::compact, false, false);
    auto* edge = new QWidget;
    edge->setFixedSize(20, 20);
    // In compact style the edge accessory is visible until a search begins, and it returns when
    // sorting and search are reset.
    header.setLeftEdgeAccessoryView(edge);
    header.view()->resize(500, 40);
    header.view()->show();
    EXPECT_TRUE(edge->isVisibleTo(header.view()));
    header.searchTextField()->setText(QStringLiteral("x"));
    header.invokeDidSearch();
    EXPECT_FALSE(edge->isVisibleTo(header.view()));
    header.resetSortingAndSearch();
    EXPECT_TRUE(edge->isVisibleTo(header.view()));
}

TEST(ListHeader, GrabsForALook)
{
    const char* folder = std::getenv("MOXARY_GRAB_FOLDER");
    // Skipped unless MOXARY_GRAB_FOLDER is set; it saves pictures of the header and of the
    // placeholder view.
    if (!folder)
        GTEST_SKIP() << "set MOXARY_GRAB_FOLDER to look at the header";
    HeaderViewController header({ Kind::sections, Kind::name }, QStringLiteral("Filter by name"),
        HeaderViewController::Style::normal, true, true);
    header.setDisplaysTagsButton(true);
    header.view()->resize(700, 48);
    header.view()->show();
    drainEvents();
    header.view()->grab().save(QString::fromLocal8Bit(folder) + "/list-header.png");
    QWidget* placeholder = HeaderViewController::makePlaceholderView(HeaderViewController::Style::normal, 48);
    placeholder->resize(700, 48);
    placeholder->show();
    drainEvents();
    placeholder->grab().save(QString::fromLocal8Bit(folder) + "/list-header-placeholder.png");
    // The test owns the placeholder view and deletes it here.
    delete placeholder;
}

TEST(ListHeader, UserNamesShowAsTyped)
{
    auto group = std::make_shared<Quendle::TagGroup>();
    group->identifier = Quendle::Identifier("g1");
    // A name holding & and * shows that user text is read neither as markup nor, in the menu, as a
    // shortcut mark.
    group->name = "R&D *Status*";
    HeaderViewController header({ Kind::sections, SortingKind::tagGroup(group) }, QStringLiteral("Filter by name"),
        HeaderViewController::Style::normal, true, false);
    header.view()->show();
    header.setSelectedSortingKind(SortingKind::tagGroup(group));
    header.updateSortingKindButton();
    EXPECT_FALSE(header.sortingKindButton()->titleUsesMarkup());
    header.showSortingMenu();
    ASSERT_TRUE(header.sortingMenu());
    // The ampersand is no shortcut mark.
    EXPECT_EQ(header.sortingMenu()->menu()->actions().at(1)->iconText(), QStringLiteral("Sort by R&D *Status*"));
    header.sortingMenu()->menu()->close();
}
