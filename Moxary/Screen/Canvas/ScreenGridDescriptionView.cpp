/*
 * Builds the grid popover's widgets: a fixed-height tinted box with the schematic at its bottom, a
 * title row with the checkbox, and a form of property rows. The property rows are computed once,
 * in the constructor. The checkbox works in the shown sense while the signal and setter work in
 * the hidden sense. User toggles emit gridHiddenToggled with the inverted state.
 */
#include "ScreenGridDescriptionView.h"

#include "ScreenGridGeometry.h"
#include "ScreenGridRepresentationView.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Grid.h>
#include <Quendle/Snapshot.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Moxary {

ScreenGridDescriptionView::ScreenGridDescriptionView(std::shared_ptr<Quendle::Grid> grid,
    std::shared_ptr<Quendle::Snapshot> snapshot, bool isGridHidden, QWidget* parent)
    : QWidget(parent)
    , m_gridSwitch(new QCheckBox(this))
    , m_representation(new ScreenGridRepresentationView(this))
{
    setObjectName(QStringLiteral("gridDescriptionView"));
    auto* box = new QWidget(this);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Colors::tertiaryBackgroundColor().resolve());
    box->setPalette(palette);
    box->setFixedHeight(80);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addStretch();
    boxLayout->addWidget(m_representation);
    m_representation->setGrid(grid, snapshot);

    auto* title = new QLabel(QStringLiteral("Grid"), this);
    title->setFont(systemFont(13, QFont::Medium));
    m_gridSwitch->setObjectName(QStringLiteral("gridSwitch"));
    m_gridSwitch->setChecked(!isGridHidden);
    connect(m_gridSwitch, &QCheckBox::toggled, this,
        [this](bool shown) { Q_EMIT gridHiddenToggled(!shown); });
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(12, 0, 12, 0);
    titleRow->addWidget(title);
    titleRow->addWidget(m_gridSwitch);
    titleRow->addStretch();

    // Columns take precedence: a grid with both vertical and horizontal parts lists only the
    // column totals.
    if (grid && grid->vertical) {
        m_properties.emplace_back(QStringLiteral("Total Width"),
            ScreenGridRepresentationView::valueText(
                *ScreenGridGeometry::totalWidth(*grid), snapshot.get()));
        m_properties.emplace_back(
            QStringLiteral("# of Columns"), QString::number(grid->vertical->columnCount));
    } else if (grid && grid->horizontal) {
        // Without its own row count, rows come from the snapshot height. No snapshot, a
        // non-positive pitch, or a count of zero or less leaves the list empty for a horizontal
        // grid.
        const auto rows = ScreenGridGeometry::rowCount(
            *grid, snapshot ? std::optional<double>(snapshot->size.height) : std::nullopt);
        if (rows && *rows > 0) {
            m_properties.emplace_back(QStringLiteral("Total Height"),
                ScreenGridRepresentationView::valueText(
                    *ScreenGridGeometry::totalHeight(*grid, *rows), snapshot.get()));
            m_properties.emplace_back(QStringLiteral("# of Rows"), QString::number(*rows));
        }
    }
    auto* rows = new QFormLayout;
    rows->setContentsMargins(12, 0, 12, 0);
    // The form shows rows in the order properties() returns them, and values go in as plain text
    // so unit strings are never read as markup.
    for (const auto& [name, value] : m_properties) {
        auto* valueLabel = new QLabel(value, this);
        valueLabel->setTextFormat(Qt::PlainText);
        rows->addRow(name, valueLabel);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    layout->addWidget(box);
    layout->addSpacing(6);
    layout->addLayout(titleRow);
    layout->addLayout(rows);
}

void ScreenGridDescriptionView::setGridHidden(bool hidden)
{
    // Blocking the checkbox's signals keeps a preference pushed in by the owner from coming back
    // as gridHiddenToggled.
    const QSignalBlocker blocker(m_gridSwitch);
    m_gridSwitch->setChecked(!hidden);
}

} // namespace Moxary
