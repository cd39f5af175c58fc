#include "AppImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QPixmapCache>
#include <QThread>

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

// What is known of an image file: whether it exists and, once asked, its size. The resources never
// change while the program runs, so each file is looked at once.
struct FileFacts
{
    bool exists = false;
    std::optional<QSizeF> size;
};

QMutex factsMutex;

FileFacts& factsLocked(const QString& name)
{
    static QHash<QString, FileFacts> facts;
    auto found = facts.find(name);
    if (found == facts.end()) {
        ensureResources();
        found = facts.insert(name, FileFacts { QFile::exists(pathOf(name)), std::nullopt });
    }
    return *found;
}

} // namespace

bool contains(const QString& name)
{
    QMutexLocker locker(&factsMutex);
    return factsLocked(name).exists;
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
    QMutexLocker locker(&factsMutex);
    FileFacts& facts = factsLocked(name);
    if (!facts.exists)
        missing(name);
    if (!facts.size)
        facts.size = QSizeF(QImageReader(pathOf(name)).size());
    return *facts.size;
}

QPixmap pixmap(const QString& name, QSizeF size, qreal devicePixelRatio, std::optional<ColorRef> tint)
{
    if (!contains(name))
        missing(name);
    const QSize pixels = (size * devicePixelRatio).toSize();
    const std::optional<QColor> tintColor = tint ? std::optional(tint->resolve()) : std::nullopt;
    // Controls draw their images on every paint: each size, ratio and tint is rendered from its SVG
    // once and kept in the pixmap cache (pixmaps belong to the GUI thread, so others render anew).
    const auto* application = QCoreApplication::instance();
    const bool cached = application && QThread::currentThread() == application->thread();
    const QString key = QStringLiteral("moxary.appImage/%1/%2x%3/%4/%5")
                            .arg(name)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(devicePixelRatio)
                            .arg(tintColor ? QString::number(quint64(tintColor->rgba64()), 16) : QString());
    QPixmap result;
    if (cached && QPixmapCache::find(key, &result))
        return result;
    QImageReader reader(pathOf(name));
    reader.setScaledSize(pixels);
    result = QPixmap::fromImage(reader.read());
    result.setDevicePixelRatio(devicePixelRatio);
    if (tintColor)
        result = tinted(result, *tintColor);
    if (cached)
        QPixmapCache::insert(key, result);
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
