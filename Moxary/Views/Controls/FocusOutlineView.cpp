/*
 * A `QTreeView` whose selection follows the pointer. Mouse moves record the position and select
 * the row under it. Model resets and layout changes select again at the last recorded position.
 * Presses emit `rowClicked` with column 0 of the row instead of the default handling, and releases
 * and double-clicks do nothing.
 */
#include "FocusOutlineView.h"

#include <QMouseEvent>

namespace Moxary {

FocusOutlineView::FocusOutlineView(QWidget* parent)
    : QTreeView(parent)
{
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void FocusOutlineView::setShouldAcceptFirstResponder(bool accepts)
{
    m_acceptsFocus = accepts;
    setFocusPolicy(accepts ? Qt::StrongFocus : Qt::NoFocus);
}

void FocusOutlineView::setModel(QAbstractItemModel* model)
{
    // Drops the old model's connections to this view so that it no longer triggers reselection.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QTreeView::setModel(model);
    if (!model)
        return;
    // The highlighted row follows the pointer after every reload.
    connect(model, &QAbstractItemModel::modelReset, this, &FocusOutlineView::reselectUnderPointer);
    connect(
        model, &QAbstractItemModel::layoutChanged, this, &FocusOutlineView::reselectUnderPointer);
}

void FocusOutlineView::selectRow(QPoint point)
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return;
    // Column 0 stands for the whole row, whichever cell the point hits.
    const QModelIndex row = index.siblingAtColumn(0);
    const QModelIndexList selected
        = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    // This avoids asking `m_shouldSelect` and selecting again on every move within the same row.
    if (selected.size() == 1 && selected.front() == row)
        return;
    if (m_shouldSelect && !m_shouldSelect(row))
        return;
    // Clearing first leaves exactly one row selected.
    selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FocusOutlineView::reselectUnderPointer()
{
    // Before the first move there is no position, so nothing is selected.
    if (m_pointer)
        selectRow(*m_pointer);
}

void FocusOutlineView::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer = event->position().toPoint();
    selectRow(*m_pointer);
}

void FocusOutlineView::mousePressEvent(QMouseEvent* event)
{
    // The owner decides what a click does: no selection, expansion or drag from here.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        Q_EMIT rowClicked(index.siblingAtColumn(0));
}

// Empty overrides keep the base view from selecting, expanding or starting drags.
void FocusOutlineView::mouseReleaseEvent(QMouseEvent*)
{ }

void FocusOutlineView::mouseDoubleClickEvent(QMouseEvent*)
{ }

} // namespace Moxary
