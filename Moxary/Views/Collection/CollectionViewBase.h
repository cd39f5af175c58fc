#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "CollectionViewLayout.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

class QDrag;

namespace Moxary {

class CollectionViewCell;
class CollectionViewDataSource;
class CollectionViewSelectionRectIndicator;

// The collection view of every grid and list of cards: a virtualised scroll area whose geometry
// comes from a CollectionViewLayout and whose elements are real widgets (CollectionViewCell) from a
// reuse pool. Only the elements that the layout places in the visible rectangle are live; the
// others wait hidden in the pool for their next index path.
//
//     view->registerCell("card", [] { return new CardCell; });
//     view->setCollectionLayout(std::make_unique<CollectionFlowLayout>());
//     view->setDataSource(model);   // cellForItem() answers view.dequeueCell("card", path)
//     view->setDelegate(owner);     // optional: key and mouse hooks, drag and drop
//
// Beyond showing elements it keeps a selection (mouse, rubber band, keyboard), an emphasis that
// tells the cells whether the view really has the keyboard focus, hover on the cell under the
// mouse, dragging of selected items and drops onto items or between them.
class CollectionViewBase : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class SelectionMode {
        none,
        single,
        multiple,
    };
    using CellFactory = std::function<CollectionViewCell*()>;
    // Runs a drag that the view started and answers how it ended. The default runs QDrag::exec();
    // tests put a function here that drops the data where they want without a nested event loop.
    using DragExecutor = std::function<Qt::DropAction(QDrag&)>;

    explicit CollectionViewBase(QWidget* parent = nullptr);
    ~CollectionViewBase() override;

    void setCollectionLayout(std::unique_ptr<CollectionViewLayout> layout);
    CollectionViewLayout* collectionLayout() const { return m_layout.get(); }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(CollectionViewDelegate* delegate);
    CollectionViewDelegate* delegate() const { return m_delegate; }

    // Cells of items, supplementary views and decorations are made by factories registered under a
    // reuse identifier; supplementary views and decorations use their element kind as identifier.
    void registerCell(const QString& reuseIdentifier, CellFactory factory);
    bool hasCellFactory(const QString& reuseIdentifier) const;
    // A cell for an index path: one from the pool when there is one, else a new one. Asking for an
    // identifier that was never registered is a programmer error and stops the program.
    CollectionViewCell* dequeueCell(const QString& reuseIdentifier, const IndexPath& path);

    // Reads the counts again, returns every live element to the pool and lays out anew; selected
    // index paths that no longer exist are dropped.
    void reloadData();
    // The same for some sections only: their live elements are made anew, the others stay. When the
    // number of sections changed, or a section named does not exist, everything is reloaded.
    void reloadSections(const std::set<int>& sections);
    int numberOfSections() const { return int(m_itemCounts.size()); }
    int numberOfItems(int section) const;
    // The width that layouts lay out at: the viewport's.
    qreal viewportContentWidth() const;

    // Schedules a layout pass on the event loop; layoutIfNeeded() runs a pending one at once.
    void setNeedsLayout();
    void layoutIfNeeded();

    // The live item cells, in index-path order.
    std::vector<CollectionViewCell*> visibleCells() const;
    CollectionViewCell* cellForItem(const IndexPath& path) const;
    CollectionViewCell* supplementaryView(const QString& kind, const IndexPath& path) const;
    // Every live element: items, supplementary views and decorations.
    int liveElementCount() const { return int(m_live.size()); }
    // How many cells the factories have made so far (reuse keeps this near the visible count).
    int madeCellCount() const { return m_madeCells; }
    // The rectangle of the content that the viewport shows, in content coordinates.
    QRectF visibleContentRect() const;
    std::optional<IndexPath> indexPathForItemAt(const QPoint& viewportPoint) const;
    // Whether at least one of these items is live and lies wholly inside the visible rectangle.
    bool isAnyItemFullyVisible(const std::vector<IndexPath>& paths) const;
    void scrollToItem(const IndexPath& path);

    SelectionMode selectionMode() const { return m_selectionMode; }
    void setSelectionMode(SelectionMode mode);
    std::vector<IndexPath> selectedIndexPaths() const;
    bool isSelected(const IndexPath& path) const { return m_selection.contains(path); }
    // Arrow keys and shift-clicks then continue from this selection: from its first item, or
    // from the anchor when it already lies inside it.
    void setSelectedIndexPaths(const std::set<IndexPath>& paths);
    void selectAll();
    void deselectAll();

    // Whether the view counts as focused: it is visible in the active window of the active
    // application and has the keyboard focus itself (not a field inside one of its cells). Cells
    // read it to draw an active or an inactive selection.
    bool isEmphasized() const { return m_emphasized; }
    void reloadEmphasized();

    // A horizontally scrollable view never becomes narrower than its layout's content or its
    // layout's minimum content width; it scrolls sideways instead.
    bool isHorizontallyScrollable() const { return m_horizontallyScrollable; }
    void setHorizontallyScrollable(bool scrollable);

    void setDragExecutor(DragExecutor executor);
    // Where data dragged over the view would drop, while a drag the delegate accepts is over it.
    std::optional<CollectionViewDelegate::DropTarget> dropTarget() const { return m_dropTarget; }

Q_SIGNALS:
    void selectionChanged();
    void emphasisChanged(bool emphasized);
    void hoveredItemChanged(std::optional<Moxary::IndexPath> path);
    void dropTargetChanged();
    // A drag of these items that the view started has ended with this action.
    void dragFinished(const std::vector<Moxary::IndexPath>& paths, Qt::DropAction action);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct ElementKey
    {
        CollectionElementCategory category;
        QString kind;
        IndexPath path;

        bool operator<(const ElementKey& other) const
        {
            return std::tie(category, path, kind)
                < std::tie(other.category, other.path, other.kind);
        }
    };

    void prepareLayout();
    void updateScrollBars();
    // Scrolls only the part of the viewport below opaque siblings lying over its top; false when
    // the siblings over the view do not allow it.
    bool scrollUnderOpaqueBand(int dx, int dy, std::size_t floatingCount);
    void layoutVisibleElements();
    CollectionViewCell* makeElement(const CollectionLayoutAttributes& attributes);
    void adopt(CollectionViewCell* cell, const QString& reuseIdentifier);
    std::vector<int> readCounts() const;
    void dropVanishedSelection();
    void enqueue(CollectionViewCell* cell);
    void returnAllToPool();
    QPointF contentOffset() const;
    QPointF toContent(const QPoint& viewportPoint) const;

    void applySelection(std::set<IndexPath> selection);
    void selectRange(const IndexPath& from, const IndexPath& to);
    bool isValidItem(const IndexPath& path) const;
    std::optional<IndexPath> neighbour(const IndexPath& from, int key) const;
    std::optional<IndexPath> firstItem() const;
    std::optional<IndexPath> lastItem() const;

    void setHoveredCell(CollectionViewCell* cell);
    void updateHoverFromCursor();
    void updateRubberBand(const QPoint& viewportPoint);
    void startDrag();
    std::optional<CollectionViewDelegate::DropTarget> dropTargetAt(
        const QPoint& viewportPoint) const;
    void setDropTarget(std::optional<CollectionViewDelegate::DropTarget> target);

    std::unique_ptr<CollectionViewLayout> m_layout;
    QPointer<CollectionViewDataSource> m_dataSource;
    QPointer<CollectionViewDelegate> m_delegate;
    QHash<QString, CellFactory> m_factories;
    QHash<QString, std::vector<CollectionViewCell*>> m_pool;
    std::map<ElementKey, CollectionViewCell*> m_live;
    std::vector<int> m_itemCounts;
    int m_madeCells = 0;
    bool m_layoutScheduled = false;
    bool m_inLayout = false;

    SelectionMode m_selectionMode = SelectionMode::multiple;
    std::set<IndexPath> m_selection;
    std::optional<IndexPath> m_anchor;
    std::optional<IndexPath> m_cursor;

    bool m_emphasized = false;
    bool m_horizontallyScrollable = false;
    QPointer<CollectionViewCell> m_hoveredCell;

    // Mouse gesture state between press and release.
    std::optional<IndexPath> m_pressedItem;
    QPoint m_pressPosition;
    bool m_selectOnRelease = false;
    std::optional<QPointF> m_rubberBandOrigin;
    std::set<IndexPath> m_rubberBandBase;
    CollectionViewSelectionRectIndicator* m_rubberBand = nullptr;

    DragExecutor m_dragExecutor;
    std::optional<CollectionViewDelegate::DropTarget> m_dropTarget;
};

} // namespace Moxary
