#include <Moxary/Dashboard/Common/SectionSummaryFolding.h>

#include <gtest/gtest.h>

using namespace Moxary::SectionSummaryFolding;
using K = ItemKind;

TEST(SectionSummaryFolding, FoldsWhatDoesNotFitIntoShowMore)
{
    // "3 projects · 1 styleguide · Figma · Jira · Add link", separators 10 wide.
    const std::vector<Item> items { { K::project, 60 }, { K::separator, 10 }, { K::styleguides, 70 },
        { K::separator, 10 }, { K::link, 50 }, { K::separator, 10 }, { K::link, 40 }, { K::separator, 10 },
        { K::addLink, 50 } };
    struct Case
    {
        double width;
        std::size_t shown;
        bool showsMore;
        bool separator;
        std::vector<std::size_t> folded;
    };
    const Case cases[] = {
        { 400, 9, false, false, {} }, // everything fits
        { 340, 9, false, false, {} }, // the last item needs no room for the tail
        { 339, 7, true, true, { 8 } }, // the others do
        { 285, 5, true, true, { 6, 8 } }, // up to Figma, then the rest folds
        { 170, 2, true, false, { 4, 6, 8 } }, // ends on a separator: none added
        { 40, 0, true, false, { 4, 6, 8 } }, // the very first does not fit: only "Show more"
    };
    for (const Case& c : cases) {
        const Folded folded = fold(items, c.width, 80);
        EXPECT_EQ(folded.shownCount, c.shown) << c.width;
        EXPECT_EQ(folded.showsMore, c.showsMore) << c.width;
        EXPECT_EQ(folded.separatorBeforeShowMore, c.separator) << c.width;
        EXPECT_EQ(folded.foldedItems, c.folded) << c.width;
    }
    // Only the counts overflow: "Show more" with an empty menu.
    const Folded countsOnly = fold({ { K::project, 100 }, { K::separator, 10 }, { K::styleguides, 100 } }, 150, 50);
    EXPECT_TRUE(countsOnly.showsMore);
    EXPECT_TRUE(countsOnly.foldedItems.empty());
}

TEST(SectionSummaryFolding, LongLinkNamesAreCut)
{
    const auto measure = [](const QString& text) { return text.size() * 10.0; };
    EXPECT_EQ(cutLinkName(QStringLiteral("Brief"), 140, measure), QStringLiteral("Brief"));
    EXPECT_EQ(cutLinkName(QStringLiteral("Requirements document"), 140, measure), QStringLiteral("Requirements d\u2026"));
}
