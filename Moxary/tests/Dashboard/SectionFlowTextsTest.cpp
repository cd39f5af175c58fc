/*
 * Checks the texts for section flows. The "added to flow" title switches to "All" when every
 * screen is added. The summary omits subsections when there are none, says "No screens" when both
 * counts are zero, and uses the singular for counts of one.
 */
#include <Moxary/Dashboard/Common/SectionFlowTexts.h>

#include <gtest/gtest.h>

using namespace Moxary::SectionFlowTexts;

TEST(SectionFlowTexts, FlowTitlesAndSummaries)
{
    EXPECT_EQ(addedToFlowTitle(3, 8), QStringLiteral("3 of 8 Screens Added to Flow"));
    EXPECT_EQ(addedToFlowTitle(8, 8), QStringLiteral("All Screens Added to Flow"));
    const std::tuple<int, int, const char*> cases[] = {
        { 0, 0, "No screens" },
        { 0, 1, "1 screen" },
        { 0, 5, "5 screens" },
        { 1, 0, "1 subsection with no screens" },
        { 2, 5, "2 subsections with 5 screens" },
        { 1, 1, "1 subsection with 1 screen" },
    };
    for (const auto& [subsections, items, expected] : cases)
        EXPECT_EQ(summary(subsections, items, QStringLiteral("screen")), QString::fromLatin1(expected));
}
