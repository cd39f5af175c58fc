/*
 * Extends a tree view with extra indentation per row that the owner supplies.
 * additionalIndentation sums the indentation function over the row's level and each level above
 * it. visualRect, the item delegate and drawBranches all shift column 0 by that sum, so hit
 * testing, painting and the disclosure triangle stay aligned. Key presses can go to the owner's
 * handler first, and context menus can come from the owner's provider.
 */
#include "OutlineView.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace Moxary {

namespace {

// Paints the row's own cell moved right by the extra indentation, as visualRect() places it.
class IndentingDelegate : public QStyledItemDelegate
{
public:
    explicit IndentingDelegate(OutlineView* outline)
        : QStyledItemDelegate(outline)
        , m_outline(outline)
    { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only column 0 moves: its left edge is pushed right by the rounded extra indentation,
        // matching visualRect.
        QStyleOptionViewItem shifted = option;
        if (index.column() == 0)
            shifted.rect.setLeft(option.rect.left() + qRound(m_outline->additionalIndentation(index)));
        QStyledItemDelegate::paint(painter, shifted, index);
    }

private:
    OutlineView* m_outline;
};

} // namespace

OutlineView::OutlineView(QWidget* parent)
    : QTreeView(parent)
{
    setItemDelegate(new IndentingDelegate(this));
}

void OutlineView::setAdditionalIndentation(std::function<qreal(int, const QModelIndex&)> indentation)
{
    m_indentation = std::move(indentation);
    // A new function changes every row's geometry, so the item layout is redone.
    scheduleDelayedItemsLayout();
}

int OutlineView::level(const QModelIndex& index)
{
    int depth = 0;
    // Counts parents until the invalid root, so a child of a top-level row gives 1.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    return depth;
}

qreal OutlineView::additionalIndentation(const QModelIndex& index) const
{
    if (!m_indentation || !index.isValid())
        return 0;
    qreal sum = 0;
    const int rowLevel = level(index);
    // With the function level == 0 ? 4 : 8, a row at level 1 gets 4 + 8 = 12.
    for (int l = 0; l <= rowLevel; ++l)
        sum += m_indentation(l, index);
    return sum;
}

void OutlineView::setOverridesKeyEvents(bool overrides)
{
    m_overridesKeyEvents = overrides;
}

void OutlineView::setKeyDownHandler(std::function<std::optional<bool>(QKeyEvent*)> handler)
{
    m_keyDownHandler = std::move(handler);
}

void OutlineView::setMenuProvider(std::function<QMenu*(const QModelIndex&)> provider)
{
    m_menuProvider = std::move(provider);
}

QRect OutlineView::visualRect(const QModelIndex& index) const
{
    QRect rect = QTreeView::visualRect(index);
    if (rect.isValid() && index.column() == 0) {
        // Rounded in the same way as the delegate, so the cell's rect and its painted content
        // agree to the pixel.
        const int shift = qRound(additionalIndentation(index));
        rect.setLeft(rect.left() + shift);
    }
    return rect;
}

// The disclosure triangle drawn by the outline itself, moved with the row's extra indentation:
// pointing right when collapsed, down when expanded.
void OutlineView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (!model() || !model()->hasChildren(index))
        return;
    const int shift = qRound(additionalIndentation(index));
    const qreal side = pt(7);
    // The triangle is centred in the last indentation step of the branch rect. With rect.right()
    // 40, indentation 20 and shift 4, x is 40 - 10 + 4 = 34.
    const QPointF centre(rect.right() - indentation() / 2.0 + shift, rect.center().y() + 0.5);
    QPainterPath triangle;
    if (isExpanded(index)) {
        triangle.moveTo(centre + QPointF(-side / 2, -side / 4));
        triangle.lineTo(centre + QPointF(side / 2, -side / 4));
        triangle.lineTo(centre + QPointF(0, side / 2));
    } else {
        triangle.moveTo(centre + QPointF(-side / 4, -side / 2));
        triangle.lineTo(centre + QPointF(side / 2, 0));
        triangle.lineTo(centre + QPointF(-side / 4, side / 2));
    }
    triangle.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(triangle, Colors::secondaryLabelColor().resolve());
    painter->restore();
}

void OutlineView::keyPressEvent(QKeyEvent* event)
{
    if (m_overridesKeyEvents && m_keyDownHandler) {
        // A handler that answers none compares unequal to false, so it stops the key just as true
        // does.
        if (m_keyDownHandler(event) != false) {
            event->accept();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void OutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_menuProvider) {
        QTreeView::contextMenuEvent(event);
        return;
    }
    QMenu* menu = m_menuProvider(indexAt(event->pos()));
    // The event is accepted even when the provider gives no menu, so the tree view's own context
    // menu handling never runs while a provider is set.
    event->accept();
    if (!menu)
        return;
    // The menu is deleted once closed, so the provider hands over a menu it does not keep.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace Moxary
