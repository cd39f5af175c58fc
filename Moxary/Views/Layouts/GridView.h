#pragma once

#include <Moxary/Foundation/GridViewGeometry.h>

#include <QStringList>

class QMimeData;
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace Moxary {

class Box;

// A plain widget that flows a few child views into rows, left to right, wrapping at its width,
// and takes the height of its rows (tag rows, colour and text-style grids, empty states, the mood
// picker). It may accept drags of the given MIME types to reorder its items: it shows an
// insertion bar where the drop would land and hands the drop to the owner.
//
//     auto* grid = new GridView(parent);
//     grid->setViews({ tagA, tagB, tagC });
//     grid->setAcceptedDraggingTypes({ QStringLiteral("application/x-moxary-tag") });
//     grid->setPerformDrop([this](int index) { return moveDraggedTag(index); });
//
// The grid never resizes its items: each keeps its own size, which only decides where rows break.
class GridView : public QWidget
{
    Q_OBJECT

public:
    using Layout = GridViewGeometry::Layout;
    // Where item sizes come from: one size for all, each view's current size, or its size hint.
    struct FrameSize
    {
    };
    struct IntrinsicSize
    {
    };
    using ItemSize = std::variant<QSizeF, FrameSize, IntrinsicSize>;

    explicit GridView(QWidget* parent = nullptr);

    const std::vector<QWidget*>& views() const { return m_views; }
    // Replaces the items: the old ones are deleted, the new ones become children in order.
    void setViews(std::vector<QWidget*> views);

    const GridViewGeometry::Margins& margins() const { return m_margins; }
    void setMargins(const GridViewGeometry::Margins& margins);
    Layout gridLayout() const { return m_layout; }
    void setGridLayout(Layout layout);
    void setItemSize(ItemSize itemSize);

    void setAcceptedDraggingTypes(QStringList mimeTypes);
    // How many items at the end cannot be reordered.
    void setNumberOfNonDraggableItems(int count);
    // Performs a drop at an index among the draggable items; answers whether it was done.
    void setPerformDrop(std::function<bool(int index)> performDrop);

    Box* draggingIndicatorView() const { return m_indicator; }

    // The height a grid of items of these sizes needs at a width.
    static qreal contentHeight(const std::vector<QSizeF>& sizes, qreal width,
        const GridViewGeometry::Margins& margins = {});

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::vector<QSizeF> itemSizes(bool draggableOnly) const;
    void relayout();
    bool accepts(const QMimeData* data) const;
    std::optional<GridViewGeometry::DropTarget> dropTarget(QPointF location, const QMimeData* data) const;
    void hideIndicator();

    std::vector<QWidget*> m_views;
    GridViewGeometry::Margins m_margins;
    Layout m_layout = Layout::leftAligned;
    ItemSize m_itemSize = FrameSize {};
    QStringList m_acceptedTypes;
    int m_nonDraggableCount = 0;
    std::function<bool(int)> m_performDrop;
    Box* m_indicator = nullptr;
};

} // namespace Moxary
