/*
 * Builds a gallery page of navigator rows in their different states (plain, selected, with badge
 * and indented) as one tight column, with a separator cell and a spacer gap before the last row.
 */
#include "GallerySection.h"

#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/States/BadgeView.h>
#include <Moxary/Views/Tables/FillerCells.h>
#include <Moxary/Views/Tables/NavigatorItemView.h>

#include <QVBoxLayout>

namespace {

using namespace Moxary;

// A sidebar as the navigators build it: rows of icon, title and badge, one selected, one indented,
// with a separator row and a gap.
QWidget* navigator(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    // With zero spacing the fixed-size rows, separator and spacer touch, so the only gaps are the
    // ones the cells draw themselves.
    column->setSpacing(0);
    // Each row is 240 by 28 points and is returned, so the caller can set one state on it:
    // selected, badge shown or a left margin.
    const auto row = [&](const QString& title, const QString& image) {
        auto* item = new NavigatorItemView(title, AppImages::templateIcon(image), page);
        item->setFixedSize(ptSize(240, 28));
        column->addWidget(item);
        return item;
    };
    row(QStringLiteral("All screens"), QStringLiteral("icSearch"));
    row(QStringLiteral("Colors"), QStringLiteral("bullet1"))->setSelected(true);
    row(QStringLiteral("Text styles"), QStringLiteral("bullet2"))->badgeView()->show();
    row(QStringLiteral("Buttons"), QStringLiteral("bullet3"))->setLeftMargin(16);
    auto* separator = new SeparatorCell(Colors::separatorColor(), QMarginsF(12, 6, 12, 6), page);
    separator->setFixedSize(ptSize(240, 13));
    column->addWidget(separator);
    auto* spacer = new SpacerCell(page);
    spacer->setFixedSize(ptSize(240, 12));
    column->addWidget(spacer);
    row(QStringLiteral("Archived"), QStringLiteral("icRemove"));
    // The stretch takes the leftover height, so the rows stay at their fixed sizes at the top.
    column->addStretch(1);
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(navigatorItems, "Navigator items and filler cells", navigator)
