// A finished export of the assets tab tells support the platform and class of its barrel, in
// builds that send events; the event reaches the stand-in through the user controller.
#include "AssetModelFixture.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/ModelTesting.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/TestApplication.h>
#include <Quendle/Styleguide.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Kind = Quendle::Barrel::Kind;
using Source = AssetImageController::Source;

namespace {

const QString ada = QStringLiteral("5f1a00000000000000000a01");

// Fixture in which each test runs signed in as `ada`, with a network client and a Tracker sender
// routed through a UserController, so events the tab tracks reach the server's recording endpoint
// and can be read back with recordedEvents.
class ScreenAssetsSupportEventTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first because the token and the client below use its server and
        // session.
        StandinTest::SetUp();
        Testing::clearSettings();
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        // Every tracked Intercom event goes through users.sendIntercomEvent with this fixture's
        // client; the lambda captures this, so TearDown has to clear it before the fixture is
        // destroyed.
        Tracker::setIntercomSender(
            [this](const QString& name, const std::optional<QVariantMap>& metadata) {
                users.sendIntercomEvent(*client, name, metadata);
            });
    }
    void TearDown() override
    {
        // Clearing the sender before anything else keeps a later tracked event from calling into a
        // destroyed fixture; the next line restores the switch that the test loop changes.
        Tracker::setIntercomSender({});
        Tracker::setSendsEvents(sentEvents);
        Testing::clearSettings();
    }

    // The events the stand-in recorded, oldest first.
    QJsonArray recordedEvents()
    {
        // A plain QNetworkAccessManager reads the recorded events, so this request does not pass
        // through the client under test.
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(manager.get(
            QNetworkRequest(QUrl(server.origin() + QStringLiteral("/control/intercom/events")))));
        // If the reply never finishes, the expectation fails and readAll yields no JSON array, so
        // the caller sees no events.
        EXPECT_TRUE(Testing::waitUntil([&] { return reply->isFinished(); }));
        return QJsonDocument::fromJson(reply->readAll()).array();
    }

    // Exports the one png asset of a screen in the barrel and waits for the tab to finish.
    void exportFrom(const std::shared_ptr<Quendle::Barrel>& barrel)
    {
        auto png = assetFile("http://127.0.0.1:1/a/icon.png", 1, Format::png);
        AssetModel model("p1", barrel->kind, { makeAsset("icon", { png }) });
        // The barrel set here is the one whose platform and class the export event names.
        model.screen->setBarrel(barrel);
        // Images come from a closed port: the one file is stored beforehand.
        NetworkClient::Configuration closed;
        closed.session = std::make_shared<Testing::FakeSessionContext>();
        closed.apiBaseURL = [] { return QUrl("http://127.0.0.1:1/api/"); };
        NetworkClient imagesClient(closed);
        QTemporaryDir cache;
        AssetImageController images { { &imagesClient,
            [] { return QUrl("http://127.0.0.1:1/img/"); }, cache.path() } };
        // The placeholder bytes go to the exact path the controller uses for this file's original
        // in project "p1", so the export reads them locally instead of from the closed port.
        writeFile(images.localPath({ Source::Kind::original, QUrl(QString::fromStdString(*png->url)),
                                       "p1" })
                      .value(),
            "bytes");
        Testing::RecordingDialogs dialogs;
        ScreenAssetsViewController tab(model.version);
        tab.setImageController(images);
        tab.view()->resize(320, 480);
        tab.view()->show();
        QTemporaryDir destination;
        // The picker hands back the destination at once, so the export starts without asking
        // anyone.
        tab.setDestinationPicker([&](QWidget*, QObject*, auto picked) { picked(destination.path()); });
        int exported = 0;
        QObject::connect(&tab, &ScreenAssetsViewController::assetsExported, [&] { ++exported; });
        tab.downloadAllAssets(Format::png);
        // Either a finished export or a shown alert ends the wait; the next line then requires
        // exactly one export and prints the alert's text if one was shown.
        ASSERT_TRUE(Testing::waitUntil([&] { return exported > 0 || !dialogs.shown.empty(); }));
        ASSERT_EQ(exported, 1) << (dialogs.shown.empty() ? std::string() : dialogs.shown.front().alert.informativeText.toStdString());
    }

    // Builds a barrel of the given class with the identifier "p1", matching the project of the
    // asset model that exportFrom creates.
    template <class T> static std::shared_ptr<T> barrel(Kind kind)
    {
        auto made = std::make_shared<T>();
        made->identifier = Quendle::Identifier("p1");
        made->kind = kind;
        return made;
    }

    // The switch as the program had it: other tests of the program rely on it.
    const bool sentEvents = Tracker::sendsEvents();
    UserController users;
    std::unique_ptr<NetworkClient> client;
};

TEST_F(ScreenAssetsSupportEventTest, AFinishedExportNamesThePlatformAndClassInBuildsThatSendEvents)
{
    const struct
    {
        const char* what;
        bool sendsEvents;
        std::shared_ptr<Quendle::Barrel> barrel;
    } exports[] = {
        { "debug web styleguide", false, barrel<Quendle::Styleguide>(Kind::web) },
        { "web styleguide", true, barrel<Quendle::Styleguide>(Kind::web) },
        { "android project", true, barrel<Quendle::Project>(Kind::android) },
    };
    for (const auto& item : exports) {
        SCOPED_TRACE(item.what);
        // The first export runs with events switched off and so should record nothing. Each export
        // then changes the switch in turn.
        Tracker::setSendsEvents(item.sendsEvents);
        ASSERT_NO_FATAL_FAILURE(exportFrom(item.barrel));
    }

    QJsonArray events;
    // recordedEvents is fetched again on each poll. Three exports run, but only two have events
    // on, so at least two events are awaited.
    ASSERT_TRUE(Testing::waitUntil([&] { return (events = recordedEvents()).size() >= 2; }));
    QStringList names;
    for (const auto& event : events) {
        names << event.toObject().value("name").toString();
        // No metadata of the export's own: the client's defaults alone.
        EXPECT_EQ(event.toObject().value("metadata").toObject(),
            QJsonObject::fromVariantMap(UserController::defaultIntercomMetadata()));
        EXPECT_EQ(event.toObject().value("user").toString(), ada);
    }
    // Oldest first, with no entry for the debug export: the names give the platform and the barrel
    // class of each remaining export in order.
    EXPECT_EQ(names,
        (QStringList { "Exported asset on Web styleguide", "Exported asset on Android project" }));
}

} // namespace
