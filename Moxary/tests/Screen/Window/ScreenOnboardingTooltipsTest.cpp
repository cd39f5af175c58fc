/*
 * Tests the onboarding tooltip rules in three layers: a per-step table of the edge a tooltip
 * points from and its width, anchor(), which picks an anchor for a step from a Facts value, and
 * next(), which walks a step sequence. next() skips steps that are done, have no due anchor or
 * whose anchor the locate callback cannot find, and returns the first remaining step with its
 * anchor. Each anchor row starts from a default Facts and changes only the fields it names, so a
 * row's expectation depends on its own change alone.
 */
#include <Moxary/Screen/Window/ScreenOnboardingTooltips.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenOnboardingTooltips;

namespace {

TEST(ScreenOnboardingTooltipsTest, EachStepPointsFromItsSideAtItsWidth)
{
    struct Row
    {
        const char* step;
        Qt::Edge edge;
        int width;
    };
    for (const Row& row : { Row { "createAnnotation", Qt::LeftEdge, 270 }, Row { "createComment", Qt::TopEdge, 270 },
             Row { "filteredByTag", Qt::LeftEdge, 270 }, Row { "inspectLayer", Qt::TopEdge, 270 },
             Row { "inviteUser", Qt::LeftEdge, 220 }, Row { "toggleNoteKind", Qt::TopEdge, 250 },
             Row { "viewConnectedComponents", Qt::TopEdge, 250 }, Row { "viewFlow", Qt::RightEdge, 270 },
             Row { "viewOldVersion", Qt::RightEdge, 270 }, Row { "viewOrganizationWorkspace", Qt::BottomEdge, 270 },
             Row { "viewScreen", Qt::TopEdge, 190 }, Row { "viewScreenVariant", Qt::BottomEdge, 270 },
             Row { "viewVersionDiff", Qt::LeftEdge, 270 } }) {
        const auto geometry = ScreenOnboardingTooltips::geometry(QString::fromLatin1(row.step));
        // ASSERT rather than EXPECT, because the next two lines dereference the geometry;
        // streaming the step name shows which row failed.
        ASSERT_TRUE(geometry) << row.step;
        EXPECT_EQ(geometry->edge, row.edge) << row.step;
        EXPECT_EQ(geometry->width, row.width) << row.step;
    }
    // The 13 rows above check only part of the 21 steps that allSteps() is expected to return;
    // downloadAssets is one of the steps not in the table.
    EXPECT_EQ(allSteps().size(), 21);
    // A name outside the step list yields an empty result, not a default geometry.
    EXPECT_FALSE(ScreenOnboardingTooltips::geometry(QStringLiteral("somethingNew")));
}

TEST(ScreenOnboardingTooltipsTest, AnchorsFollowTheirConditions)
{
    // Never changed; each row copies it, so a change made by one row never reaches the next.
    Facts base;
    struct Row
    {
        const char* step;
        std::function<void(Facts&)> change;
        Anchor expected;
    };
    // Several steps appear more than once, so the failure message below adds the row index to tell
    // the rows apart.
    const std::vector<Row> rows {
        { "createAnnotation", [](Facts& f) { f.creatorIsSignedInUser = true; }, Anchor::addNoteButton },
        { "createAnnotation", [](Facts& f) { f.creatorIsSignedInUser = false; }, Anchor::none },
        { "createComment", [](Facts& f) { f.creatorIsSignedInUser = false; }, Anchor::addNoteButton },
        // A version without creator has neither.
        { "createComment", [](Facts&) {}, Anchor::none },
        { "createAnnotation", [](Facts&) {}, Anchor::none },
        { "downloadAssets", [](Facts& f) { f.snapshotHasAssets = f.memberMayDownloadAssets = true; },
            Anchor::assetsView },
        // A reviewer (pawn) never gets the assets tip.
        { "downloadAssets", [](Facts& f) { f.snapshotHasAssets = true; }, Anchor::none },
        { "viewConnectedComponents", [](Facts& f) { f.hasComponents = true; }, Anchor::highlightComponentsButton },
        { "viewConnectedComponents",
            [](Facts& f) {
                // With hasComponents alone the button is the anchor, so the default Facts allows
                // it; setting areComponentsHidden to false removes the tip.
                f.hasComponents = true;
                f.areComponentsHidden = false;
            },
            Anchor::none },
        { "viewConnectedComponents",
            [](Facts& f) {
                // An open note popover suppresses the components tip even when components exist.
                f.hasComponents = true;
                f.isNotePopoverOpen = true;
            },
            Anchor::none },
        { "viewOldVersion", [](Facts&) {}, Anchor::none },
        { "viewOldVersion", [](Facts& f) { f.isVersionsPaneOpen = true; }, Anchor::versionsList },
        { "viewScreenVariant", [](Facts& f) { f.variantCount = 1; }, Anchor::none },
        { "viewScreenVariant", [](Facts& f) { f.variantCount = 2; }, Anchor::variantsNavigator },
        { "viewVersionDiff", [](Facts& f) { f.versionCount = 2; }, Anchor::none },
        { "viewVersionDiff",
            [](Facts& f) {
                // Two versions are not enough on their own: the diff hint also needs developer
                // access.
                f.versionCount = 2;
                f.hasDeveloperAccess = true;
            },
            Anchor::versionDiffHint },
        { "inviteUser", [](Facts& f) { f.variantCount = 3; }, Anchor::none },
    };
    // Indexing rather than range-for gives the row number used in the failure message.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        Facts facts = base;
        rows[index].change(facts);
        EXPECT_EQ(anchor(QString::fromLatin1(rows[index].step), facts), rows[index].expected)
            << rows[index].step << " row " << index;
    }
}

TEST(ScreenOnboardingTooltipsTest, TheFirstDueStepWithAnAnchorOnScreenWins)
{
    Facts facts;
    facts.hasComponents = true;
    facts.variantCount = 2;
    facts.isVersionsPaneOpen = true;
    // unknownStep comes first to show that a name with no anchor is skipped and does not end the
    // search.
    const QStringList sequence { "unknownStep", "viewConnectedComponents", "viewOldVersion", "viewScreenVariant" };
    QStringList done;
    QList<Anchor> onScreen { Anchor::versionsList, Anchor::variantsNavigator };
    const auto isDone = [&](const QString& step) { return done.contains(step); };
    const auto locate = [&](Anchor anchor) { return onScreen.contains(anchor); };

    // The highlight button is not on screen: the versions list is next.
    auto choice = next(sequence, facts, isDone, locate);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->step, "viewOldVersion");
    EXPECT_EQ(choice->anchor, Anchor::versionsList);

    // Marking the chosen step as done makes the following call move on to the next due step.
    done << "viewOldVersion";
    choice = next(sequence, facts, isDone, locate);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->step, "viewScreenVariant");

    done << "viewScreenVariant";
    // The only step left is due, but its highlight button is not on screen, so nothing is chosen;
    // an empty sequence also gives nothing.
    EXPECT_FALSE(next(sequence, facts, isDone, locate));
    EXPECT_FALSE(next({}, facts, isDone, locate));
}

TEST(ScreenOnboardingTooltipsTest, TheVersionDiffHintStopsTheSearchWithoutAPopoverAnchor)
{
    Facts facts;
    facts.versionCount = 3;
    facts.hasDeveloperAccess = true;
    facts.variantCount = 2;
    // The locate callback finds only the variants navigator, yet the diff hint still wins, so that
    // anchor does not need to be located; isDone is passed as an empty function.
    const auto choice = next({ "viewVersionDiff", "viewScreenVariant" }, facts, {},
        [](Anchor anchor) { return anchor == Anchor::variantsNavigator; });
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->step, "viewVersionDiff");
    EXPECT_EQ(choice->anchor, Anchor::versionDiffHint);
    // Without developer access the hint is not due and the next step is tried.
    facts.hasDeveloperAccess = false;
    const auto other = next({ "viewVersionDiff", "viewScreenVariant" }, facts, {},
        [](Anchor anchor) { return anchor == Anchor::variantsNavigator; });
    ASSERT_TRUE(other);
    EXPECT_EQ(other->step, "viewScreenVariant");
}

} // namespace
