#include <Moxary/Views/Collection/CollectionFlowLayout.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>
#include <Moxary/Views/Collection/CollectionViewDataSource.h>
#include <Moxary/Views/Collection/CollectionViewDelegate.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

using namespace Moxary;

namespace {

class LoneDragSource : public CollectionViewDataSource
{
public:
    int numberOfSections(const CollectionViewBase&) const override { return 1; }
    int numberOfItems(const CollectionViewBase&, int) const override { return 8; }
    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        return view.dequeueCell(QStringLiteral("plain"), path);
    }
};

// Takes text only, as the grids take their own kinds of data only.
class LoneDragDelegate : public CollectionViewDelegate
{
public:
    std::vector<DropTarget> dropped;

    Qt::DropAction validateDrop(CollectionViewBase&, const QMimeData* data, DropTarget&) override
    {
        return data->hasText() ? Qt::MoveAction : Qt::IgnoreAction;
    }
    bool acceptDrop(CollectionViewBase&, const QMimeData*, const DropTarget& target,
        Qt::DropAction) override
    {
        dropped.push_back(target);
        return true;
    }
};

// Hands drag events to the view's own handling the way its viewport does. QApplication delivers a
// sent drag move only to the widget that accepted the drag's enter; a real drag sends the enter to
// any new widget under the pointer, a rebuilt view included, before its first move.
class LoneDragGrid : public CollectionViewBase
{
public:
    bool deliver(QEvent* event) { return viewportEvent(event); }
};

// Four 100 × 80 items a row in a 400-pixel-wide viewport, item i at (100 × (i mod 4), 80 × (i div 4)).
std::unique_ptr<LoneDragGrid> makeGrid(LoneDragSource& source, LoneDragDelegate& delegate)
{
    auto view = std::make_unique<LoneDragGrid>();
    view->registerCell(QStringLiteral("plain"), [] { return new CollectionViewCell; });
    auto flow = std::make_unique<CollectionFlowLayout>();
    flow->setItemSize({ 100, 80 });
    view->setCollectionLayout(std::move(flow));
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setDataSource(&source);
    view->setDelegate(&delegate);
    view->resize(400, 300);
    view->show();
    return view;
}

} // namespace

// The owners rebuild their grids while a drag is over them. Should the new view's first event of
// that drag be a move, it counts as the drag entering: the view keeps no state from an enter.
TEST(CollectionViewLoneDragMove, AMoveWithoutAnEnterTargetsAndDropsLikeAnEnteredDrag)
{
    using Position = CollectionViewDelegate::DropTarget::Position;
    LoneDragSource source;
    LoneDragDelegate delegate;
    QMimeData text;
    text.setText(QStringLiteral("screen"));

    auto view = makeGrid(source, delegate);
    QDragEnterEvent enter(QPoint(50, 40), Qt::MoveAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    view = makeGrid(source, delegate); // rebuilt under the drag

    struct Case
    {
        QPoint point;
        CollectionViewDelegate::DropTarget target;
    };
    const Case cases[] = {
        { QPoint(150, 40), { { 0, 1 }, Position::on } },
        { QPoint(250, 120), { { 0, 6 }, Position::on } },
        { QPoint(200, 200), { { 0, 8 }, Position::before } }, // below the last row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        QDragMoveEvent move(c.point, Qt::MoveAction, &text, Qt::LeftButton, {});
        move.ignore();
        view->deliver(&move);
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(move.dropAction(), Qt::MoveAction);
        ASSERT_TRUE(view->dropTarget());
        EXPECT_EQ(*view->dropTarget(), c.target);
    }
    QDropEvent drop(QPoint(150, 40), Qt::MoveAction, &text, Qt::LeftButton, {});
    view->deliver(&drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(delegate.dropped.size(), 1u);
    EXPECT_EQ(delegate.dropped.front(), (CollectionViewDelegate::DropTarget { { 0, 1 }, Position::on }));
    EXPECT_FALSE(view->dropTarget());

    // Data the delegate refuses is refused on a lone move too, and leaves no target behind.
    QMimeData other;
    other.setData(QStringLiteral("application/x-other"), "x");
    QDragMoveEvent refused(QPoint(150, 40), Qt::MoveAction, &other, Qt::LeftButton, {});
    view->deliver(&refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_FALSE(view->dropTarget());
}
