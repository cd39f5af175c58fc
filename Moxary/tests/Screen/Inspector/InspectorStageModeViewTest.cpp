/*
 * Checks that the stage mode link shows "View in Stage Mode", split between a plain lead label and
 * a clickable text field. Its URL must be an http or https address whose path holds the screen
 * identifier and ends in "/stage". The button and the text field each open that URL and record an
 * analytics event, while the lead label does nothing. The global link opener and analytics client
 * are swapped for recorders first and restored at the end.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Screen/Inspector/InspectorStageModeView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(InspectorStageModeView, opensTheScreensStageInTheBrowserAndTellsAnalytics)
{
    std::vector<QUrl> opened;
    // Captures opened by reference, so the opener is reset at the end of the test, before the
    // vector goes out of scope.
    LinkPolicy::setExternalOpener([&](const QUrl& url) { opened.push_back(url); });
    auto analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    Tracker::setClient(analytics);
    // Events must be switched on for the recorder to receive any.
    Tracker::setSendsEvents(true);

    InspectorStageModeView view(QStringLiteral("p1"), QStringLiteral("s1"));
    view.resize(260, 30);
    view.show();
    EXPECT_EQ(view.leadLabel()->fullText() + view.clickTextField()->text(), QStringLiteral("View in Stage Mode"));
    const QUrl url = view.stageModeURL();
    EXPECT_TRUE(url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http")) << url.toString().toStdString();
    EXPECT_TRUE(url.path().endsWith(QStringLiteral("/stage"))) << url.toString().toStdString();
    EXPECT_TRUE(url.path().contains(QStringLiteral("s1")));
    // Joining the service address and the stage path must not leave a doubled separator.
    EXPECT_FALSE(url.path().contains(QStringLiteral("//")));

    // The lead words are not a link; the words and the button are.
    QTest::mouseClick(view.leadLabel(), Qt::LeftButton);
    EXPECT_TRUE(opened.empty());
    QTest::mouseClick(view.openStageModeButton(), Qt::LeftButton);
    QTest::mouseClick(view.clickTextField(), Qt::LeftButton, {}, view.clickTextField()->rect().center());
    // One open comes from the button and one from the text field; the lead label added none.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], url);
    // One event per opening click, the first naming the right panel as its source.
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[0].name, QStringLiteral("Enabled stage mode"));
    EXPECT_EQ(analytics->events[0].properties.value(QStringLiteral("source")), QStringLiteral("Right panel"));

    // Both globals go back to their defaults so later tests neither record here nor call into this
    // finished test.
    Tracker::setClient(nullptr);
    LinkPolicy::setExternalOpener({});
}
