#include "ElevatorListView.h"

#include "SectionRepresenting.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Moxary {

namespace {
constexpr int horizontalInset = 12;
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
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    if (underMouse() && rect().contains(pointer))
        if (const auto row = rowAt(pointer.y()); row && m_rows[std::size_t(*row)].kind == ElevatorRow::Kind::section)
            m_hovered = row;
    updateGeometry();
    resize(width(), totalHeight(m_rows));
    update();
}

std::optional<int> ElevatorListView::rowAt(int y) const
{
    int top = 0;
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
        if (m_hovered == int(i) || m_marked == int(i)) {
            QPainterPath path;
            path.addRoundedRect(pill, 4, 4);
            painter.fillPath(path, (m_marked == int(i) ? Colors::secondaryBackgroundColor() : Colors::tertiaryBackgroundColor()).resolve());
        }
        const int indent = horizontalInset + levelIndent * std::max(0, row.section->level());
        const QRect textRect = frame.adjusted(indent, 0, -horizontalInset, 0);
        painter.setPen((m_marked == int(i) ? Colors::labelColor() : Colors::secondaryLabelColor()).resolve());
        // Section names come from users: drawn as plain text, cut at the end.
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(row.section->name(), Qt::ElideRight, textRect.width()));
    }
}

void ElevatorListView::mouseMoveEvent(QMouseEvent* event)
{
    std::optional<int> hovered = rowAt(int(event->position().y()));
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
    Q_EMIT pointerLeft();
}

} // namespace Moxary
