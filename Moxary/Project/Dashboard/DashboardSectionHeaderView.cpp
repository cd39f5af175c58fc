/*
 * Wraps a section header and a spinner in one collection cell. configure hands the shared section
 * record to the inner header and shows the spinner while the record's flow status is loading;
 * layoutViews places both whenever the record, margin or size changes. highlight sets a flag that
 * paintEvent turns into a faint accent wash for 1200 ms. prepareForReuse clears that flag and
 * configures with no section, which empties the header and stops the spinner.
 */
#include "DashboardSectionHeaderView.h"

#include <Moxary/Project/Sections/SectionHeaderContent.h>
#include <Moxary/Views/Controls/ProgressIndicator.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace Moxary {

// The inner header and the spinner are children of this cell, so Qt deletes them with it; the
// spinner starts hidden until updateFlowStatus sees a loading section.
DashboardSectionHeaderView::DashboardSectionHeaderView(QWidget* parent)
    : CollectionViewCell(parent)
    , m_sectionHeaderView(new SectionHeaderView(this))
    , m_progressIndicator(new ProgressIndicator(Colors::secondaryLabelColor(), this))
{
    setObjectName(QStringLiteral("dashboardSectionHeaderView"));
    m_progressIndicator->setObjectName(QStringLiteral("flowProgress"));
    m_progressIndicator->hide();
}

void DashboardSectionHeaderView::configure(
    std::shared_ptr<DashboardSection> section, const SectionHeaderView::Options& options)
{
    m_section = std::move(section);
    // A null section, as from prepareForReuse, clears the header and hides the spinner but skips
    // layoutViews, so the geometry stays as it was.
    if (!m_section) {
        m_sectionHeaderView->configure(std::nullopt, options);
        updateFlowStatus();
        return;
    }
    m_sectionHeaderView->setTopLevel(m_section->level() == 0);
    m_sectionHeaderView->configure(sectionHeaderContent(*m_section), options);
    updateFlowStatus();
    layoutViews();
}

void DashboardSectionHeaderView::setHorizontalMargin(qreal margin)
{
    m_horizontalMargin = margin;
    // The inner header takes the margin as whole points through ptInt, while this cell keeps the
    // unrounded value for painting and for placing the spinner.
    m_sectionHeaderView->updateHorizontalMargin(ptInt(margin));
    layoutViews();
}

void DashboardSectionHeaderView::updateFlowStatus()
{
    const bool loading = m_section && m_section->flowStatus == DashboardSection::FlowStatus::loading;
    m_progressIndicator->setVisible(loading);
    if (loading) {
        // raise keeps the spinner above the inner header, which covers the whole cell.
        m_progressIndicator->raise();
        m_progressIndicator->startAnimation();
    } else {
        m_progressIndicator->stopAnimation();
    }
}

void DashboardSectionHeaderView::highlight()
{
    m_isHighlighting = true;
    update();
    // QPointer guards the timer lambda: if the cell is gone before the 1200 ms pass, self is null
    // and nothing is touched.
    QPointer<DashboardSectionHeaderView> self(this);
    QTimer::singleShot(1200, this, [self] {
        if (!self)
            return;
        self->m_isHighlighting = false;
        self->update();
    });
}

void DashboardSectionHeaderView::prepareForReuse()
{
    m_isHighlighting = false;
    configure(nullptr, m_sectionHeaderView->options());
}

void DashboardSectionHeaderView::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    layoutViews();
}

void DashboardSectionHeaderView::paintEvent(QPaintEvent* event)
{
    CollectionViewCell::paintEvent(event);
    if (!m_isHighlighting)
        return;
    QPainter painter(this);
    QColor wash = Colors::controlAccent().resolve();
    wash.setAlphaF(0.12);
    // The wash is inset ptInt(margin + 6) on both sides, starts ptInt(26) down and stops ptInt(30)
    // short of the full height; std::max(0, …) turns a too-narrow or too-short cell into an empty
    // rectangle instead of a negative one.
    const int left = ptInt(m_horizontalMargin + 6);
    painter.fillRect(QRect(left, ptInt(26), std::max(0, width() - left - ptInt(m_horizontalMargin + 6)),
                         std::max(0, height() - ptInt(30))),
        wash);
}

void DashboardSectionHeaderView::layoutViews()
{
    m_sectionHeaderView->setGeometry(rect());
    // The spinner sits left of the header's own buttons (toggle and settings).
    const QSize spinner = m_progressIndicator->sizeHint();
    // The spinner's right side ends at the width minus the margin and the reserved space, and it
    // is centred in a 43-point band starting 29 points down; for example, a 16-high spinner gets
    // top ptInt(29 + 13).
    const int right = width() - ptInt(m_horizontalMargin + 8 + 24 + 24 + 24 + 12);
    m_progressIndicator->setGeometry(right - spinner.width(), ptInt(29 + (43 - spinner.height()) / 2),
        spinner.width(), spinner.height());
}

} // namespace Moxary
