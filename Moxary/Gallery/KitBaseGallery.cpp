/*
 * Builds the gallery page that lists every named colour and every catalogue image. Colours fill a
 * grid two pairs wide, each pair a swatch followed by its name. Images follow in a nested grid,
 * five to a row. Both sample widgets resolve their colours only in paintEvent, so an appearance
 * switch shows after a repaint without the page being rebuilt.
 */
#include "GalleryPanel.h"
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
        // The outline is drawn one pixel in from the right and bottom so the pen stays inside the
        // widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    Moxary::ColorRef m_color;
};

// An image of the catalogue tinted in the label colour when painting, with its name under it.
class ImageSample : public QWidget
{
public:
    ImageSample(QString name, QWidget* parent)
        : QWidget(parent)
        , m_name(std::move(name))
    {
        setToolTip(m_name);
        QFont small = font();
        small.setPixelSize(10);
        setFont(small);
        // The width fits the name at the 10-pixel font, plus 8. The height is 20 for the icon row,
        // plus one text line, plus 4.
        setFixedSize(fontMetrics().horizontalAdvance(m_name) + 8, 20 + fontMetrics().height() + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Coloured images are drawn as they are; templates take the label colour.
        const bool coloured
            = m_name.startsWith(QLatin1String("bullet")) || m_name == QLatin1String("textureColor");
        const QPixmap image = Moxary::AppImages::pixmap(m_name, QSizeF(16, 16), devicePixelRatioF(),
            coloured ? std::nullopt : std::optional(Moxary::Colors::labelColor()));
        // The 16-unit image is centred horizontally and placed 2 pixels from the top, inside the
        // 20-pixel icon row.
        painter.drawPixmap(QPointF((width() - 16) / 2.0, 2), image);
        painter.setPen(Moxary::Colors::secondaryLabelColor().resolve());
        painter.drawText(
            QRect(0, 20, width(), height() - 20), Qt::AlignHCenter | Qt::AlignTop, m_name);
    }

private:
    QString m_name;
};

QWidget* colorsAndImages(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (const auto& name : Moxary::NamedColors::names()) {
        // The counter walks in pairs: row / 2 is the grid row and (row % 2) * 2 the first column.
        // Colour 0 fills columns 0 and 1 of row 0, colour 1 fills columns 2 and 3, and colour 2
        // starts grid row 1.
        grid->addWidget(new Swatch(Moxary::ColorRef::named(name), page), row / 2, (row % 2) * 2);
        auto* label = new QLabel(name, page);
        label->setTextFormat(Qt::PlainText);
        grid->addWidget(label, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    auto* images = new QGridLayout;
    int column = 0;
    for (const auto& name : Moxary::AppImages::names()) {
        // Images go five to a row; the seventh image, index 6, sits at row 1, column 1.
        images->addWidget(new ImageSample(name, page), column / 5, column % 5);
        ++column;
    }
    // The image grid starts one row under the colour rows and spans all four columns. With 5
    // colours, row ends at 5, the colours use grid rows 0 to 2, and the images take row 3.
    grid->addLayout(images, row / 2 + 1, 0, 1, 4);
    // The stretch row after the images keeps everything at the top.
    grid->setRowStretch(row / 2 + 2, 1);
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(colors, "Colours and images", colorsAndImages)
