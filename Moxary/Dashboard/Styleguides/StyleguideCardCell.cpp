/*
 * Hosts one styleguide card in a collection view cell. The cell owns the card, adopts the card's
 * view as a child and stretches it over the whole cell. It copies the collection view's selection
 * and emphasis onto the card and emits appearanceChanged after each change.
 */
#include "StyleguideCardCell.h"

#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/BarrelItemView.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>

namespace Moxary {

StyleguideCardCell::StyleguideCardCell(QWidget* parent)
    : CollectionViewCell(parent)
    , m_item(std::make_unique<BarrelItem>(BarrelItem::Kind::styleguide))
{
    m_item->view()->setParent(this);
    m_item->view()->show();
}

StyleguideCardCell::~StyleguideCardCell() = default;

void StyleguideCardCell::prepareForReuse()
{
    // A recycled cell may next show another styleguide, so the delegate is cleared first; until it
    // is set again, no previous owner hears about this card.
    m_item->setDelegate(nullptr);
    m_item->setSelected(false);
    m_item->setHighlighted(false);
}

void StyleguideCardCell::updateEmphasis()
{
    m_item->setEmphasized(collectionView() && collectionView()->isEmphasized());
    Q_EMIT appearanceChanged();
}

void StyleguideCardCell::selectionChanged()
{
    m_item->setSelected(isSelected());
    Q_EMIT appearanceChanged();
}

void StyleguideCardCell::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    m_item->view()->setGeometry(rect());
}

} // namespace Moxary
