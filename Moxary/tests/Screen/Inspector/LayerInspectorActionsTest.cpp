/*
 * Drives the layer inspector's styleguide buttons end to end for one text layer. The tests add its
 * first fill colour, remove its second fill, which matches the styleguide's Ink, and add its text
 * style. Each action is checked through its toast, its analytics event and the styleguide JSON
 * that StyleActionsTest stores. The fixture signs in ada as a styleguide member, shows the
 * snapshot on a density-2 project, builds the inspector against the styleguide and then turns on
 * the analytics recorder.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Screen/Inspector/InspectorColorView.h>
#include <Moxary/Screen/Inspector/LayerInspectorViewController.h>
#include <Moxary/Screen/Inspector/ScreenTextStyleView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/tests/Controllers/Styles/StyleActionsTestSupport.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;
using namespace Moxary::Testing::Styles;
using Moxary::Testing::waitUntil;

namespace {

// A text layer of a project screen whose style and colour are new to the demo styleguide, and
// whose second colour is the styleguide's "Ink".
const char* screenJson = R"({"_id":"snap","width":375,"height":812,"layers":[
  {"_id":"t","name":"Label","sourceId":"s-t","type":"text","opacity":1,
   "rect":{"x":0,"y":0,"width":200,"height":40},"content":"Hello",
   "fills":[{"fillType":"color","color":{"r":1,"g":2,"b":3,"a":1}},{"fillType":"color","color":{"r":20,"g":0,"b":0,"a":1}}],
   "textStyles":[{"range":{"location":0,"length":5},"style":{"fontFace":"Inter-Bold","fontSize":48}}]}]})";

// Toasts come and go at once in tests, so a window's toasts are noted as they show.
class ToastRecorder : public QObject
{
public:
    // ChildPolished arrives for a Toast added directly under the watched window, so its message is
    // read there. The event then goes on to the base class handling.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* toast = qobject_cast<Toast*>(static_cast<QChildEvent*>(event)->child()))
                messages.append(toast->message());
        }
        return QObject::eventFilter(watched, event);
    }

    QStringList messages;
};

// Builds on StyleActionsTest for the styleguide, its Ink colour, the style environment and the
// stored styleguide JSON.
class LayerInspectorActionsTest : public StyleActionsTest
{
protected:
    void SetUp() override
    {
        StyleActionsTest::SetUp();
        UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(*ada, std::nullopt));
        styleguide->setMembers({ std::make_shared<Quendle::BarrelMember>(
            ada, Quendle::BarrelMember::Role::user, std::nullopt, std::nullopt) });
        shown = showOnScreen(decodeSnapshot(screenJson));
        // The project's density of 2 is what the text style test scales from.
        project->densityScale = 2;
        shown.screen->setBarrel(project);
        LayerInspectorViewController::Options options;
        options.screen = shown.screen;
        options.styleEnvironment = environment;
        inspector = std::make_unique<LayerInspectorViewController>(shown.layer("t"), styleguide, options);
        inspector->view()->resize(300, 800);
        inspector->view()->show();
        // Installed on the window after show, so toasts added as its children are recorded.
        inspector->view()->window()->installEventFilter(&toasts);
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    void TearDown() override
    {
        // The inspector goes first, while the signed-in user and the StyleActionsTest state it was
        // built on still exist.
        inspector.reset();
        Tracker::setClient(nullptr);
        UserController::shared().setUser(nullptr);
        StyleActionsTest::TearDown();
    }

    // One row per colour of the layer; the tests take the first as the (1,2,3) fill and the second
    // as Ink.
    QList<InspectorColorView*> colorRows() const
    {
        return inspector->view()->findChildren<InspectorColorView*>();
    }

    // Empty until a toast has shown, otherwise the latest message.
    QString toastMessage() const { return toasts.messages.isEmpty() ? QString() : toasts.messages.back(); }

    ToastRecorder toasts;
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics = std::make_shared<Testing::RecordingAnalyticsClient>();

    ShownSnapshot shown;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::unique_ptr<LayerInspectorViewController> inspector;
    Testing::RecordingDialogs dialogs;
};

} // namespace

TEST_F(LayerInspectorActionsTest, addingAColourStoresItAndTheRowFindsItByName)
{
    auto* row = colorRows().front();
    // The (1,2,3) fill matches nothing, so its button adds it.
    EXPECT_FALSE(row->exactMatch().color);
    QTest::mouseClick(row->styleguideButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastMessage() == QStringLiteral("Added to Styleguide"); }));
    EXPECT_TRUE(analytics->eventNames().contains(QStringLiteral("Created color")));
    const QJsonArray stored = storedStyleguide().value("colors").toArray();
    // Four stored colours, with the new one last and r = 1.
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored.last()["r"].toDouble(), 1);
    // The colour went in locally at once, so the row (rebuilt or not) matches it.
    ASSERT_TRUE(waitUntil([&] { return colorRows().front()->exactMatch().color != nullptr; }));
}

TEST_F(LayerInspectorActionsTest, removingAMatchedColourDeletesItOnTheService)
{
    auto rows = colorRows();
    ASSERT_GE(rows.size(), 2);
    auto* inkRow = rows[1];
    // The second fill matches ink exactly, so its button removes rather than adds.
    ASSERT_EQ(inkRow->exactMatch().color, ink);
    QTest::mouseClick(inkRow->styleguideButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastMessage() == QStringLiteral("Removed from Styleguide"); }));
    EXPECT_TRUE(analytics->eventNames().contains(QStringLiteral("Deleted color")));
    for (const auto& color : storedStyleguide().value("colors").toArray())
        EXPECT_NE(color.toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Ink"));
}

TEST_F(LayerInspectorActionsTest, addingATextStyleScalesItToTheStyleguidesDensity)
{
    // The styleguide's density drops to 1, and the sections are rebuilt so the box sees it.
    styleguide->densityScale = 1;
    inspector->reloadSections();
    // Flushes deferred deletes so the replaced views are gone and findChild finds only the rebuilt
    // text style box.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* box = inspector->view()->findChild<ScreenTextStyleView*>();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->matchedTextStyle());
    QTest::mouseClick(box->styleguideButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toastMessage() == QStringLiteral("Added to Styleguide"); }));
    const QJsonArray stored = storedStyleguide().value("textStyles").toArray();
    ASSERT_FALSE(stored.isEmpty());
    // 48 at density 2 is 24 points, stored at density 1 as 48 / 2 × 1 = 24.
    EXPECT_EQ(stored.last()["fontSize"].toDouble(), 24) << "from the project's density 2 to the styleguide's 1";
    EXPECT_TRUE(analytics->eventNames().contains(QStringLiteral("Created text style")));
}
