#pragma once

#include <Moxary/Views/Kit/ColorRef.h>
#include <Moxary/Views/Kit/Label.h>

#include <QWidget>

namespace Moxary::Gallery {

// The plain-text caption beside a control on a gallery page, in the label colour unless told.
Label* caption(const QString& text, QWidget* parent);
Label* caption(const QString& text, QWidget* parent, const ColorRef& color);

// A plain area of a gallery page in one named colour (the application background unless told),
// with an optional caption in the label colour; both follow the appearance. Every page is one.
class GalleryPanel : public QWidget
{
public:
    explicit GalleryPanel(QWidget* parent, QString caption = {});
    GalleryPanel(ColorRef color, QString caption, QWidget* parent);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef m_color;
    QString m_caption;
};

} // namespace Moxary::Gallery
