/*
 * Hosts one given widget inside a collection cell, reparenting it when built and stretching it
 * over the cell on each resize.
 */
#include "ProjectsListHostCell.h"

namespace Moxary {

ProjectsListHostCell::ProjectsListHostCell(QWidget* content, QWidget* parent)
    : CollectionViewCell(parent)
    , m_content(content)
{
    m_content->setParent(this);
    m_content->show();
}

void ProjectsListHostCell::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    m_content->setGeometry(rect());
}

} // namespace Moxary
