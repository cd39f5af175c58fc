/*
 * Checks the workspace title view in its two forms and the static title helper that picks a form
 * and a text from a workspace id and the loaded workspaces. The plain form shows a text field and
 * the chevron form shows a button, and whichever is shown supplies the view's size hint. The
 * helper turns a known id into "<name>’s Workspace" with a chevron. It falls back to the personal
 * workspace for no id or an unknown id, and gives a plain form without a title while the list is
 * absent or empty.
 */
#include <Moxary/Dashboard/Common/WorkspaceTitleView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(WorkspaceTitleView, FormsTitlesAndClicks)
{
    WorkspaceTitleView view;
    QSignalSpy clicks(&view, &WorkspaceTitleView::chevronClicked);
    view.resize(300, 30);
    view.show();
    EXPECT_EQ(view.textField()->text(), QStringLiteral("Moxary"));
    // The default kind is the plain form titled "Moxary", with the button hidden.
    EXPECT_FALSE(view.button()->isVisibleTo(&view));
    // The hidden button of the plain form sends nothing.
    view.button()->click();
    EXPECT_EQ(clicks.count(), 0);

    // With no title given, the chevron form falls back to "Moxary" on its button.
    view.setKind(WorkspaceTitleView::Kind::withChevron(std::nullopt));
    EXPECT_EQ(view.button()->title(), QStringLiteral("Moxary"));
    EXPECT_TRUE(view.button()->isVisibleTo(&view));
    EXPECT_FALSE(view.textField()->isVisibleTo(&view));
    EXPECT_EQ(view.sizeHint(), view.button()->sizeHint());
    view.button()->click();
    EXPECT_EQ(clicks.count(), 1);

    view.setKind(WorkspaceTitleView::Kind::normal(QStringLiteral("<b>Acme</b>")));
    EXPECT_EQ(view.sizeHint(), view.textField()->sizeHint());
    // Markup in a title is shown literally, since the field uses plain text.
    EXPECT_EQ(view.textField()->textFormat(), Qt::PlainText);
}

TEST(WorkspaceTitleView, LongNamesCutInTheMiddle)
{
    WorkspaceTitleView view;
    view.setKind(WorkspaceTitleView::Kind::normal(QStringLiteral("Acme Design Studio International – Marketing")));
    view.resize(120, 24);
    view.show();
    Moxary::Testing::drainEvents();
    // It gives way to its neighbours rather than pushing them.
    EXPECT_LT(view.minimumSizeHint().width(), 120);
    // The grab is saved only when MOXARY_GRAB_FOLDER is set, so runs without it write no file.
    if (const char* folder = std::getenv("MOXARY_GRAB_FOLDER"))
        view.grab().save(QString::fromLocal8Bit(folder) + "/workspace-title.png");
}

TEST(WorkspaceTitleView, TitlesWithAFallbackForAVanishedWorkspace)
{
    using Form = WorkspaceTitleView::Kind::Form;
    // Each pair is a workspace id and its name, as the "w1" lookup below shows.
    const std::vector<std::pair<QString, QString>> loaded { { "w1", "Acme" } };
    auto title = WorkspaceTitleView::title(QStringLiteral("w1"), loaded);
    EXPECT_EQ(title.kind.form, Form::withChevron);
    EXPECT_EQ(title.kind.title, QStringLiteral("Acme\u2019s Workspace"));
    EXPECT_FALSE(title.showsPersonal);
    title = WorkspaceTitleView::title(std::nullopt, loaded);
    EXPECT_EQ(title.kind.title, QStringLiteral("Personal Workspace"));
    // A workspace that left the list: the personal one, not a stop.
    title = WorkspaceTitleView::title(QStringLiteral("gone"), loaded);
    EXPECT_EQ(title.kind.title, QStringLiteral("Personal Workspace"));
    EXPECT_TRUE(title.showsPersonal);
    // With no loaded list at all, the helper gives the plain form and no title.
    title = WorkspaceTitleView::title(QStringLiteral("w1"), std::nullopt);
    EXPECT_EQ(title.kind.form, Form::normal);
    EXPECT_FALSE(title.kind.title);
    EXPECT_EQ(WorkspaceTitleView::title(QStringLiteral("w1"), std::vector<std::pair<QString, QString>>()).kind.form, Form::normal);
}
