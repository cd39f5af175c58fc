/*
 * Tests the grid layout that turns a width, an item size and per-section sources into header, item
 * and footer frames, and the SectionFrameList that answers queries over those frames.
 * GridLayoutGeometry::columnCount fits as many items and gaps as the width allows. compute stacks
 * each section's header, its rows of items and its footer downwards, and any input it cannot lay
 * out leaves the whole result without frames. SectionFrameList then reads the frames back by
 * index, by vertical band and as a total content height. Error's informative text and the reuse
 * identifier of a type are checked at the end.
 */
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/GridLayoutGeometry.h>
#include <Moxary/Foundation/ReuseIdentifier.h>
#include <Moxary/Foundation/SectionFrameList.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Moxary;

namespace {

using Geometry = GridLayoutGeometry;

// Parameters for a grid with items 100 by 50, the given horizontal gap and a vertical gap of 20
// between rows; everything else keeps its default.
Geometry::Parameters grid(qreal width, qreal itemWidth = 100, qreal gap = 10)
{
    Geometry::Parameters p;
    p.width = width;
    p.itemSize = QSizeF(itemWidth, 50);
    p.interitemHorizontalMargin = gap;
    p.interitemVerticalMargin = 20;
    return p;
}

// Fails the current test when the result carries no frames, yet still returns an empty list so the
// caller has something to read.
const std::vector<SectionFrames>& framesOf(const Geometry::Result& result)
{
    static const std::vector<SectionFrames> none;
    EXPECT_TRUE(result.frames.has_value());
    return result.frames ? *result.frames : none;
}

} // namespace

TEST(GridLayoutGeometry, ColumnCountIncludesAnExactFitAndRefusesUnusableInput)
{
    constexpr qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    constexpr qreal inf = std::numeric_limits<qreal>::infinity();
    struct Case
    {
        qreal available, itemWidth, gap;
        int columns;
    };
    // A column count of -1 means the input was refused; 0 means the input was usable but no item
    // fits.
    const Case cases[] = {
        { 320, 100, 10, 3 }, // 3 × 100 + 2 × 10 = 320 exactly
        { 319.99, 100, 10, 2 },
        { 99, 100, 10, 0 },
        { 100, 100, 10, 1 },
        { -5, 100, 10, 0 },
        { 0.3, 0.1, 0, 3 }, // 3 × 0.1 rounds above 0.3 in binary: still the exact test decides
        { 320, 0, 0, -1 }, // columns that take no room would never stop
        { 320, -100, 10, -1 },
        { 320, 100, -10, -1 },
        { nan, 100, 10, -1 },
        { inf, 100, 10, -1 },
        { 320, nan, 10, -1 },
        { 320, 1e30, 10, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available << " " << c.itemWidth << " " << c.gap);
        const int n = Geometry::columnCount(c.available, c.itemWidth, c.gap);
        // Whether 3 × 0.1 fits inside 0.3 depends on binary rounding, so the expected count is
        // worked out with the same comparison instead of being written down.
        if (c.available == 0.3)
            EXPECT_EQ(n, 3 * 0.1 <= 0.3 ? 3 : 2);
        else
            EXPECT_EQ(n, c.columns);
    }
}

TEST(GridLayoutGeometry, FramesOfSectionsRowsHeadersAndFooters)
{
    auto p = grid(400);
    p.insets = QMarginsF(40, 7, 0, 9); // left, top, right, bottom: 360 available -> 3 columns
    p.topMargin = 3;
    Geometry::Sources sources;
    // Section 0 fills one row of three and one item of a second row, section 1 is empty and
    // section 2 holds one item; footers are as tall as their section index, so 0, 1 and 2.
    sources.itemCounts = { 4, 0, 1 };
    sources.headerHeight = [](int s) { return s == 1 ? 0.0 : 30.0; };
    sources.footerHeight = [](int s) { return qreal(s); };
    const auto result = Geometry::compute(p, sources);
    ASSERT_EQ(result.columnCount, 3);
    // Centred on the full width, not within the insets.
    EXPECT_DOUBLE_EQ(result.calculatedHorizontalMargin, (400 - 300 - 20) * 0.5);
    const auto& frames = framesOf(result);
    ASSERT_EQ(frames.size(), 3u);

    // Section 0's header starts at inset top 7 plus top margin 3, so y = 10, and its items start
    // at 10 + 30 = 40. Columns step by 100 + 10, the second row starts at 40 + 50 + 20 = 110, and
    // no vertical gap follows the last row, so the footer sits at 160.
    const std::vector<QRectF> firstItems = { QRectF(40, 40, 100, 50), QRectF(150, 40, 100, 50),
        QRectF(260, 40, 100, 50), QRectF(40, 110, 100, 50) };
    EXPECT_EQ(frames[0].itemFrames, firstItems);
    // Headers and footers span the full width from x = 0 when supplementary views are not inset.
    EXPECT_EQ(frames[0].headerFrame, QRectF(0, 10, 400, 30));
    // No items in the middle section: its footer starts right under its (empty) header.
    EXPECT_EQ(frames[0].footerFrame, QRectF(0, 160, 400, 0));
    EXPECT_EQ(frames[1].headerFrame, QRectF(0, 160, 400, 0));
    EXPECT_EQ(frames[1].footerFrame, QRectF(0, 160, 400, 1));
    // Section 2 continues at 160 + 1, below section 1's footer; its footer ends at 241 + 2 = 243,
    // and the content height adds the bottom inset of 9.
    EXPECT_EQ(frames[2].headerFrame, QRectF(0, 161, 400, 30));
    EXPECT_EQ(frames[2].itemFrames, std::vector<QRectF> { QRectF(40, 191, 100, 50) });
    EXPECT_EQ(frames[2].footerFrame, QRectF(0, 241, 400, 2));
    EXPECT_DOUBLE_EQ(SectionFrameList(frames).contentHeight(p.insets.bottom()), 243 + 9);
}

TEST(GridLayoutGeometry, InsetSupplementaryViewsAndDelegateSizes)
{
    // Three columns of 100 with two gaps of 10 take 320 of the 330, leaving a margin of 5 on each
    // side; with supplementary views inset, the header and footer take that x and the 320 width.
    auto p = grid(330);
    p.insetsSupplementaryViews = true;
    Geometry::Sources sources;
    sources.itemCounts = { 4 };
    sources.headerHeight = [](int) { return 10.0; };
    // Items of different heights in a row: the next row starts below the tallest; a wider item
    // moves its own x but the column count still comes from the default size.
    sources.itemSize = [](int, int item) {
        return item == 1 ? QSizeF(100, 80) : item == 2 ? QSizeF(120, 50) : QSizeF(100, 50);
    };
    const auto result = Geometry::compute(p, sources);
    ASSERT_EQ(result.columnCount, 3);
    const auto& frames = framesOf(result);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].headerFrame, QRectF(5, 0, 320, 10));
    // An item's x is the margin plus its column times its own width plus the gap: item 2 lands at
    // 5 + 2 × (120 + 10) = 265. Row 1 starts at 10 + 80 + 20 = 110, under the 80-high item 1.
    const std::vector<QRectF> items = { QRectF(5, 10, 100, 50), QRectF(115, 10, 100, 80),
        QRectF(5 + 2 * 130, 10, 120, 50), QRectF(5, 110, 100, 50) };
    EXPECT_EQ(frames[0].itemFrames, items);
    // With no footer source the footer is zero high and sits right after the last row, at 110 +
    // 50.
    EXPECT_EQ(frames[0].footerFrame, QRectF(5, 160, 320, 0));
}

TEST(GridLayoutGeometry, ItemWithoutHeightKeepsAnEmptyFrameAtItsIndex)
{
    auto p = grid(210); // 2 columns at margin 0
    Geometry::Sources sources;
    sources.itemCounts = { 4 };
    // Items 1 and 2 have zero and negative heights, so they get empty frames. Item 2 still takes
    // column 0 of row 1, and row 0's height comes from item 0 alone, which puts row 1 at 50 + 20 =
    // 70.
    sources.itemSize = [](int, int item) {
        return item == 1 ? QSizeF(100, 0) : item == 2 ? QSizeF(100, -3) : QSizeF(100, 50);
    };
    const auto result = Geometry::compute(p, sources);
    const auto& frames = framesOf(result);
    ASSERT_EQ(frames[0].itemFrames.size(), 4u);
    EXPECT_EQ(frames[0].itemFrames[0], QRectF(0, 0, 100, 50));
    EXPECT_TRUE(frames[0].itemFrames[1].isEmpty());
    EXPECT_TRUE(frames[0].itemFrames[2].isEmpty());
    // The last item keeps its own cell (row 1, column 1) instead of its neighbour's.
    EXPECT_EQ(frames[0].itemFrames[3], QRectF(110, 70, 100, 50));
    const SectionFrameList list(frames);
    // itemFrame answers none for an empty frame, while the item after it is still found by its own
    // index.
    EXPECT_FALSE(list.itemFrame(0, 1));
    EXPECT_EQ(list.itemFrame(0, 3), QRectF(110, 70, 100, 50));
}

TEST(GridLayoutGeometry, NoColumnOrUnusableInputGivesNoFrames)
{
    constexpr qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    constexpr qreal inf = std::numeric_limits<qreal>::infinity();
    Geometry::Sources sources;
    sources.itemCounts = { 3 };

    // At width 90 no 100-wide item fits, so there are no frames. The margin still follows (width −
    // n × itemWidth − (n − 1) × gap) / 2, which with n = 0 gives (90 + 10) / 2.
    const auto narrow = Geometry::compute(grid(90), sources);
    EXPECT_FALSE(narrow.frames);
    EXPECT_DOUBLE_EQ(narrow.calculatedHorizontalMargin, (90 + 10) * 0.5);

    struct Case
    {
        const char* name;
        std::function<void(Geometry::Parameters&, Geometry::Sources&)> spoil;
    };
    // Each case spoils one input of an otherwise valid layout and expects no frames at all rather
    // than partial ones. The two huge counts add up past the range of int, and 200 headers of 9e6
    // stack to 1.8e9 in height.
    const Case cases[] = {
        { "NaN width", [](auto& p, auto&) { p.width = nan; } },
        { "huge width", [](auto& p, auto&) { p.width = 1e300; } },
        { "negative inset", [](auto& p, auto&) { p.insets.setTop(-4); } },
        { "infinite top margin", [](auto& p, auto&) { p.topMargin = inf; } },
        { "columns without room",
            [](auto& p, auto&) {
                p.itemSize = QSizeF(0, 10);
                p.interitemHorizontalMargin = 0;
            } },
        { "negative count", [](auto&, auto& s) { s.itemCounts = { 2, -1 }; } },
        { "huge count", [](auto&, auto& s) { s.itemCounts = { 2'000'000'000, 2'000'000'000 }; } },
        { "NaN header", [](auto&, auto& s) { s.headerHeight = [](int) { return nan; }; } },
        { "negative footer", [](auto&, auto& s) { s.footerHeight = [](int) { return -1.0; }; } },
        { "content beyond any screen",
            [](auto&, auto& s) {
                s.itemCounts = std::vector<int>(200, 1);
                s.headerHeight = [](int) { return 9e6; };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on fresh copies, so one spoiled input cannot leak into the next case.
        auto p = grid(400);
        auto s = sources;
        c.spoil(p, s);
        EXPECT_FALSE(Geometry::compute(p, s).frames);
    }

    // Unusable sizes of single items hide those items only.
    auto s = sources;
    // Item 0 gets a NaN width and the other two an infinite height; every item frame of the
    // section comes out empty while the result still carries frames.
    s.itemSize = [](int, int item) { return item == 0 ? QSizeF(nan, 10) : QSizeF(100, inf); };
    const auto spoiled = Geometry::compute(grid(400), s);
    const auto& frames = framesOf(spoiled);
    for (const QRectF& frame : frames[0].itemFrames)
        EXPECT_TRUE(frame.isEmpty());
}

TEST(GridLayoutGeometry, NoSectionsGiveAnEmptyListNotNone)
{
    // With no sections the layout succeeds with an empty list, and the content height is 0 because
    // the bottom inset of 10 is not added.
    const auto result = Geometry::compute(grid(400), {});
    ASSERT_TRUE(result.frames);
    EXPECT_TRUE(result.frames->empty());
    EXPECT_EQ(SectionFrameList(*result.frames).contentHeight(10), 0);
}

TEST(SectionFrameList, BandQueryMatchesAScanOfEveryElement)
{
    Geometry::Sources sources;
    // The sections mix an empty section, a zero-high header, footers of 0 or 12, and items that
    // are 0 high whenever their index leaves remainder 1 when divided by 3. This way the band
    // query meets empty frames in every position.
    sources.itemCounts = { 7, 0, 5, 9, 1 };
    sources.headerHeight = [](int s) { return s == 2 ? 0.0 : 24.0; };
    sources.footerHeight = [](int s) { return qreal(s % 2 * 12); };
    sources.itemSize = [](int s, int item) {
        return QSizeF(100, item % 3 == 1 ? 0 : 30 + (item * 7 + s * 5) % 40);
    };
    auto p = grid(340);
    const auto result = Geometry::compute(p, sources);
    const auto& frames = framesOf(result);
    const SectionFrameList list(frames);

    // The reference answer walks every section in order: its header, its items by index, then its
    // footer. It keeps each non-empty frame that touches the band, edges included, and the query
    // must return the same elements in the same order.
    const auto scan = [&](qreal top, qreal bottom) {
        std::vector<SectionFrameList::Element> all;
        for (int s = 0; s < int(frames.size()); ++s) {
            const auto meets = [&](const QRectF& f) {
                return !f.isEmpty() && f.bottom() >= top && f.top() <= bottom;
            };
            if (meets(frames[s].headerFrame))
                all.push_back({ SectionFrameList::ElementKind::header, s, 0, frames[s].headerFrame });
            for (int i = 0; i < int(frames[s].itemFrames.size()); ++i) {
                if (meets(frames[s].itemFrames[i]))
                    all.push_back(
                        { SectionFrameList::ElementKind::item, s, i, frames[s].itemFrames[i] });
            }
            if (meets(frames[s].footerFrame))
                all.push_back({ SectionFrameList::ElementKind::footer, s, 0, frames[s].footerFrame });
        }
        return all;
    };
    const qreal height = list.contentHeight(0);
    // The band slides 7 at a time from above the content to below its end; a zero span tests a
    // single line.
    for (qreal top = -20; top <= height + 20; top += 7) {
        for (const qreal span : { 0.0, 1.0, 33.0, 150.0 }) {
            SCOPED_TRACE(testing::Message() << top << " +" << span);
            EXPECT_EQ(list.elementsInBand(top, top + span), scan(top, top + span));
        }
    }
    // Touching an edge counts: the band ending exactly at the first item's top holds it.
    const QRectF first = frames[0].itemFrames[0];
    const auto touching = list.elementsInBand(first.top() - 5, first.top());
    EXPECT_NE(std::find_if(touching.begin(), touching.end(),
                  [](const auto& e) {
                      return e.kind == SectionFrameList::ElementKind::item && e.item == 0;
                  }),
        touching.end());
    // A band whose bottom is above its top, or whose top is NaN, meets nothing.
    EXPECT_TRUE(list.elementsInBand(10, 5).empty());
    EXPECT_TRUE(list.elementsInBand(std::nan(""), 5).empty());
    // Section 9 does not exist and item -1 is below the range, so both give no frame.
    EXPECT_FALSE(list.itemFrame(9, 0));
    EXPECT_FALSE(list.itemFrame(0, -1));
    EXPECT_FALSE(list.headerFrame(2)); // an empty header answers none
}

TEST(ErrorInformativeText, EndsEveryPartWithOneSentenceMark)
{
    struct Case
    {
        std::optional<QString> description, suggestion;
        const char* text;
    };
    // Each part that does not already end in a period, question mark, exclamation mark or ellipsis
    // gets a period. The parts are then joined by one space, and with neither part the text is
    // empty.
    const Case cases[] = {
        { QStringLiteral("Uploading failed"), QStringLiteral("Try again."),
            "Uploading failed. Try again." },
        { QStringLiteral("Gone"), std::nullopt, "Gone." },
        { QStringLiteral("Delete the screen?"), QStringLiteral("It cannot be undone!"),
            "Delete the screen? It cannot be undone!" },
        { QStringLiteral("Still uploading\u2026"), QStringLiteral("Wait"),
            "Still uploading\u2026 Wait." },
        { QStringLiteral("Done."), std::nullopt, "Done." },
        { std::nullopt, std::nullopt, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Only the description and the suggestion change between the cases.
        EXPECT_EQ(Error(QStringLiteral("d"), -1, c.description, c.suggestion).informativeText(),
            QString::fromUtf8(c.text));
    }
}

namespace ReuseFixtures {
// Empty types that exist only for their names: a class nested in another class, and a class
// template.
struct Outer
{
    struct NestedCell
    {
    };
};
template<typename T>
struct Box
{
};
} // namespace ReuseFixtures

struct BarrelItem
{
};

TEST(ReuseIdentifier, IsTheUnqualifiedTypeName)
{
    EXPECT_EQ(reuseIdentifier<BarrelItem>(), QStringLiteral("BarrelItem"));
    // A nested class is named by its own name alone.
    EXPECT_EQ(reuseIdentifier<ReuseFixtures::Outer::NestedCell>(), QStringLiteral("NestedCell"));
    // Only the outer name loses its qualification; a template argument keeps its namespace.
    EXPECT_EQ(reuseIdentifier<ReuseFixtures::Box<ReuseFixtures::Outer>>(),
        QStringLiteral("Box<ReuseFixtures::Outer>"));
    EXPECT_EQ(ReuseIdentifier::unqualifiedName(QStringLiteral("Plain")), QStringLiteral("Plain"));
    // An empty name stays empty.
    EXPECT_EQ(ReuseIdentifier::unqualifiedName(QString()), QString());
}
