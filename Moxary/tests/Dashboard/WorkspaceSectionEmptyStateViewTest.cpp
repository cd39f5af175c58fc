/*
 * Checks that the empty workspace-section view shows neither its create button nor its hint until
 * update tells it the role, then exactly one of them, and that its picture is bounded by its own
 * width and the window's width.
 */
#include "GrabForALook.h"

#include <Moxary/Dashboard/WorkspaceSectionEmptyStateView.h>
#include <Moxary/Views/Controls/Button.h>

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(WorkspaceSectionEmptyStateView, EndsWithTheButtonOrTheHint)
{
    WorkspaceSectionEmptyStateView view;
    QSignalSpy clicks(&view, &WorkspaceSectionEmptyStateView::didClickCreateSection);
    view.resize(700, 600);
    view.show();
    // Before the role is known: neither.
    EXPECT_FALSE(view.createSectionButton()->isVisible());
    EXPECT_FALSE(view.infoTextField()->isVisible());
    view.update(false);
    EXPECT_TRUE(view.infoTextField()->isVisible());
    EXPECT_FALSE(view.createSectionButton()->isVisible());
    view.update(true);
    EXPECT_TRUE(view.createSectionButton()->isVisible());
    EXPECT_FALSE(view.infoTextField()->isVisible());
    // A second update(true) must not make one click emit twice, so the count stays at 1.
    view.update(true);
    view.createSectionButton()->click();
    EXPECT_EQ(clicks.count(), 1);
    // The picture never grows beyond its own size, and shrinks with the window.
    EXPECT_LE(view.imageView()->width(), 480);
    view.resize(300, 600);
    // At 300 wide, the picture must fit in the window width less 72.
    EXPECT_LE(view.imageView()->width(), 300 - 72);
    view.resize(700, 600);
    Moxary::Testing::grabForALook(view, "workspace-section-empty-state");
}
