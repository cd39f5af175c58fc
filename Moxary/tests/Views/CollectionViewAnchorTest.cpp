/*
 * Checks that the keyboard and shift-clicks in a collection view carry on from a selection set in
 * code with setSelectedIndexPaths, not from the clicks made before it. The fixture shows a
 * four-column grid of 20 items. click() turns an item number into the centre of its cell, and
 * selectedItems() reduces the selection to item numbers. Each table case clears the selection,
 * makes its user clicks, replaces the selection in code, then applies one key or click and
 * compares the result. A second test does the same in single-selection mode.
 */
#include <Moxary/Views/Collection/CollectionFlowLayout.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>
#include <Moxary/Views/Collection/CollectionViewDataSource.h>

#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace Moxary;

namespace {

// One section of 20 items, each cell dequeued under the "plain" identifier that the fixture
// registers.
class CollectionAnchorSource : public CollectionViewDataSource
{
public:
    int numberOfSections(const CollectionViewBase&) const override { return 1; }
    int numberOfItems(const CollectionViewBase&, int) const override { return 20; }
    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        return view.dequeueCell(QStringLiteral("plain"), path);
    }
};

// A 400 × 400 viewport of 100 × 80 cells without gaps: four columns, item i at
// (100 × (i mod 4), 80 × (i div 4)).
struct CollectionAnchorFixture : ::testing::Test
{
    CollectionAnchorFixture()
    {
        view.registerCell(QStringLiteral("plain"), [] { return new CollectionViewCell; });
        auto flow = std::make_unique<CollectionFlowLayout>();
        flow->setItemSize({ 100, 80 });
        view.setCollectionLayout(std::move(flow));
        // Without a vertical scroll bar the viewport keeps its full 400-pixel width, so four
        // 100-pixel columns fit and the arithmetic in click() holds.
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setDataSource(&source);
        view.resize(400, 400);
        view.show();
        // Lays the cells out now so the first click lands on a live cell.
        view.layoutIfNeeded();
    }

    void click(int item, Qt::KeyboardModifiers modifiers = {})
    {
        // Gives the centre of the item's cell: for example item 6 is column 2, row 1, so (250,
        // 120).
        const QPoint centre(100 * (item % 4) + 50, 80 * (item / 4) + 40);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, centre);
    }

    std::set<int> selectedItems() const
    {
        std::set<int> items;
        // Only the item number is kept, since the source has a single section.
        for (const auto& path : view.selectedIndexPaths())
            items.insert(path.item);
        return items;
    }

    CollectionAnchorSource source;
    CollectionViewBase view;
};

std::set<IndexPath> items(std::initializer_list<int> list)
{
    std::set<IndexPath> result;
    for (int item : list)
        result.insert({ 0, item });
    return result;
}

} // namespace

TEST_F(CollectionAnchorFixture, KeysAndShiftClicksContinueFromASelectionMadeInCode)
{
    // What the user does after the code changed the selection: a key, or a click on an item.
    struct Step
    {
        int key = 0; // 0: a click on `item`
        int item = -1;
        Qt::KeyboardModifiers modifiers = {};
    };
    struct Case
    {
        const char* name;
        std::vector<int> clicksBefore; // plain clicks, then a shift-click on the last if `range`
        bool range = false;
        std::set<IndexPath> inCode;
        Step step;
        std::set<int> expected;
    };
    // Worked rows: Key_Down from 6 moves one row of four, to 10. A shift-click on 9 from 6 covers
    // 6 to 9 across the row break. The range {4, 5, 6} extends from 4, so shift-right adds 7.
    const Case cases[] = {
        { "right from the item selected in code", { 1 }, false, items({ 6 }),
            { Qt::Key_Right }, { 7 } },
        { "down from the item selected in code", { 1 }, false, items({ 6 }), { Qt::Key_Down },
            { 10 } },
        { "left from the item selected in code", { 9 }, false, items({ 6 }), { Qt::Key_Left },
            { 5 } },
        { "shift-right extends from it", { 1 }, false, items({ 6 }),
            { Qt::Key_Right, -1, Qt::ShiftModifier }, { 6, 7 } },
        { "a shift-click ranges from it", { 1 }, false, items({ 6 }),
            { 0, 9, Qt::ShiftModifier }, { 6, 7, 8, 9 } },
        { "a shift-click backwards ranges from it", { 12 }, false, items({ 6 }),
            { 0, 3, Qt::ShiftModifier }, { 3, 4, 5, 6 } },
        { "a range set in code extends from its first item", { 1 }, false, items({ 4, 5, 6 }),
            { Qt::Key_Right, -1, Qt::ShiftModifier }, { 4, 5, 6, 7 } },
        { "arrows leave a range set in code after its last item", { 1 }, false,
            items({ 4, 5, 6 }), { Qt::Key_Right }, { 7 } },
        // Re-applying the user's own range keeps where it started and where the keys are.
        { "the user's range re-applied keeps its anchor", { 2, 5 }, true, items({ 2, 3, 4, 5 }),
            { Qt::Key_Right, -1, Qt::ShiftModifier }, { 2, 3, 4, 5, 6 } },
        { "a backwards range re-applied keeps its anchor", { 5, 2 }, true,
            items({ 2, 3, 4, 5 }), { 0, 0, Qt::ShiftModifier }, { 0, 1, 2, 3, 4, 5 } },
        { "cleared in code: the keys start over", { 9 }, false, {}, { Qt::Key_Right }, { 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left before this case's clicks.
        view.deselectAll();
        for (size_t i = 0; i < c.clicksBefore.size(); ++i) {
            // Only the last click of a range case is shifted: { 5, 2 } clicks 5, then shift-clicks
            // 2, giving the user's range 2 to 5 started at 5.
            const bool shift = c.range && i + 1 == c.clicksBefore.size();
            click(c.clicksBefore[i], shift ? Qt::ShiftModifier : Qt::NoModifier);
        }
        view.setSelectedIndexPaths(c.inCode);
        // Confirms the code's selection took whole. The set converts to a vector in index-path
        // order, which is the order selectedIndexPaths is compared in.
        ASSERT_EQ(view.selectedIndexPaths(), std::vector(c.inCode.begin(), c.inCode.end()));
        // A step with a key goes to the view; a step with key 0 clicks its item instead.
        if (c.step.key)
            QTest::keyClick(&view, Qt::Key(c.step.key), c.step.modifiers);
        else
            click(c.step.item, c.step.modifiers);
        EXPECT_EQ(selectedItems(), c.expected);
    }
}

TEST_F(CollectionAnchorFixture, ASingleSelectionViewMovesFromTheItemSelectedInCode)
{
    // In single mode the click on item 0 and the selection of 13 in code each leave one item.
    // Key_Up then moves one row of four, from 13 to 9.
    view.setSelectionMode(CollectionViewBase::SelectionMode::single);
    click(0);
    view.setSelectedIndexPaths(items({ 13 }));
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(selectedItems(), std::set<int> { 9 });
    // Shift does not extend here; the next key still moves on from the new item.
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selectedItems(), std::set<int> { 10 });
}
