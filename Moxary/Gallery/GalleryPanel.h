#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QWidget>

namespace Moxary::Gallery {

// A plain area of a gallery page in one named colour (the application background unless told),
// with an optional caption in the label colour; both follow the appearance.
class GalleryPanel : public QWidget
{
public:
    explicit GalleryPanel(QWidget* parent, QString caption = {});
    GalleryPanel(ColorRef color, QString caption, QWidget* parent);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef m_color;
    QString m_caption;
};

} // namespace Moxary::Gallery
