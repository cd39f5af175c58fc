/*
 * Tests for the tag group editor, in its two modes. Its static size and title helpers come first.
 * A default-constructed editor creates a new group: it offers every kind row and hides delete. An
 * editor built from an existing group only edits it: it shows that group's single kind row,
 * retitles the create button to Update and shows delete. Signal spies record what create, delete
 * and closing report.
 */
#include <Moxary/Project/Tags/ManageTagGroupViewController.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/CheckBoxView.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Editor = ManageTagGroupViewController;
using GroupKind = Quendle::TagGroup::Kind;

TEST(ManageTagGroup, HeightsFollowKindsAndTheStatusOption)
{
    // The height grows by 30 for each kind row (243 - 183 = 60 for two more rows) and by 40 when
    // the status option shows (223 - 183).
    EXPECT_EQ(Editor::preferredHeight(3, std::nullopt), 243);
    EXPECT_EQ(Editor::preferredHeight(1, std::nullopt), 183);
    EXPECT_EQ(Editor::preferredHeight(1, GroupKind::status), 223);
    EXPECT_EQ(Editor::kindTitle(std::nullopt), "Default");
    EXPECT_EQ(Editor::kindTitle(GroupKind::member), "Member");
}

TEST(ManageTagGroup, CreatingPicksAKindAndReportsTheName)
{
    Editor editor;
    editor.show();
    EXPECT_FALSE(editor.deleteButton()->isVisible());
    EXPECT_EQ(editor.kindRows().size(), 3);
    QSignalSpy changed(&editor, &Editor::didChangeName);
    QSignalSpy created(&editor, &Editor::didCreateTagGroup);
    QSignalSpy dismissedWithout(&editor, &Editor::willDismissWithoutAction);

    // The third kind row is status. Picking it fills in the kind's title as the name and fires
    // didChangeName once.
    QTest::mouseClick(editor.kindRows().at(2), Qt::LeftButton);
    EXPECT_EQ(editor.selectedKind(), GroupKind::status);
    EXPECT_EQ(editor.nameTextField()->text(), "Status");
    EXPECT_TRUE(editor.showStatusCheckBox()->isVisible());
    // The three kind rows give 243, and the status check box adds 40, so the editor is 283 tall.
    EXPECT_EQ(editor.height(), 283);
    EXPECT_EQ(changed.size(), 1);

    // Spaces alone make no name.
    editor.nameTextField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(editor.createButton()->isEnabled());
    editor.nameTextField()->setText(QStringLiteral(" Review state "));
    EXPECT_TRUE(editor.createButton()->isEnabled());
    editor.showStatusCheckBox()->setChecked(true);
    editor.create();
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.at(0).at(0).toString(), "Review state");
    // The third signal argument carries the status check box as an optional bool.
    EXPECT_EQ(created.at(0).at(2).value<std::optional<bool>>(), std::optional<bool>(true));
    // Closing after a create counts as an action, so willDismissWithoutAction stays silent.
    editor.closing();
    EXPECT_EQ(dismissedWithout.size(), 0);
}

TEST(ManageTagGroup, EditingKeepsTheKindAndOffersDelete)
{
    auto group = std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "People", GroupKind::member, "a0", std::nullopt,
        std::vector<Quendle::Identifier> {}, Quendle::TagGroup::TagsOrderBy::none);
    Editor editor(group);
    editor.show();
    EXPECT_EQ(editor.kindRows().size(), 1);
    EXPECT_TRUE(editor.deleteButton()->isVisible());
    EXPECT_EQ(editor.createButton()->title(), "Update");
    EXPECT_FALSE(editor.showStatusCheckBox()->isVisible());
    QSignalSpy updated(&editor, &Editor::didUpdateTagGroup);
    QSignalSpy deleted(&editor, &Editor::didDeleteTagGroup);
    editor.create();
    ASSERT_EQ(updated.size(), 1);
    // The update signal carries the name as its second argument, where the create signal carries
    // it as its first.
    EXPECT_EQ(updated.at(0).at(1).toString(), "People");
    // A member group has no status option, so the optional arrives empty.
    EXPECT_FALSE(updated.at(0).at(2).value<std::optional<bool>>());
    editor.deleteGroup();
    EXPECT_EQ(deleted.size(), 1);

    // A second editor on the same group, closed with nothing done, reports a dismissal without
    // action exactly once.
    Editor untouched(group);
    QSignalSpy dismissedWithout(&untouched, &Editor::willDismissWithoutAction);
    untouched.closing();
    EXPECT_EQ(dismissedWithout.size(), 1);
}
