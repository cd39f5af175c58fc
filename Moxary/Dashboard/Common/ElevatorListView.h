#pragma once

#include "ElevatorRows.h"

#include <QWidget>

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

Q_SIGNALS:
    void rowClicked(int index);
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::vector<ElevatorRow> m_rows;
    std::optional<int> m_marked;
    std::optional<int> m_hovered;
};

} // namespace Moxary
