/*
 * Tests the inspector row that names a version's design file. displayPath shortens a file URL
 * against a home folder, and the widget tests check which clicks open or reveal the file. The
 * fixture injects a fixed home folder and an analytics recorder, and watch counts the view's
 * didOpen and didReveal signals. Cloud documents react only to their application button, local
 * paths reveal from the path and open from the title, and web addresses open from the path.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Screen/Inspector/InspectorVersionSourceView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Source = InspectorVersionSourceView::Source;
using Application = Source::Application;

namespace {

// Home folder injected into the view so paths are shown relative to a known folder.
const QString home = QStringLiteral("/home/ada");

class VersionSourceViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Restored to nullopt in TearDown so other tests see the real home folder.
        InspectorVersionSourceView::setHomePathForTesting(home);
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    void TearDown() override
    {
        Tracker::setClient(nullptr);
        InspectorVersionSourceView::setHomePathForTesting(std::nullopt);
    }

    struct Reports
    {
        int opened = 0;
        int revealed = 0;
    };
    // The connections use the view as their context, so they end with the view; each one bumps a
    // count in reports.
    void watch(InspectorVersionSourceView& view)
    {
        view.resize(280, 40);
        view.show();
        QObject::connect(&view, &InspectorVersionSourceView::didOpen, &view, [this](const Source&) { ++reports.opened; });
        QObject::connect(&view, &InspectorVersionSourceView::didReveal, &view, [this](const Source&) { ++reports.revealed; });
    }
    // Clicks 4 points in from the left at mid height, where the start of the text lies, rather
    // than at the widget's centre.
    static void click(ClickTextField* field) { QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2)); }

    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    Reports reports;
};

} // namespace

TEST(InspectorVersionSourceView, showsPathsFromTheHomeFolderOrBelowTheRoot)
{
    const struct
    {
        const char* file;
        const char* shown;
    } cases[] = {
        { "file:///home/ada/Documents/App/Home.sketch", "Documents ▸ App ▸ Home" },
        { "file:///Volumes/Shared/Designs/Home.xd", "Volumes ▸ Shared ▸ Designs ▸ Home" },
        { "file:///home/ada/Home.v2.sketch", "Home.v2" },
        { "file:///home/adam/Home.psd", "home ▸ adam ▸ Home" },
    };
    // Under home, the path is shown from there with "▸" between folders and only the last
    // extension dropped, so "Home.v2.sketch" keeps "Home.v2". Elsewhere it starts at the root.
    // "/home/adam" is not inside "/home/ada", so the home match stops at folder boundaries.
    for (const auto& c : cases)
        EXPECT_EQ(InspectorVersionSourceView::displayPath(QUrl(c.file), home), QString::fromUtf8(c.shown)) << c.file;
    // A cloud document lies in the CloudDocuments folder under home's Library/Application Support;
    // a file elsewhere in Library is not one.
    EXPECT_TRUE(InspectorVersionSourceView::isSketchCloudDocument(
        QUrl("file:///home/ada/Library/Application Support/com.bohemiancoding.sketch3/CloudDocuments/x/Doc.sketch"), home));
    EXPECT_FALSE(InspectorVersionSourceView::isSketchCloudDocument(QUrl("file:///home/ada/Library/Doc.sketch"), home));
}

TEST_F(VersionSourceViewTest, aCloudDocumentShowsItsNameButOnlyTheButtonReacts)
{
    InspectorVersionSourceView view({ Application::sketch,
                                         QUrl("file:///home/ada/Library/Application Support/com.bohemiancoding.sketch3/CloudDocuments/a/b.sketch"),
                                         std::nullopt },
        InspectorVersionSourceView::CollectionType::screen, false);
    watch(view);
    EXPECT_EQ(view.pathText(), QStringLiteral("Cloud Documents"));
    EXPECT_EQ(view.titleTextField()->text(), QStringLiteral("File:"));
    // Neither text field reacts for a cloud document.
    click(view.pathTextField());
    click(view.titleTextField());
    EXPECT_EQ(reports.opened + reports.revealed, 0);
    // The application button opens it, with one analytics event naming the collection type and the
    // tool.
    QTest::mouseClick(view.applicationButton(), Qt::LeftButton);
    EXPECT_EQ(reports.opened, 1);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, QStringLiteral("Clicked design file link"));
    EXPECT_EQ(analytics->events[0].properties.value(QStringLiteral("type")), QStringLiteral("Screen"));
    EXPECT_EQ(analytics->events[0].properties.value(QStringLiteral("tool")), QStringLiteral("Sketch"));
}

TEST_F(VersionSourceViewTest, aLocalPathRevealsWhileAFigmaAddressOpens)
{
    InspectorVersionSourceView local({ Application::photoshop, QUrl("file:///home/ada/Documents/Home.psd"), std::nullopt },
        InspectorVersionSourceView::CollectionType::component, true);
    watch(local);
    // With this setup the title shows the file name without its extension.
    EXPECT_EQ(local.titleTextField()->text(), QStringLiteral("Home"));
    // The path field of a local file reveals it and sends no analytics; the title field opens it.
    click(local.pathTextField());
    EXPECT_EQ(reports.revealed, 1);
    EXPECT_TRUE(analytics->events.empty()) << "revealing is not counted";
    click(local.titleTextField());
    EXPECT_EQ(reports.opened, 1);

    // Counts are reset, but analytics events are kept, so the Figma check reads the last one.
    reports = {};
    InspectorVersionSourceView figma({ Application::figma, QUrl("https://figma.example.test/file/abc"), std::nullopt },
        InspectorVersionSourceView::CollectionType::screen, false);
    watch(figma);
    // A web address is shown as given, and clicking it opens rather than reveals.
    EXPECT_EQ(figma.pathText(), QStringLiteral("https://figma.example.test/file/abc"));
    click(figma.pathTextField());
    EXPECT_EQ(reports.opened, 1);
    EXPECT_EQ(reports.revealed, 0);
    EXPECT_EQ(analytics->events.back().properties.value(QStringLiteral("tool")), QStringLiteral("Figma"));
}

TEST_F(VersionSourceViewTest, aLongCompactPathGivesWayAtItsStart)
{
    InspectorVersionSourceView view({ Application::xd,
                                        QUrl("file:///home/ada/Documents/Clients/Very Long Client Name/Project/Screens/Home.xd"),
                                        std::nullopt },
        InspectorVersionSourceView::CollectionType::screen, false);
    watch(view);
    // Narrowed after showing; processEvents lets the resize and layout run before the text is
    // read.
    view.resize(160, 40);
    QCoreApplication::processEvents();
    const QString shown = view.pathTextField()->text();
    // The elided text starts with an ellipsis and keeps the file name at its end.
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Home"))) << shown.toStdString();
}
