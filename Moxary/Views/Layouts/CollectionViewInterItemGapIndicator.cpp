/*
 * Places a thin accent-coloured bar inside a widget whose frame the owner sets. The bar is made
 * once at a fixed size in the constructor. Each resize centres it horizontally and keeps it a
 * fixed distance below the top.
 */
#include "CollectionViewInterItemGapIndicator.h"

#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

namespace Moxary {

namespace {

constexpr qreal barWidth = 2;
constexpr qreal barHeight = 48;
constexpr qreal barTop = 12;

} // namespace

CollectionViewInterItemGapIndicator::CollectionViewInterItemGapIndicator(QWidget* parent)
    : QWidget(parent)
{
    m_separator = makeBox({ Colors::controlAccent(), Qt::transparent, false, 0, 1, 1 }, this);
    m_separator->setFixedSize(ptSize(barWidth, barHeight));
}

void CollectionViewInterItemGapIndicator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Integer centring: with a widget 10 wide and a bar 2 wide, x is (10 - 2) / 2 = 4; an odd
    // difference drops the half pixel.
    m_separator->move((width() - m_separator->width()) / 2, int(pt(barTop)));
}

} // namespace Moxary
