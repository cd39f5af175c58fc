/*
 * Builds the screen window's smaller views one at a time, outside any window, and checks each
 * one's behaviour. It covers the title view's hover width and middle elision, and the
 * restricted-action view's role text and link routing. It also covers the version summary's badge
 * and labels, the tile source's refusal of addresses that are not web addresses, and
 * PanelDragger's limit on how far a panel can be dragged.
 */
#include <Moxary/Screen/Window/PanelDragger.h>
#include <Moxary/Screen/Window/ScreenRestrictedActionView.h>
#include <Moxary/Screen/Window/ScreenSnapshotTileSource.h>
#include <Moxary/Screen/Window/ScreenTitleView.h>
#include <Moxary/Screen/Window/VersionSummaryStackView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/States/TextBadgeView.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

using namespace Moxary;

namespace {

TEST(ScreenTitleViewTest, KeepsItsWidthWhileHoveredAndDrawsButtonsOnlyThen)
{
    // A fresh title view must be shown before resizes and hover changes are checked.
    ScreenTitleView title;
    title.setTitle(QStringLiteral("Checkout Summary"));
    title.resize(300, 40);
    title.show();
    title.setHovering(false);
    EXPECT_FALSE(title.previousButton()->drawsBackground());

    title.setHovering(true);
    EXPECT_TRUE(title.previousButton()->drawsBackground());
    EXPECT_TRUE(title.nextButton()->drawsBackground());
    // While hovered, the width stays frozen at 300 even when asked for 500, so the buttons do not
    // shift under the pointer.
    title.resize(500, 40);
    EXPECT_EQ(title.width(), 300);

    title.setHovering(false);
    EXPECT_FALSE(title.nextButton()->drawsBackground());
    // Once hovering ends, the freeze lifts and the same resize takes effect.
    title.resize(500, 40);
    EXPECT_EQ(title.width(), 500);
}

TEST(ScreenTitleViewTest, AHiddenTitleIsNotHoveredAndLongNamesAreCutInTheMiddle)
{
    ScreenTitleView title;
    title.setHovering(true);
    // The view is never shown, so updateHovering recomputes the state and clears the hover that
    // was set by hand.
    title.updateHovering();
    EXPECT_FALSE(title.isHovering());

    title.setTitle(QStringLiteral("Begin of a very long screen name that cannot fit at all End"));
    title.resize(160, 40);
    title.show();
    // Processes events so the shown view lays out and elides its text at 160 pixels.
    QCoreApplication::processEvents();
    const QString shown = title.textField()->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Beg"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("End"))) << shown.toStdString();
    // The cut falls in the middle, so both ends survive around an ellipsis character, as in
    // "Beg…End".
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_EQ(title.sizeHint().height(), 40);
}

TEST(ScreenTitleViewTest, ButtonsAndTitleReportTheirClicks)
{
    ScreenTitleView title;
    title.setTitle(QStringLiteral("Cart"));
    title.resize(300, 40);
    title.show();
    int previous = 0, next = 0;
    QObject::connect(&title, &ScreenTitleView::previousClicked, [&] { ++previous; });
    QObject::connect(&title, &ScreenTitleView::nextClicked, [&] { ++next; });
    // Clicking next increments only the next counter.
    QTest::mouseClick(title.nextButton(), Qt::LeftButton);
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(next, 1);
}

struct RestrictedCase
{
    Quendle::BarrelMember::Role role;
    bool isRestricted;
    QString roleText;
};

TEST(ScreenRestrictedActionViewTest, ExplainsTheRoleOnlyWhenItMayNotSeeSpecs)
{
    // Only the pawn role is restricted; its description names "Reviewer", and every other role
    // leaves the description empty.
    const std::vector<RestrictedCase> cases {
        { Quendle::BarrelMember::Role::pawn, true, QStringLiteral("Reviewer") },
        { Quendle::BarrelMember::Role::knight, false, {} },
        { Quendle::BarrelMember::Role::user, false, {} },
        { Quendle::BarrelMember::Role::owner, false, {} },
    };
    for (const auto& each : cases) {
        ScreenRestrictedActionView view(each.role);
        SCOPED_TRACE(static_cast<int>(each.role));
        // The title is the same for every role; only the description depends on the role.
        EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("Need Developer access?"));
        const QString description = view.descriptionLabel()->text();
        EXPECT_EQ(description.isEmpty(), !each.isRestricted);
        if (each.isRestricted) {
            EXPECT_TRUE(description.contains(each.roleText));
            EXPECT_TRUE(description.contains(QStringLiteral("access technical specs.")));
            EXPECT_TRUE(description.contains(QStringLiteral("Learn more")));
        }
    }
}

TEST(ScreenRestrictedActionViewTest, TheArticleOpensThroughTheLinkPolicy)
{
    std::vector<QUrl> opened;
    LinkPolicy::setExternalOpener([&](const QUrl& url) { opened.push_back(url); });
    const QUrl article(QStringLiteral("https://help.example.test/roles"));
    ScreenRestrictedActionView view(Quendle::BarrelMember::Role::pawn, article);
    view.resize(320, 400);
    // Emits the link signal directly instead of clicking, once with the article and once with a
    // file URL.
    Q_EMIT view.descriptionLabel()->linkActivated(article.toString());
    Q_EMIT view.descriptionLabel()->linkActivated(QStringLiteral("file:///etc/passwd"));
    // Reset before the check, because the opener captures a local vector by reference.
    LinkPolicy::setExternalOpener({});
    // Only the article reaches the opener; the file URL is not passed on.
    EXPECT_EQ(opened, std::vector<QUrl> { article });
}

TEST(VersionSummaryStackViewTest, HighlightChangesShowOnlyForSeveralVersions)
{
    // A count shows the highlight changes only from 2 upward; no count, 1, 0 and -3 all hide them,
    // and the badge follows the same state.
    const std::vector<std::pair<std::optional<int>, bool>> cases {
        { std::nullopt, false }, { 1, false }, { 2, true }, { 14, true }, { 0, false }, { -3, false },
    };
    VersionSummaryStackView summary([] { return true; });
    summary.show();
    for (const auto& [count, shows] : cases) {
        summary.updateHighlightChanges(count);
        // A missing count prints as -100 in the failure message.
        EXPECT_EQ(summary.isShowingHighlightChanges(), shows) << count.value_or(-100);
        EXPECT_EQ(summary.newBadge()->isVisible(), shows);
    }
}

TEST(VersionSummaryStackViewTest, TheNewBadgeIsEmphasizedWhileItsHintIsDue)
{
    // A due hint fills the badge with a different colour; a spent hint and no hint callback both
    // give the same plain fill.
    VersionSummaryStackView due([] { return true; });
    VersionSummaryStackView spent([] { return false; });
    VersionSummaryStackView withoutHints;
    EXPECT_NE(due.newBadge()->fillColor(), spent.newBadge()->fillColor());
    EXPECT_EQ(spent.newBadge()->fillColor(), withoutHints.newBadge()->fillColor());
}

TEST(VersionSummaryStackViewTest, ServiceTextsStayPlainAndTheCommaFollowsTheDescription)
{
    VersionSummaryStackView summary;
    summary.show();
    // The name is shown as plain text, so its markup stays as literal characters; an empty
    // description hides both the comma and the description.
    summary.setTexts(QStringLiteral("<b>Ada</b>"), {}, QStringLiteral("5m"));
    EXPECT_EQ(summary.nameLabel()->fullText(), QStringLiteral("<b>Ada</b>"));
    EXPECT_EQ(summary.nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(summary.commaLabel()->isVisible());
    EXPECT_FALSE(summary.descriptionLabel()->isVisible());

    summary.setTexts(QStringLiteral("Ada"), QStringLiteral("3 versions"), QStringLiteral("5m"));
    EXPECT_TRUE(summary.commaLabel()->isVisible());
    EXPECT_TRUE(summary.descriptionLabel()->isVisible());
}

TEST(ScreenSnapshotTileSourceTest, FetchesOnlyWebAddresses)
{
    ScreenSnapshotTileSource tiles;
    QObject context;
    for (const QString& address : { QStringLiteral("file:///etc/passwd"), QStringLiteral("mxr://screen"),
             QStringLiteral("not an address"), QString() }) {
        std::optional<bool> answer;
        // For each address that is not a web address, the callback runs with false before
        // fetchTile returns, since the answer is checked right away, and nothing is cached.
        tiles.fetchTile(address, &context, [&](bool succeeded) { answer = succeeded; });
        EXPECT_EQ(answer, false) << address.toStdString();
        EXPECT_FALSE(tiles.cachedTile(address));
    }
}

TEST(PanelDraggingTest, APanelDraggedTowardsAnEdgeStaysInReach)
{
    QWidget canvas;
    canvas.resize(600, 400);
    auto* panel = new QWidget(&canvas);
    // The panel sits at (100, 100) with size 200 by 120 inside a 600 by 400 parent.
    panel->setGeometry(100, 100, 200, 120);
    PanelDragger dragger(panel);
    canvas.show();
    const QPoint start = panel->mapToGlobal(QPoint(10, 10));
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Far off to the left and down a little: x stays, y follows.
    const QPoint global = start + QPoint(-1000, 30);
    // Built by hand so the move can carry a global point 1000 pixels to the left, far outside the
    // parent, with the left button held.
    QMouseEvent move(QEvent::MouseMove, QPointF(panel->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, panel->mapFromGlobal(global));
    // The move would push x to -900, off the edge, so x stays at 100 while y follows the 30-pixel
    // move to 130.
    EXPECT_EQ(panel->pos(), QPoint(100, 130));
}

} // namespace
