#include "GallerySection.h"

#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace {

// A swatch that resolves its colour when painting, so the page follows the appearance.
class Swatch : public QWidget
{
public:
    Swatch(Moxary::ColorRef color, QWidget* parent)
        : QWidget(parent)
        , m_color(std::move(color))
    {
        setFixedSize(28, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color.resolve());
        painter.setPen(Moxary::Colors::separatorColor().resolve());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    Moxary::ColorRef m_color;
};

QWidget* colorsAndImages(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setAutoFillBackground(true);
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (const auto& name : Moxary::NamedColors::names()) {
        grid->addWidget(new Swatch(Moxary::ColorRef::named(name), page), row / 2, (row % 2) * 2);
        auto* label = new QLabel(name, page);
        label->setTextFormat(Qt::PlainText);
        grid->addWidget(label, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    int column = 0;
    for (const auto& name : Moxary::AppImages::names()) {
        auto* image = new QLabel(page);
        image->setPixmap(Moxary::AppImages::pixmap(name, QSizeF(16, 16), page->devicePixelRatioF(),
            Moxary::Colors::labelColor()));
        image->setToolTip(name);
        grid->addWidget(image, row / 2 + 1 + column / 8, column % 8);
        ++column;
    }
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(colors, "Colours and images", colorsAndImages)
