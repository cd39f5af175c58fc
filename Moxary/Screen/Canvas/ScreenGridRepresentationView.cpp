/*
 * Draws the popover's schematic: a filled sample cell with faint gutters to its right and below
 * it, plus four labels placed on those parts. setGrid fills the label texts and lays them out.
 * resizeEvent lays them out again because the sample widths follow the widget width. paintEvent
 * recomputes the same sample so that the fills and labels line up.
 */
#include "ScreenGridRepresentationView.h"

#include "Measurement.h"
#include "ScreenGridGeometry.h"

#include <Moxary/Controllers/Organizations/Snapshot+Queries.h>
#include <Moxary/Foundation/NumberFormat.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Barrel.h>
#include <Quendle/Grid.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QLabel>
#include <QPainter>

namespace Moxary {

ScreenGridRepresentationView::ScreenGridRepresentationView(QWidget* parent)
    : QWidget(parent)
    , m_columnWidth(new QLabel(this))
    , m_columnGutter(new QLabel(this))
    , m_rowHeight(new QLabel(this))
    , m_rowGutter(new QLabel(this))
{
    setObjectName(QStringLiteral("gridRepresentationView"));
    for (auto* label : { m_columnWidth, m_columnGutter, m_rowHeight, m_rowGutter }) {
        label->setFont(systemFont(11));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
}

// Walks from the snapshot to its version, collection and barrel for a density scale, stopping at
// the first null. The value is divided only when usableDensityScale yields a scale, so 3 at a
// scale of 2 becomes 1.5 before the unit is appended.
QString ScreenGridRepresentationView::valueText(double value, const Quendle::Snapshot* snapshot)
{
    const auto version = snapshot ? snapshot->version() : nullptr;
    const auto collection = version ? version->collection() : nullptr;
    const auto barrel = collection ? collection->barrel() : nullptr;
    if (const auto scale
        = Measurements::usableDensityScale(barrel ? barrel->densityScale : std::nullopt))
        value /= *scale;
    return NumberFormatting::format(value, NumberFormat::upToOneDecimal)
        + measurementUnit(snapshot);
}

void ScreenGridRepresentationView::setGrid(
    std::shared_ptr<Quendle::Grid> grid, std::shared_ptr<Quendle::Snapshot> snapshot)
{
    m_grid = std::move(grid);
    m_snapshot = std::move(snapshot);
    // A missing half of the grid blanks its two labels rather than hiding them.
    const bool columns = m_grid && m_grid->vertical;
    const bool rows = m_grid && m_grid->horizontal;
    m_columnWidth->setText(
        columns ? valueText(m_grid->vertical->columnWidth, m_snapshot.get()) : QString());
    m_columnGutter->setText(
        columns ? valueText(m_grid->vertical->gutterWidth, m_snapshot.get()) : QString());
    m_rowHeight->setText(
        rows ? valueText(m_grid->horizontal->rowHeight, m_snapshot.get()) : QString());
    m_rowGutter->setText(
        rows ? valueText(m_grid->horizontal->gutterHeight, m_snapshot.get()) : QString());
    // updateGeometry tells the layout the size hint may have changed, since it depends on whether
    // columns exist.
    updateGeometry();
    layOutLabels();
    update();
}

QSize ScreenGridRepresentationView::sizeHint() const
{
    // Ten taller with columns, matching the 20-high label strip at y 2 that pushes the cell's top
    // from 12 to 22.
    return QSize(240, m_grid && m_grid->vertical ? 74 : 64);
}

void ScreenGridRepresentationView::resizeEvent(QResizeEvent*)
{
    layOutLabels();
}

void ScreenGridRepresentationView::layOutLabels()
{
    // Without a grid, each label gets an empty geometry so none shows.
    if (!m_grid) {
        for (auto* label : { m_columnWidth, m_columnGutter, m_rowHeight, m_rowGutter })
            label->setGeometry(QRect());
        return;
    }
    const auto sample = ScreenGridGeometry::sample(*m_grid, width());
    const double top = m_grid->vertical ? 22 : 12;
    const double c = sample.columnWidth;
    const double g = sample.gutterWidth;
    m_columnWidth->setGeometry(QRectF(12, 2, c, 20).toRect());
    m_columnGutter->setGeometry(QRectF(12 + c, 2, g, 20).toRect());
    // The row labels fill the 40-wide strip right of the column and gutter, beside the row and its
    // gutter.
    m_rowHeight->setGeometry(QRectF(12 + c + g, top, 40, sample.rowHeight).toRect());
    m_rowGutter->setGeometry(
        QRectF(12 + c + g, top + sample.rowHeight, 40, sample.rowGutterHeight).toRect());
}

void ScreenGridRepresentationView::paintEvent(QPaintEvent*)
{
    if (!m_grid)
        return;
    const auto sample = ScreenGridGeometry::sample(*m_grid, width());
    const double top = m_grid->vertical ? 22 : 12;
    QPainter painter(this);
    const QColor color = Colors::secondaryLabelColor().resolve();
    QColor faint = color;
    // Gutters use the same colour at 30% of its alpha; the corner right of the row gutter stays
    // unfilled.
    faint.setAlphaF(color.alphaF() * 0.3);
    painter.fillRect(QRectF(12, top, sample.columnWidth, sample.rowHeight), color);
    painter.fillRect(
        QRectF(12 + sample.columnWidth, top, sample.gutterWidth, sample.rowHeight), faint);
    painter.fillRect(
        QRectF(12, top + sample.rowHeight, sample.columnWidth, sample.rowGutterHeight), faint);
}

} // namespace Moxary
