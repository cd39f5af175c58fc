/*
 * A painted list of elevator rows with hover, a marked row, click signals and two kinds of drag
 * and drop. Rows stack by their heights, and rowAt and rowRect walk that stack from the top.
 * Dragging the mouse past the start distance asks the owner's begin callback for a payload and
 * starts a move drag. During a drag, an owner set through setCellDropping gets section rows as
 * drop targets; otherwise the gap under the pointer is validated and drawn as an insertion line.
 * The view only reports rows and draws the state it is given; the owner does all moving.
 */
#include "ElevatorListView.h"

#include "SectionRepresenting.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include "ElevatorViewController.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Moxary {

namespace {
// Text starts 12 in from the left edge; proposedLevel reads the pointer's x back with the same
// numbers.
constexpr int horizontalInset = 12;
// Each nesting level indents the text by 12 more.
constexpr int levelIndent = 12;
}

ElevatorListView::ElevatorListView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("elevatorList"));
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void ElevatorListView::setRows(std::vector<ElevatorRow> rows, std::optional<int> markedRow)
{
    m_rows = std::move(rows);
    m_marked = markedRow;
    // A reload forgets the hovered row and takes it again from the pointer.
    m_hovered.reset();
    // QCursor::pos is global, so it is mapped into widget coordinates before the test.
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    if (underMouse() && rect().contains(pointer))
        if (const auto row = rowAt(pointer.y()); row && m_rows[std::size_t(*row)].kind == ElevatorRow::Kind::section)
            m_hovered = row;
    // updateGeometry lets layouts read the new size hint; resize applies the summed row height
    // straight away.
    updateGeometry();
    resize(width(), totalHeight(m_rows));
    update();
}

std::optional<int> ElevatorListView::rowAt(int y) const
{
    int top = 0;
    // Linear scan: with heights 20, 8 and 20, y 25 falls in row 1, and any y at or past 48 gives
    // nothing.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int bottom = top + m_rows[i].height();
        if (y >= top && y < bottom)
            return int(i);
        top = bottom;
    }
    return std::nullopt;
}

QRect ElevatorListView::rowRect(int index) const
{
    int top = 0;
    for (int i = 0; i < index && std::size_t(i) < m_rows.size(); ++i)
        top += m_rows[std::size_t(i)].height();
    // An index at or past the end gives a zero-height rect at the bottom of the list.
    const int height = std::size_t(index) < m_rows.size() ? m_rows[std::size_t(index)].height() : 0;
    return { 0, top, width(), height };
}

QSize ElevatorListView::sizeHint() const { return { ElevatorGeometry::wideWidth, totalHeight(m_rows) }; }

void ElevatorListView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Colors::backgroundColor().resolve());
    const QFont font = systemFont(13);
    painter.setFont(font);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const ElevatorRow& row = m_rows[i];
        const QRect frame = rowRect(int(i));
        if (row.kind == ElevatorRow::Kind::separator) {
            const int y = frame.center().y();
            painter.fillRect(QRect(horizontalInset, y, width() - 2 * horizontalInset, 1), Colors::separatorColor().resolve());
            continue;
        }
        if (row.kind != ElevatorRow::Kind::section || !row.section)
            continue;
        const QRectF pill = QRectF(frame).adjusted(6, 1, -6, -1);
        // The outline marks the row the dragged section would nest under, set by the owner.
        if (m_parentRow == int(i)) {
            // The section the dragged one would nest under.
            QPainterPath path;
            path.addRoundedRect(pill, 4, 4);
            painter.strokePath(path, QPen(Colors::controlAccent().resolve(), 2));
        }
        // A marked row gets the stronger background and label colour; a row that is only hovered
        // gets the fainter background.
        if (m_hovered == int(i) || m_marked == int(i)) {
            QPainterPath path;
            path.addRoundedRect(pill, 4, 4);
            painter.fillPath(path, (m_marked == int(i) ? Colors::secondaryBackgroundColor() : Colors::tertiaryBackgroundColor()).resolve());
        }
        // Example: a level-2 section starts its text at 12 + 24 = 36; negative levels count as 0.
        const int indent = horizontalInset + levelIndent * std::max(0, row.section->level());
        const QRect textRect = frame.adjusted(indent, 0, -horizontalInset, 0);
        // The item count follows the name, 6 points after it; a project dashboard's screen sections
        // show none. Section names come from users: drawn as plain text, cut at the end.
        const QString count = row.section->owner() != SectionRepresenting::Owner::dashboard
            ? QString::number(row.section->numberOfContentItems())
            : QString();
        // The count's width plus its 6-point gap is held back before the name is elided, so the
        // name never overlaps the count.
        const int countRoom = count.isEmpty() ? 0 : painter.fontMetrics().horizontalAdvance(count) + 6;
        const QString name
            = painter.fontMetrics().elidedText(row.section->name(), Qt::ElideRight, std::max(0, textRect.width() - countRoom));
        painter.setPen((m_marked == int(i) ? Colors::labelColor() : Colors::secondaryLabelColor()).resolve());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, name);
        if (!count.isEmpty()) {
            painter.setPen(Colors::secondaryLabelColor().resolve());
            // The count starts 6 after the elided name's own width.
            painter.drawText(textRect.adjusted(painter.fontMetrics().horizontalAdvance(name) + 6, 0, 0, 0),
                Qt::AlignVCenter | Qt::AlignLeft, count);
        }
    }
    if (m_dropRow) {
        // The insertion line above the row the drop lands before.
        const int y = *m_dropRow < int(m_rows.size()) ? rowRect(*m_dropRow).top() : totalHeight(m_rows);
        // The 2-high line is centred on the row boundary and clamped to stay inside at the top.
        painter.fillRect(QRect(horizontalInset, std::max(0, y - 1), width() - 2 * horizontalInset, 2),
            Colors::controlAccent().resolve());
    }
}

void ElevatorListView::setDragging(std::function<std::optional<QString>(int)> begin, std::function<bool(int)> validate,
    std::function<bool(int)> accept, std::function<void()> end)
{
    m_beginDrag = std::move(begin);
    m_validateDrop = std::move(validate);
    m_acceptDrop = std::move(accept);
    m_endDrag = std::move(end);
    // Drops are accepted only once these callbacks are set; setCellDropping alone does not turn
    // them on.
    setAcceptDrops(true);
}

void ElevatorListView::setCellDropping(std::function<bool(int, int, bool)> hover, std::function<bool(int, bool)> drop)
{
    m_hoverCell = std::move(hover);
    m_dropOnCell = std::move(drop);
}

void ElevatorListView::setParentHighlightRow(std::optional<int> row)
{
    // An unchanged row skips the repaint.
    if (row == m_parentRow)
        return;
    m_parentRow = row;
    update();
}

int ElevatorListView::proposedLevel(int row, int x) const
{
    if (row < 0 || std::size_t(row) >= m_rows.size() || !m_rows[std::size_t(row)].section)
        return 0;
    // Example: x 40 gives (40 - 12) / 12 = 2, then the cap of one below the section's level
    // applies, so 1 for a level-0 section; a pointer left of the inset gives 0.
    const int level = std::max(0, (x - horizontalInset) / levelIndent);
    return std::min(level, m_rows[std::size_t(row)].section->level() + 1);
}

int ElevatorListView::dropRow(int y) const
{
    const std::optional<int> row = rowAt(y);
    // A pointer above the list drops at row 0; below the list, past the last row.
    if (!row)
        return y < 0 ? 0 : int(m_rows.size());
    // The lower half of a row drops below it.
    return y >= rowRect(*row).center().y() ? *row + 1 : *row;
}

void ElevatorListView::mousePressEvent(QMouseEvent* event)
{
    // The press point is kept both to measure the drag distance and to pick the row being dragged.
    m_pressPosition = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void ElevatorListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Enter checks only the type; each later move decides whether the drag is taken.
    if (event->mimeData()->hasFormat(ElevatorViewController::pasteboardType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ElevatorListView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint position = event->position().toPoint();
    // The cell drop is tried first; the gap indicator is used only when the pointer is off a
    // section row or no hover callback is set.
    if (m_hoverCell && event->mimeData()->hasFormat(ElevatorViewController::pasteboardType())) {
        // Over a section row of a list that nests: the drop goes onto that section.
        const std::optional<int> over = rowAt(position.y());
        if (over && m_rows[std::size_t(*over)].kind == ElevatorRow::Kind::section) {
            const bool isBelow = position.y() >= rowRect(*over).center().y();
            // The insertion line is cleared while over a cell, so the two indicators never show
            // together.
            if (m_dropRow) {
                m_dropRow.reset();
                update();
            }
            if (m_hoverCell(*over, proposedLevel(*over, position.x()), isBelow)) {
                event->setDropAction(Qt::MoveAction);
                event->accept();
            } else {
                event->ignore();
            }
            return;
        }
    }
    const int row = dropRow(position.y());
    const bool valid = event->mimeData()->hasFormat(ElevatorViewController::pasteboardType()) && m_validateDrop
        && m_validateDrop(row);
    const std::optional<int> indicator = valid ? std::optional(row) : std::nullopt;
    // The view repaints only when the indicator moves.
    if (indicator != m_dropRow) {
        m_dropRow = indicator;
        update();
    }
    if (valid) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ElevatorListView::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropRow.reset();
    update();
}

void ElevatorListView::dropEvent(QDropEvent* event)
{
    const QPoint position = event->position().toPoint();
    // Mirrors dragMoveEvent, so a drop lands the same way its hover was shown.
    if (m_dropOnCell && event->mimeData()->hasFormat(ElevatorViewController::pasteboardType())) {
        const std::optional<int> over = rowAt(position.y());
        if (over && m_rows[std::size_t(*over)].kind == ElevatorRow::Kind::section) {
            if (m_dropOnCell(*over, position.y() >= rowRect(*over).center().y())) {
                event->setDropAction(Qt::MoveAction);
                event->accept();
            } else {
                event->ignore();
            }
            return;
        }
    }
    const int row = dropRow(position.y());
    // The indicator is cleared before the owner's callback runs, so it is gone whatever the
    // callback does.
    m_dropRow.reset();
    update();
    if (m_acceptDrop && event->mimeData()->hasFormat(ElevatorViewController::pasteboardType()) && m_acceptDrop(row)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ElevatorListView::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_pressPosition && m_beginDrag
        && (event->position().toPoint() - *m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        const std::optional<int> row = rowAt(m_pressPosition->y());
        // The press point is reset so that one press starts at most one drag.
        m_pressPosition.reset();
        if (row)
            if (const std::optional<QString> text = m_beginDrag(*row)) {
                auto* data = new QMimeData;
                data->setData(ElevatorViewController::pasteboardType(), text->toUtf8());
                auto* drag = new QDrag(this);
                drag->setMimeData(data);
                // exec returns only after the drag ends, so m_endDrag runs after any drop
                // callback.
                drag->exec(Qt::MoveAction);
                if (m_endDrag)
                    m_endDrag();
                return;
            }
    }
    std::optional<int> hovered = rowAt(int(event->position().y()));
    // Only section rows take hover.
    if (hovered && m_rows[std::size_t(*hovered)].kind != ElevatorRow::Kind::section)
        hovered.reset();
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
}

void ElevatorListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto row = rowAt(int(event->position().y())); row && m_rows[std::size_t(*row)].kind == ElevatorRow::Kind::section)
        Q_EMIT rowClicked(*row);
}

void ElevatorListView::leaveEvent(QEvent*)
{
    if (m_hovered) {
        m_hovered.reset();
        update();
    }
    // pointerLeft is emitted even when no row was hovered.
    Q_EMIT pointerLeft();
}

} // namespace Moxary
