/*
 * Tests for the collection container widgets. ScrollView stacks ScrollViewChild layers over its
 * area and keeps them up to date; the split view, opaque view, grid pattern view, two hover
 * indicators and the highlight overlay are checked alongside it. The Layer and ScrollFixture types
 * build a shown 300 × 200 scroll view over 1000 × 1000 content. In the fixture, widgets the test
 * owns are detached in the destructor so the scroll view never deletes them. HoverStage puts an
 * indicator beside a neutral neighbour and settles the mouse there first, so later mouse moves
 * produce real Enter and Leave events.
 */
#include <Moxary/Views/Collection/CollectionViewSectionDivideIndicator.h>
#include <Moxary/Views/Collection/GridPatternView.h>
#include <Moxary/Views/Collection/Highlightable.h>
#include <Moxary/Views/Collection/OpaqueView.h>
#include <Moxary/Views/Collection/ScrollView.h>
#include <Moxary/Views/Collection/ScrollViewChild.h>
#include <Moxary/Views/Collection/SectionCollapseIndicator.h>
#include <Moxary/Views/Collection/SplitView.h>
#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// A layer owns its widget through the unique_ptr. It hands the scroll view that widget and an
// optional handler, and the handler is left empty unless a test sets it.
struct Layer : ScrollViewChild
{
    Layer() { widget = std::make_unique<QWidget>(); }
    QWidget* view() const override { return widget.get(); }
    std::function<void()> parentScrollViewBoundsChangeHandler() const override { return handler; }

    std::unique_ptr<QWidget> widget;
    std::function<void()> handler;
};

// Members are destroyed in reverse order: accessory, the layers, the scroll view, then the
// content.
struct ScrollFixture : ::testing::Test
{
    ScrollFixture()
    {
        content.resize(1000, 1000);
        scroll.setWidget(&content);
        scroll.resize(300, 200);
        scroll.show();
    }
    ~ScrollFixture() override
    {
        // The layers' widgets belong to the layers; take them back before the scroll view goes.
        for (auto* layer : { &lower, &upper })
            layer->widget->setParent(nullptr);
        accessory.setParent(nullptr);
        // `content` is declared before the scroll view, so it outlives it. takeWidget gives
        // ownership back, so the scroll view's destruction does not delete a stack object.
        scroll.takeWidget();
    }

    QWidget content;
    ScrollView scroll;
    Layer lower;
    Layer upper;
    QWidget accessory;
};

} // namespace

TEST_F(ScrollFixture, ChildLayersCoverTheAreaStayUnderTheAccessoryAndLeaveWhenRemoved)
{
    // stray has no place in the scroll view's children list, so the reload below is expected to
    // detach it. That leaves its parent null, and the later destruction order is harmless.
    QWidget stray(&scroll); // added directly by an owner: not a layer, the content or a scroll bar
    QWidget elsewhere;
    // The layer starts under another parent; the later reload must move it into the scroll view.
    upper.widget->setParent(&elsewhere);
    accessory.resize(20, 10);
    scroll.setLeftAccessoryView(&accessory);
    // children() hands out the list by reference. Assigning to it only records the layers, and
    // nothing is reparented until reloadSubviews.
    scroll.children() = { &lower };
    scroll.reloadSubviews();
    EXPECT_EQ(stray.parentWidget(), nullptr);
    EXPECT_EQ(accessory.parentWidget(), &scroll);
    // The accessory keeps its own 20 × 10 size and sits 12 in from the top-left corner, while each
    // layer is stretched to the whole scroll rect.
    EXPECT_EQ(accessory.pos(), QPoint(12, 12));
    EXPECT_EQ(lower.widget->geometry(), scroll.rect());
    EXPECT_TRUE(scroll.viewport()->parentWidget() == &scroll);

    // A layer added later goes under the accessory, above the first layer.
    scroll.children().push_back(&upper);
    scroll.reloadSubviews();
    EXPECT_EQ(upper.widget->parentWidget(), &scroll);
    // Direct children come back in stacking order, lowest first, so their indices show which
    // widget is drawn above which.
    const auto order = scroll.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto at = [&](const QWidget* w) { return order.indexOf(const_cast<QWidget*>(w)); };
    EXPECT_LT(at(lower.widget.get()), at(upper.widget.get()));
    EXPECT_LT(at(upper.widget.get()), at(&accessory));

    // Resizing alone, with no reload, must keep the layers covering the new bounds.
    scroll.resize(400, 260);
    EXPECT_EQ(upper.widget->geometry(), QRect(0, 0, 400, 260));

    // Removing a layer from the list changes nothing until the reload.
    scroll.children() = { &upper };
    EXPECT_EQ(lower.widget->parentWidget(), &scroll);
    scroll.reloadSubviews();
    EXPECT_EQ(lower.widget->parentWidget(), nullptr);
    // The reload detaches strays and removed layers but leaves the scroll bars attached.
    EXPECT_NE(scroll.verticalScrollBar()->parentWidget(), nullptr);
}

TEST_F(ScrollFixture, LayersHearOfScrollingAlsoAfterTheContentViewChanged)
{
    int moves = 0;
    lower.handler = [&] { ++moves; };
    // The reload must accept a layer whose handler is empty and only call the ones that are set.
    scroll.children() = { &lower, &upper }; // upper has no handler
    scroll.reloadSubviews();
    scroll.verticalScrollBar()->setValue(50);
    EXPECT_EQ(moves, 1);
    scroll.takeWidget(); // the old viewport goes with its children
    // After the content view is replaced, the scroll notifications must still reach lower's
    // handler, so the count goes from 1 to 2.
    scroll.setContentView(new QWidget);
    scroll.verticalScrollBar()->setValue(80);
    EXPECT_EQ(moves, 2);
}

TEST(SplitView, DividersHaveNoThicknessInTheSeparatorColour)
{
    SplitView split(Qt::Horizontal);
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    split.setHandleWidth(6);
    // A handle width of 6 is set, yet the divider thickness must stay 0.
    EXPECT_EQ(split.dividerThickness(), 0);
    EXPECT_EQ(SplitView::dividerColor(), Colors::separatorColor());
}

TEST(OpaqueView, CoversWhatIsBehindItEvenWithATranslucentColour)
{
    QWidget parent;
    parent.resize(40, 40);
    auto* view = new OpaqueView(QColor(255, 0, 0, 40), &parent);
    view->setGeometry(0, 0, 40, 40);
    EXPECT_TRUE(view->testAttribute(Qt::WA_OpaquePaintEvent));
    // The fill colour has alpha 40, but the grab reads fully opaque red, so nothing behind the
    // view shows through.
    EXPECT_EQ(view->grab().toImage().pixelColor(20, 20), QColor(255, 0, 0));
}

namespace {

// A delegate that overrides the dot size with 3 × 1, which the magnification test then expects in
// place of the view's own size.
struct Spacing : GridPatternViewDelegate
{
    qreal gridPatternLength() const override { return 10; }
    QSizeF gridDotSize() const override { return { 3, 1 }; }
};

} // namespace

TEST(GridPatternView, SmallDocumentsAreCentredWithHalvesRoundedAwayFromZero)
{
    // The 20 here matches the 20-point dot spacing the tests below check; the 80 in the next test
    // is the inset they call the margin.
    GridPatternView view(20, 0, std::nullopt);
    QWidget document;
    document.resize(197, 500);
    view.setDocumentView(&document);
    view.resize(200, 100);
    // 3 points narrower: −1.5 rounds to −2; taller than the view: scrolls normally and is clamped.
    EXPECT_EQ(view.constrainBoundsOrigin(QRectF(30, 40, 200, 100)), QPointF(-2, 40));
    // Vertically the document scrolls as usual and is clamped to 500 − 100 = 400.
    EXPECT_EQ(view.constrainBoundsOrigin(QRectF(30, 900, 200, 100)), QPointF(-2, 400));
    view.setProposedOrigin({ 0, 60 });
    // The proposed origin (0, 60) combines with the horizontal centring offset −2 to move the
    // document to (2, −60).
    EXPECT_EQ(document.pos(), QPoint(2, -60));
    // The view is detached from the document before the test ends. The document is unparented too,
    // because the view may have become its parent, and it is a stack object.
    view.setDocumentView(nullptr);
    document.setParent(nullptr);
}

TEST(GridPatternView, DotsFollowTheGridTheMarginTheMagnificationAndTheDelegate)
{
    GridPatternView view(20, 80, std::nullopt);
    QWidget document;
    view.resize(400, 400);
    view.setDocumentView(&document);

    // The inset leaves nothing of a 150-point document: no dots at all.
    document.resize(150, 150);
    // Removing the 80-point inset from each side of a 150-point document leaves a negative width,
    // so dotRects() is empty.
    EXPECT_TRUE(view.dotRects().empty());

    // A 300-point document leaves (80, 80, 140, 140) out; the dots lie on multiples of 20 and
    // none falls strictly inside that area.
    document.resize(300, 300);
    const auto dots = view.dotRects();
    ASSERT_FALSE(dots.empty());
    const QRectF area(80, 80, 140, 140);
    for (const auto& dot : dots) {
        EXPECT_EQ(dot.size(), QSizeF(2, 2));
        EXPECT_EQ(std::fmod(dot.x(), 20), 0) << dot.x();
        EXPECT_FALSE(
            area.contains(dot.topLeft()) && dot.x() > area.left() && dot.x() < area.right())
            << dot.x() << "," << dot.y();
    }
    EXPECT_TRUE(std::any_of(dots.begin(), dots.end(), [](const QRectF& d) {
        return d.topLeft() == QPointF(60, 220);
    })) << "the columns beside the document include its bottom edge when the run lands on it";

    // Dots stay 2 × 2 down to 0.51, and at 0.5 they double to 4 × 4, so the step happens at or
    // below half magnification.
    view.setMagnification(0.51);
    EXPECT_EQ(view.dotRects().front().size(), QSizeF(2, 2));
    view.setMagnification(0.5);
    EXPECT_EQ(view.dotRects().front().size(), QSizeF(4, 4));

    {
        Spacing spacing;
        view.setDelegate(&spacing);
        EXPECT_EQ(view.dotRects().front().size(), QSizeF(3, 1));
    }
    // A delegate that went away gives the view its own rule back.
    EXPECT_EQ(view.dotRects().front().size(), QSizeF(4, 4));
    view.setDocumentView(nullptr);
}

TEST(GridPatternView, WithoutAMarginThePatternFillsTheWholeBoundsAndPaints)
{
    GridPatternView view(20, 0, Colors::secondaryBackgroundColor());
    QWidget document;
    document.resize(600, 600);
    view.resize(100, 60);
    view.setDocumentView(&document);
    document.hide(); // let the pattern show where the document would be
    view.setProposedOrigin({ 5, 0 });
    // Columns at 20, 40, 60, 80, 100 (5 ≤ x < 105) and rows at 0, 20, 40.
    EXPECT_EQ(view.dotRects().size(), 15u);
    const QImage image = view.grab().toImage();
    // With the origin at x 5, the dot at document (20, 20) shows at view (15, 20). One pixel in,
    // it must differ from the background, while (25, 30), between dots, must match it.
    EXPECT_NE(image.pixelColor(15 + 1, 20 + 1), Colors::secondaryBackgroundColor().resolve())
        << "a dot at document (20, 20)";
    EXPECT_EQ(image.pixelColor(25, 30), Colors::secondaryBackgroundColor().resolve());
    view.setDocumentView(nullptr);
}

namespace {

// The first moves into a new window deliver Enter without recording the widget under the mouse,
// so the next Leave would be lost; two moves settle the pointer in a neutral widget.
void settleMouseIn(QWidget* neutral)
{
    QTest::mouseMove(neutral->window(), neutral->mapTo(neutral->window(), QPoint(1, 1)));
    QTest::mouseMove(neutral, QPoint(2, 2));
}

// An indicator in a window beside a neutral neighbour, with the pointer resting on the neighbour.
template <typename Indicator> struct HoverStage
{
    // window is declared first, so it exists when the initialisers create its two children, and it
    // deletes them when the stage goes.
    HoverStage(QSize size, QRect indicatorFrame, QRect neighbourFrame)
        : indicator(new Indicator(&window))
        , neighbour(new QWidget(&window))
    {
        window.resize(size);
        indicator->setGeometry(indicatorFrame);
        neighbour->setGeometry(neighbourFrame);
        window.show();
        settleMouseIn(neighbour);
    }

    QWidget window;
    Indicator* indicator;
    QWidget* neighbour;
};

} // namespace

TEST(SectionDivideIndicator, MarkerSizesFollowTheirLimits)
{
    struct Case
    {
        qreal height;
        qreal line;
        qreal button;
    };
    const Case cases[] = {
        { 100, 15, 56 }, // short: 15 % of the height
        { 300, 77, 180 }, // the lines end 60 points from the edges
        { 1000, 107, 240 }, // tall: never more than 240
    };
    for (const auto& c : cases) {
        // metrics() is a static function of the height alone, so no widget is needed. Each failure
        // prints the height of its case.
        const auto m = CollectionViewSectionDivideIndicator::metrics(c.height);
        EXPECT_DOUBLE_EQ(m.lineHeight, c.line) << c.height;
        EXPECT_DOUBLE_EQ(m.buttonHeight, c.button) << c.height;
    }
}

TEST(SectionDivideIndicator, ShowsOnHoverAndSplitsBeforeOrAfterItsItem)
{
    HoverStage<CollectionViewSectionDivideIndicator> stage(
        QSize(100, 300), QRect(40, 0, 20, 300), QRect(0, 0, 30, 300));
    auto* indicator = stage.indicator;
    auto* neighbour = stage.neighbour;
    QWidget& window = stage.window;
    QSignalSpy requests(indicator, &CollectionViewSectionDivideIndicator::divideRequested);
    EXPECT_FALSE(indicator->button()->isVisible());

    QTest::mouseMove(&window, QPoint(50, 10));
    EXPECT_TRUE(indicator->showsMarker());
    ASSERT_TRUE(indicator->button()->isVisible());
    // The 300-point stage gives the 180 button height from the middle row of the metrics table.
    EXPECT_EQ(indicator->button()->height(), 180);

    QTest::mouseClick(indicator->button(), Qt::LeftButton);
    EXPECT_EQ(requests.count(), 0) << "without an index path and position nothing happens";
    indicator->setItemIndexPath(IndexPath { 2, 4 });
    indicator->setPosition(CollectionViewSectionDivideIndicator::Position::after);
    // With position `after` the request names the next item (2, 5); with `before` it names the
    // item itself (2, 4).
    QTest::mouseClick(indicator->button(), Qt::LeftButton);
    indicator->setPosition(CollectionViewSectionDivideIndicator::Position::before);
    QTest::mouseClick(indicator->button(), Qt::LeftButton);
    ASSERT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.at(0).at(0).value<IndexPath>(), (IndexPath { 2, 5 }));
    EXPECT_EQ(requests.at(1).at(0).value<IndexPath>(), (IndexPath { 2, 4 }));

    // Moving onto the neighbour causes a Leave, which must hide the button again.
    QTest::mouseMove(neighbour, QPoint(5, 5));
    EXPECT_FALSE(indicator->button()->isVisible());
}

namespace {

// A section whose collapsed state is fixed when it is built, so each configure() call below sets
// the state the indicator shows.
struct TestSection : SectionHeaderViewSectionRepresenting
{
    explicit TestSection(bool collapsed)
        : collapsed(collapsed)
    { }
    bool isCollapsed() const override { return collapsed; }
    bool collapsed;
};

} // namespace

TEST(SectionCollapseIndicator, RestAndHoverLooksAndClicksAskTheOpposite)
{
    HoverStage<SectionCollapseIndicator> stage(
        QSize(100, 200), QRect(10, 10, 20, 180), QRect(50, 0, 50, 200));
    auto* indicator = stage.indicator;
    auto* neighbour = stage.neighbour;
    QSignalSpy expand(indicator, &SectionCollapseIndicator::expandRequested);
    QSignalSpy collapse(indicator, &SectionCollapseIndicator::collapseRequested);

    QTest::mouseClick(indicator, Qt::LeftButton);
    EXPECT_EQ(expand.count() + collapse.count(), 0) << "no section yet";

    const auto collapsed = std::make_shared<TestSection>(true);
    indicator->configure(collapsed);
    // A null section does not clear the one set before; the indicator still reports `collapsed`.
    indicator->configure(nullptr); // keeps the section
    EXPECT_EQ(indicator->section(), collapsed);
    EXPECT_EQ(indicator->barWidth(), 4);
    EXPECT_EQ(indicator->outlineOpacity(), 1);
    EXPECT_EQ(indicator->arrowOpacity(), 0);
    EXPECT_TRUE(indicator->arrowsTurned());

    // Hovering widens the bar from 4 to 8 and shows the arrows. Leaving brings the bar back to 4,
    // but a collapsed section keeps its outline at opacity 1.
    QTest::mouseMove(&stage.window, QPoint(20, 60));
    EXPECT_EQ(indicator->barWidth(), 8);
    EXPECT_EQ(indicator->arrowOpacity(), 1);
    QTest::mouseMove(neighbour, QPoint(10, 100));
    EXPECT_EQ(indicator->barWidth(), 4);
    EXPECT_EQ(indicator->outlineOpacity(), 1) << "a collapsed section keeps its outline";

    // Clicks ask for the opposite of the current state: a collapsed section asks to expand, an
    // expanded one asks to collapse.
    QTest::mouseClick(indicator, Qt::LeftButton);
    EXPECT_EQ(expand.count(), 1);
    indicator->configure(std::make_shared<TestSection>(false));
    EXPECT_EQ(indicator->outlineOpacity(), 0);
    QTest::mouseClick(indicator, Qt::LeftButton);
    EXPECT_EQ(collapse.count(), 1);
}

TEST(Highlightable, TheTintShowsHoldsAndGoes)
{
    QWidget header;
    header.resize(200, 30);
    header.show();
    // With animation on, the two calls each add an overlay named "highlightOverlay". Both overlays
    // cover the header and follow it when it is resized.
    Motion::setInstant(false);
    highlight(&header);
    highlight(&header);
    Motion::setInstant(true);
    const auto overlays = header.findChildren<QWidget*>(QStringLiteral("highlightOverlay"));
    ASSERT_EQ(overlays.size(), 2);
    EXPECT_EQ(overlays.front()->geometry(), header.rect());
    header.resize(240, 40);
    EXPECT_EQ(overlays.front()->geometry(), header.rect());
    const QColor tint = header.grab().toImage().pixelColor(100, 15);
    EXPECT_NE(tint, QColor(Qt::white)) << "the tint shows at once";

    for (auto* overlay : overlays)
        delete overlay;
    // The overlay made here is expected to be scheduled for deferred deletion. Sending the posted
    // DeferredDelete events runs that deletion before the check.
    highlight(&header); // motion off: the flash ends at once
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(header.findChildren<QWidget*>(QStringLiteral("highlightOverlay")).isEmpty());
}
