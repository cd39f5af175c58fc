/*
 * Drives the two density pages against a local test server: DensityViewController, which lets an
 * export continue once a density is stored, and ChangeDensityViewController, the sheet for
 * changing it. SetUp issues a token for ada, makes a network client from the session and hands it
 * to the BarrelController, which sends the density requests. project() builds a barrel with a
 * fixed identifier and adds it to the personal list only when asked, because an unlisted project
 * gets no request. Each test selects a scale, submits, and then checks the PUT body, the order of
 * the signals, the toolbar state and any recorded alert.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Density/ChangeDensityViewController.h>
#include <Moxary/Project/Density/DensitySelectionViewController.h>
#include <Moxary/Project/Density/DensityViewController.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Toolbar.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Project.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

// ada is the user the session token is issued for; iosProject is the identifier the PUT path is
// matched against.
const QString ada = QStringLiteral("5f1a00000000000000000a01");
const char* const iosProject = "5f1a00000000000000000c01";

class DensityStepTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // The token is set on the session first, then the client is made and given to the barrel
        // controller.
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        barrels.setNetworkClient(client.get());
    }

    // With loaded true, the personal list is read, extended and written back whole through
    // setProjectsBySource, so the controller holds this project when the density is sent.
    std::shared_ptr<Quendle::Project> project(std::optional<Quendle::Barrel::Kind> kind, bool loaded)
    {
        auto project = std::make_shared<Quendle::Project>();
        project->identifier = Quendle::Identifier(iosProject);
        project->name = "Demo";
        project->kind = kind;
        if (loaded) {
            auto lists = barrels.projectsBySource();
            lists[BarrelSource::personal()].push_back(project);
            barrels.setProjectsBySource(lists);
        }
        return project;
    }

    NotificationCenter center;
    BarrelController barrels { &center };
    std::unique_ptr<NetworkClient> client;
    RecordingDialogs dialogs;
};

} // namespace

TEST_F(DensityStepTest, AStoredDensityLetsTheExportGoOnAfterThePageLeft)
{
    const auto barrel = project(Quendle::Barrel::Kind::iOS, true);
    DensityViewController page(barrel, DensitySourceApplication::sketch, barrels);
    page.show();
    // An iOS page shows no guide button; the Android page in the next test does.
    EXPECT_FALSE(page.guideButton());
    // No density yet: 1x is chosen.
    EXPECT_TRUE(page.densitySelectionViewController()->radioButton(1)->isChecked());
    QTest::mouseClick(page.densitySelectionViewController()->radioButton(3), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page.densitySelectionViewController()->selectedDensityScale(), 3);

    QStringList order;
    // Both signals append to order, so the test can check that the page asks to be popped before
    // it reports the stored density.
    QObject::connect(&page, &DensityViewController::popRequested, [&] { order << QStringLiteral("pop"); });
    QObject::connect(&page, &DensityViewController::densityUpdated, [&](const auto& updated) {
        EXPECT_EQ(updated, barrel);
        order << QStringLiteral("export");
    });
    page.submit();
    // Right after submit the request is still in flight: the page reports updating and submit
    // stays disabled until the reply.
    EXPECT_TRUE(page.isUpdating());
    EXPECT_FALSE(page.toolbar()->submitButton()->isEnabled());
    // The wait stops at the first entry; the full comparison below relies on both signals having
    // arrived by then.
    ASSERT_TRUE(waitUntil([&] { return !order.isEmpty(); }));
    EXPECT_EQ(order, (QStringList { QStringLiteral("pop"), QStringLiteral("export") }));
    EXPECT_EQ(barrel->densityScale, 3);
    const auto sent = server.requests("PUT", QStringLiteral("/api/projects/") + iosProject + QStringLiteral("/densityscale"));
    ASSERT_EQ(sent.size(), 1);
    // The request body carries the scale as a JSON number under densityScale.
    EXPECT_EQ(QJsonDocument::fromJson(sent.front().body).object().value(QStringLiteral("densityScale")).toDouble(), 3);
    // Once the reply is handled, the button title is Change again.
    EXPECT_EQ(page.toolbar()->submitButton()->title(), "Change");
}

TEST_F(DensityStepTest, NoRequestStartedEndsTheWaitWithAnError)
{
    // A project the barrel lists do not hold is never sent: the page must not spin for ever.
    const auto barrel = project(Quendle::Barrel::Kind::android, false);
    // This page gets no source application.
    DensityViewController page(barrel, std::nullopt, barrels);
    page.show();
    ASSERT_TRUE(page.guideButton());
    bool updated = false;
    QObject::connect(&page, &DensityViewController::densityUpdated, [&] { updated = true; });
    // No request can start, so submit has to end the wait by itself; the state is checked straight
    // after the call with no event-loop wait.
    page.submit();
    EXPECT_FALSE(page.isUpdating());
    EXPECT_TRUE(page.toolbar()->submitButton()->isEnabled());
    EXPECT_EQ(page.toolbar()->submitButton()->title(), "Change");
    EXPECT_FALSE(page.toolbar()->isInProgress());
    // The single alert uses the project failure title.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown.front().alert.messageText, "Changing project density failed");
    EXPECT_FALSE(updated);
}

TEST_F(DensityStepTest, ABarrelWithoutPlatformOffersTheBaseScales)
{
    const auto barrel = project(std::nullopt, true);
    barrel->densityScale = 1.5; // not among the scales: nothing is chosen
    ChangeDensityViewController sheet(barrel, barrels);
    const auto& choices = sheet.densitySelectionViewController()->choices();
    // With no platform kind only two scales are offered, the second being 2x.
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[1].title, "2x");
    EXPECT_FALSE(sheet.densitySelectionViewController()->radioButton(1)->isChecked());
    EXPECT_FALSE(sheet.densitySelectionViewController()->radioButton(2)->isChecked());

    bool dismissed = false;
    QObject::connect(&sheet, &ChangeDensityViewController::dismissRequested, [&] { dismissed = true; });
    sheet.densitySelectionViewController()->selectDensityScale(2);
    // On submit the sheet dismisses and writes 2 into the barrel before any reply; only the PUT
    // itself is waited for.
    sheet.submit();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(barrel->densityScale, 2);
    ASSERT_TRUE(waitUntil([&] { return !server.requests("PUT", QStringLiteral("/api/projects/") + iosProject + QStringLiteral("/densityscale")).isEmpty(); }));
}
