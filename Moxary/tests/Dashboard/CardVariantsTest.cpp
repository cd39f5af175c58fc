/*
 * Checks two small dashboard controls, a framed notice card with an action and a dismiss button
 * and a secondary platform option, by clicking them and reading their layout and callbacks. Events
 * are drained before geometry is read, so layout has run first.
 */
#include <Moxary/Dashboard/Common/BarrelPlaceholderItem.h>
#include <Moxary/Dashboard/Common/BarrelSecondaryKindView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "GrabForALook.h"

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::grabForALook;


TEST(BarrelPlaceholderItem, FramedNoticeWithActionAndDismiss)
{
    BarrelPlaceholderItem item;
    item.configure(QStringLiteral("Project unpinned."), QStringLiteral("Scroll to project"), QStringLiteral("Got it!"));
    QSignalSpy actions(&item, &BarrelPlaceholderItem::actionClicked);
    QSignalSpy dismissals(&item, &BarrelPlaceholderItem::dismissClicked);
    item.resize(item.sizeHint());
    item.show();
    Moxary::Testing::drainEvents();
    EXPECT_EQ(item.infoTextField()->text(), QStringLiteral("Project unpinned."));
    // The dismiss button spans the face's foot, 60 high; the text starts 60 below the face's top.
    const QRect dismiss(item.dismissButton()->mapTo(&item, QPoint()), item.dismissButton()->size());
    // With a 12 inset on each side, the button is 294 - 24 wide and sits 60 above the bottom inset
    // of a 236-high item.
    EXPECT_EQ(dismiss, QRect(12, 236 - 12 - 60, 294 - 24, 60));
    EXPECT_EQ(item.infoTextField()->mapTo(&item, QPoint()).y(), 12 + 60);
    QTest::mouseClick(item.actionButton(), Qt::LeftButton);
    QTest::mouseClick(item.dismissButton(), Qt::LeftButton);
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(dismissals.count(), 1);
    grabForALook(item, "barrel-placeholder-item");
}

TEST(BarrelSecondaryKindView, ReportsAClickWithoutSelectingItself)
{
    BarrelSecondaryKindView option(Quendle::Barrel::Kind::macOS);
    std::vector<Quendle::Barrel::Kind> reported;
    option.didSelect = [&](Quendle::Barrel::Kind kind) { reported.push_back(kind); };
    option.resize(520, 39);
    option.show();
    // The click lands near the middle of the 520 by 39 option.
    QTest::mouseClick(option.button(), Qt::LeftButton, {}, QPoint(260, 20));
    EXPECT_EQ(reported, (std::vector { Quendle::Barrel::Kind::macOS }));
    // Reporting the click leaves selection to the caller, which sets it explicitly below.
    EXPECT_FALSE(option.isSelected());
    option.setSelected(true);
    grabForALook(option, "secondary-kind-selected");
    option.setOptionEnabled(false);
    // Once disabled, the option ignores clicks, so the count stays at one.
    QTest::mouseClick(option.button(), Qt::LeftButton, {}, QPoint(260, 20));
    EXPECT_EQ(reported.size(), 1u);
}

TEST(BarrelSecondaryKindViewDeathTest, OtherPlatformsAreRefused)
{
    // Constructing the option for iOS aborts the process with a message matching "unsupported
    // kind".
    EXPECT_DEATH(BarrelSecondaryKindView(Quendle::Barrel::Kind::iOS), "unsupported kind");
}
