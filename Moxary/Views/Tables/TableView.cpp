/*
 * Implements the option-driven list behaviours on a whole-row, single-selection table. Hover
 * selection runs through selectRow, called from mouse moves and from model resets. Click handling
 * stores the pressed row in m_clickedRow on press and emits rowClicked on release. Row views are
 * reached through cellAt and get their pressed and focused looks from these events.
 */
#include "TableView.h"

#include "TableViewCell.h"

#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace Moxary {

TableView::TableView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TableView::setOptions(Options options)
{
    m_options = options;
    // Hover selection needs move events while no button is pressed, which Qt sends only with mouse
    // tracking; here it is set on both the table and its viewport.
    setMouseTracking(options.testFlag(selectsOnHover));
    viewport()->setMouseTracking(options.testFlag(selectsOnHover));
}

void TableView::setShouldClickRow(std::function<bool(int)> shouldClick)
{
    m_shouldClickRow = std::move(shouldClick);
}

void TableView::setShouldSelectRow(std::function<bool(int)> shouldSelect)
{
    m_shouldSelectRow = std::move(shouldSelect);
}

void TableView::setKeyDownHandler(std::function<std::optional<bool>(QKeyEvent*)> handler)
{
    m_keyDownHandler = std::move(handler);
}

void TableView::setShouldAcceptFirstResponder(bool accepts)
{
    m_acceptsFocus = accepts;
    setFocusPolicy(accepts ? Qt::StrongFocus : Qt::NoFocus);
}

void TableView::setModel(QAbstractItemModel* newModel)
{
    // Drops every connection from the old model to this table before the swap.
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    QTableView::setModel(newModel);
    if (newModel)
        connect(newModel, &QAbstractItemModel::modelReset, this, &TableView::modelReset);
}

TableViewCell* TableView::cellAt(int row) const
{
    // Rows out of range, including -1 for no selection, give no cell.
    if (!model() || row < 0 || row >= model()->rowCount())
        return nullptr;
    return dynamic_cast<TableViewCell*>(indexWidget(model()->index(row, 0)));
}

int TableView::selectedRow() const
{
    const auto rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TableView::selectRow(QPoint point)
{
    const int row = rowAt(point.y());
    const int selected = selectedRow();
    // Returning early on the same row keeps repeated moves inside one row from selecting it again.
    if (row < 0 || row == selected)
        return;
    if (m_shouldSelectRow && !m_shouldSelectRow(row))
        return;
    // The old row's highlight goes off before the new selection, so only one row looks focused.
    if (auto* old = cellAt(selected))
        old->setFocused(false);
    QTableView::selectRow(row);
    if (auto* cell = cellAt(row))
        cell->setFocused(true);
}

void TableView::modelReset()
{
    m_clickedRow.reset();
    // A reset can move rows, so the stored press is forgotten. With hover selection the row under
    // the pointer is picked again, unless the window is hidden.
    if (m_options.testFlag(selectsOnHover) && window()->isVisible())
        selectRow(viewport()->mapFromGlobal(QCursor::pos()));
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0) {
        QTableView::mousePressEvent(event);
        Q_EMIT clickedOutsideOfRows();
        return;
    }
    if (!m_shouldClickRow || !m_shouldClickRow(row)) {
        QTableView::mousePressEvent(event);
        return;
    }
    // A clickable row: the table neither selects nor tracks it.
    if (!m_options.testFlag(clickHandling)) {
        Q_EMIT rowClicked(row);
        return;
    }
    // Without a row view the press is taken and nothing is stored, so the release falls through to
    // the table.
    if (auto* cell = cellAt(row)) {
        cell->setClicked(true);
        m_clickedRow = row;
    }
}

void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    TableViewCell* cell = m_clickedRow ? cellAt(*m_clickedRow) : nullptr;
    if (m_options.testFlag(clickHandling) && cell) {
        const int pressed = *m_clickedRow;
        m_clickedRow.reset();
        cell->setClicked(false);
        // Press on row 3 and release over row 5: the pressed look resets, but rowClicked is not
        // emitted.
        if (rowAt(event->position().toPoint().y()) == pressed)
            Q_EMIT rowClicked(pressed);
        return;
    }
    QTableView::mouseReleaseEvent(event);
    // Cleared here as well, for a stored row that no longer has a row view.
    m_clickedRow.reset();
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_options.testFlag(selectsOnHover)) {
        // In hover mode a move only selects; the table's own move handling, such as drag
        // selection, is skipped.
        selectRow(event->position().toPoint());
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void TableView::leaveEvent(QEvent* event)
{
    Q_EMIT mouseExited();
    QTableView::leaveEvent(event);
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    if (m_options.testFlag(delegatesKeyDown) && m_keyDownHandler) {
        const std::optional<bool> handled = m_keyDownHandler(event);
        // None counts as handled, since it compares unequal to false.
        if (handled != false) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void configureSingleColumnTable(QTableView* table)
{
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFrameShape(QFrame::NoFrame);
    // The named colour resolves for the current appearance, so it is set again on every change.
    const auto applyBackground = [table] {
        QPalette palette = table->palette();
        palette.setColor(QPalette::Base, Colors::backgroundColor().resolve());
        table->setPalette(palette);
    };
    applyBackground();
    QObject::connect(&Appearance::shared(), &Appearance::changed, table, applyBackground);
}

} // namespace Moxary
