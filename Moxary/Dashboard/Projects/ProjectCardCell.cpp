/*
 * Hosts a project BarrelItem whose view is reparented into the cell and fitted to the cell on
 * every resize. prepareForReuse clears the delegate, selection and highlight, so a reused cell
 * does not carry the previous card's state. selectionChanged and updateEmphasis copy the cell's
 * selection and the collection view's emphasis onto the item.
 */
#include "ProjectCardCell.h"

#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/BarrelItemView.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>

namespace Moxary {

ProjectCardCell::ProjectCardCell(QWidget* parent)
    : CollectionViewCell(parent)
    , m_item(std::make_unique<BarrelItem>(BarrelItem::Kind::project))
{
    m_item->view()->setParent(this);
    m_item->view()->show();
}

ProjectCardCell::~ProjectCardCell() = default;

void ProjectCardCell::prepareForReuse()
{
    m_item->setDelegate(nullptr);
    m_item->setSelected(false);
    m_item->setHighlighted(false);
}

void ProjectCardCell::updateEmphasis()
{
    // Without a collection view, the item is set to not emphasized.
    m_item->setEmphasized(collectionView() && collectionView()->isEmphasized());
}

void ProjectCardCell::selectionChanged()
{
    m_item->setSelected(isSelected());
}

void ProjectCardCell::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    m_item->view()->setGeometry(rect());
}

} // namespace Moxary
