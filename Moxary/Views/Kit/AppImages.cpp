#include "AppImages.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

static void initialiseKitResources()
{
    // The resources live in a static library: register them before the first look-up.
    Q_INIT_RESOURCE(KitImages);
}

namespace Moxary::AppImages {

namespace {

QString pathOf(const QString& name) { return QStringLiteral(":/moxary/images/") + name + QStringLiteral(".svg"); }

void ensureResources()
{
    static const bool once = [] {
        initialiseKitResources();
        return true;
    }();
    (void)once;
}

[[noreturn]] void missing(const QString& name)
{
    std::fprintf(stderr, "Finding image named as \u201C%s\u201D failed\n", qPrintable(name));
    std::abort();
}

} // namespace

bool contains(const QString& name)
{
    ensureResources();
    return QFile::exists(pathOf(name));
}

QStringList names()
{
    ensureResources();
    QStringList result;
    for (const auto& file : QDir(QStringLiteral(":/moxary/images")).entryList({ QStringLiteral("*.svg") }, QDir::Files, QDir::Name))
        result.append(file.chopped(4));
    return result;
}

QSizeF naturalSize(const QString& name)
{
    if (!contains(name))
        missing(name);
    QImageReader reader(pathOf(name));
    return reader.size();
}

QPixmap pixmap(const QString& name, QSizeF size, qreal devicePixelRatio, std::optional<ColorRef> tint)
{
    if (!contains(name))
        missing(name);
    const QSize pixels = (size * devicePixelRatio).toSize();
    QImageReader reader(pathOf(name));
    reader.setScaledSize(pixels);
    QPixmap result = QPixmap::fromImage(reader.read());
    result.setDevicePixelRatio(devicePixelRatio);
    if (tint)
        result = tinted(result, tint->resolve());
    return result;
}

QIcon templateIcon(const QString& name)
{
    if (!contains(name))
        missing(name);
    QIcon icon(pathOf(name));
    icon.setIsMask(true);
    return icon;
}

QPixmap tinted(const QPixmap& source, const QColor& color)
{
    QPixmap result(source.size());
    result.setDevicePixelRatio(source.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, source);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), source.size()), color);
    return result;
}

} // namespace Moxary::AppImages
