/*
 * Builds a loading skeleton row of fixed height from eight boxes in the secondary background
 * colour. resizeEvent places each box by hand, with no data behind any of them.
 */
#include "VersionPlaceholderView.h"

#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>

namespace Moxary {

namespace {
constexpr int gutterWidth = 42;
constexpr int margin = 12;
} // namespace

VersionPlaceholderView::VersionPlaceholderView(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(rowHeight);
    // The radius defaults to 0; a radius of 6 on the 12 × 12 dot and 12 on the 24 × 24 avatar make
    // both of them circles.
    const auto shape = [this](qreal radius = 0) {
        return makeBox<Box>({ Colors::secondaryBackgroundColor(), {}, false, 0, radius }, this);
    };
    m_topLineBox = shape();
    m_bottomLineBox = shape();
    m_dot = shape(6);
    m_avatar = shape(12);
    m_name = shape();
    m_date = shape();
    m_firstMessage = shape();
    m_secondMessage = shape();
}

void VersionPlaceholderView::resizeEvent(QResizeEvent*)
{
    const int centre = gutterWidth / 2;
    const int dotTop = 18;
    m_dot->setGeometry(centre - 6, dotTop, 12, 12);
    // The top line stops 6 above the dot and the bottom one starts 6 below it: with dotTop 18, the
    // top line is 12 high and the bottom one starts at 36, so it is 108 - 36 = 72 high.
    m_topLineBox->setGeometry(centre, 0, 1, dotTop - 6);
    m_bottomLineBox->setGeometry(centre, dotTop + 12 + 6, 1, height() - (dotTop + 12 + 6));
    const int left = gutterWidth + margin;
    m_avatar->setGeometry(left, margin, 24, 24);
    m_name->setGeometry(left + 24 + margin, 18, 93, 12);
    m_date->setGeometry(width() - margin - 28, 18, 28, 12);
    // 12 + 24 + 12 = 48, so the second line starts at 48 + 18 = 66.
    const int messageTop = margin + 24 + margin;
    m_firstMessage->setGeometry(left, messageTop, std::max(0, width() - left - margin), 12);
    m_secondMessage->setGeometry(left, messageTop + 12 + 6, 115, 12);
}

} // namespace Moxary
