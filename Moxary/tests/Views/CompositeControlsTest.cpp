/*
 * Checks composite controls built from child widgets: a check box whose label sits on either side,
 * a plus badge that has a button only when clickable, and a split button with an action half and a
 * menu half. Each test builds the view directly, clicks its children through QTest and counts
 * signals with QSignalSpy. Geometry and size hints are compared against fixed numbers.
 */
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/CheckBoxView.h>
#include <Moxary/Views/Controls/CompoundMenuButtonView.h>
#include <Moxary/Views/Controls/PlusView.h>

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(CheckBoxView, TrailingBoxComesAfterTheLabelAndEachClickReportsTheNewState)
{
    // Both box positions run the same expectations; SCOPED_TRACE names the one that failed.
    for (const bool trailing : { false, true }) {
        SCOPED_TRACE(trailing ? "trailing" : "leading");
        // The 10 is checked below as the left inset of whichever child comes first.
        CheckBoxView view(QStringLiteral("Use rem units"), false, false, trailing, 10, 6);
        view.resize(300, view.sizeHint().height());
        view.show();
        EXPECT_EQ(view.height(), 28);
        EXPECT_EQ(view.checkbox()->width(), 14);
        const int box = view.checkbox()->geometry().left();
        const int label = view.titleLabel()->geometry().left();
        EXPECT_EQ(trailing, box > label);
        EXPECT_EQ(std::min(box, label), 10) << "the left inset";

        QSignalSpy changes(&view, &CheckBoxView::checkedStateChanged);
        // The click lands at x 7, the middle of the 14-point box; two clicks turn the box on and
        // then off, and each signal carries the new state.
        QTest::mouseClick(
            view.checkbox(), Qt::LeftButton, {}, QPoint(7, view.checkbox()->height() / 2));
        QTest::mouseClick(
            view.checkbox(), Qt::LeftButton, {}, QPoint(7, view.checkbox()->height() / 2));
        ASSERT_EQ(changes.count(), 2);
        EXPECT_TRUE(changes.at(0).at(0).toBool());
        EXPECT_FALSE(changes.at(1).at(0).toBool());

        // Setting the state from code emits no checkedStateChanged.
        view.setChecked(true);
        EXPECT_EQ(changes.count(), 2) << "a state set from code is not a click";
    }
}

TEST(CheckBoxView, TitleIsPlainText)
{
    // The markup must show literally rather than as bold text.
    CheckBoxView view(QStringLiteral("<b>bold</b>"), true, true, false, 0, 4);
    EXPECT_EQ(view.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(view.isChecked());
}

TEST(PlusView, OnlyAClickableViewHasAButtonAndReportsClicks)
{
    // A view that is not clickable is 30 × 30 with no button at all.
    PlusView plain(false);
    EXPECT_EQ(plain.size(), QSize(30, 30));
    EXPECT_EQ(plain.button(), nullptr);

    PlusView clickable(true);
    clickable.setText(QStringLiteral("+3"));
    clickable.show();
    ASSERT_NE(clickable.button(), nullptr);
    // The button fills the whole view, so a click at (15, 15) hits it.
    EXPECT_EQ(clickable.button()->geometry(), QRect(0, 0, 30, 30));
    QSignalSpy clicked(&clickable, &PlusView::clicked);
    QTest::mouseClick(clickable.button(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(CompoundMenuButtonView, HalvesReportTheirClicksAndTheViewShrinksToTheActionAlone)
{
    CompoundMenuButtonView view;
    view.actionButton()->setTitle(QStringLiteral("New project"));
    view.show();
    const int action = view.actionButton()->sizeHint().width();
    // The hint adds 1 + 16 + 2 × 8 = 33 to the action's width, so an action hint of 100 gives 133
    // × 24.
    EXPECT_EQ(view.sizeHint(), QSize(action + 1 + 16 + 2 * 8, 24));

    QSignalSpy actions(&view, &CompoundMenuButtonView::actionClicked);
    QSignalSpy menus(&view, &CompoundMenuButtonView::menuClicked);
    QTest::mouseClick(view.actionButton(), Qt::LeftButton);
    QTest::mouseClick(view.menuButton(), Qt::LeftButton);
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(menus.count(), 1);

    // With the divider and the menu half hidden, the hint falls to the action's width alone, so it
    // counts only the visible children.
    view.dividerView()->hide();
    view.menuButton()->hide();
    view.actionButton()->setRoundedCorners(ButtonCorners::all);
    EXPECT_EQ(view.sizeHint(), QSize(action, 24));
}
