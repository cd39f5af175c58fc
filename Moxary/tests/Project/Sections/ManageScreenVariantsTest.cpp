/*
 * Tests the popover that lists a variant group's screens as editable rows. Its static helpers turn
 * drag gaps, row counts and row steps into numbers. Its widgets report renames, removals and moves
 * as signals, while the list the popover holds stays as it was given. A null screen yields an
 * inert row. Name fields reload from model-change notifications posted to the center given by
 * setNotificationCenter, but only for screens in the list and only while the field is not focused.
 */
#include <Moxary/Controllers/Components/VariantGroupNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Sections/ManageScreenVariantsViewController.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <Quendle/VariantGroupScreen.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Popover = ManageScreenVariantsViewController;

TEST(ManageScreenVariants, DropsHeightsAndTabOrder)
{
    // Each case gives a dragged row, a gap index and the row it should end at. Row 0 dropped into
    // gap 3 ends at row 2, row 2 into gap 0 ends at 0, and row 1 into gap 1 is no move at all
    // (nullopt).
    const struct {
        int source, gap;
        std::optional<int> destination;
    } drops[] = { { 0, 3, 2 }, { 2, 0, 0 }, { 1, 1, std::nullopt }, { 1, 2, 1 } };
    for (const auto& d : drops)
        EXPECT_EQ(Popover::moveDestination(d.source, d.gap), d.destination) << d.source << " " << d.gap;
    // Expected heights: three rows with no height given come to 144. Twenty rows come to 500
    // whether or not 500 is passed, and a passed 100 for two rows is used as is.
    EXPECT_EQ(Popover::contentHeight(3, std::nullopt), 144);
    EXPECT_EQ(Popover::contentHeight(20, 500), 500);
    EXPECT_EQ(Popover::contentHeight(20, std::nullopt), 500);
    EXPECT_EQ(Popover::contentHeight(2, 100), 100);
    // nextRow wraps from the last of three rows (2) back to 0, steps from -1 to the first row, and
    // has nothing to return when there are no rows.
    EXPECT_EQ(Popover::nextRow(2, 3), 0);
    EXPECT_EQ(Popover::nextRow(-1, 3), 0);
    EXPECT_EQ(Popover::nextRow(0, 0), std::nullopt);
}

TEST(ManageScreenVariants, RowsReportRenamesRemovalsAndDropsWithoutChangingTheList)
{
    // Two stored screens become rows 0 and 1. The popover is shown so that key and mouse events
    // reach its fields.
    Popover popover({ std::make_shared<Quendle::VariantGroupScreen>(Quendle::Identifier("a"), "Light"),
        std::make_shared<Quendle::VariantGroupScreen>(Quendle::Identifier("b"), "Dark") });
    popover.show();
    QSignalSpy renamed(&popover, &Popover::renameVariant);
    QSignalSpy removed(&popover, &Popover::removeVariant);
    QSignalSpy moved(&popover, &Popover::moveVariant);

    popover.nameField(1)->setFocus();
    popover.nameField(1)->selectAll();
    // Typing replaces the selected name; the spaces around " Dim " are trimmed from the reported
    // name.
    QTest::keyClicks(popover.nameField(1), QStringLiteral(" Dim "));
    QTest::keyClick(popover.nameField(1), Qt::Key_Return);
    // renameVariant carries the row index first and the new name second.
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(renamed.at(0).at(1).toString(), "Dim");

    QTest::mouseClick(popover.removeButton(0), Qt::LeftButton);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), 0);

    // Only a drag that started at a row's handle is taken.
    EXPECT_FALSE(popover.dropRow(0));
    // dropRow takes a gap index. After a drag from row 0, gap 2 is reported as a move whose second
    // argument is 1. The later drop at gap 0 is still accepted but emits no second move.
    popover.beginDraggingRow(0);
    EXPECT_TRUE(popover.dropRow(2));
    EXPECT_TRUE(popover.dropRow(0));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 1);
    // The popover only signals; the owner does the reordering, so the popover's own list still
    // starts with Light.
    EXPECT_EQ(popover.variants().front()->variantName, "Light");
}

TEST(ManageScreenVariants, DropsLandBetweenRowsNeverOnOne)
{
    const struct {
        int y, rows;
        std::optional<int> gap;
    } cases[] = {
        { 0, 3, 0 }, { 5, 3, 0 }, // the top edge of the first row
        { 15, 3, std::nullopt }, // the middle of the first row
        { 26, 3, 1 }, { 34, 3, 1 }, // either side of the boundary under it
        { 45, 3, std::nullopt },
        { 88, 3, 3 }, // the last row's bottom edge
        { 200, 3, 3 }, // below every row: after the last
        { -10, 3, 0 },
        { 40, 0, 0 }, // an empty list has one gap
    };
    for (const auto& c : cases)
        EXPECT_EQ(Popover::dropGap(c.y, c.rows), c.gap) << c.y << " in " << c.rows;
}

TEST(ManageScreenVariants, ARenameMadeElsewhereRefreshesItsRowButNotOneBeingTyped)
{
    // A local center: the popover hears only notifications posted to the center it is given.
    NotificationCenter center;
    const auto light = std::make_shared<Quendle::VariantGroupScreen>(Quendle::Identifier("a"), "Light");
    const auto dark = std::make_shared<Quendle::VariantGroupScreen>(Quendle::Identifier("b"), "Dark");
    Popover popover({ light, dark });
    popover.setNotificationCenter(center);
    popover.show();

    // The model is changed first, then the notification names the key path and the screen pointer.
    // The row holding that same pointer reloads its text.
    dark->variantName = "Dim";
    ModelChangeNotification::post(center, VariantGroupNotification::variantGroupScreenDidChange, { VariantGroupKeyPath::variantName }, dark.get());
    EXPECT_EQ(popover.nameField(1)->text(), "Dim");
    EXPECT_EQ(popover.nameField(0)->text(), "Light");

    // A member of another group changes nothing here.
    Quendle::VariantGroupScreen stranger(Quendle::Identifier("c"), "Other");
    // stranger is not among the popover's screens, so its notification leaves every row as it was.
    ModelChangeNotification::post(center, VariantGroupNotification::variantGroupScreenDidChange, { VariantGroupKeyPath::variantName }, &stranger);
    EXPECT_EQ(popover.nameField(0)->text(), "Light");

    // Keyboard focus is held only in an active window, so the test waits for activation before
    // focusing the field.
    popover.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
    popover.nameField(0)->setFocus();
    ASSERT_TRUE(popover.nameField(0)->hasFocus());
    QTest::keyClicks(popover.nameField(0), QStringLiteral("er"));
    const QString typed = popover.nameField(0)->text();
    light->variantName = "Bright";
    ModelChangeNotification::post(center, VariantGroupNotification::variantGroupScreenDidChange, { VariantGroupKeyPath::variantName }, light.get());
    // A focused field keeps what was typed; the notification does not overwrite it with Bright.
    EXPECT_EQ(popover.nameField(0)->text(), typed);
}

TEST(ManageScreenVariants, ARowWithoutItsMemberIsShownEmptyAndNeitherDraggedNorRenamed)
{
    // The null second entry gives row 1 an empty name field.
    Popover popover({ std::make_shared<Quendle::VariantGroupScreen>(Quendle::Identifier("a"), "Light"), nullptr });
    popover.show();
    EXPECT_EQ(popover.nameField(1)->text(), "");
    QSignalSpy renamed(&popover, &Popover::renameVariant);
    QSignalSpy moved(&popover, &Popover::moveVariant);
    auto* handle = popover.findChildren<Button*>(QStringLiteral("variantDragHandle")).at(1);
    // Pressing the null row's handle starts no drag, so the drop that follows is refused. Return
    // and Escape on its field then report no rename.
    QTest::mousePress(handle, Qt::LeftButton);
    EXPECT_FALSE(popover.dropRow(0)); // no drag began
    popover.nameField(1)->setFocus();
    QTest::keyClicks(popover.nameField(1), QStringLiteral("Dim"));
    QTest::keyClick(popover.nameField(1), Qt::Key_Return);
    QTest::keyClick(popover.nameField(1), Qt::Key_Escape);
    EXPECT_EQ(renamed.size(), 0);
    EXPECT_EQ(moved.size(), 0);
}
