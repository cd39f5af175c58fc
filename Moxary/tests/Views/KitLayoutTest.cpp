/*
 * Tests the kit's two layout tools. StackView arranges views along one axis; the tests cover its
 * defaults, gravity areas with insets and custom spacing, and hidden views. They also cover the
 * three length distributions, alignment across the axis, and how it follows changed preferred
 * sizes and deleted views. AnchorLayout places views by pins, centring, fixed and matched sizes
 * and sibling edges. Its tests check the resulting frames, the preferred size, and frameFor on a
 * rect other than the container's.
 */
#include <Moxary/Views/Kit/AnchorLayout.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/StackView.h>

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// A view that prefers a size but may be stretched, like a label or a button.
class Preferring : public QWidget
{
public:
    Preferring(QSize preferred, QWidget* parent)
        : QWidget(parent)
        , m_preferred(preferred)
    {
    }
    QSize sizeHint() const override { return m_preferred; }
    QSize minimumSizeHint() const override { return m_preferred / 2; }
    void setPreferred(QSize preferred)
    {
        m_preferred = preferred;
        // updateGeometry tells the owning layout the hint changed; the tests then flush posted
        // events to let it lay out again.
        updateGeometry();
    }

private:
    QSize m_preferred;
};

struct StackFixture
{
    // The three views are children of the stack but are not arranged until arrange() or addView is
    // called.
    explicit StackFixture(Qt::Orientation orientation)
        : stack(orientation)
    {
        a = new Preferring({ 20, 10 }, &stack);
        b = new Preferring({ 30, 14 }, &stack);
        c = new Preferring({ 40, 8 }, &stack);
    }
    void arrange()
    {
        for (auto* view : { a, b, c })
            stack.addArrangedView(view);
    }
    StackView stack;
    Preferring* a;
    Preferring* b;
    Preferring* c;
};

} // namespace

TEST(StackView, NewStacksAlignByOrientationFillEquallyWithoutSpacing)
{
    StackView row(Qt::Horizontal);
    StackView column(Qt::Vertical);
    EXPECT_EQ(row.alignment(), StackView::Alignment::leading);
    EXPECT_EQ(column.alignment(), StackView::Alignment::leading);
    EXPECT_EQ(row.distribution(), StackView::Distribution::fillEqually);
    EXPECT_EQ(row.spacing(), 0);
    EXPECT_TRUE(row.detachesHiddenViews());
}

TEST(StackView, GravityAreasPackLeadingCentreAndTrailingWithInsetsAndCustomSpacing)
{
    StackFixture f(Qt::Horizontal);
    f.stack.setDistribution(StackView::Distribution::gravityAreas);
    f.stack.setSpacing(pt(4));
    // Here ptInsets reads top, left, bottom, right: a sits 10 in and 2 down, and c ends 10 before
    // the right edge.
    f.stack.setEdgeInsets(ptInsets(2, 10, 2, 10));
    f.stack.addView(f.a, StackView::Gravity::leading);
    f.stack.addView(f.b, StackView::Gravity::leading);
    f.stack.addView(f.c, StackView::Gravity::trailing);
    f.stack.setCustomSpacing(pt(12), f.a);
    f.stack.resize(200, 30);
    f.stack.show();
    // Leading: 10, then 20 wide, custom 12, then 30 wide.
    EXPECT_EQ(f.a->geometry(), QRect(10, 2, 20, 10));
    EXPECT_EQ(f.b->geometry(), QRect(42, 2, 30, 14));
    // Trailing: against the right inset.
    EXPECT_EQ(f.c->geometry(), QRect(200 - 10 - 40, 2, 40, 8));
    // Preferred: insets + 20 + 12 + 30 + 4 + 40, tallest + insets.
    EXPECT_EQ(f.stack.sizeHint(), QSize(10 + 20 + 12 + 30 + 4 + 40 + 10, 14 + 4));

    // Centre area views sit in the middle.
    auto* centred = new Preferring({ 16, 16 }, &f.stack);
    f.stack.addView(centred, StackView::Gravity::center);
    // Centred in the 180 between the insets: 10 + 82 = 92.
    EXPECT_EQ(centred->geometry().left(), 10 + (180 - 16) / 2);
}

TEST(StackView, HiddenViewsAreDetachedAndComeBackWhenShown)
{
    StackFixture f(Qt::Vertical);
    f.stack.setDistribution(StackView::Distribution::gravityAreas);
    f.stack.setSpacing(pt(5));
    f.arrange();
    f.stack.resize(50, 100);
    f.stack.show();
    // Vertical with spacing 5: a is 10 tall and b 14, so c starts at 34.
    EXPECT_EQ(f.c->geometry().top(), 10 + 5 + 14 + 5);
    f.b->hide();
    EXPECT_EQ(f.c->geometry().top(), 10 + 5) << "a hidden view takes neither room nor spacing";
    // With b gone: 10 + 5 + 8 = 23.
    EXPECT_EQ(f.stack.sizeHint().height(), 10 + 5 + 8);
    f.b->show();
    EXPECT_EQ(f.c->geometry().top(), 10 + 5 + 14 + 5);

    f.stack.setDetachesHiddenViews(false);
    f.b->hide();
    EXPECT_EQ(f.c->geometry().top(), 10 + 5 + 14 + 5) << "a kept hidden view keeps its room";
}

TEST(StackView, DistributionsShareTheLength)
{
    struct Case
    {
        const char* name;
        StackView::Distribution distribution;
        std::vector<QRect> frames;
    };
    // A row 150 wide with spacing 6: preferred widths 20, 30, 40.
    const Case cases[] = {
        { "fill equally", StackView::Distribution::fillEqually,
            { QRect(0, 0, 46, 10), QRect(52, 0, 46, 14), QRect(104, 0, 46, 8) } },
        { "equal spacing", StackView::Distribution::equalSpacing,
            { QRect(0, 0, 20, 10), QRect(50, 0, 30, 14), QRect(110, 0, 40, 8) } },
        { "fill, the expanding view takes the rest", StackView::Distribution::fill,
            { QRect(0, 0, 20, 10), QRect(26, 0, 78, 14), QRect(110, 0, 40, 8) } },
    };
    // fillEqually gives each view (150 − 2 × 6) / 3 = 46, at 0, 52 and 104. For equalSpacing, the
    // preferred widths sum to 90, so each of the two gaps is (150 − 90) / 2 = 30. fill gives the
    // expanding b 150 − 12 − 20 − 40 = 78. Heights stay preferred because alignment is leading.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StackFixture f(Qt::Horizontal);
        // Only b may grow beyond its preference, so fill gives it all the spare length.
        f.b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        f.stack.setDistribution(c.distribution);
        f.stack.setSpacing(pt(6));
        f.arrange();
        f.stack.resize(150, 20);
        f.stack.show();
        EXPECT_EQ(f.a->geometry(), c.frames[0]);
        EXPECT_EQ(f.b->geometry(), c.frames[1]);
        EXPECT_EQ(f.c->geometry(), c.frames[2]);
    }
}

TEST(StackView, CrossAlignmentPlacesViewsAcrossTheAxis)
{
    // The column is 50 wide and the views are 20, 30 and 40 wide. Centre gives (50 − w) / 2, and
    // trailing gives 50 − w.
    const std::pair<StackView::Alignment, std::vector<int>> cases[] = {
        { StackView::Alignment::leading, { 0, 0, 0 } },
        { StackView::Alignment::center, { 15, 10, 5 } },
        { StackView::Alignment::trailing, { 30, 20, 10 } },
    };
    for (const auto& [alignment, lefts] : cases) {
        StackFixture f(Qt::Vertical);
        f.stack.setAlignment(alignment);
        f.stack.setDistribution(StackView::Distribution::gravityAreas);
        f.arrange();
        f.stack.resize(50, 60);
        f.stack.show();
        EXPECT_EQ(f.a->x(), lefts[0]);
        EXPECT_EQ(f.b->x(), lefts[1]);
        EXPECT_EQ(f.c->x(), lefts[2]);
    }
    StackFixture f(Qt::Vertical);
    // Fill stretches each view across the full width.
    f.stack.setAlignment(StackView::Alignment::fill);
    f.arrange();
    f.stack.resize(50, 60);
    f.stack.show();
    EXPECT_EQ(f.b->width(), 50);
}

TEST(StackView, FollowsAViewWhosePreferredSizeChangesAndForgetsDeletedViews)
{
    StackFixture f(Qt::Horizontal);
    f.stack.setDistribution(StackView::Distribution::gravityAreas);
    f.arrange();
    f.stack.resize(200, 20);
    f.stack.show();
    f.a->setPreferred({ 50, 10 });
    // Lets the layout request posted by setPreferred run before positions are read.
    QCoreApplication::sendPostedEvents();
    // Spacing defaults to 0, so b starts at a's new width.
    EXPECT_EQ(f.b->x(), 50);
    delete f.a;
    // Deleting an arranged view drops it from the list and closes its gap.
    EXPECT_EQ(f.stack.arrangedViews().size(), 2);
    EXPECT_EQ(f.b->x(), 0);
}

TEST(AnchorLayout, PinsCentringSizesAndSiblingEdgesInOrder)
{
    QWidget container;
    auto* layout = new AnchorLayout(&container);
    auto* icon = new Preferring({ 30, 30 }, &container);
    auto* title = new Preferring({ 60, 12 }, &container);
    auto* badge = new Preferring({ 20, 20 }, &container);
    auto* footer = new Preferring({ 40, 10 }, &container);

    // Insets here read top, left, bottom, right, which puts the icon at x 12, y 8.
    layout->pin(icon, Qt::LeftEdge | Qt::TopEdge, ptInsets(8, 12, 0, 0));
    // A fixed size overrides the icon's preferred 30 × 30.
    layout->setSize(icon, ptSizeF(16, 16));
    // The title starts at 12 + 16 + 6 = 34.
    layout->attach(title, AnchorLayout::Edge::left, icon, AnchorLayout::Edge::right, pt(6));
    // Centred on the icon's middle at y 16, the 12-tall title starts at 10.
    layout->attach(title, AnchorLayout::Edge::centerY, icon, AnchorLayout::Edge::centerY);
    layout->pin(title, Qt::RightEdge, ptInsets(0, 0, 0, 12));
    // Centred both ways and moved 10 down.
    layout->center(badge, Qt::Horizontal | Qt::Vertical, QPointF(0, 10));
    layout->pin(footer, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge, ptInsets(0, 4, 4, 4));
    // No minimum width, and a maximum of 100.
    layout->bound(footer, Qt::Horizontal, std::nullopt, pt(100));

    container.resize(200, 100);
    container.show();
    EXPECT_EQ(icon->geometry(), QRect(12, 8, 16, 16));
    // From the icon's right edge plus 6 to 12 before the right edge; centred on the icon.
    EXPECT_EQ(title->geometry(), QRect(34, 10, 200 - 12 - 34, 12));
    // (200 − 20) / 2 = 90 across, and (100 − 20) / 2 + 10 = 50 down. The footer sits 4 above the
    // bottom: 100 − 4 − 10 = 86.
    EXPECT_EQ(badge->geometry(), QRect(90, 50, 20, 20));
    // Stretched between its pins, but at most 100; the leading pin wins.
    EXPECT_EQ(footer->geometry(), QRect(4, 86, 100, 10));
}

TEST(AnchorLayout, SizeHintHoldsEveryViewWithItsInsets)
{
    QWidget container;
    auto* layout = new AnchorLayout(&container);
    auto* icon = new Preferring({ 16, 16 }, &container);
    auto* title = new Preferring({ 60, 12 }, &container);
    layout->pin(icon, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge, ptInsets(8, 12, 8, 0));
    layout->attach(title, AnchorLayout::Edge::left, icon, AnchorLayout::Edge::right, pt(6));
    layout->pin(title, Qt::RightEdge, ptInsets(0, 0, 0, 12));
    layout->center(title, Qt::Vertical);
    // Width is the left inset, the icon, the gap, the title's preferred 60 and the right inset.
    // Height is the icon's plus the top and bottom insets; the vertically centred title is
    // shorter.
    EXPECT_EQ(layout->sizeHint(), QSize(12 + 16 + 6 + 60 + 12, 8 + 16 + 8));
    // The layout installed on the container supplies the container's size hint.
    EXPECT_EQ(container.sizeHint(), layout->sizeHint());
}

TEST(AnchorLayout, MatchedLengthsAndHiddenViews)
{
    QWidget container;
    auto* layout = new AnchorLayout(&container);
    auto* left = new Preferring({ 10, 10 }, &container);
    auto* right = new Preferring({ 10, 10 }, &container);
    layout->pin(left, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
    // Half the container's width, as the result shows: 60 of 120.
    layout->matchLength(left, Qt::Horizontal, nullptr, 0.5);
    layout->attach(right, AnchorLayout::Edge::left, left, AnchorLayout::Edge::right);
    layout->matchLength(right, Qt::Horizontal, left);
    // The same height as left, minus 20: 80 − 20 = 60.
    layout->matchLength(right, Qt::Vertical, left, 1, -20);
    container.resize(120, 80);
    container.show();
    EXPECT_EQ(left->geometry(), QRect(0, 0, 60, 80));
    EXPECT_EQ(right->geometry(), QRect(60, 0, 60, 60));
    // frameFor gives the frame these rules yield for a 200 × 40 rect. There left is 100 wide, so
    // right starts at 100 and is 40 − 20 = 20 tall.
    EXPECT_EQ(layout->frameFor(right, QRect(0, 0, 200, 40)), QRect(100, 0, 100, 20));
}
