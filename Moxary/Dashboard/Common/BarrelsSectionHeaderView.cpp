/*
 * Shows a section's title and description in a child widget sized to fill the header, plus two
 * 2-pixel accent lines at its top and bottom edges that act as drop indicators. During a drag, the
 * MIME formats decide which line shows: a dragged section lights the top line and dragged projects
 * light the bottom one. On drop, the header asks its delegate to make the move, using its own
 * index as the target. It accepts the drop only when the delegate reports success. configure
 * switches between the large and the short title look.
 */
#include "BarrelsSectionHeaderView.h"

#include "BarrelItem.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QVBoxLayout>

namespace Moxary {

namespace {

QWidget* insertionLine(QWidget* parent)
{
    // Each line ignores the mouse and starts hidden; only showLineFor makes it visible during a
    // drag.
    auto* line = makeBox({ Colors::controlAccent().withAlpha(0.8), ColorRef(), false, 0, 1, 1 }, parent);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->hide();
    return line;
}

} // namespace

BarrelsSectionHeaderView::BarrelsSectionHeaderView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("barrelsSectionHeader"));
    setAcceptDrops(true);
    m_stack = new QWidget(this);
    auto* layout = new QVBoxLayout(m_stack);
    layout->setSpacing(0);
    auto* title = makeLabel(systemFont(24, QFont::Light), Colors::labelColor());
    auto* description = makeLabel(systemFont(13), Colors::secondaryLabelColor());
    description->setWordWrap(true);
    m_title = title;
    m_description = description;
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addStretch(1);
    m_topLine = insertionLine(this);
    m_bottomLine = insertionLine(this);
    // Running configure with empty texts sets the initial fonts, colours, margins and stack
    // geometry that the normal state uses.
    configure(QString(), QString(), State::normal);
}

QString BarrelsSectionHeaderView::sectionPasteboardType()
{
    // The type is built from the bundle identifier. For example, an identifier "app" gives
    // "application/x-app.workspace.section".
    return QStringLiteral("application/x-") + ApplicationIdentity::bundleIdentifier() + QStringLiteral(".workspace.section");
}

std::optional<BarrelsSectionHeaderView::DraggedItem> BarrelsSectionHeaderView::draggedItem(const QMimeData* data)
{
    if (!data)
        return std::nullopt;
    // The project format is checked first, so a drag carrying both formats counts as projects.
    if (data->hasFormat(BarrelItem::pasteboardType()))
        return DraggedItem::item;
    if (data->hasFormat(sectionPasteboardType()))
        return DraggedItem::section;
    return std::nullopt;
}

void BarrelsSectionHeaderView::configure(const QString& title, const QString& description, State state)
{
    static_cast<Label*>(m_title)->setPlainText(title);
    static_cast<Label*>(m_description)->setPlainText(description);
    const bool isShort = state == State::shortTitle;
    m_title->setFont(isShort ? systemFont(13, QFont::Medium) : systemFont(24, QFont::Light));
    static_cast<Label*>(m_title)->setTextColor(isShort ? Colors::secondaryLabelColor() : Colors::labelColor());
    m_description->setVisible(!isShort);
    // This replaces all four margins and zeroes left and right, which is why setHorizontalMargin
    // has to be applied again after each configure.
    m_stack->layout()->setContentsMargins(0, isShort ? 47 : 51, 0, 0);
    // Refits the stack to the current size, because the layout change alone does not resize it.
    m_stack->setGeometry(0, 0, width(), height());
}

void BarrelsSectionHeaderView::setHorizontalMargin(int margin)
{
    QMargins margins = m_stack->layout()->contentsMargins();
    // The margin is added to a fixed 12. For example, 20 gives 32 on each side, for the texts and
    // the lines alike.
    margins.setLeft(12 + margin);
    margins.setRight(12 + margin);
    m_stack->layout()->setContentsMargins(margins);
    m_lineInset = 12 + margin;
    layoutLines();
}

void BarrelsSectionHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_stack->setGeometry(0, 0, width(), height());
    layoutLines();
}

void BarrelsSectionHeaderView::layoutLines()
{
    // Clamped so that a narrow header gets a zero-width line. For example, width 50 with inset 32
    // gives 50 − 64 = −14, which becomes 0.
    const int lineWidth = std::max(0, width() - 2 * m_lineInset);
    m_topLine->setGeometry(m_lineInset, 0, lineWidth, 2);
    m_bottomLine->setGeometry(m_lineInset, height() - 2, lineWidth, 2);
}

void BarrelsSectionHeaderView::showLineFor(std::optional<DraggedItem> item)
{
    // A section lands before this one; projects join it.
    m_topLine->setVisible(item == DraggedItem::section);
    m_bottomLine->setVisible(item == DraggedItem::item);
    // Both lines are raised while a drag is over the header, so they stay above the stack that
    // fills it.
    if (item) {
        m_topLine->raise();
        m_bottomLine->raise();
    }
}

// Entering gets the same checks as moving, so the right line shows from the first frame.
void BarrelsSectionHeaderView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void BarrelsSectionHeaderView::dragMoveEvent(QDragMoveEvent* event)
{
    const std::optional<DraggedItem> item = draggedItem(event->mimeData());
    // An unknown payload, or a position outside the header, clears both lines and refuses the
    // drag.
    if (!item || !rect().contains(event->position().toPoint())) {
        showLineFor(std::nullopt);
        event->ignore();
        return;
    }
    showLineFor(item);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void BarrelsSectionHeaderView::dragLeaveEvent(QDragLeaveEvent*) { showLineFor(std::nullopt); }

void BarrelsSectionHeaderView::dropEvent(QDropEvent* event)
{
    // Lines are hidden first, so they disappear whether the drop succeeds or not.
    showLineFor(std::nullopt);
    const std::optional<DraggedItem> item = draggedItem(event->mimeData());
    bool moved = false;
    // Without an index, a recognised payload and a delegate, `moved` stays false and the drop is
    // ignored.
    if (m_index && item && m_delegate) {
        if (*item == DraggedItem::item) {
            moved = m_delegate->moveDraggedBarrels(*m_index);
        } else if (const std::optional<int> source = m_delegate->draggingSectionIndex()) {
            // The dragged section's collapse state is restored and the drag index cleared, and the
            // section is reloaded before it is moved.
            m_delegate->restoreCollapseStateOfDraggedSection();
            m_delegate->clearDraggingSectionIndex();
            m_delegate->reloadSection(*source);
            // The target is one less than this header's index. For example, a header at 3 with
            // source 5 calls moveSection(5, 2).
            moved = m_delegate->moveSection(*source, *m_index - 1);
        }
    }
    // The drop is accepted as a move only when the delegate reports success; otherwise it is
    // ignored.
    if (moved) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace Moxary
