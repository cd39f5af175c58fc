#pragma once

#include "CollectionLayoutAttributes.h"

#include <QWidget>

namespace Moxary {

class CollectionViewBase;

// A reusable view of a CollectionViewBase: an item, a supplementary view (header, indicator) or a
// decoration. Cells are real widgets, so they may hold buttons, fields and hover views. The
// collection view makes them through the factory registered for their reuse identifier, keeps them
// in a pool while they are out of sight, and hands them out again for other index paths:
// prepareForReuse() is where a subclass clears what it showed.
//
// A subclass draws its look from isSelected(), isHovered() and, for the selection colour, from
// collectionView()->isEmphasized(); the collection view calls the virtual hooks when they change.
// Mouse presses that a cell leaves unaccepted reach the collection view, which selects and drags.
class CollectionViewCell : public QWidget
{
    Q_OBJECT

public:
    explicit CollectionViewCell(QWidget* parent = nullptr);

    const QString& reuseIdentifier() const { return m_reuseIdentifier; }
    CollectionElementCategory category() const { return m_attributes.category; }
    const IndexPath& indexPath() const { return m_attributes.indexPath; }
    const CollectionLayoutAttributes& attributes() const { return m_attributes; }
    CollectionViewBase* collectionView() const { return m_collectionView; }

    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }

    // Called when the cell goes back to the pool and before it is handed out again.
    virtual void prepareForReuse() { }
    // Called on visible cells when the collection view's emphasis changed; the default repaints.
    virtual void updateEmphasis() { update(); }

protected:
    // Called after the selection or hover changed; the defaults repaint.
    virtual void selectionChanged() { update(); }
    virtual void hoverChanged() { update(); }
    // Called when the layout gives the cell new attributes (after it was placed).
    virtual void applyAttributes(const CollectionLayoutAttributes&) { }

private:
    friend class CollectionViewBase;
    void setSelected(bool selected);
    void setHovered(bool hovered);

    QString m_reuseIdentifier;
    CollectionViewBase* m_collectionView = nullptr;
    CollectionLayoutAttributes m_attributes;
    bool m_selected = false;
    bool m_hovered = false;
};

} // namespace Moxary
