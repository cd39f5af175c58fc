#pragma once

#include "Button.h"

namespace Moxary {

// A button with a minimum size and a second image on the side opposite its main image (a
// components icon on the left, a chevron on the right). Its height is the minimum height.
//
//     auto* toggle = new ExpandingButton;
//     toggle->applyDropdownLook(QStringLiteral("icComponents"), std::nullopt);
//     toggle->setMinSize({ 154, 30 });
//     toggle->setSecondaryImage(QStringLiteral("icChevronDown"));
//     toggle->reserveSecondaryImageSpace();
class ExpandingButton : public Button
{
    Q_OBJECT
public:
    explicit ExpandingButton(QWidget* parent = nullptr);

    QSizeF minSize() const { return m_minSize; }
    void setMinSize(QSizeF size);
    const QString& secondaryImage() const { return m_secondaryImage; }
    void setSecondaryImage(const QString& imageName);

    // Adds the secondary image's width and the image margin to the title margin on its side; each
    // call adds again.
    void reserveSecondaryImageSpace();

    QSize sizeHint() const override;

protected:
    void paintBackground(QPainter& painter) override;

private:
    QSizeF m_minSize { 0, 0 };
    QString m_secondaryImage;
};

} // namespace Moxary
