#pragma once

#include "DashboardSection.h"

#include <Moxary/Views/Collection/CollectionViewCell.h>
#include <Moxary/Views/Kit/ColorRef.h>

#include <memory>

namespace Moxary {

class Button;
class Label;
class ProgressIndicator;

// The header of one screen section of a project's dashboard: the section's name (its search
// matches marked), the count of its screens and subsections and its description, with the flow
// control at the right end. The control tells whether the section's screens are already in a
// flow, spins while they are being added, and asks the dashboard to add them.
//
// The section's own header (renaming, the settings menu, dropping sections) comes from the
// sections area when the dashboard is given one; this view is the header until then.
class DashboardSectionHeaderView : public CollectionViewCell
{
    Q_OBJECT

public:
    explicit DashboardSectionHeaderView(QWidget* parent = nullptr);

    void configure(std::shared_ptr<DashboardSection> section, bool isFlowEditable);
    const std::shared_ptr<DashboardSection>& section() const { return m_section; }
    void setButtonColor(const ColorRef& color);
    // The left edge of the grid's columns, so the texts line up with the thumbnails.
    void setHorizontalMargin(qreal margin);
    // Follows the section's flow status.
    void updateFlowStatus();

    Label* nameLabel() const { return m_nameLabel; }
    Label* summaryLabel() const { return m_summaryLabel; }
    Label* descriptionLabel() const { return m_descriptionLabel; }
    Button* addToFlowButton() const { return m_addToFlowButton; }
    ProgressIndicator* progressIndicator() const { return m_progressIndicator; }

    void prepareForReuse() override;

Q_SIGNALS:
    void addToFlowRequested(std::shared_ptr<Moxary::DashboardSection> section);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutViews();

    std::shared_ptr<DashboardSection> m_section;
    bool m_isFlowEditable = true;
    ColorRef m_buttonColor;
    qreal m_horizontalMargin = 0;
    Label* m_nameLabel;
    Label* m_summaryLabel;
    Label* m_descriptionLabel;
    Button* m_addToFlowButton;
    ProgressIndicator* m_progressIndicator;
};

} // namespace Moxary
