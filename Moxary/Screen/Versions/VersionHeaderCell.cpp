/*
 * Builds the day header row. configure titles it through ScreenVersionsRows::headerTitle and shows
 * the gutter line only when a row comes before it. resizeEvent lays out both.
 */
#include "VersionHeaderCell.h"

#include "ScreenVersionsRows.h"

#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

namespace Moxary {

namespace {
constexpr int gutterWidth = 42;
}

VersionHeaderCell::VersionHeaderCell(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VersionHeaderCell"));
    m_lineBox = makeBox<Box>({ Colors::separatorColor(), {} }, this);
    m_titleTextField
        = makeLabel(systemFont(13, QFont::Medium), Colors::secondaryLabelColor(), this);
}

void VersionHeaderCell::configure(const QDate& date, bool hasPrevious, const QDate& today)
{
    m_titleTextField->setPlainText(ScreenVersionsRows::headerTitle(date, today));
    m_lineBox->setVisible(hasPrevious);
    // Lays out at once, because the new title's height can change while the widget's size does
    // not, and then no resize event would follow.
    resizeEvent(nullptr);
}

void VersionHeaderCell::resizeEvent(QResizeEvent*)
{
    // The line spans the full row height at x = 21, the gutter's centre.
    m_lineBox->setGeometry(gutterWidth / 2, 0, 1, height());
    const int titleHeight = m_titleTextField->sizeHint().height();
    // The title's bottom edge sits 6 points above the row's bottom, starting at the gutter's edge.
    m_titleTextField->setGeometry(
        gutterWidth, height() - 6 - titleHeight, std::max(0, width() - gutterWidth), titleHeight);
}

} // namespace Moxary
