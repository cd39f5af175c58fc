/*
 * Setters for a cell's selected and hover flags that call their hooks only on an actual change.
 */
#include "CollectionViewCell.h"

namespace Moxary {

CollectionViewCell::CollectionViewCell(QWidget* parent)
    : QWidget(parent)
{ }

void CollectionViewCell::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    // Set before the hook so that the hook reads the new value.
    m_selected = selected;
    selectionChanged();
}

void CollectionViewCell::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    hoverChanged();
}

} // namespace Moxary
