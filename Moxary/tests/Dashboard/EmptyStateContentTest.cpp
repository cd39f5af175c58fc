/*
 * Tests the text-only content builders for empty states. projects picks a variant from the user's
 * teams and profession; styleguides uses two flags, a teams list and a help article; dashboard
 * uses the kind of empty list. makePlaceholderGrid sizes rows of placeholder cards for a window.
 * Each builder returns a plain struct, so the tests read its fields without building any widgets.
 */
#include <Moxary/Dashboard/Common/EmptyStateContent.h>

#include <QSizeF>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::EmptyStateContent;
using Profession = Quendle::User::Profession;

TEST(EmptyStateContent, ProjectsVariants)
{
    // Teams present with a designer or no profession give the personal-projects variant with
    // suggestions. A developer with teams gets the almost-there variant, whose description holds a
    // clickable phrase. No teams, or an empty list, fall back to the publish or get-started
    // variants.
    const QStringList teams { "Acme", "Globex" };
    struct Case
    {
        std::optional<QStringList> teams;
        std::optional<Profession> profession;
        QString title;
        bool hasAction;
        bool hasSwitchText;
        bool hasSuggestions;
        std::optional<QString> clickable;
    };
    const Case cases[] = {
        { teams, Profession::designer, "Your personal projects live here", true, false, true, std::nullopt },
        { teams, std::nullopt, "Your personal projects live here", true, false, true, std::nullopt },
        { teams, Profession::developer, "Almost there\u2026", false, true, false, QStringLiteral("create a personal project") },
        { std::nullopt, Profession::designer, "Publish your first design", true, false, false, std::nullopt },
        { QStringList(), Profession::designer, "Publish your first design", true, false, false, std::nullopt },
        { std::nullopt, Profession::marketing, "Get started", false, false, false, QStringLiteral("create a project") },
    };
    for (const Case& c : cases) {
        // Labels a failing case in the output by its expected title.
        SCOPED_TRACE(c.title.toStdString());
        const Header header = projects(c.teams, c.profession);
        EXPECT_EQ(header.title, c.title);
        EXPECT_EQ(header.actionButtonTitle.has_value(), c.hasAction);
        EXPECT_EQ(header.switchWorkspaceText.has_value(), c.hasSwitchText);
        EXPECT_EQ(header.suggestedWorkspaceNames.has_value(), c.hasSuggestions);
        EXPECT_EQ(header.descriptionClickableText, c.clickable);
        if (c.clickable) {
            // The clickable phrase must appear within the description text itself.
            EXPECT_TRUE(header.description.contains(*c.clickable));
        }
        // Every case expects the same footer.
        EXPECT_EQ(header.footer, QStringLiteral("Watch a quick video to take a tour of Moxary."));
    }
}

TEST(EmptyStateContent, StyleguidesVariantsAndDashboardKinds)
{
    const QUrl article(QStringLiteral("https://help.example.test/assigning-roles"));
    // With the second flag false there is no action button. Instead, the footer links to the
    // article through a clickable "Learn more…" and shows no video.
    const Header refused = styleguides(true, false, std::nullopt, article);
    EXPECT_FALSE(refused.actionButtonTitle);
    EXPECT_EQ(refused.clickURL, article);
    EXPECT_EQ(refused.footerClickableText, QStringLiteral("Learn more\u2026"));
    EXPECT_FALSE(refused.showsVideo);
    // With the second flag true the action button appears and the article link goes away.
    const Header permitted = styleguides(true, true, std::nullopt, article);
    EXPECT_EQ(permitted.actionButtonTitle, QStringLiteral("Create First Styleguide"));
    EXPECT_FALSE(permitted.clickURL);
    // With the first flag false and a team present, the action becomes a personal styleguide.
    EXPECT_EQ(styleguides(false, true, QStringList { "Acme" }, article).actionButtonTitle,
        QStringLiteral("Create Personal Styleguide"));
    EXPECT_TRUE(styleguides(false, true, std::nullopt, article).description.endsWith(' '));

    using Case = DashboardKind::Case;
    // A search gives no reset button. Untagged, filter and tag-group lists each get their own
    // reset title, and a tag group with no kind gets the generic wording.
    EXPECT_FALSE(dashboard({ Case::search }).resetButtonTitle);
    EXPECT_EQ(dashboard({ Case::untagged }).resetButtonTitle, QStringLiteral("Reset tags"));
    EXPECT_TRUE(dashboard({ Case::untagged }).description);
    EXPECT_EQ(dashboard({ Case::filter }).resetButtonTitle, QStringLiteral("Reset filter"));
    EXPECT_EQ(dashboard({ Case::tagGroup, Quendle::TagGroup::Kind::status }).resetButtonTitle, QStringLiteral("Reset status filter"));
    EXPECT_EQ(dashboard({ Case::tagGroup, Quendle::TagGroup::Kind::member }).resetButtonTitle, QStringLiteral("Reset member filter"));
    EXPECT_EQ(dashboard({ Case::tagGroup }).resetButtonTitle, QStringLiteral("Reset tag group filter"));
    EXPECT_EQ(suggestionTitle("Acme"), QStringLiteral("Go to Acme\u2019s Workspace"));
}

TEST(EmptyStateContent, PlaceholderGridRows)
{
    // Maps each card to its width, or -1 for the video card, so a row can be compared as one
    // vector.
    auto widths = [](const std::vector<PlaceholderCard>& row) {
        std::vector<qreal> result;
        for (const auto& card : row)
            result.push_back(card.holdsVideo ? -1 : card.width);
        return result;
    };
    // One row exactly: 72 + 200 + 72 + 236 high.
    PlaceholderGrid grid = makePlaceholderGrid(QSizeF(1200, 72 + 200 + 72 + 236), 200, 24, 24);
    // The expected edge widths equal (remainder − 48) / 2; here (235 − 48) / 2 = 93.5.
    ASSERT_EQ(grid.rows.size(), 1u);
    // Row 0: free 823; 823 mod 588 = 235 > 48: edges of 93.5, full 588 → 3 + 588/294 = 5 cards.
    EXPECT_EQ(widths(grid.rows[0]), (std::vector<qreal> { 93.5, 270, -1, 270, 93.5 }));
    // Each full row's cards are 212 high, 24 less than the 236 step per row.
    for (const auto& card : grid.rows[0])
        EXPECT_EQ(card.height, 212);

    // Two and a half rows: the last gets 212 × 0.5 − 24.
    grid = makePlaceholderGrid(QSizeF(1200, 72 + 200 + 72 + 236 * 2.5), 200, 24, 24);
    ASSERT_EQ(grid.rows.size(), 3u);
    // 212 × 0.5 − 24 = 82 for the half row.
    EXPECT_EQ(grid.rows[2].front().height, 212 * 0.5 - 24);
    // Row 1 follows the same edge rule: (342 − 48) / 2 = 147.
    EXPECT_EQ(grid.rows[1].front().height, 212);
    // Row 1 and after: free 930; 930 mod 588 = 342 > 48: edges of 147, full 588 → 5 cards, no video.
    EXPECT_EQ(widths(grid.rows[1]), (std::vector<qreal> { 147, 270, 270, 270, 147 }));

    // A window narrower than the video: no cards in the first row.
    grid = makePlaceholderGrid(QSizeF(300, 72 + 200 + 72 + 236), 200, 24, 24);
    ASSERT_EQ(grid.rows.size(), 1u);
    EXPECT_TRUE(grid.rows[0].empty());
    // A window shorter than the header: no rows at all, never a negative count.
    EXPECT_TRUE(makePlaceholderGrid(QSizeF(1200, 100), 200, 24, 24).rows.empty());
    // A sliver of a last row never has a negative height.
    grid = makePlaceholderGrid(QSizeF(1200, 72 + 200 + 72 + 236 + 10), 200, 24, 24);
    ASSERT_EQ(grid.rows.size(), 2u);
    // Under the half-row rule, 10 spare pixels would give 212 × 10 / 236 − 24, about −15, so the
    // test only requires zero or more.
    EXPECT_GE(grid.rows[1].front().height, 0);
}
