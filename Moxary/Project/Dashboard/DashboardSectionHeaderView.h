#pragma once

#include "DashboardSection.h"

#include <Moxary/Project/Sections/SectionHeaderView.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>

#include <memory>

namespace Moxary {

class ProgressIndicator;

// The header of one grid section of a project's dashboard: the sections' own header (name and
// description edited in place, collapse toggle, settings menu, dragging) over the dashboard's
// record, and a spinner while the section's screens are being added to a flow. The record is
// shared with the dashboard, which carries out what the header reports.
class DashboardSectionHeaderView : public CollectionViewCell
{
    Q_OBJECT

public:
    explicit DashboardSectionHeaderView(QWidget* parent = nullptr);

    void configure(std::shared_ptr<DashboardSection> section, const SectionHeaderView::Options& options);
    const std::shared_ptr<DashboardSection>& section() const { return m_section; }
    SectionHeaderView* sectionHeaderView() const { return m_sectionHeaderView; }
    // The left edge of the grid's columns, so the texts line up with the thumbnails.
    void setHorizontalMargin(qreal margin);
    // Follows the section's flow status.
    void updateFlowStatus();
    // Draws the eye to the header for a moment (a route or a jump named its section).
    void highlight();
    bool isHighlighting() const { return m_isHighlighting; }

    ProgressIndicator* progressIndicator() const { return m_progressIndicator; }

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutViews();

    std::shared_ptr<DashboardSection> m_section;
    qreal m_horizontalMargin = 0;
    bool m_isHighlighting = false;
    SectionHeaderView* m_sectionHeaderView;
    ProgressIndicator* m_progressIndicator;
};

} // namespace Moxary
