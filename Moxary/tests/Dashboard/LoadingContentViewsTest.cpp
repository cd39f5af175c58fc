/*
 * Checks the structure of the loading placeholders and saves a screenshot of each with
 * grabForALook. The preview skeleton depends on the barrel kind: a styleguide gets seven arranged
 * views and twenty rounded 48×48 colour swatches, while a project gets four views and no swatches.
 * Cards, export rows and dashboard thumbnails have fixed sizes.
 */
#include <Moxary/Dashboard/Common/LoadingContentViews.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/StackView.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include "GrabForALook.h"

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::grabForALook;


TEST(LoadingContentViews, PreviewSkeletonsByBarrelKind)
{
    for (const bool styleguide : { false, true }) {
        // The styleguide is cast to a Barrel pointer so that both branches of the conditional have
        // one type.
        std::shared_ptr<Quendle::Barrel> barrel = styleguide ? std::shared_ptr<Quendle::Barrel>(std::make_shared<Quendle::Styleguide>())
                                                             : std::make_shared<Quendle::Project>();
        BarrelPreviewLoadingContentView view(*barrel);
        auto* stack = view.findChild<StackView*>();
        ASSERT_TRUE(stack);
        EXPECT_EQ(stack->arrangedViews().size(), styleguide ? 7 : 4);
        // Twenty colour swatches with rounded corners only in the styleguide's.
        int swatches = 0;
        // A swatch is counted only when its box is exactly 48×48 with a corner radius of 4.
        for (const Box* box : view.findChildren<Box*>())
            if (box->size() == QSize(48, 48) && box->cornerRadius() == 4)
                ++swatches;
        EXPECT_EQ(swatches, styleguide ? 20 : 0);
        view.resize(900, 700);
        view.show();
        grabForALook(view, styleguide ? "preview-loading-styleguide" : "preview-loading-project");
    }
}

TEST(LoadingContentViews, FixedSizesOfCardsRowsAndThumbnails)
{
    ProjectPlaceholderView card;
    EXPECT_EQ(card.sizeHint(), QSize(274, 216));

    ExportProjectsLoadingContentView exportView;
    // The export view's height is fixed at 48 + 5 × 84 = 468.
    EXPECT_EQ(exportView.sizeHint().height(), 48 + 5 * 84);

    DashboardLoadingContentView dashboard;
    int thumbnails = 0;
    for (const Box* box : dashboard.findChildren<Box*>())
        thumbnails += box->size() == QSize(240, 196);
    EXPECT_EQ(thumbnails, 6);

    BarrelsLoadingContentView barrels;
    EXPECT_EQ(barrels.findChildren<ProjectPlaceholderView*>().size(), 5);
    barrels.resize(1000, 700);
    barrels.show();
    grabForALook(barrels, "barrels-loading");
    dashboard.resize(1000, 700);
    dashboard.show();
    grabForALook(dashboard, "dashboard-loading");
}
