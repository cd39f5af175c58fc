#pragma once

#include "CollectionViewCell.h"

#include <optional>

class QAbstractButton;

namespace Moxary {

class FocusView;

// A vertical marker that a layout places between two items of a section (element kinds
// CollectionElementKind::divideIndicatorBefore and ::divideIndicatorAfter). Nothing of it shows
// until the pointer is over it; then two accent lines and a divide button appear, and a click on
// the button asks to split the section at that place.
//
// The owner sets the item the indicator stands next to and on which side when it hands the view
// out, and listens to divideRequested().
class CollectionViewSectionDivideIndicator : public CollectionViewCell
{
    Q_OBJECT

public:
    enum class Position {
        before,
        after,
    };

    // The marker's parts for an indicator of a given height: each line's height and the button's
    // height (from the upper line's top to the lower line's bottom, never taller than 240 points).
    struct Metrics
    {
        qreal lineHeight;
        qreal buttonHeight;
    };
    static Metrics metrics(qreal height);

    explicit CollectionViewSectionDivideIndicator(QWidget* parent = nullptr);

    std::optional<IndexPath> itemIndexPath() const { return m_itemIndexPath; }
    void setItemIndexPath(std::optional<IndexPath> path) { m_itemIndexPath = path; }
    std::optional<Position> position() const { return m_position; }
    void setPosition(std::optional<Position> position) { m_position = position; }

    QAbstractButton* button() const;
    bool showsMarker() const { return m_hovered; }

Q_SIGNALS:
    // The index path of the first item of the new section.
    void divideRequested(Moxary::IndexPath path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buttonClicked();
    void setHovered(bool hovered);

    std::optional<IndexPath> m_itemIndexPath;
    std::optional<Position> m_position;
    FocusView* m_focusView;
    QAbstractButton* m_button;
    bool m_hovered = false;
};

} // namespace Moxary
