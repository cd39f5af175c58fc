/*
 * Adds a minimum size and a secondary template image, painted on the side opposite the main image.
 * `sizeHint` grows the width to fit the content and always takes the minimum height. The title
 * margin only makes room for the secondary image once `reserveSecondaryImageSpace` has been
 * called.
 */
#include "ExpandingButton.h"

#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Points.h>

#include <algorithm>

namespace Moxary {

ExpandingButton::ExpandingButton(QWidget* parent)
    : Button(parent)
{ }

void ExpandingButton::setMinSize(QSizeF size)
{
    m_minSize = size;
    updateGeometry();
}

void ExpandingButton::setSecondaryImage(const QString& imageName)
{
    m_secondaryImage = imageName;
    update();
}

void ExpandingButton::reserveSecondaryImageSpace()
{
    // For example, a 16-wide image adds 16 plus the image margin; an empty name adds nothing.
    const qreal room = m_secondaryImage.isEmpty()
        ? 0
        : AppImages::naturalSize(m_secondaryImage).width() + imageMarginHorizontal();
    // A main image on the left puts the secondary one on the right, so the right margin grows.
    if (imagePosition() == ImagePosition::left)
        setTitleMarginRight(titleMarginRight() + room);
    else
        setTitleMarginLeft(titleMarginLeft() + room);
}

QSize ExpandingButton::sizeHint() const
{
    const qreal imagePart = hasImage() ? imageSize().width() + imageMarginHorizontal() : 0;
    const qreal width = imagePart + titleMarginLeft() + titleSize().width() + titleMarginRight();
    return ptSize(std::max(width, m_minSize.width()), m_minSize.height());
}

void ExpandingButton::paintBackground(QPainter& painter)
{
    Button::paintBackground(painter);
    if (m_secondaryImage.isEmpty())
        return;
    const QSizeF size = AppImages::naturalSize(m_secondaryImage);
    const qreal W = width();
    const qreal iw = size.width();
    const qreal tw = titleSize().width();
    qreal x = 0;
    if (imagePosition() == ImagePosition::right)
        x = isCentered() ? (W - iw - titleMarginLeft() - tw) * 0.5 : imageMarginHorizontal();
    else
        x = isCentered() ? (W + iw + titleMarginRight() + tw) * 0.5 - iw
                         : W - imageMarginHorizontal() - iw;
    paintTemplateImage(painter, m_secondaryImage, size, x);
}

} // namespace Moxary
