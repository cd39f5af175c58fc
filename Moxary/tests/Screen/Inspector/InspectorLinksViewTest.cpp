/*
 * Tests for the links section, which lists a route's web and app links with copy buttons.
 * PendingShortener keeps every short-link request until the test answers it, which puts the
 * arrival of a short link under the test's control. The fixture installs it before each test and
 * removes it after. record() logs each didCopy emission with its kind, URL and row, and the tests
 * read that log to see what a click copied. The tests cover link display, when copy buttons show,
 * late short links and the single-row menu.
 */
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Screen/Inspector/InspectorLinkView.h>
#include <Moxary/Screen/Inspector/InspectorLinksView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Text/URLTextField.h>

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Holds every short-link request until the test answers it.
class PendingShortener
{
public:
    struct Task : CancelableTask
    {
        // Cancelling does nothing, so a request stays pending even after its view is gone.
        void cancel() override { }
    };

    RouteURLController::Shortener shortener()
    {
        // Each request's completion is queued in arrival order. The returned task is what the
        // caller holds for cancelling.
        return [this](const QUrl&, std::function<void(std::optional<QUrl>)> done) -> std::shared_ptr<CancelableTask> {
            m_pending.push_back(std::move(done));
            return std::make_shared<Task>();
        };
    }
    void answer(std::optional<QUrl> url)
    {
        // Answers the oldest pending request, so at least one must be pending. The completion is
        // removed before it runs, so a completion that issues a new request leaves the queue
        // consistent.
        auto done = m_pending.front();
        m_pending.erase(m_pending.begin());
        done(url);
    }
    size_t pendingCount() const { return m_pending.size(); }

private:
    std::vector<std::function<void(std::optional<QUrl>)>> m_pending;
};

class InspectorLinksViewTest : public ::testing::Test
{
protected:
    void SetUp() override { RouteURLController::setShortener(m_shortener.shortener()); }
    void TearDown() override { RouteURLController::setShortener({}); }

    static std::shared_ptr<Route> route() { return Route::textStyles(BarrelIdentifier::styleguide("s")); }

    struct Copy
    {
        RouteURLController::LinkKind kind;
        std::optional<QString> url;
        InspectorLinkView* row;
    };
    void record(InspectorLinksView& view)
    {
        // The view is the connection's context, so logging stops when the view is destroyed.
        QObject::connect(&view, &InspectorLinksView::didCopy, &view,
            [this](const RouteURLController::Link& link, InspectorLinkView* row) {
                m_copies.push_back({ link.kind, link.url, row });
            });
    }

    PendingShortener m_shortener;
    std::vector<Copy> m_copies;
};

} // namespace

TEST(InspectorLinkView, showsHostAndPathOfWebLinksAndWholeAppLinks)
{
    using Kind = RouteURLController::LinkKind;
    const struct
    {
        Kind kind;
        std::optional<QString> url;
        std::optional<QString> shown;
    } cases[] = {
        { Kind::web, "https://app.example.test/styleguide/s/text-styles?sid=1#x", "app.example.test/styleguide/s/text-styles" },
        { Kind::web, "https://s.example.test/a", "s.example.test/a" },
        { Kind::web, "not a url with a host", std::nullopt },
        { Kind::web, std::nullopt, std::nullopt },
        { Kind::app, "mxr://textStyles?stid=s", "mxr://textStyles?stid=s" },
    };
    // Web links show only host and path, with scheme, query and fragment dropped. Text with no
    // host, or no URL at all, shows nothing, and app links show whole.
    for (const auto& c : cases)
        EXPECT_EQ(InspectorLinkView::displayString({ c.kind, c.url }), c.shown) << c.url.value_or("none").toStdString();
}

TEST(InspectorLinkView, aLinkWithoutURLShowsFetchingAndNeverOffersItsCopyButton)
{
    InspectorLinkView row({ RouteURLController::LinkKind::web, std::nullopt },
        InspectorLinkView::Style::multiple(false), true);
    row.resize(240, 30);
    row.show();
    EXPECT_EQ(row.descriptionTextField()->text(), QStringLiteral("Fetching…"));
    EXPECT_EQ(row.titleLabel()->fullText(), QStringLiteral("Web:"));
    // Even when asked to show it, the copy button stays hidden while the URL is missing.
    row.updateCopyButton(true);
    EXPECT_FALSE(row.copyButton()->isVisible());
    QTest::mouseClick(row.descriptionTextField(), Qt::LeftButton);
    EXPECT_TRUE(row.descriptionTextField()->selectedText().isEmpty()) << "the placeholder is not selectable";

    // Once configured with a URL, updateCopyButton shows and hides the button as asked.
    row.configure({ RouteURLController::LinkKind::web, "https://s.example.test/a" });
    row.updateCopyButton(true);
    EXPECT_TRUE(row.copyButton()->isVisible());
    row.updateCopyButton(false);
    EXPECT_FALSE(row.copyButton()->isVisible());
}

TEST_F(InspectorLinksViewTest, fixedButtonsAlwaysShowAndEachCopiesItsOwnRow)
{
    // multiple(true) with false as the last argument keeps both copy buttons shown. The view makes
    // a web row, then an app row.
    InspectorLinksView view(route(), InspectorLinksView::Style::multiple(true), false);
    record(view);
    view.resize(300, 60);
    view.show();
    ASSERT_EQ(view.linkViews().size(), 2u);
    const auto* app = view.linkViews()[1];
    EXPECT_EQ(app->titleLabel()->fullText(), QStringLiteral("App:"));
    EXPECT_EQ(app->descriptionTextField()->text(), QStringLiteral("mxr://textStyles?stid=s"));
    for (auto* row : view.linkViews()) {
        EXPECT_TRUE(row->copyButton()->isVisible());
        EXPECT_EQ(row->copyButton()->title(), QStringLiteral("Copy"));
        // Each click records a copy with its own row.
        QTest::mouseClick(row->copyButton(), Qt::LeftButton);
    }
    ASSERT_EQ(m_copies.size(), 2u);
    EXPECT_EQ(m_copies[0].kind, RouteURLController::LinkKind::web);
    EXPECT_EQ(m_copies[0].row, view.linkViews()[0]);
    EXPECT_EQ(m_copies[1].kind, RouteURLController::LinkKind::app);
    EXPECT_EQ(m_copies[1].url, QStringLiteral("mxr://textStyles?stid=s"));
}

TEST_F(InspectorLinksViewTest, hoverShowsTheCopyButtonsOnlyWhileFocused)
{
    // With hover-only buttons the view has a focus view, and its focus controls the buttons of
    // every row.
    InspectorLinksView view(route(), InspectorLinksView::Style::multiple(false), true);
    view.resize(300, 60);
    view.show();
    ASSERT_NE(view.focusView(), nullptr);
    for (auto* row : view.linkViews())
        EXPECT_FALSE(row->copyButton()->isVisible());
    view.focusView()->setFocused(true);
    for (auto* row : view.linkViews())
        EXPECT_TRUE(row->copyButton()->isVisible());
    view.focusView()->setFocused(false);
    for (auto* row : view.linkViews())
        EXPECT_FALSE(row->copyButton()->isVisible());
}

TEST_F(InspectorLinksViewTest, theShortLinkReplacesOnlyTheWebRowAndALateOneIsIgnored)
{
    {
        InspectorLinksView view(route(), InspectorLinksView::Style::multiple(false), false);
        // The app text is captured first, to check that it is unchanged once the short link lands.
        const QString appBefore = view.linkViews()[1]->descriptionTextField()->text();
        // Building the view asked for exactly one short link.
        ASSERT_EQ(m_shortener.pendingCount(), 1u);
        // The answer replaces both the web row's shown text and its link's URL.
        m_shortener.answer(QUrl("https://s.example.test/abc"));
        EXPECT_EQ(view.linkViews()[0]->descriptionTextField()->text(), QStringLiteral("s.example.test/abc"));
        EXPECT_EQ(view.linkViews()[0]->link().url, QStringLiteral("https://s.example.test/abc"));
        EXPECT_EQ(view.linkViews()[1]->descriptionTextField()->text(), appBefore);
    }
    {
        auto* view = new InspectorLinksView(route(), InspectorLinksView::Style::single("Screen", false), false);
        // The view is deleted while its request is pending. The earlier request was already
        // answered, so the count is one again.
        delete view;
        ASSERT_EQ(m_shortener.pendingCount(), 1u);
        // Answering after the view is gone must not reach it; the test passes if this runs without
        // failure.
        m_shortener.answer(QUrl("https://s.example.test/late"));
    }
}

TEST_F(InspectorLinksViewTest, singleStyleOffersAMenuWhileTheLinkTextCopiesAtOnce)
{
    InspectorLinksView view(route(), InspectorLinksView::Style::single("Screen", false), false);
    record(view);
    view.resize(300, 30);
    view.show();
    ASSERT_EQ(view.linkViews().size(), 1u);
    auto* row = view.linkViews().front();
    EXPECT_EQ(row->titleLabel()->fullText(), QStringLiteral("Share:"));

    // In the single style the copy button opens a menu of both links instead of copying.
    QTest::mouseClick(row->copyButton(), Qt::LeftButton);
    EXPECT_TRUE(m_copies.empty()) << "the button only opens the menu";
    ASSERT_NE(view.copyMenu(), nullptr);
    ASSERT_EQ(view.copyMenu()->items().size(), 2);
    EXPECT_EQ(view.copyMenu()->items()[0]->text(), QStringLiteral("Copy Screen Web Link"));
    EXPECT_EQ(view.copyMenu()->items()[1]->text(), QStringLiteral("Copy Screen App URI"));
    // Closing the menu leaves it in place for the direct choices below.
    view.copyMenu()->menu()->close();

    // A negative index chooses nothing, and index 1 copies the app link.
    view.copyMenuItemChosen(-1);
    EXPECT_TRUE(m_copies.empty());
    view.copyMenuItemChosen(1);
    ASSERT_EQ(m_copies.size(), 1u);
    EXPECT_EQ(m_copies[0].kind, RouteURLController::LinkKind::app);

    // A click on the link text copies the web link at once and selects the whole text.
    QTest::mouseClick(row->descriptionTextField(), Qt::LeftButton);
    ASSERT_EQ(m_copies.size(), 2u);
    EXPECT_EQ(m_copies[1].kind, RouteURLController::LinkKind::web);
    EXPECT_EQ(row->descriptionTextField()->selectedText(), row->descriptionTextField()->text());
}
