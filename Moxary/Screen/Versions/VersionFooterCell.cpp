/*
 * Builds the closing row of the versions list from a short separator line, a heart icon, a plain
 * title and a word-wrapped description. resizeEvent places them by hand, to the right of a
 * 42-point gutter.
 */
#include "VersionFooterCell.h"

#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QLabel>

namespace Moxary {

namespace {
// The same gutter width as the header and placeholder rows, so the line and icon sit on the same
// timeline column.
constexpr int gutterWidth = 42;
constexpr int margin = 12;
} // namespace

VersionFooterCell::VersionFooterCell(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VersionFooterCell"));
    m_lineBox = makeBox<Box>({ Colors::separatorColor(), {} }, this);
    m_iconImageView = new QLabel(this);
    // The heart is tinted with the secondary label colour and rendered for this widget's pixel
    // ratio at construction.
    m_iconImageView->setPixmap(AppImages::pixmap(QStringLiteral("icHeart"), QSizeF(12, 10),
        devicePixelRatioF(), Colors::secondaryLabelColor()));
    m_iconImageView->setFixedSize(12, 10);
    m_titleTextField = makeLabel(systemFont(13), Colors::labelColor(), this);
    m_titleTextField->setPlainText(QStringLiteral("The story begins here!"));
    m_descriptionTextField = makeLabel(systemFont(13), Colors::secondaryLabelColor(), this);
    m_descriptionTextField->setWordWrap(true);
    m_descriptionTextField->setPlainText(
        QStringLiteral("“Versions” panel lists the changes on this screen over time."));
}

void VersionFooterCell::resizeEvent(QResizeEvent*)
{
    // The line joins the last row to the heart; it ends where the heart starts.
    m_lineBox->setGeometry(gutterWidth / 2, 0, 1, margin);
    // Centred in the gutter: (42 - 12) / 2 = 15.
    m_iconImageView->move((gutterWidth - 12) / 2, margin);
    // Clamped at 0 so a narrow row never gets a negative width; at a width of 300 the text gets
    // 300 - 42 - 24 = 234.
    const int textWidth = std::max(0, width() - gutterWidth - 2 * margin);
    const int titleHeight = m_titleTextField->sizeHint().height();
    m_titleTextField->setGeometry(gutterWidth + margin, 8, textWidth, titleHeight);
    const int descriptionTop = 8 + titleHeight + 8;
    // The description is limited both to the height left below the title and to its wrapped height
    // at textWidth, and is never negative.
    m_descriptionTextField->setGeometry(gutterWidth + margin, descriptionTop, textWidth,
        std::max(0, std::min(height() - descriptionTop, m_descriptionTextField->heightForWidth(textWidth))));
}

} // namespace Moxary
