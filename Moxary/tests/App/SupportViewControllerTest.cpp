/*
 * Tests SupportViewController, the content of the help popover. contextKey maps a route to the key
 * of its article list. The constructor builds header and article rows from that list and then adds
 * a chat section. Clicking a row emits articleRequested or intercomRequested and logs an analytics
 * event. The last test goes through MainWindowController: the accessory view's support button
 * opens the popover, and a second press closes it.
 */
#include <Moxary/App/AccessoryView.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/SupportViewController.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

using Kind = SupportViewController::Cell::Kind;

// Parses with the second argument false. When the result is null it records a failure naming the
// URI but still returns it, so the caller's ASSERT stops that case.
std::shared_ptr<Route> route(const char* uri)
{
    // The notification center has no app URI of its own.
    if (QByteArray(uri) == "notifications")
        return Route::notifications();
    auto parsed = Route::fromURL(QString::fromLatin1(uri), false);
    EXPECT_TRUE(parsed) << uri;
    return parsed;
}

// The screen list has four entries, one of them without a url. The project value is not a list,
// which the rows test uses as a key that yields no articles.
const QByteArray articles = R"({
    "screen": [
        {"name": "Layers", "url": "https://help.example/layers"},
        {"name": "No address"},
        {"name": "Assets", "url": "https://help.example/assets"},
        {"name": "Versions", "url": "https://help.example/versions"}
    ],
    "project": "not a list"
})";

TEST(SupportViewControllerTest, PagesChooseTheirArticles)
{
    struct Case
    {
        const char* uri;
        std::optional<QString> key;
    };
    // Project and styleguide pages get different keys depending on whether the route carries pid,
    // stid or oid. The notification center gets no key.
    const QList<Case> cases {
        { "mxr://projects", "projects" },
        { "mxr://projects?oid=o1", "organization-projects" },
        { "mxr://styleguides", "styleguides" },
        { "mxr://project?pid=p1", "project" },
        { "mxr://colors?pid=p1", "project-styleguide" },
        { "mxr://colors?stid=s1", "styleguide" },
        { "mxr://screen?pid=p1&sid=s1", "screen" },
        { "notifications", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        const auto parsed = route(c.uri);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(SupportViewController::contextKey(*parsed), c.key);
    }
}

TEST(SupportViewControllerTest, RowsAndHeight)
{
    // No route, no articles, or a key without a list: the chat section alone.
    for (const auto& [page, json] : { std::pair { std::shared_ptr<Route>(), articles },
             std::pair { route("notifications"), articles },
             std::pair { route("mxr://project?pid=p1"), articles },
             std::pair { route("mxr://screen?pid=p1&sid=s1"), QByteArray("[") } }) {
        // Each of these gives only the chat section: a header and the chat row. The height is 12
        // padding, plus 42 for a first-section header, plus 30 for the chat row. A lone bracket is
        // unreadable JSON.
        SupportViewController support(page, std::nullopt, json);
        ASSERT_EQ(support.cells().size(), 2);
        EXPECT_EQ(support.cells()[0].title, QStringLiteral("Got another question? ☝️"));
        EXPECT_TRUE(support.cells()[0].isFirstSection);
        EXPECT_EQ(support.preferredSize(), QSize(320, 12 + 42 + 30));
    }

    // The second argument is the unread count. With 0, the chat row shows no badge.
    SupportViewController support(route("mxr://screen?pid=p1&sid=s1"), 0, articles);
    QList<std::pair<Kind, bool>> rows;
    for (const auto& cell : support.cells())
        rows.append({ cell.kind, cell.isDark });
    // The three screen articles that have a url sit between two headers. isDark alternates over
    // the non-header rows, starting dark at the first article and carrying on through the chat
    // row.
    EXPECT_EQ(rows,
        (QList<std::pair<Kind, bool>> { { Kind::header, false }, { Kind::article, true },
            { Kind::article, false }, { Kind::article, true }, { Kind::header, false },
            { Kind::intercom, true } }));
    EXPECT_FALSE(support.cells()[4].isFirstSection);
    // The height sums to 12 + 42 (first header) + 3 × 30 (articles) + 48 (later header) + 30
    // (chat) = 222.
    EXPECT_EQ(support.preferredSize(), QSize(320, 12 + 42 + 3 * 30 + 48 + 30));
    EXPECT_EQ(support.view()->size(), support.preferredSize());
    EXPECT_FALSE(support.cells().last().showsBadge);
}

TEST(SupportViewControllerTest, ClicksOpenArticlesOrTheChatAndHeadersDoNothing)
{
    auto analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    Tracker::setClient(analytics);
    Tracker::setSendsEvents(true);
    // An unread count of 3 shows the badge on the chat row.
    SupportViewController support(route("mxr://screen?pid=p1&sid=s1"), 3, articles);
    support.view()->show();
    EXPECT_TRUE(support.isUnreadMessageBadgeShown());
    EXPECT_TRUE(support.cells().last().showsBadge);
    QSignalSpy opened(&support, &SupportViewController::articleRequested);
    QSignalSpy chat(&support, &SupportViewController::intercomRequested);

    // Row 0 is a header and does nothing, row 2 is the second article (Assets) and row 5 is the
    // chat. So one article signal and one chat signal fire, each with its own analytics event.
    QTest::mouseClick(support.rowView(0), Qt::LeftButton);
    QTest::mouseClick(support.rowView(2), Qt::LeftButton);
    QTest::mouseClick(support.rowView(5), Qt::LeftButton);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].toUrl(), QUrl("https://help.example/assets"));
    EXPECT_EQ(chat.count(), 1);
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[0].properties.value("Clicked On"),
        QStringLiteral("https://help.example/assets"));
    EXPECT_EQ(analytics->events[1].properties.value("Clicked On"), QStringLiteral("Intercom"));

    // Turning the badge off updates the last cell straight away.
    support.setUnreadMessageBadgeShown(false);
    EXPECT_FALSE(support.cells().last().showsBadge);
    // Saves a rendering to the temp folder to look at; nothing asserts on the image.
    support.view()->grab().save(QDir::temp().filePath("moxary-support.png"));
    Tracker::setSendsEvents(false);
    Tracker::setClient(nullptr);
}

TEST(SupportViewControllerTest, TheHelpButtonOpensThePopoverForThePageOnScreen)
{
    MainWindowController controller;
    controller.window()->resize(1000, 600);
    controller.showWindow();
    // The projects route has a key with articles, so the first cell is the Handy articles header.
    controller.orderRoute(route("mxr://projects"), false);
    Button* help = controller.accessoryView()->supportButton();
    QTest::mouseClick(help, Qt::LeftButton);
    ASSERT_TRUE(controller.popover());
    ASSERT_TRUE(controller.supportViewController());
    EXPECT_TRUE(controller.popover()->isVisible());
    EXPECT_EQ(
        controller.supportViewController()->cells()[0].title, QStringLiteral("Handy articles"));

    // A second press closes the popover. Its deletion is deferred, so posted DeferredDelete events
    // must run before popover() reads as null.
    controller.supportButtonClicked();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(controller.popover());
}

} // namespace
} // namespace Moxary
