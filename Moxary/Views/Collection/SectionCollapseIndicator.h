#pragma once

#include "CollectionViewCell.h"
#include "SectionHeaderViewSectionRepresenting.h"

#include <memory>

class QVariantAnimation;

namespace Moxary {

class FocusView;

// A thin bar along a section (element kind CollectionElementKind::sectionCollapseIndicator). At
// rest an expanded section shows only the 4-point bar and a collapsed one an outline around it with
// the arrows turned; under the pointer the bar widens to 8 points and shows the outline and arrows.
// A click asks to expand a collapsed section and to collapse an expanded one; the indicator changes
// nothing itself, its rest look follows the next configure().
class SectionCollapseIndicator : public CollectionViewCell
{
    Q_OBJECT

public:
    using Section = std::shared_ptr<const SectionHeaderViewSectionRepresenting>;

    explicit SectionCollapseIndicator(QWidget* parent = nullptr);

    // Called by the owner each time it hands the view out; none keeps the previous section.
    void configure(Section section);
    const Section& section() const { return m_section; }

    // The look, for painting and tests: the bar's width, and the opacity of the outline and of
    // the arrows.
    qreal barWidth() const;
    qreal outlineOpacity() const;
    qreal arrowOpacity() const { return m_hoverProgress; }
    // Whether the top arrow points down (collapsed) rather than up.
    bool arrowsTurned() const { return m_section && m_section->isCollapsed(); }

Q_SIGNALS:
    void expandRequested(Moxary::SectionCollapseIndicator::Section section);
    void collapseRequested(Moxary::SectionCollapseIndicator::Section section);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHoverProgress(qreal progress);
    void animateHover(bool hovered);

    Section m_section;
    qreal m_hoverProgress = 0;
    QVariantAnimation* m_animation = nullptr;
    FocusView* m_focusView;
};

} // namespace Moxary
