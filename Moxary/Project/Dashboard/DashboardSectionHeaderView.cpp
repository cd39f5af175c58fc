#include "DashboardSectionHeaderView.h"

#include <Moxary/Dashboard/Common/SectionFlowTexts.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ProgressIndicator.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

namespace Moxary {

namespace {

std::vector<Label::Range> labelRanges(const QList<TextRange>& ranges)
{
    std::vector<Label::Range> list;
    for (const auto& range : ranges)
        list.emplace_back(range.location, range.length);
    return list;
}

} // namespace

DashboardSectionHeaderView::DashboardSectionHeaderView(QWidget* parent)
    : CollectionViewCell(parent)
    , m_buttonColor(Colors::labelColor())
    , m_nameLabel(makeLabel(systemFont(17, QFont::DemiBold), Colors::labelColor(), this))
    , m_summaryLabel(makeLabel(systemFont(12), Colors::secondaryLabelColor(), this))
    , m_descriptionLabel(makeLabel(systemFont(13), Colors::secondaryLabelColor(), this))
    , m_addToFlowButton(new Button(this))
    , m_progressIndicator(new ProgressIndicator(Colors::secondaryLabelColor(), this))
{
    setObjectName(QStringLiteral("dashboardSectionHeaderView"));
    m_nameLabel->setObjectName(QStringLiteral("name"));
    m_summaryLabel->setObjectName(QStringLiteral("summary"));
    m_descriptionLabel->setObjectName(QStringLiteral("description"));
    for (auto* label : { m_nameLabel, m_summaryLabel, m_descriptionLabel })
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_addToFlowButton->setObjectName(QStringLiteral("addToFlow"));
    m_addToFlowButton->setToolTip(tr("Add to flow"));
    m_progressIndicator->hide();
    connect(m_addToFlowButton, &Button::clicked, this, [this] {
        if (m_section && m_isFlowEditable)
            Q_EMIT addToFlowRequested(m_section);
    });
}

void DashboardSectionHeaderView::configure(std::shared_ptr<DashboardSection> section, bool isFlowEditable)
{
    m_section = std::move(section);
    m_isFlowEditable = isFlowEditable;
    if (!m_section) {
        m_nameLabel->setPlainText({});
        m_summaryLabel->setPlainText({});
        m_descriptionLabel->setPlainText({});
        updateFlowStatus();
        return;
    }
    const auto& ranges = m_section->nameHighlightRanges;
    m_nameLabel->setHighlightedText(m_section->title,
        ranges ? std::optional(labelRanges(*ranges)) : std::nullopt);
    m_nameLabel->setToolTip(m_section->title);
    const int screens = int(m_section->screensWithVariants.size()) + m_section->numberOfItemsInSubsections;
    m_summaryLabel->setPlainText(SectionFlowTexts::summary(m_section->numberOfSubsections, screens, tr("screen")));
    const QString description = m_section->description.value_or(QString());
    m_descriptionLabel->setPlainText(m_section->isCollapsed ? QString() : description);
    m_descriptionLabel->setToolTip(description);
    updateFlowStatus();
    layoutViews();
}

void DashboardSectionHeaderView::setButtonColor(const ColorRef& color)
{
    m_buttonColor = color;
    updateFlowStatus();
}

void DashboardSectionHeaderView::setHorizontalMargin(qreal margin)
{
    m_horizontalMargin = margin;
    layoutViews();
}

void DashboardSectionHeaderView::updateFlowStatus()
{
    // Only sections of the project can go into a flow; the sorting's groups cannot.
    const bool canAdd = m_section && m_isFlowEditable && m_section->projectSectionIdentifier()
        && !m_section->screens.empty();
    const auto status = m_section ? m_section->flowStatus : DashboardSection::FlowStatus::unadded;
    const bool loading = canAdd && status == DashboardSection::FlowStatus::loading;
    m_addToFlowButton->setVisible(canAdd && !loading);
    m_progressIndicator->setVisible(loading);
    if (loading)
        m_progressIndicator->startAnimation();
    else
        m_progressIndicator->stopAnimation();
    const bool added = status == DashboardSection::FlowStatus::added;
    m_addToFlowButton->setTitle(added ? tr("In Flow") : tr("Add to Flow"));
    m_addToFlowButton->setTitleColor(added ? Colors::controlAccent() : m_buttonColor);
}

void DashboardSectionHeaderView::prepareForReuse()
{
    configure(nullptr, false);
}

void DashboardSectionHeaderView::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    layoutViews();
}

void DashboardSectionHeaderView::layoutViews()
{
    const int left = ptInt(m_horizontalMargin + 12);
    const QSize button = m_addToFlowButton->sizeHint();
    // The header reaches past the columns on the right; the control lines up with their edge.
    const int right = width() - ptInt(32 + m_horizontalMargin);
    const int buttonLeft = right - button.width();
    m_addToFlowButton->setGeometry(buttonLeft, ptInt(30), button.width(), button.height());
    const QSize spinner = m_progressIndicator->sizeHint();
    m_progressIndicator->setGeometry(right - spinner.width(), ptInt(32), spinner.width(), spinner.height());
    const int textWidth = std::max(0, buttonLeft - ptInt(12) - left);
    const QSize name = m_nameLabel->sizeHint();
    const QSize summaryHint = m_summaryLabel->sizeHint();
    const int nameWidth = std::min(name.width(), std::max(0, textWidth - summaryHint.width() - ptInt(8)));
    m_nameLabel->setGeometry(left, ptInt(28), nameWidth, name.height());
    m_summaryLabel->setGeometry(left + nameWidth + ptInt(8),
        ptInt(28) + name.height() - summaryHint.height() - ptInt(2), summaryHint.width(), summaryHint.height());
    const QSize description = m_descriptionLabel->sizeHint();
    m_descriptionLabel->setGeometry(left, ptInt(28) + name.height() + ptInt(6), textWidth, description.height());
}

} // namespace Moxary
