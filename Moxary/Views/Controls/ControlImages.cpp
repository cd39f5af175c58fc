/*
 * Looks up control images by name, preferring the application catalogue `AppImages` and falling
 * back to a table of inline SVG templates kept here. `contains` answers for either source.
 * `naturalSize` and `pixmap` send a name to `AppImages` whenever `AppImages` holds it or the local
 * table does not, so unknown names go there too. For a local name, the SVG bytes are placed in a
 * caller's `QBuffer` and read through a `QImageReader` made for that buffer.
 */
#include "ControlImages.h"

#include <Moxary/Views/Kit/AppImages.h>

#include <QBuffer>
#include <QHash>
#include <QImageReader>

#include <memory>

namespace Moxary::ControlImages {

namespace {

// Template images: black strokes on transparent, tinted by their users.
const QHash<QString, QByteArray>& ownImages()
{
    // The table is built on first use and lives for the rest of the process; keys are the designs'
    // image names and values are whole SVG documents.
    static const QHash<QString, QByteArray> images {
        { QStringLiteral("icChevronDown"),
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16"><path d="M4 6l4 4 4-4" fill="none" stroke="#000" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/></svg>)" },
        { QStringLiteral("icPrevious"),
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16"><path d="M10 3l-5 5 5 5" fill="none" stroke="#000" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/></svg>)" },
        { QStringLiteral("icVariable"),
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16"><path d="M5 3C3 3 3 4.5 3 6s-1 2-1.5 2C2 8 3 8.5 3 10s0 3 2 3M11 3c2 0 2 1.5 2 3s1 2 1.5 2c-.5 0-1.5.5-1.5 2s0 3-2 3M6.5 6l3 4M9.5 6l-3 4" fill="none" stroke="#000" stroke-width="1.3" stroke-linecap="round"/></svg>)" },
        { QStringLiteral("emotarDefaultBody"),
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48"><path d="M6 48c0-9 7-15 18-15s18 6 18 15z" fill="#000"/></svg>)" },
        { QStringLiteral("icRandom"),
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16"><rect x="2.5" y="2.5" width="11" height="11" rx="2" fill="none" stroke="#000" stroke-width="1.3"/><g fill="#000"><circle cx="5.5" cy="5.5" r="1"/><circle cx="10.5" cy="10.5" r="1"/><circle cx="8" cy="8" r="1"/></g></svg>)" },
        { QStringLiteral("icSectionDrag"),
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="14" viewBox="0 0 8 14"><g fill="#000"><circle cx="2" cy="2" r="1.2"/><circle cx="6" cy="2" r="1.2"/><circle cx="2" cy="7" r="1.2"/><circle cx="6" cy="7" r="1.2"/><circle cx="2" cy="12" r="1.2"/><circle cx="6" cy="12" r="1.2"/></g></svg>)" },
        { QStringLiteral("icSectionDragElevator"),
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="16" viewBox="0 0 14 16"><path d="M7 1.5v13M3.5 5L7 1.5 10.5 5M3.5 11L7 14.5 10.5 11" fill="none" stroke="#000" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/></svg>)" },
    };
    return images;
}

// The reader reads from the caller's buffer, so that buffer must be declared before the reader and
// outlive it; the caller owns the returned reader.
QImageReader* readerOf(const QString& name, QBuffer& buffer)
{
    buffer.setData(ownImages().value(name));
    buffer.open(QIODevice::ReadOnly);
    return new QImageReader(&buffer, "svg");
}

} // namespace

bool contains(const QString& name)
{
    return AppImages::contains(name) || ownImages().contains(name);
}

QSizeF naturalSize(const QString& name)
{
    // A name held by both sources is always taken from `AppImages`, so its entry here goes unused.
    if (AppImages::contains(name) || !ownImages().contains(name))
        return AppImages::naturalSize(name);
    QBuffer buffer;
    std::unique_ptr<QImageReader> reader(readerOf(name, buffer));
    // The reader's size is the SVG's declared width and height, for example 16 by 16 for
    // "icChevronDown".
    return reader->size();
}

QPixmap pixmap(
    const QString& name, QSizeF size, qreal devicePixelRatio, std::optional<ColorRef> tint)
{
    if (AppImages::contains(name) || !ownImages().contains(name))
        return AppImages::pixmap(name, size, devicePixelRatio, tint);
    QBuffer buffer;
    std::unique_ptr<QImageReader> reader(readerOf(name, buffer));
    // The image is rendered in device pixels: 16 by 16 points at ratio 2 gives 32 by 32 pixels,
    // and setting the ratio on the pixmap makes it paint at 16 by 16 again.
    reader->setScaledSize((size * devicePixelRatio).toSize());
    QPixmap result = QPixmap::fromImage(reader->read());
    result.setDevicePixelRatio(devicePixelRatio);
    // Without a tint the strokes stay black.
    if (tint)
        result = AppImages::tinted(result, tint->resolve());
    return result;
}

} // namespace Moxary::ControlImages
