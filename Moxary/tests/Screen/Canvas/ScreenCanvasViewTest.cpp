/*
 * Tests drive a ScreenCanvasView that shows a decoded three-layer snapshot in a real window. They
 * send mouse, wheel and key events to its viewport, then check the layers view's hover, selection,
 * menus and signals, the image layer's tiles and downscaled copies, and pixel colours grabbed back
 * from the viewport. The fixture builds a fresh window, project, Card component and canvas for
 * each test. Its helpers turn snapshot points into viewport points and read device pixels. A
 * recording tile source holds each fetch until the test completes it. A separate test checks that
 * a banded fill matches a single fill pixel for pixel.
 */
#include "../Support/SnapshotFixtures.h"

#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotImageLayer.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Canvas/SnapshotTileSource.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Quendle/LayerConstraints.h>
#include <Quendle/Project.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// A 400 × 300 screen: A (bottom) and B (top) overlap; a Card instance at the bottom right.
const char* screenJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"a","name":"A","sourceId":"s-a","type":"shape","rect":{"x":20,"y":20,"width":200,"height":100},"opacity":1},
 {"_id":"b","name":"B","sourceId":"s-b","type":"shape","rect":{"x":120,"y":60,"width":200,"height":100},"opacity":1},
 {"_id":"card","name":"Card","sourceId":"s-card","type":"group","componentName":"Card","interactionLevel":"top",
  "rect":{"x":100,"y":200,"width":200,"height":80},"opacity":1,"layers":[
   {"_id":"label","name":"Label","sourceId":"s-label","type":"shape","rect":{"x":10,"y":10,"width":50,"height":20},"opacity":1}]}]})";

// Each test gets a 700 × 560 window with a line edit stacked above the canvas, so focus can move
// off the canvas; the canvas shows the snapshot from screenJson over a flat 400 × 300 image.
class ScreenCanvasViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The screen is registered in the project before the component lookup and before the
        // canvas receives the snapshot together with that project.
        shown = showOnScreen(decodeSnapshot(screenJson));
        project->setScreensByIdentifier(
            std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
                { shown.screen->identifier(), shown.screen } });
        card = component("card", "Card");
        window.resize(700, 560);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        field = new QLineEdit(&window);
        layout->addWidget(field);
        canvas = new ScreenCanvasView(&window);
        layout->addWidget(canvas);
        layers = canvas->layersView();
        // Every barrel is granted developer access, and every layer offers the Card component as
        // its only candidate; both callbacks are installed before setSnapshot.
        layers->setDeveloperAccess([](const Quendle::Barrel&) { return true; });
        layers->setComponentCandidates(
            [this](const Quendle::Layer&) { return ComponentCandidates { card }; });
        canvas->setSnapshot(shown.snapshot, project);
        // The image has the snapshot's own 400 × 300 size and one uniform colour, so any outline
        // or tint shows up as a different pixel.
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(230, 230, 250));
        canvas->imageLayer()->setImage(image, QStringLiteral("https://images.example/snap.png"));
        window.show();
        // Grabs and paint regions need an exposed window; a failing ASSERT here ends the test
        // before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Key events in the tests go to the viewport, which holds focus from the start; the
        // space-bar test later moves focus to the line edit.
        canvas->viewport()->setFocus();
        Testing::drainEvents();
    }

    // The viewport point of a point of the snapshot.
    QPoint at(double x, double y) const
    {
        // Document coordinates put the snapshot documentMargin in from the top-left, so the margin
        // is added before mapping; at(0, 0) is the snapshot's corner, and negative values reach
        // into the margin around it.
        return canvas
            ->mapFromDocument(QPointF(x, y)
                + QPointF(ScreenCanvasView::documentMargin, ScreenCanvasView::documentMargin))
            .toPoint();
    }

    // A move with no button held is a hover, which drives highlightedLayer without selecting
    // anything.
    void moveTo(QPoint point)
    {
        QMouseEvent move(QEvent::MouseMove, point, canvas->viewport()->mapToGlobal(point),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &move);
    }

    // The vertical angle delta is the given value; in the wheel test, a delta of -120 under
    // Control raises magnification from 1.0 to 1.1.
    void wheel(QPoint point, int delta, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent event(point, canvas->viewport()->mapToGlobal(point), QPoint(), QPoint(0, delta),
            Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas->viewport(), &event);
    }

    // grab() is in device pixels, so the logical point is scaled by the ratio; at ratio 2, point
    // (10, 10) reads pixel (20, 20).
    QColor pixel(QPoint point)
    {
        return canvas->viewport()->grab().toImage().pixelColor(
            point * canvas->viewport()->devicePixelRatioF());
    }

    ShownSnapshot shown;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Component> card;
    QWidget window;
    QLineEdit* field = nullptr;
    ScreenCanvasView* canvas = nullptr;
    SnapshotLayersView* layers = nullptr;
};

TEST_F(ScreenCanvasViewTest, hoverOutlinesTheLayerWithoutRepaintingTheImage)
{
    // The repaint gives a settled paint count as a baseline. Point (20, 50) lies on the left edge
    // of A, whose rect spans x 20–220 and y 20–120.
    canvas->viewport()->repaint();
    const int staticPaints = canvas->staticPaintCount();
    const QColor before = pixel(at(20, 50));
    // (30, 30) lies inside A only, since B starts at x 120. (150, 80) lies inside both, and B wins
    // because it is on top.
    moveTo(at(30, 30));
    EXPECT_EQ(layers->highlightedLayer(), shown.layer("a"));
    canvas->viewport()->repaint();
    EXPECT_NE(pixel(at(20, 50)), before) << "the hovered layer's left edge is outlined";
    // The hover outline is drawn without another static paint, so the image layer is not redrawn.
    EXPECT_EQ(canvas->staticPaintCount(), staticPaints);
    moveTo(at(150, 80));
    EXPECT_EQ(layers->highlightedLayer(), shown.layer("b"));
}

TEST_F(ScreenCanvasViewTest, aHoverChangeRepaintsTheOldAndNewOutlinesNotTheViewport)
{
    // Clicking A first leaves a selection outline that must stay out of the checked region.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(30, 30));
    ASSERT_EQ(layers->selectedLayer(), shown.layer("a"));
    moveTo(at(150, 80));
    ASSERT_EQ(layers->highlightedLayer(), shown.layer("b"));
    // Paints still pending from the click and hover are flushed here, so the probe sees only the
    // paint caused by the next hover change.
    Testing::drainEvents();

    // What the next paint of the viewport covers.
    struct Probe : QObject
    {
        // Regions from every paint event are united, in case the change is delivered as several
        // paints.
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            // Returning false lets the paint reach the viewport as usual.
            return false;
        }
    } probe;
    canvas->viewport()->installEventFilter(&probe);
    const int staticPaints = canvas->staticPaintCount();
    // (150, 220) is inside Card (x 100–300, y 200–280), so the highlight moves from B to Card.
    moveTo(at(150, 220));
    ASSERT_EQ(layers->highlightedLayer(), shown.layer("card"));
    Testing::drainEvents();
    canvas->viewport()->removeEventFilter(&probe);

    // B spans x 120–320 and y 60–160, so (120, 110) and (320, 110) sit on its left and right
    // edges; the card's right edge is at x 300, and its bottom left corner is at (100, 280).
    EXPECT_TRUE(probe.painted.contains(at(120, 110))) << "the old outline's left edge";
    EXPECT_TRUE(probe.painted.contains(at(320, 110))) << "the old outline's right edge";
    EXPECT_TRUE(probe.painted.contains(at(300, 240))) << "the new outline's right edge";
    EXPECT_TRUE(probe.painted.contains(at(100, 280))) << "the new outline's bottom left corner";
    // (200, 250) is within the card but away from its border, so only the outline strips are
    // invalidated, not the whole bounding rect.
    EXPECT_FALSE(probe.painted.contains(at(390, 20))) << "a corner far from both";
    EXPECT_FALSE(probe.painted.contains(at(200, 250))) << "inside the new outline";
    EXPECT_EQ(canvas->staticPaintCount(), staticPaints);
}

TEST_F(ScreenCanvasViewTest, clicksSelectWalkDownTheStackAndClearBesideTheDocument)
{
    QSignalSpy selected(layers, &SnapshotLayersView::layerSelected);
    QSignalSpy deselected(layers, &SnapshotLayersView::layerDeselected);
    moveTo(at(150, 80));
    // At (150, 80) both A and B lie under the pointer; the first click takes the top layer, B, and
    // a second click at the same point goes one layer down to A.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(150, 80));
    EXPECT_EQ(layers->selectedLayer(), shown.layer("b"));
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(150, 80));
    EXPECT_EQ(layers->selectedLayer(), shown.layer("a"));
    EXPECT_EQ(selected.count(), 2);
    // Beside the document: nothing there, the selection goes.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(layers->selectedLayer(), nullptr);
    EXPECT_EQ(deselected.count(), 1);
}

TEST_F(ScreenCanvasViewTest, stateChangesClearOrKeepTheSelectionAsTheyShould)
{
    QSignalSpy deselected(layers, &SnapshotLayersView::layerDeselected);
    // Each case names one state change and whether the selected layer survives it.
    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool keepsSelection;
    };
    const Case cases[] = {
        { "an equal margin still starts afresh", [&] { layers->setMargins(80, 80); }, false },
        { "a snapshot with the same identifier",
            [&] { layers->setSnapshot(decodeSnapshot(screenJson)); }, true },
        { "no snapshot", [&] { layers->setSnapshot(nullptr); }, true },
        { "a highlight mode",
            [&] {
                layers->setComponentHighlightMode(ComponentHighlightMode::highlightAllComponents);
            },
            false },
        { "an empty highlight list",
            [&] {
                layers->setHighlightedComponentLayers(SnapshotLayersView::ComponentInstances {});
            },
            false },
    };
    // Every case starts from the same state, so each one measures only its own change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layers->setSnapshot(shown.snapshot);
        // The mode is set before the selection, so any clearing this call does happens before the
        // deselect count is read.
        layers->setComponentHighlightMode(ComponentHighlightMode::hideAllComponents);
        layers->setSelectedLayer(shown.layer("a"));
        const int before = deselected.count();
        c.change();
        // For the null-snapshot case, the selection stays non-null and no layerDeselected is
        // emitted.
        EXPECT_EQ(layers->selectedLayer() != nullptr, c.keepsSelection);
        EXPECT_EQ(deselected.count(), before + (c.keepsSelection ? 0 : 1));
    }
    // Selecting the selected layer again tells nobody.
    layers->setSnapshot(shown.snapshot);
    QSignalSpy selected(layers, &SnapshotLayersView::layerSelected);
    // The second call with the same layer emits nothing, so the spy counts only one layerSelected.
    layers->setSelectedLayer(shown.layer("b"));
    layers->setSelectedLayer(shown.layer("b"));
    EXPECT_EQ(selected.count(), 1);
    // A related layer the snapshot lacks makes the whole snapshot the constraints' frame.
    auto pinned = shown.layer("a");
    // The third argument relates A to an identifier that no layer in the snapshot has.
    pinned->setConstraints(std::make_shared<Quendle::LayerConstraints>(Quendle::LayerConstraints::Constraint(),
            Quendle::LayerConstraints::Constraint(), Quendle::Identifier("missing")));
    layers->setSelectedLayer(pinned);
    // The frame falls back to the snapshot's full 400 × 300 bounds, at origin zero.
    EXPECT_EQ(layers->constraintRelatedFrame(), QRectF(0, 0, 400, 300));
    // A is 200 × 100, not the snapshot's size, so it stays selected.
    layers->deselectLayerIfScreenSized();
    EXPECT_EQ(layers->selectedLayer(), pinned);
}

TEST_F(ScreenCanvasViewTest, escapeClearsAndOptionArrowsCycleEnclosingFrames)
{
    moveTo(at(150, 80));
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at(150, 80));
    ASSERT_TRUE(layers->selectedLayer());
    // Pressing Alt alone, with a layer selected, fills parentFrames and turns on percentage
    // display.
    QTest::keyPress(canvas->viewport(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(layers->parentFrames());
    EXPECT_TRUE(layers->isPercentageApplied());
    const auto count = static_cast<int>(layers->parentFrames()->size());
    // Down wraps to the last enclosing frame, count - 1, and Up from there wraps back to index 0,
    // so the arrows cycle through the list.
    QTest::keyClick(canvas->viewport(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(layers->parentFrameIndex(), count - 1);
    QTest::keyClick(canvas->viewport(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(layers->parentFrameIndex(), 0);
    // Releasing Alt turns percentage display off again.
    QTest::keyRelease(canvas->viewport(), Qt::Key_Alt);
    EXPECT_FALSE(layers->isPercentageApplied());
    QTest::keyClick(canvas->viewport(), Qt::Key_Escape);
    EXPECT_EQ(layers->selectedLayer(), nullptr);
}

TEST_F(ScreenCanvasViewTest, spaceBarPansAndTextFieldsKeepTheirSpaces)
{
    // At 3× the snapshot is larger than the viewport, so both scroll bars have room to move during
    // the pan.
    canvas->setMagnification(3);
    QSignalSpy started(canvas, &CanvasScrollView::panningStarted);
    QSignalSpy ended(canvas, &CanvasScrollView::panningEnded);
    const QPoint start(300, 250);
    // While space is held, clicks pan instead of selecting.
    QTest::keyPress(canvas->viewport(), Qt::Key_Space);
    EXPECT_TRUE(canvas->isSpaceBarDown());
    EXPECT_FALSE(layers->allowsSelection());
    // A key repeat's release is not the real release.
    QKeyEvent repeatRelease(
        QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(canvas->viewport(), &repeatRelease);
    EXPECT_TRUE(canvas->isSpaceBarDown());
    const int x = canvas->horizontalScrollBar()->value();
    const int y = canvas->verticalScrollBar()->value();
    // A press while space is held starts a pan and emits panningStarted once.
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, start);
    EXPECT_EQ(started.count(), 1);
    // Dragging the pointer 40 left and 30 up scrolls 40 right and 30 down, so the content follows
    // the pointer.
    QMouseEvent drag(QEvent::MouseMove, start - QPoint(40, 30),
        canvas->viewport()->mapToGlobal(start - QPoint(40, 30)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &drag);
    EXPECT_EQ(canvas->horizontalScrollBar()->value(), x + 40);
    EXPECT_EQ(canvas->verticalScrollBar()->value(), y + 30);
    // Letting go of space ends the pan; the later mouse-up reports nothing more.
    QTest::keyRelease(canvas->viewport(), Qt::Key_Space);
    EXPECT_EQ(ended.count(), 1);
    // The button release after the pan emits no second panningEnded and selects no layer.
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, start - QPoint(40, 30));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(layers->selectedLayer(), nullptr);

    // With the line edit focused, a space is typed into it and never sets the canvas's space-bar
    // state.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_EQ(field->text(), " ");
    EXPECT_FALSE(canvas->isSpaceBarDown());
}

TEST_F(ScreenCanvasViewTest, wheelMagnifiesOnlyUnderCommandOrControlAlone)
{
    QSignalSpy magnified(canvas, &CanvasScrollView::magnificationChanged);
    QSignalSpy ended(canvas, &CanvasScrollView::wheelMagnifyEnded);
    const QPoint point = at(200, 150);
    // The document point under the pointer is recorded before zooming, to check that it stays
    // anchored.
    const QPointF documentPoint = canvas->mapToDocument(point);
    wheel(point, -120, Qt::ControlModifier);
    EXPECT_NEAR(canvas->magnification(), 1.1, 1e-9);
    EXPECT_NEAR(layers->magnification(), 1.1, 1e-9);
    // The point may drift by up to one pixel from rounding.
    EXPECT_LE(QLineF(canvas->mapFromDocument(documentPoint), point).length(), 1.0)
        << "the point under the pointer stays";
    // Meta alone also magnifies, taking the value from 1.1 to 1.2.
    wheel(point, -120, Qt::MetaModifier);
    EXPECT_NEAR(canvas->magnification(), 1.2, 1e-9);
    // Control with Shift, Alt alone, and a zero delta each leave magnification unchanged, so only
    // two change signals are emitted.
    wheel(point, -120, Qt::ControlModifier | Qt::ShiftModifier);
    wheel(point, -120, Qt::AltModifier);
    wheel(point, 0, Qt::ControlModifier);
    EXPECT_NEAR(canvas->magnification(), 1.2, 1e-9);
    EXPECT_EQ(magnified.count(), 2);
    // wheelMagnifyEnded fires once, after the wheel has been idle for a while, rather than once
    // for each step.
    EXPECT_TRUE(Testing::waitUntil([&] { return ended.count() == 1; }));
    // A hundred large steps would go far past any bound; magnification stops at exactly 5.
    for (int step = 0; step < 100; ++step)
        wheel(point, -1200, Qt::ControlModifier);
    EXPECT_EQ(canvas->magnification(), 5);
}

TEST_F(ScreenCanvasViewTest, controlClickOpensTheLayerMenu)
{
    // With the layers menu turned off, a right-click opens no menu; the Meta-modified left click
    // below still opens one.
    layers->setDisplaysLayersMenu(false);
    QTest::mouseClick(canvas->viewport(), Qt::RightButton, {}, at(150, 80));
    EXPECT_EQ(canvas->viewport()->findChild<QMenu*>(QStringLiteral("layerMenu")), nullptr);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::MetaModifier, at(150, 80));
    // The menu is found as a child of the viewport by its object name.
    auto* menu = canvas->viewport()->findChild<QMenu*>(QStringLiteral("layerMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (auto* action : menu->actions())
        titles << action->text().trimmed();
    // Under (150, 80), the list runs Home, then A and B, a separator with empty text, and the
    // download action.
    EXPECT_EQ(titles, (QStringList { "Home", "A", "B", "", "Download Screen Image" }));
    QSignalSpy download(layers, &SnapshotLayersView::downloadImageRequested);
    // Action 1 is A, and triggering it selects that layer.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(layers->selectedLayer(), shown.layer("a"));
    menu->actions().last()->trigger();
    EXPECT_EQ(download.count(), 1);
    menu->close();
}

// Showing the layer menu is counted once per menu shown; a click that shows no menu counts nothing.
TEST_F(ScreenCanvasViewTest, shownLayerMenusAreCounted)
{
    auto analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    Tracker::setClient(analytics);
    Tracker::setSendsEvents(true);
    const QStringList menuShown { QStringLiteral("Displayed layer hierarchy") };
    // (-60, -60) lies in the margin where there is no layer, so no menu opens and nothing is
    // recorded.
    QTest::mouseClick(canvas->viewport(), Qt::RightButton, {}, at(-60, -60));
    EXPECT_EQ(canvas->viewport()->findChild<QMenu*>(QStringLiteral("layerMenu")), nullptr);
    EXPECT_TRUE(analytics->eventNames().isEmpty());
    QTest::mouseClick(canvas->viewport(), Qt::RightButton, {}, at(150, 80));
    auto* menu = canvas->viewport()->findChild<QMenu*>(QStringLiteral("layerMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(analytics->eventNames(), menuShown);
    // Showing the menu records exactly one event, and that event carries no properties.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_TRUE(analytics->events.front().properties.isEmpty());
    menu->close();
    // The tracker client is static, so it is reset here to keep it from recording in later tests.
    Tracker::setClient(nullptr);
}

TEST_F(ScreenCanvasViewTest, headerButtonsFireOnlyWhenPressedAndReleasedInside)
{
    QSignalSpy navigate(layers, &SnapshotLayersView::navigateButtonClicked);
    // Highlighting the card gives it a header tab with buttons. The frames are read after the
    // repaint.
    layers->highlightComponentLayers(std::vector { Quendle::Identifier("card") });
    canvas->viewport()->repaint();
    ASSERT_EQ(layers->componentHeaderFrames().size(), 1u);
    ASSERT_FALSE(layers->buttonFrames().empty());
    const auto& [kind, frame] = layers->buttonFrames().front();
    EXPECT_EQ(kind, ButtonKind::navigate);
    // The displayed frame is already in document coordinates, margin included, so it is mapped
    // without at().
    const auto displayed = layers->displayedButtonFrame(frame);
    ASSERT_TRUE(displayed) << "a button lies inside its tab";
    const QPoint button = canvas->mapFromDocument(displayed->center()).toPoint();
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, button);
    // The press is inside the button but the release is 40 points below it, so no navigate signal
    // is emitted.
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, button + QPoint(0, 40));
    EXPECT_EQ(navigate.count(), 0);
    std::cerr << "button " << button.x() << "," << button.y() << " frame " << frame.x() << ","
              << frame.y() << " header " << layers->componentHeaderFrames().front().x() << ","
              << layers->componentHeaderFrames().front().y() << std::endl;
    // A press and release at the same point inside the button emits navigateButtonClicked once,
    // carrying the Card component.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, button);
    ASSERT_EQ(navigate.count(), 1);
    EXPECT_EQ(navigate.at(0).at(0).value<std::shared_ptr<Quendle::Component>>(), card);
    EXPECT_EQ(layers->selectedLayer(), nullptr) << "a header click selects nothing";
}

TEST_F(ScreenCanvasViewTest, vAsksTheOwnerOnlyWhileAVariantButtonShows)
{
    int asked = 0;
    bool handles = false;
    // The handler counts each time it is asked; its result is not checked by this test.
    layers->setVariantShortcutHandler([&] {
        ++asked;
        return handles;
    });
    // With no variant button drawn, V never reaches the handler.
    QTest::keyClick(canvas->viewport(), Qt::Key_V);
    EXPECT_EQ(asked, 0) << "no variant button yet";
    // A single Size property gives the card a variant, so its header tab can show a variant
    // button.
    card->setVariant(Quendle::Component::Variant::create(
        { std::make_shared<Quendle::Component::Variant::Property>(
            Quendle::Identifier("p"), "Size", "Large") }));
    layers->highlightComponentLayers(std::vector { Quendle::Identifier("card") });
    canvas->viewport()->repaint();
    const auto& buttons = layers->buttonFrames();
    ASSERT_TRUE(std::any_of(buttons.begin(), buttons.end(),
        [](const auto& entry) { return entry.first == ButtonKind::variant; }));
    // Buttons are recorded navigate first, whatever their places in the tab.
    EXPECT_EQ(buttons.front().first, ButtonKind::navigate);
    QTest::keyClick(canvas->viewport(), Qt::Key_V);
    EXPECT_EQ(asked, 1);
    // Once the variant button is hidden and the view repainted, V stops asking the handler again.
    layers->setDisplaysComponentVariantButton(false);
    canvas->viewport()->repaint();
    QTest::keyClick(canvas->viewport(), Qt::Key_V);
    EXPECT_EQ(asked, 1);
}

TEST_F(ScreenCanvasViewTest, componentBlocksPaintWithTheImageNotWithTheHover)
{
    // The label's position in the flattened layer list is the key under which it is mapped to a
    // Card kind.
    LayerComponentMap instances(shown.snapshot);
    const auto& flattened = *shown.snapshot->flattenedLayers();
    const auto label = std::find(flattened.begin(), flattened.end(), shown.layer("label"));
    instances.add(static_cast<std::size_t>(label - flattened.begin()),
        *componentKind(shown.layer("label"), { card }));
    layers->setComponentLayers(std::move(instances), {});
    // Highlighting every component paints the Card block as part of the image layers.
    layers->setComponentHighlightMode(ComponentHighlightMode::highlightAllComponents);
    canvas->viewport()->repaint();
    // (200, 260) lies inside the card's rect, x 100–300 and y 200–280.
    const QColor block = pixel(at(200, 260));
    EXPECT_GT(block.blue(), block.red()) << "the Card block is tinted blue";
    const int staticPaints = canvas->staticPaintCount();
    moveTo(at(30, 30));
    canvas->viewport()->repaint();
    // A hover does not cause another static paint, so the component blocks are not redrawn with
    // the outline.
    EXPECT_EQ(canvas->staticPaintCount(), staticPaints);
}

// Fetches are recorded and held pending until completeAll, so a test controls when each tile
// succeeds or fails.
class RecordingTileSource : public SnapshotTileSource
{
public:
    std::optional<QImage> cachedTile(const QString& url) const override
    {
        // Only tiles stored by a successful completeAll are reported as cached.
        if (auto found = cached.find(url); found != cached.end())
            return found->second;
        return std::nullopt;
    }
    void fetchTile(const QString& url, QObject*, std::function<void(bool)> completion) override
    {
        requests.push_back(url);
        pending.emplace_back(url, std::move(completion));
    }
    void completeAll(bool succeeded)
    {
        // The pending list is moved out first, so any fetch a completion starts is queued for the
        // next round rather than the current one.
        auto done = std::move(pending);
        pending.clear();
        for (auto& [url, completion] : done) {
            if (succeeded) {
                // A successful tile is stored before its completion runs, so the callback can find
                // it through cachedTile.
                QImage tile(4000, 4000, QImage::Format_RGB32);
                tile.fill(Qt::darkGreen);
                cached[url] = tile;
            }
            completion(succeeded);
        }
    }
    std::map<QString, QImage> cached;
    std::vector<QString> requests;
    std::vector<std::pair<QString, std::function<void(bool)>>> pending;
};

TEST_F(ScreenCanvasViewTest, tilesAreFetchedOnceAndFailingOnesOnlyABoundedNumberOfTimes)
{
    RecordingTileSource source;
    auto* image = canvas->imageLayer();
    // Two 4000 × 4000 tiles side by side make an 8000 × 4000 image.
    image->setTiles(
        { "https://t/0", "https://t/1" }, QSizeF(4000, 4000), QSizeF(8000, 4000), &source);
    canvas->viewport()->repaint();
    // The second repaint asks for nothing new while the first fetch is still pending.
    canvas->viewport()->repaint();
    // The 400-point snapshot shows only the first tile's corner.
    EXPECT_EQ(source.requests, std::vector<QString> { "https://t/0" });
    // Each round fails every pending fetch and then repaints; six rounds give the layer more
    // chances than it uses.
    for (int round = 0; round < 6; ++round) {
        source.completeAll(false);
        canvas->viewport()->repaint();
    }
    EXPECT_EQ(
        source.requests.size(), static_cast<std::size_t>(SnapshotImageLayer::maximumTileAttempts));
    // New tiles reset the count, so the same URL is fetched again and its success fills the first
    // corner with dark green.
    image->setTiles({ "https://t/0" }, QSizeF(4000, 4000), QSizeF(4000, 4000), &source);
    canvas->viewport()->repaint();
    source.completeAll(true);
    canvas->viewport()->repaint();
    EXPECT_EQ(pixel(at(10, 10)), QColor(Qt::darkGreen));
    // Unusable sizes show nothing and ask for nothing.
    source.requests.clear();
    // A tile with zero width is drawn nowhere and fetched never.
    image->setTiles({ "https://t/0" }, QSizeF(0, 4000), QSizeF(4000, 4000), &source);
    canvas->viewport()->repaint();
    EXPECT_TRUE(source.requests.empty());
}

TEST_F(ScreenCanvasViewTest, aLargeImageShowsFromACopyMadeOffTheGuiThread)
{
    // Copies left in the shared cache by earlier tests could be shown at once, so the cache is
    // emptied first.
    SnapshotImageLayer::clearSharedCache();
    QImage large(4000, 3000, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::darkCyan);
    canvas->imageLayer()->setImage(large, QStringLiteral("https://images.example/large.png"));
    // At 0.25×, the 4000 × 3000 image is drawn at 1000 × 750, which makes a smaller copy worth
    // making.
    canvas->setMagnification(0.25);
    canvas->viewport()->repaint();
    EXPECT_EQ(canvas->imageLayer()->displayedImage().width(), 4000)
        << "the full image shows until the copy is there";
    EXPECT_TRUE(Testing::waitUntil([&] {
        canvas->viewport()->repaint();
        return canvas->imageLayer()->displayedImage().width() < 4000;
    }));
    // The copy keeps the image's colour.
    EXPECT_EQ(pixel(at(200, 150)), QColor(Qt::darkCyan));
}

TEST_F(ScreenCanvasViewTest, paintsWhileACopyIsMadeDoNotAskForItAgain)
{
    SnapshotImageLayer::clearSharedCache();
    // Every worker is held, so the copy stays under way for as long as the test repaints.
    struct HeldWorkers
    {
        // One blocking task for each pool thread keeps every worker busy, so the copy job stays
        // queued.
        HeldWorkers()
        {
            for (int index = 0; index < count; ++index) {
                QThreadPool::globalInstance()->start([this] {
                    started.release();
                    held.acquire();
                });
            }
            // Construction waits until every task has started and holds its thread.
            started.acquire(count);
        }
        ~HeldWorkers() { release(); }
        // std::exchange zeroes the count, so the destructor releases nothing after an explicit
        // release.
        void release() { held.release(std::exchange(count, 0)); }

        int count = QThreadPool::globalInstance()->maxThreadCount();
        QSemaphore held;
        QSemaphore started;
    } workers;
    QImage large(4000, 3000, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::darkCyan);
    auto* image = canvas->imageLayer();
    image->setImage(large, QStringLiteral("https://images.example/once.png"));
    canvas->setMagnification(0.25);
    canvas->viewport()->repaint();
    // The first paint asks for a copy exactly once.
    EXPECT_TRUE(Testing::waitUntil([&] { return image->copyRequests() == 1; }));
    QElapsedTimer repainting;
    repainting.start();
    // Repainting for three downscale delays covers any delayed request, and each pass invalidates
    // the static layers first.
    while (repainting.elapsed() < 3 * SnapshotImageLayer::downscaleDelay) {
        // As when another copy, a tile or the grid changes the image layers.
        canvas->invalidateStaticLayers();
        canvas->viewport()->repaint();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(image->copyRequests(), 1);
    // Once the workers are freed, the queued copy runs and shows up without a second request.
    workers.release();
    EXPECT_TRUE(Testing::waitUntil([&] {
        canvas->viewport()->repaint();
        return image->displayedImage().width() < 4000;
    }));
    EXPECT_EQ(image->copyRequests(), 1);
}

TEST_F(ScreenCanvasViewTest, aNewSizeShowsTheNearestEarlierCopyUntilItsOwnArrives)
{
    SnapshotImageLayer::clearSharedCache();
    QImage large(4000, 3000, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::darkCyan);
    auto* image = canvas->imageLayer();
    image->setImage(large, QStringLiteral("https://images.example/nearest.png"));
    canvas->setMagnification(0.25);
    ASSERT_TRUE(Testing::waitUntil([&] {
        canvas->viewport()->repaint();
        return image->displayedImage().width() < 4000;
    }));
    // The width of the copy made for 0.25× is recorded for comparison.
    const int earlier = image->displayedImage().width();
    canvas->setMagnification(0.3);
    canvas->viewport()->repaint();
    // At 0.3×, the earlier smaller copy is shown until the new copy arrives; the full image is not
    // used in between.
    EXPECT_EQ(image->displayedImage().width(), earlier) << "the earlier copy, not the full image";
    EXPECT_TRUE(Testing::waitUntil([&] {
        canvas->viewport()->repaint();
        // The new copy is wider than the 0.25× one and still narrower than the original.
        return image->displayedImage().width() > earlier;
    }));
    EXPECT_LT(image->displayedImage().width(), 4000);
    EXPECT_EQ(pixel(at(200, 150)), QColor(Qt::darkCyan));
}

// Fills cut in bands of whole device rows leave exactly the pixels of one fill: no seam where
// bands meet, with or without antialiasing, at any scale and pixel ratio.
TEST(CanvasLayerBands, aBandedFillPaintsWhatOneFillPaints)
{
    // The fractional rect and translation put edges in the middle of pixels, where seams between
    // bands would show.
    const QRectF rect(13.3, 7.7, 251.4, 301.9);
    const QColor translucent(200, 50, 10, 90);
    // Twelve runs cover each mix of antialiasing, scale and device pixel ratio.
    for (const bool antialiased : { false, true }) {
        for (const double scale : { 1.0, 0.37, 2.5 }) {
            for (const double ratio : { 1.0, 2.0 }) {
                SCOPED_TRACE(testing::Message() << antialiased << " " << scale << " " << ratio);
                auto paint = [&](const std::function<void(QPainter&)>& fill) {
                    QImage image(900, 900, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing, antialiased);
                    painter.translate(3.25, 5.5);
                    painter.scale(scale, scale);
                    fill(painter);
                    painter.end();
                    return image;
                };
                const QImage once
                    = paint([&](QPainter& painter) { painter.fillRect(rect, translucent); });
                const QImage banded = paint([&](QPainter& painter) {
                    CanvasLayer::fillInBands(painter, rect, translucent);
                });
                // QImage equality compares every pixel, so any seam or double blend makes the
                // images differ.
                EXPECT_TRUE(banded == once);
            }
        }
    }
}

} // namespace
