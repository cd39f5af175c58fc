#pragma once

#include "ElevatorRows.h"

#include <QWidget>

#include <functional>

#include <optional>
#include <vector>

namespace Moxary {

// The rows of the floating section list, drawn in one widget: section names with the hover and
// current-section marks, separators and spacers.
class ElevatorListView : public QWidget
{
    Q_OBJECT
public:
    explicit ElevatorListView(QWidget* parent = nullptr);

    void setRows(std::vector<ElevatorRow> rows, std::optional<int> markedRow);
    const std::vector<ElevatorRow>& rows() const { return m_rows; }
    std::optional<int> markedRow() const { return m_marked; }
    std::optional<int> hoveredRow() const { return m_hovered; }
    // The row at a point, if any.
    std::optional<int> rowAt(int y) const;
    QRect rowRect(int index) const;

    QSize sizeHint() const override;

    // Dragging rows: `begin(row)` answers the dragged text or refuses; `validate(row)` and
    // `accept(row)` take a drop above `row`; `end()` runs however the drag ends.
    void setDragging(std::function<std::optional<QString>(int)> begin, std::function<bool(int)> validate,
        std::function<bool(int)> accept, std::function<void()> end);
    // Drops onto section rows (nesting): `hover(row, level, isBelow)` answers whether the row takes
    // the drag at the nesting level the pointer's x proposes; `drop(row, isBelow)` performs it.
    void setCellDropping(std::function<bool(int, int, bool)> hover, std::function<bool(int, bool)> drop);
    // The row of the section that would become the dragged one's parent.
    void setParentHighlightRow(std::optional<int> row);
    std::optional<int> parentHighlightRow() const { return m_parentRow; }
    // The nesting level a pointer at `x` proposes over the section of `row`: never deeper than
    // one below it.
    int proposedLevel(int row, int x) const;

    // The row a drop at `y` lands above.
    int dropRow(int y) const;
    std::optional<int> dropIndicatorRow() const { return m_dropRow; }

Q_SIGNALS:
    void rowClicked(int index);
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::vector<ElevatorRow> m_rows;
    std::optional<int> m_marked;
    std::optional<int> m_hovered;
    std::optional<int> m_dropRow;
    std::optional<int> m_parentRow;
    std::function<bool(int, int, bool)> m_hoverCell;
    std::function<bool(int, bool)> m_dropOnCell;
    std::optional<QPoint> m_pressPosition;
    std::function<std::optional<QString>(int)> m_beginDrag;
    std::function<bool(int)> m_validateDrop;
    std::function<bool(int)> m_acceptDrop;
    std::function<void()> m_endDrag;
};

} // namespace Moxary
