/*
 * Tests the widgets that show empty-state content. WorkspaceEmptyStateHeaderView applies a Header
 * and routes its clicks to a URL opener or to its signals. DashboardEmptyStateView shows a reset
 * button depending on the kind of list. ProjectsEmptyStateView lays out placeholder cards around a
 * video card. A recording opener catches URL openings and QSignalSpy catches signals, so no real
 * link is followed.
 */
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/CompoundMenuButtonView.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::EmptyStateContent;

TEST(WorkspaceEmptyStateHeaderView, EachUpdateReplacesTheWholeVariant)
{
    WorkspaceEmptyStateHeaderView header(false);
    std::vector<QUrl> opened;
    // Records every URL the view would open instead of opening it.
    header.setURLOpener([&](const QUrl& url) { opened.push_back(url); });
    QSignalSpy actions(&header, &WorkspaceEmptyStateHeaderView::didClickAction);
    header.resize(900, 500);
    header.show();

    // The refused styleguides variant: its footer opens the roles article.
    header.apply(styleguides(true, false, std::nullopt, QUrl(QStringLiteral("https://help.example.test/roles"))));
    EXPECT_FALSE(header.actionRow()->isVisibleTo(&header));
    // Emitting clicked directly runs the view's handler without a mouse click.
    Q_EMIT header.footerClickTextField()->clicked();
    ASSERT_EQ(opened.size(), 1u);

    // The almost-there variant: switch text shown, description clickable for the action.
    header.apply(projects(QStringList { "Acme" }, Quendle::User::Profession::developer));
    EXPECT_TRUE(header.switchWorkspaceClickTextField()->isVisibleTo(&header));
    EXPECT_FALSE(header.clickURL());
    // In this variant the description click emits didClickAction and opens no URL, so opened stays
    // at one.
    Q_EMIT header.descriptionClickTextField()->clicked();
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(opened.size(), 1u);

    // Back to a plain variant: no switch text, no click target left over.
    header.apply(projects(std::nullopt, Quendle::User::Profession::designer));
    // After a clickable variant, a plain one must leave no switch text and no clickable
    // description. The action row comes back with Return as its key.
    EXPECT_FALSE(header.switchWorkspaceClickTextField()->isVisibleTo(&header));
    EXPECT_FALSE(header.descriptionClickTextField()->isClickable());
    EXPECT_TRUE(header.actionRow()->isVisibleTo(&header));
    EXPECT_EQ(header.actionButton()->keyEquivalent(), Qt::Key_Return);

    // A URL of another scheme is refused.
    Header unsafe = styleguides(true, false, std::nullopt, QUrl(QStringLiteral("file:///etc/passwd")));
    header.apply(unsafe);
    // A footer click with a file URL opens nothing, so opened is still one.
    Q_EMIT header.footerClickTextField()->clicked();
    EXPECT_EQ(opened.size(), 1u);
    // Saves a picture only when MOXARY_GRAB_FOLDER is set; drainEvents lets layout and painting
    // settle first.
    if (const char* folder = std::getenv("MOXARY_GRAB_FOLDER")) {
        header.apply(projects(QStringList { "Acme", "Globex" }, Quendle::User::Profession::designer));
        Moxary::Testing::drainEvents();
        header.grab().save(QString::fromLocal8Bit(folder) + "/workspace-empty-state.png");
    }
}

TEST(WorkspaceEmptyStateHeaderView, SuggestedWorkspaces)
{
    WorkspaceEmptyStateHeaderView header(true);
    QSignalSpy chosen(&header, &WorkspaceEmptyStateHeaderView::didSelectSuggestedWorkspace);
    // With one suggested team, the suggestion shows without its menu button and takes Return away
    // from the header's action button.
    header.apply(projects(QStringList { "Acme" }, std::nullopt));
    auto* suggestion = header.workspaceSuggestionButtonView();
    EXPECT_FALSE(suggestion->isHidden());
    EXPECT_TRUE(suggestion->menuButton()->isHidden());
    EXPECT_EQ(suggestion->actionButton()->title(), QStringLiteral("Go to Acme\u2019s Workspace"));
    EXPECT_EQ(suggestion->actionButton()->keyEquivalent(), Qt::Key_Return);
    EXPECT_NE(header.actionButton()->keyEquivalent(), Qt::Key_Return);
    suggestion->actionButton()->click();
    ASSERT_EQ(chosen.count(), 1);
    // The signal carries the chosen workspace's index, 0 for the only one.
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 0);

    header.apply(projects(QStringList { "Acme", "Globex", "Initech" }, std::nullopt));
    EXPECT_FALSE(suggestion->menuButton()->isHidden());
    // With three teams the menu button appears. The menu lists each workspace with the first
    // checked, and triggering the third reports index 2.
    header.showSuggestedWorkspacesMenu();
    ASSERT_TRUE(header.suggestionsMenu());
    const auto actions = header.suggestionsMenu()->menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Initech\u2019s Workspace"));
    EXPECT_TRUE(actions[0]->isChecked());
    actions[2]->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 2);
}

TEST(DashboardEmptyStateView, ResetButtonByKind)
{
    DashboardEmptyStateView view;
    QSignalSpy resets(&view, &DashboardEmptyStateView::resetClicked);
    // A search hides both the reset button and the description; untagged shows both, and a reset
    // click emits resetClicked once.
    view.configure({ DashboardKind::Case::search });
    EXPECT_TRUE(view.resetButton()->isHidden());
    EXPECT_TRUE(view.descriptionTextField()->isHidden());
    view.configure({ DashboardKind::Case::untagged });
    EXPECT_FALSE(view.resetButton()->isHidden());
    EXPECT_FALSE(view.descriptionTextField()->isHidden());
    view.resetButton()->click();
    EXPECT_EQ(resets.count(), 1);
}

#include "GrabForALook.h"

#include <Moxary/Dashboard/Common/ProjectsEmptyStateView.h>
#include <Moxary/Views/Layouts/GridView.h>

TEST(ProjectsEmptyStateView, FillsTheWindowWithCardsAndTheVideoPlace)
{
    ProjectsEmptyStateView view;
    view.resize(1200, 900);
    view.show();
    view.update(QStringList { "Acme" }, Quendle::User::Profession::designer);
    EXPECT_FALSE(view.gridView()->views().empty());
    ASSERT_TRUE(view.videoCard());
    // The video card is expected at 377 by 212, the same height as a full row of placeholder
    // cards.
    EXPECT_EQ(view.videoCard()->size(), QSize(377, 212));
    EXPECT_EQ(view.headerView()->actionButton()->title(), QStringLiteral("Create Personal Project"));
    // Too narrow for the video: the first row stays empty, and the old cards are gone.
    view.resize(300, 900);
    // Reloading at 300 wide drops the video card, matching the grid test's empty first row at that
    // width.
    view.reloadPlaceholderGrid();
    EXPECT_FALSE(view.videoCard());
    view.resize(1200, 900);
    view.reloadPlaceholderGrid();
    Moxary::Testing::grabForALook(view, "projects-empty-state");
}
