#pragma once

#include <Moxary/Views/Collection/CollectionViewCell.h>

namespace Moxary {

// A cell of the projects list that shows one view of the dashboard's shared controls (the
// placeholder and loading cards, the line of an empty section, a section header) at its full size.
class ProjectsListHostCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit ProjectsListHostCell(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    template <class View> View* contentAs() const { return qobject_cast<View*>(m_content); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
};

} // namespace Moxary
