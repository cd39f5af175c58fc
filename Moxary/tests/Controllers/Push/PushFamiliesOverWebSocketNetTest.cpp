// One event of each family of the component, style, screen and board events, pushed by the
// stand-in's hub over the real WebSocket to the real push client and controller, and applied by the
// family's handler to the loaded model.

#include "ComponentPushTesting.h"
#include "PushHubSupport.h"
#include "ScreenFlowPushTestSupport.h"

#include <Moxary/Controllers/Push/PushClient.h>
#include <Moxary/Controllers/Push/PusherController.h>

#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentAnnotation.h>
#include <Quendle/Flow.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/SpacingSection.h>
#include <Quendle/SpacingToken.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <functional>

namespace Moxary::Testing {
namespace {

using ComponentPush::barrelJson;
using ComponentPush::componentJson;
using ComponentPush::decodeBarrel;
using ComponentPush::sectionAt;

// Styles, components and their notes; the screens and boards come from the shared fixture ("p1").
std::shared_ptr<Quendle::Project> stylesAndComponentsProject()
{
    // One colour c1, one text style t1 and one spacing token k8. The token becomes the only token
    // of section "ss", so creating another one gives two.
    const std::string color = R"({"_id":"c1","name":"Red","r":255,"g":0,"b":0,"a":1})";
    const std::string textStyle
        = R"({"_id":"t1","name":"Body","fontFace":"Inter","fontSize":12,"color":{"r":1,"g":2,"b":3,"a":1}})";
    const std::string token = R"({"_id":"k8","token":"k8","value":8,"color":{"r":1,"g":2,"b":3,"a":1}})";
    // Annotation ca1 starts at y 5, so the case that moves it to y 30 sees a change.
    const std::string annotation = R"({"_id":"ca1","text":"Note","x":1,"y":5,"type":"k1",)"
                                   R"("created":"2023-04-05T06:07:08.009Z","updated":"2023-04-05T06:07:08.009Z",)"
                                   R"("componentSourceId":"src"})";
    // Decoded as project "p2", kept apart from the boards project "p1". Its events go out on
    // "private-project@p2".
    return decodeBarrel<Quendle::Project>(barrelJson("p2",
        R"("colors":[)" + color + R"(],"textStyles":[)" + textStyle
            + R"(],"spacingSections":[{"_id":"ss","name":"S","description":"","baseTokenId":"k8","spacingTokens":[)"
            + token + R"(]}],"componentSections":[{"_id":"A","name":"A","components":[)" + componentJson("a1")
            + R"(],"componentSections":[]}],"variantGroups":[{"_id":"g1","name":"G","screens":[]}],)"
            + R"("componentAnnotations":[)" + annotation + "]"));
}

// `family` names the case in the trace, and `project` picks the channel. `params` and `body` are
// raw JSON spliced into the event data, and `applied` is checked false before the event and polled
// until true after it.
struct FamilyCase
{
    const char* family;
    const char* event;
    const char* project;
    const char* params;
    const char* body;
    std::function<bool()> applied;
};

TEST(PushFamiliesOverWebSocketNetTest, OneEventOfEachFamilyReachesTheModel)
{
    Standin::StandinServer server(pushStandinSettings());
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    PushHubControls hub(server);
    // Registers the test user as a member of both projects on the hub before the client connects.
    hub.addMemberships(pushTestUser, { QStringLiteral("p1"), QStringLiteral("p2") });

    PushControllerRig rig(server);
    const auto boards = pushFixtureProject();
    const auto styles = stylesAndComponentsProject();
    ASSERT_TRUE(boards && styles);
    // The projects are set and announced before `connect` and `initialLoadingDidFinish`, in the
    // same order the rig's list loading uses.
    rig.barrels->setProjectsBySource({ { BarrelSource::personal(), { boards, styles } } });
    rig.center.post(BarrelController::projectsDidChangeNotification);
    rig.controller->connect();
    rig.controller->initialLoadingDidFinish();
    // Waits until the client reports both channels subscribed and the server also counts exactly
    // one subscriber on p2, before any event is triggered.
    ASSERT_TRUE(waitUntil([&] {
        return rig.controller->isSubscribed(QStringLiteral("private-project@p1"))
            && rig.controller->isSubscribed(QStringLiteral("private-project@p2"))
            && server.subscribers(QStringLiteral("private-project@p2")).size() == 1;
    }));

    const auto screen = [&](const char* identifier) {
        return boards->screensByIdentifier()->at(Quendle::Identifier(identifier));
    };
    // Taken before the cases run, because the screen-version case expects exactly one version
    // fewer.
    const std::size_t s1Versions = screen("s1")->versions()->size();
    const FamilyCase cases[] = {
        { "colour", "DeleteProjectColor", "p2", R"({"pid":"p2","cid":"c1"})", "{}",
            [&] { return styles->colors->empty(); } },
        { "text style", "DeleteProjectTextStyle", "p2", R"({"pid":"p2","tsid":"t1"})", "{}",
            [&] { return styles->textStyles->empty(); } },
        { "spacing token", "CreateProjectSpacingToken", "p2", R"({"pid":"p2","ssid":"ss"})",
            R"({"_id":"k2","token":"k2","value":2,"color":{"r":1,"g":2,"b":3,"a":1}})",
            [&] { return styles->spacingSections()->front()->tokens().size() == 2; } },
        { "component section", "UpdateProjectComponentSection", "p2", R"({"pid":"p2","csid":"A"})",
            R"({"name":"Renamed"})", [&] { return sectionAt(*styles, "A")->name() == "Renamed"; } },
        { "component", "UpdateProjectComponent", "p2", R"({"pid":"p2","coid":"a1"})", R"({"name":"Button"})",
            [&] { return sectionAt(*styles, "A")->components()->front()->name() == "Button"; } },
        { "variant group", "UpdateVariantGroupName", "p2", R"({"pid":"p2","vgid":"g1"})", R"({"name":"Buttons"})",
            [&] { return styles->variantGroups()->front()->name == "Buttons"; } },
        { "component annotation", "UpdateComponentAnnotationCoordinate", "p2", R"({"pid":"p2","catid":"ca1"})",
            R"({"y":30})", [&] { return styles->componentAnnotations()->front()->y() == 30; } },
        { "screen", "DeleteScreen", "p1", R"({"pid":"p1","sid":"s2"})", "{}",
            [&] { return !boards->screensByIdentifier()->contains(Quendle::Identifier("s2")); } },
        { "screen version", "DeleteScreenVersion", "p1", R"({"pid":"p1","sid":"s1","vid":"v2"})", "null",
            [&] { return screen("s1")->versions()->size() == s1Versions - 1; } },
        { "dot", "DeleteDotComment", "p1", R"({"pid":"p1","sid":"s1","did":"d2","cmid":"cm3"})", "{}",
            [&] { return screen("s1")->dots()->size() == 1; } },
        { "board dot", "CreateFlowDotComment", "p1", R"({"pid":"p1","flid":"f1","did":"fd1"})",
            R"({"_id":"fc2","note":"Reply","created":"2024-01-02T03:04:05.006Z","updated":"2024-01-02T03:04:05.006Z"})",
            [&] { return boards->flows()->front()->dots()->front()->comments().size() == 2; } },
        { "asset contents", "ProcessSplitScreenVersionImage", "p1", R"({"pid":"p1","sid":"s1","vid":"v1"})",
            R"({"tileInfo":{"status":"ready","snapshotWidth":10,"snapshotHeight":10,"width":5,"height":5,"urls":[]}})",
            [&] { return static_cast<bool>(screen("s1")->versions()->back()->snapshot()->tilingInfo); } },
        { "board", "UpdateFlowName", "p1", R"({"pid":"p1","flid":"f1"})", R"({"name":"Renamed"})",
            [&] { return boards->flows()->front()->name() == "Renamed"; } },
    };
    // The cases run in order on the same two models, so each predicate sees the changes left by
    // the earlier cases.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.family);
        // The predicate must be false first, so passing shows that this event changed the model.
        ASSERT_FALSE(testCase.applied()) << "already so before the event";
        // The data text is `{"params":<params>,"body":<body>}`. For example, the colour case sends
        // `{"params":{"pid":"p2","cid":"c1"},"body":{}}`.
        const QByteArray data = QByteArray(R"({"params":)") + testCase.params + R"(,"body":)" + testCase.body + "}";
        hub.trigger(QStringLiteral("private-project@") + QLatin1String(testCase.project),
            QString::fromLatin1(testCase.event), QJsonDocument::fromJson(data).object());
        // Polls the predicate with a limit of 5'000 while the real client receives the event and
        // the handler applies it.
        EXPECT_TRUE(waitUntil(testCase.applied, 5'000)) << testCase.event;
    }
}

} // namespace
} // namespace Moxary::Testing
