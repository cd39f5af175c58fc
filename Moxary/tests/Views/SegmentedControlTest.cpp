/*
 * Checks SegmentedControl: which segment is selected and when selectionChanged and segmentClicked
 * fire, segment and separator geometry, badge and hover titles, and how badge labels follow the
 * shared appearance. QSignalSpy counts the signals. The sizes asserted here come from a default
 * segment width of 98 and a height of 24 when no width is given.
 */
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/SegmentedControl.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

const QStringList threeTitles { QStringLiteral("Dashboard"), QStringLiteral("Flows"),
    QStringLiteral("Styleguide") };

} // namespace

TEST(SegmentedControl, AssigningSegmentsSelectsTheFirstAndReportsIt)
{
    SegmentedControl control;
    QSignalSpy changes(&control, &SegmentedControl::selectionChanged);
    control.setTitles(threeTitles);
    EXPECT_EQ(control.selectedIndex(), 0);
    // Assigning segments always reports a selection, even the first time.
    ASSERT_EQ(changes.count(), 1);
    // 294 = 3 × 98: three segments of the default width, side by side with no gaps.
    EXPECT_EQ(control.sizeHint(), QSize(294, 24));
    ASSERT_EQ(control.separators().size(), 2u);
    // Separator 0 lies between segments 0 and 1, and is hidden because segment 0 is selected.
    EXPECT_TRUE(control.separators().at(0)->isHidden()) << "beside the selected segment";
    EXPECT_FALSE(control.separators().at(1)->isHidden());
    // Only the outer ends of the row are rounded.
    EXPECT_EQ(control.buttons().at(0)->roundedCorners(), ButtonCorners::left);
    EXPECT_EQ(control.buttons().at(1)->roundedCorners(), ButtonCorners::none);
    EXPECT_EQ(control.buttons().at(2)->roundedCorners(), ButtonCorners::right);
    EXPECT_EQ(control.buttons().at(1)->geometry(), QRect(98, 0, 98, 24));

    control.setTitles(threeTitles);
    // The index stays 0, yet the signal fires a second time.
    EXPECT_EQ(changes.count(), 2) << "reported again even for the same index";
}

TEST(SegmentedControl, ClickingTheSelectedSegmentDependsOnEmptySelection)
{
    SegmentedControl control;
    control.setTitles(threeTitles);
    control.show();
    QSignalSpy changes(&control, &SegmentedControl::selectionChanged);
    QSignalSpy clicks(&control, &SegmentedControl::segmentClicked);
    QTest::mouseClick(control.buttons().at(0), Qt::LeftButton);
    // Clicking the segment that is already selected changes nothing, but the click itself is still
    // reported with index 0.
    EXPECT_EQ(changes.count(), 0);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 0);

    QTest::mouseClick(control.buttons().at(2), Qt::LeftButton);
    EXPECT_EQ(control.selectedIndex(), 2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(control.separators().at(1)->isHidden());
    // Selecting segment 2 hides separator 1, next to it, and shows separator 0 again.
    EXPECT_FALSE(control.separators().at(0)->isHidden());

    control.setAllowsEmptySelection(true);
    QTest::mouseClick(control.buttons().at(2), Qt::LeftButton);
    // With empty selection allowed, clicking the selected segment clears the selection.
    EXPECT_EQ(control.selectedIndex(), SegmentedControl::noSelection);
    EXPECT_EQ(changes.count(), 2);
    // segmentClicked fires on every click, whether or not the selection changes.
    EXPECT_EQ(clicks.count(), 3);

    control.setTitles(threeTitles);
    EXPECT_EQ(control.selectedIndex(), SegmentedControl::noSelection)
        << "with empty selection a new list starts unselected";
}

TEST(SegmentedControl, EmptyListLeavesNoSegmentsAndSelectsZero)
{
    SegmentedControl control;
    control.setTitles(threeTitles);
    control.setSelectedIndex(2);
    QSignalSpy changes(&control, &SegmentedControl::selectionChanged);
    // An empty list removes every child widget, selects 0 and reports that once.
    control.setSegments({});
    EXPECT_TRUE(control.buttons().empty());
    EXPECT_TRUE(control.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(control.selectedIndex(), 0);
    EXPECT_EQ(changes.count(), 1);
}

TEST(SegmentedControl, ShownSeparatorsSitInTheGapBetweenSegments)
{
    SegmentedControl control;
    control.setHidesSeparators(false);
    control.setSeparatorMarginHorizontal(12);
    control.setSeparatorWidth(4);
    control.setSeparatorKind(SegmentedControl::SeparatorKind::dot);
    control.setSegments({ { QStringLiteral("Figma"), {}, {}, {}, 75 },
        { QStringLiteral("Sketch"), {}, {}, {}, 82 } });
    const QRect first = control.buttons().at(0)->geometry();
    const QRect second = control.buttons().at(1)->geometry();
    EXPECT_EQ(first.width(), 75);
    // The gap between segments is the margin on each side plus the separator width: 2 × 12 + 4 =
    // 28.
    EXPECT_EQ(second.left() - (first.right() + 1), 2 * 12 + 4);
    const QRect dot = control.separators().at(0)->geometry();
    // The dot sits 12 past the first segment's width of 75, at x = 87, and is centred vertically:
    // (24 - 4) / 2 = 10.
    EXPECT_EQ(dot, QRect(75 + 12, 10, 4, 4));
    EXPECT_FALSE(control.separators().at(0)->isHidden()) << "every separator shows";
    // The size hint uses the default width of 98 per segment plus the separator width, 2 × 98 + 4
    // = 200. The given widths of 75 and 82 and the margins are ignored.
    EXPECT_EQ(control.sizeHint().width(), 2 * 98 + 4) << "own widths and margins are not counted";
}

TEST(SegmentedControl, WidthChangeReachesTheSegmentsOnlyWhenTheyAreAssignedAgain)
{
    SegmentedControl control;
    control.setTitles(threeTitles);
    control.setSegmentWidth(50);
    // The size hint follows the new width at once: 3 × 50 = 150. The existing buttons keep 98
    // until the titles are assigned again.
    EXPECT_EQ(control.sizeHint().width(), 150);
    EXPECT_EQ(control.buttons().at(0)->width(), 98);
    control.setTitles(threeTitles);
    EXPECT_EQ(control.buttons().at(0)->width(), 50);
}

TEST(SegmentedControl, BadgeSegmentKeepsAnEmptyTitleAndItsLabelFollowsTheSelection)
{
    SegmentedControl control;
    QFont selectedFont = control.font();
    selectedFont.setPixelSize(15);
    control.setSelectedSegmentTitleFont(selectedFont);
    // The third field is a badge. A segment with a badge leaves its button title empty and shows
    // its title in a separate label.
    control.setSegments({ { QStringLiteral("Dashboard") },
        { QStringLiteral("Flows"), {}, QStringLiteral("NEW") } });
    EXPECT_TRUE(control.buttons().at(1)->title().isEmpty());
    QLabel* label = control.customTitleLabel(1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Flows"));
    // The badge's text is the selected title colour, also on an unselected segment.
    QLabel* badge = nullptr;
    for (auto* child : control.buttons().at(1)->findChildren<QLabel*>())
        if (child->text() == QStringLiteral("NEW"))
            badge = child;
    ASSERT_NE(badge, nullptr);
    // Resizing to the hint gives the grab something to paint.
    badge->resize(badge->sizeHint());
    const QImage image = badge->grab().toImage();
    int light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            light += image.pixelColor(x, y).lightness() > 230 ? 1 : 0;
    EXPECT_GT(light, 0) << "white text on the accent";
    EXPECT_NE(label->font().pixelSize(), 15);
    control.setSelectedIndex(1);
    // The selected title font reaches the custom label only once its segment is selected.
    EXPECT_EQ(label->font().pixelSize(), 15);
    // A segment without a badge has no custom label.
    EXPECT_EQ(control.customTitleLabel(0), nullptr);
}

TEST(SegmentedControl, HoverTitleShowsWhileThePointerIsOverTheSegment)
{
    QWidget window;
    window.resize(400, 100);
    auto* control = new SegmentedControl(&window);
    control->setSegments({ { QStringLiteral("Dashboard"), QStringLiteral("⇧⌘D") },
        { QStringLiteral("Flows"), QStringLiteral("⇧⌘L") } });
    control->move(0, 0);
    control->resize(control->sizeHint());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The pointer starts outside the control, so the next move enters a segment.
    QTest::mouseMove(window.windowHandle(), { 300, 80 });
    // x = 140 lies inside the second segment, which spans 98 to 195 at the default width. The
    // hover title (the second field) replaces the title only there.
    QTest::mouseMove(window.windowHandle(), { 140, 12 });
    EXPECT_EQ(control->buttons().at(1)->title(), QStringLiteral("⇧⌘L"));
    EXPECT_EQ(control->buttons().at(0)->title(), QStringLiteral("Dashboard"));
    QTest::mouseMove(window.windowHandle(), { 300, 80 });
    EXPECT_EQ(control->buttons().at(1)->title(), QStringLiteral("Flows"));
}

TEST(SegmentedControl, BadgeTitleLabelFollowsTheAppearance)
{
    SegmentedControl control;
    control.setSegments({ { QStringLiteral("Dashboard") },
        { QStringLiteral("Flows"), {}, QStringLiteral("NEW") } });
    QLabel* label = control.customTitleLabel(1);
    ASSERT_NE(label, nullptr);
    Appearance::shared().setMode(Appearance::Mode::dark);
    const QColor dark = label->palette().color(QPalette::WindowText);
    // The appearance is shared, so it is set back to light before the assertions run, and a
    // failure cannot leave the other tests in dark mode.
    Appearance::shared().setMode(Appearance::Mode::light);
    EXPECT_EQ(dark, Colors::labelColor().resolve(Appearance::Mode::dark));
    EXPECT_EQ(label->palette().color(QPalette::WindowText),
        Colors::labelColor().resolve(Appearance::Mode::light));
}
