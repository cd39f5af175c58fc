#pragma once

#include <QTreeView>

#include <functional>
#include <optional>

namespace Moxary {

// An outline in which the row under the pointer is the selected row, and a click on a row is
// reported with `rowClicked` instead of selecting, expanding or dragging. The owner may refuse
// rows (`setShouldSelect`); after the model changes, the row under the pointer is selected again.
class FocusOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit FocusOutlineView(QWidget* parent = nullptr);

    bool shouldAcceptFirstResponder() const { return m_acceptsFocus; }
    void setShouldAcceptFirstResponder(bool accepts);
    // Asked before a row under the pointer becomes selected; a refused row leaves the selection.
    void setShouldSelect(std::function<bool(const QModelIndex&)> shouldSelect)
    {
        m_shouldSelect = std::move(shouldSelect);
    }

    // Selects exactly the row at a point of the viewport, unless there is none, it is already
    // selected or it is refused.
    void selectRow(QPoint point);

    void setModel(QAbstractItemModel* model) override;

Q_SIGNALS:
    void rowClicked(const QModelIndex& index);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void reselectUnderPointer();

    bool m_acceptsFocus = true;
    std::function<bool(const QModelIndex&)> m_shouldSelect;
    std::optional<QPoint> m_pointer;
};

} // namespace Moxary
