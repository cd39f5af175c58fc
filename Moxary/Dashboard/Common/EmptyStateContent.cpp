/*
 * Supplies the text and sizes of the empty-state screens. projects and styleguides pick a header
 * from the workspace, profession, team workspaces and role. dashboard gives the message, subtitle
 * and reset-button title for an empty screen list. makePlaceholderGrid fills a window with rows of
 * placeholder cards, with a video card in the middle of the first row.
 */
#include "EmptyStateContent.h"

#include <QSizeF>

#include <cmath>

namespace Moxary::EmptyStateContent {

namespace {

// Points. The two 72-point values are subtracted from the window height before any rows are
// fitted.
constexpr qreal headerTopInset = 72;
constexpr qreal stackSpacing = 72;
constexpr qreal cardHeight = 212;
constexpr qreal cardWidth = 270;
constexpr qreal videoWidth = 377;
const QString styleguidesTitle = QStringLiteral("Curate your design system");

bool isDesigner(std::optional<Quendle::User::Profession> profession)
{
    // An unknown profession counts as a designer.
    return !profession || *profession == Quendle::User::Profession::designer;
}

// An empty list counts the same as no list.
bool hasTeams(const std::optional<QStringList>& names) { return names && !names->isEmpty(); }

} // namespace

QString suggestionTitle(const QString& workspaceName)
{
    return QStringLiteral("Go to ") + workspaceName + QStringLiteral("\u2019s Workspace");
}

QString suggestionMenuTitle(const QString& workspaceName) { return workspaceName + QStringLiteral("\u2019s Workspace"); }

Header projects(const std::optional<QStringList>& teamWorkspaceNames, std::optional<Quendle::User::Profession> profession)
{
    Header header;
    header.footer = QStringLiteral("Watch a quick video to take a tour of Moxary.");
    header.showsVideo = true;
    const bool designer = isDesigner(profession);
    // The order of the checks matters: teams with a designer, then teams alone, then a designer,
    // then everyone else.
    if (hasTeams(teamWorkspaceNames) && designer) {
        header.title = QStringLiteral("Your personal projects live here");
        header.description = QStringLiteral("This is your personal workspace, switch to your team's workspace to get "
                                            "started. If you prefer creating a personal project any time, you can do so here.");
        header.actionButtonTitle = QStringLiteral("Create Personal Project");
        header.suggestedWorkspaceNames = teamWorkspaceNames;
    } else if (hasTeams(teamWorkspaceNames)) {
        header.title = QStringLiteral("Almost there\u2026");
        header.description = QStringLiteral("If you prefer, you can also create a personal project.");
        // The clickable text is a part of the description above, for the view to make clickable.
        header.descriptionClickableText = QStringLiteral("create a personal project");
        header.switchWorkspaceText
            = QStringLiteral("This is your personal workspace, switch to your team's workspace to get started. ");
        header.switchWorkspaceClickableText = QStringLiteral("switch to your team's workspace");
    } else if (designer) {
        header.title = QStringLiteral("Publish your first design");
        header.description = QStringLiteral(
            "This is your workspace where you can access your projects and styleguides.\nStart by creating a project.");
        header.actionButtonTitle = QStringLiteral("Create First Project");
    } else {
        header.title = QStringLiteral("Get started");
        header.description = QStringLiteral(
            "This is your workspace where you can access your projects and styleguides. If your team is already using "
            "Moxary, you can ask for an invitation. If you're looking to publish designs, you can create a project.");
        header.descriptionClickableText = QStringLiteral("create a project");
    }
    return header;
}

Header styleguides(bool isTeamWorkspace, bool mayCreate, const std::optional<QStringList>& teamWorkspaceNames,
    const QUrl& rolesArticle)
{
    Header header;
    header.title = styleguidesTitle;
    // In a team workspace the role decides between a create button and a footer whose "Learn
    // more…" text opens the roles article.
    if (isTeamWorkspace) {
        header.showsImage = true;
        header.description = QStringLiteral(
            "Create styleguides to organize colors, text styles and components. Link one styleguide to multiple projects "
            "to reference same resources. Set parent-child relationships to inherit resources between styleguides.");
        if (mayCreate) {
            header.actionDescription = QStringLiteral("Let's start by creating your first styleguide:");
            header.actionButtonTitle = QStringLiteral("Create First Styleguide");
        } else {
            header.footer = QStringLiteral(
                "Want to create a styleguide? Your current role does not allow you to do that. Learn more\u2026");
            header.footerClickableText = QStringLiteral("Learn more\u2026");
            header.clickURL = rolesArticle;
        }
        return header;
    }
    // In a personal workspace, a video is shown and any team workspaces are suggested.
    header.showsVideo = true;
    header.description = QStringLiteral(
        "Create styleguides to organize components, colors, text styles and spacing tokens. Link one styleguide to "
        "multiple projects to reference the same resources. ");
    header.footer = QStringLiteral("Watch a quick video to learn more about styleguides.");
    if (hasTeams(teamWorkspaceNames)) {
        header.suggestedWorkspaceNames = teamWorkspaceNames;
        header.actionDescription = QStringLiteral(
            "This is your personal workspace, switch to your team's workspace to get started. If you prefer creating a "
            "personal styleguide any time, you can do so here.");
        header.actionButtonTitle = QStringLiteral("Create Personal Styleguide");
    } else {
        header.actionDescription = QStringLiteral("Let's start by creating your first styleguide:");
        header.actionButtonTitle = QStringLiteral("Create First Styleguide");
    }
    return header;
}

Dashboard dashboard(const DashboardKind& kind)
{
    // Each case gives the title, an optional subtitle and an optional reset-button title, in that
    // order.
    switch (kind.kind) {
    case DashboardKind::Case::search:
        return { QStringLiteral("No screens with this name \U0001F937\u200D\u2640\uFE0F"), std::nullopt, std::nullopt };
    case DashboardKind::Case::untagged:
        return { QStringLiteral("No untagged screens"),
            QStringLiteral("Good job! Looks like you\u2019re well organized. \U0001F60E"), QStringLiteral("Reset tags") };
    case DashboardKind::Case::filter:
        return { QStringLiteral("No screens with selected filter"), std::nullopt, QStringLiteral("Reset filter") };
    case DashboardKind::Case::tags:
        return { QStringLiteral("No screens with selected tags"), std::nullopt, QStringLiteral("Reset tags") };
    case DashboardKind::Case::tagGroup: {
        // The button names what is reset. For example, a status group gives "Reset status filter".
        QString noun = QStringLiteral("tag group");
        if (kind.tagGroupKind == Quendle::TagGroup::Kind::status)
            noun = QStringLiteral("status");
        else if (kind.tagGroupKind == Quendle::TagGroup::Kind::member)
            noun = QStringLiteral("member");
        return { QStringLiteral("No screens with selected tag group"), std::nullopt,
            QStringLiteral("Reset ") + noun + QStringLiteral(" filter") };
    }
    }
    // Only reached for a case value outside the enum.
    return {};
}

PlaceholderGrid makePlaceholderGrid(QSizeF windowSize, qreal headerHeight, qreal horizontalMargin, qreal verticalMargin)
{
    PlaceholderGrid grid;
    // For example, a 1200 × 900 window with header 100 and margins 20 and 24 leaves 900 - 72 - 100
    // - 72 = 656.
    const qreal available = windowSize.height() - headerTopInset - headerHeight - stackSpacing;
    const qreal perRow = verticalMargin + cardHeight;
    if (available <= 0 || perRow <= 0)
        return grid;
    // 656 / 236 ≈ 2.78, which gives 3 rows and a fraction of about 0.78.
    const qreal exact = available / perRow;
    const int rowCount = int(std::ceil(exact));
    const qreal fraction = std::fmod(exact, 1.0);
    const qreal gap = horizontalMargin;
    for (int row = 0; row < rowCount; ++row) {
        std::vector<PlaceholderCard> cards;
        const qreal free = windowSize.width() - (row == 0 ? videoWidth : cardWidth);
        // A row too narrow for its fixed card still adds an empty row, so the row count stays the
        // same.
        if (free <= 0) {
            grid.rows.push_back(std::move(cards));
            continue;
        }
        // One period is two gaps plus two cards. In row 0 of the example, free = 1200 - 377 = 823,
        // and 823 mod 580 = 243.
        const qreal remainder = std::fmod(free, 2 * gap + 2 * cardWidth);
        qreal edge = 0;
        int count = 0;
        if (remainder > 2 * gap) {
            // Example: edge = (243 - 40) / 2 = 101.5. Then full = 580 and count = 3 + 580 / 290 =
            // 5, so row 0 is edge, card, video, card, edge.
            edge = (remainder - 2 * gap) * 0.5;
            const qreal full = free - remainder;
            // When the leftover is smaller than one period, the row holds two edge cards around
            // one centre card.
            count = full <= 0 ? 3 : 3 + int(full / (gap + cardWidth));
        } else {
            // Without room for edges, the row holds whole cards only.
            count = 1 + int(free / (gap + cardWidth));
        }
        // For 5 cards the video is card 2. A row of one card gets middle 1, so it has no video
        // card.
        const int middle = count >= 2 ? (count - 1) / 2 : 1;
        qreal height = cardHeight;
        // Only the last row below the first is shortened. In the example that is 212 × 0.78 - 24 ≈
        // 141.
        if (row == rowCount - 1 && row > 0 && fraction > 0)
            height = std::max<qreal>(0, cardHeight * fraction - verticalMargin);
        for (int card = 0; card < count; ++card) {
            if (row == 0 && card == middle) {
                cards.push_back({ videoWidth, cardHeight, true });
                continue;
            }
            // Edge cards take the leftover width and are only used when `edge` is positive.
            const bool isEdge = edge > 0 && (card == 0 || card == count - 1);
            cards.push_back({ isEdge ? edge : cardWidth, height, false });
        }
        grid.rows.push_back(std::move(cards));
    }
    return grid;
}

} // namespace Moxary::EmptyStateContent
