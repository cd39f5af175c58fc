/*
 * Builds the colour-controls gallery page as a two-column grid, with captions on the left and
 * samples on the right, one row per case. The rows show palette swatch buttons plus a transparent
 * clear swatch, colour views in several shapes and alphas, and three colour pickers. Each picker
 * is embedded in a fixed area and shown closed or opened through its focus view. A shared row
 * counter advances only when a sample is added to column 1, so the rows stack in the order they
 * are written.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Views/Controls/ColorPicker.h>
#include <Moxary/Views/Controls/ColorPickerButton.h>
#include <Moxary/Views/Controls/ColorView.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

using namespace Moxary;

using Gallery::caption;

QWidget* colorControls(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* grid = new QGridLayout(page);
    int row = 0;

    auto* swatches = new QWidget(page);
    auto* swatchRow = new QHBoxLayout(swatches);
    swatchRow->setContentsMargins(0, 0, 0, 0);
    // Only the first palette swatch is switched on; the flag drops to false after the first pass.
    bool first = true;
    for (const auto& colour : ColorPicker::sevenColorPalette()) {
        auto* swatch = new ColorPickerButton(colour, std::nullopt, 2.5, swatches);
        swatch->setFixedSize(24, 24);
        swatch->setOn(first);
        first = false;
        swatchRow->addWidget(swatch);
    }
    // The clear swatch has a transparent fill and passes the label colour at one-tenth alpha where
    // the palette swatches pass nullopt.
    auto* clear = new ColorPickerButton(
        QColor(Qt::transparent), Colors::labelColor().withAlpha(0.1), 2.5, swatches);
    clear->setFixedSize(24, 24);
    swatchRow->addWidget(clear);
    swatchRow->addStretch();
    grid->addWidget(caption(QStringLiteral("swatches"), page), row, 0);
    // row++ is a post-increment, so the caption and the swatches share one row before the counter
    // moves on.
    grid->addWidget(swatches, row++, 1);

    auto* views = new QWidget(page);
    auto* viewRow = new QHBoxLayout(views);
    viewRow->setContentsMargins(0, 0, 0, 0);
    // The cases cover a square-cornered and a rounded rectangle, the second one partly transparent
    // with alpha 120 of 255, plus a fully transparent ellipse and an opaque ellipse.
    const std::pair<ColorView::Shape, QColor> cases[] = {
        { ColorView::Shape::rectangle(0), QColor(65, 155, 249) },
        { ColorView::Shape::rectangle(6), QColor(238, 103, 35, 120) },
        { ColorView::Shape::ellipse(), QColor(0, 0, 0, 0) },
        { ColorView::Shape::ellipse(), QColor(200, 207, 45) },
    };
    int index = 0;
    for (const auto& [shape, colour] : cases) {
        auto* view = new ColorView(shape, views);
        view->setFixedSize(40, 40);
        view->setColor(ColorRef(colour));
        // Only the fourth view (index 3, the opaque ellipse) is highlighted, because index counts
        // from 0.
        view->setHighlighted(index++ == 3);
        viewRow->addWidget(view);
    }
    viewRow->addStretch();
    grid->addWidget(caption(QStringLiteral("colour views"), page), row, 0);
    grid->addWidget(views, row++, 1);

    // The lambda captures page, grid and row by reference, so each call appends a new grid row and
    // bumps the shared counter.
    auto addPicker = [&](const QString& title, ColorPicker* picker, bool open) {
        auto* area = new QWidget(page);
        area->setFixedSize(200, 40);
        // The picker is reparented into a fixed 200 by 40 area and placed by hand at (4, 8), so
        // its position does not depend on the grid layout.
        picker->setParent(area);
        picker->move(4, 8);
        // Every picker starts with its first palette colour selected, so the closed and open cases
        // differ only in focus.
        picker->setSelectedColor(picker->pickerColors().front());
        if (open)
            picker->focusView()->setFocused(true);
        grid->addWidget(caption(title, page), row, 0);
        grid->addWidget(area, row++, 1);
    };
    addPicker(QStringLiteral("picker, closed"),
        new ColorPicker(ColorPicker::sevenColorPalette(), Colors::backgroundColor(), std::nullopt,
            false, 22, 22, QSizeF(16, 16)),
        false);
    addPicker(QStringLiteral("picker, open"),
        new ColorPicker(ColorPicker::sevenColorPalette(), Colors::backgroundColor(), std::nullopt,
            false, 22, 22, QSizeF(16, 16)),
        true);
    addPicker(QStringLiteral("flow picker, open"),
        new ColorPicker(ColorPicker::fiveColorPalette(), Colors::backgroundColor(),
            Colors::labelColor().withAlpha(0.1), true, 24, 26, QSizeF(18, 18)),
        true);
    // Stretching the row after the last one, and column 2 beyond the two that are used, pushes all
    // content to the top left.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(colorControls, "Colour swatches and picker", colorControls)
