/*
 * Small value helpers: deduplication, removal from a list, rectangle union and fitting, and query
 * parsing. Each works on its arguments alone and keeps no state between calls.
 */
#include "ArrayHelpers.h"


#include <cmath>
#include <limits>

namespace Moxary {

std::vector<QPointF> uniqued(const std::vector<QPointF>& points)
{
    // Comparison is exact, with no tolerance: points that differ only in the last bit of a
    // coordinate are both kept.
    return uniqued(points, [](const QPointF& a, const QPointF& b) {
        return a.x() == b.x() && a.y() == b.y();
    });
}

void removeFirstOccurrences(QStringList& list, const QStringList& texts)
{
    for (const QString& text : texts) {
        const qsizetype index = list.indexOf(text);
        if (index >= 0)
            list.removeAt(index);
    }
}

std::optional<QRectF> unionRect(const std::vector<std::optional<QRectF>>& rects)
{
    // The bounds start at the extremes so that the first present rectangle replaces all four;
    // `any` tells an all-absent list from a present one whose union is degenerate.
    constexpr qreal greatest = std::numeric_limits<qreal>::max();
    qreal minX = greatest, minY = greatest, maxX = -greatest, maxY = -greatest;
    bool any = false;
    for (const auto& rect : rects) {
        if (!rect)
            continue;
        any = true;
        minX = std::min(minX, rect->left());
        minY = std::min(minY, rect->top());
        maxX = std::max(maxX, rect->right());
        maxY = std::max(maxY, rect->bottom());
    }
    if (!any)
        return std::nullopt;
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QRectF aspectFitRect(const QSizeF& size, const QRectF& rect)
{
    QSizeF fitted = size;
    // Example: a 200×100 size in a 100×100 rect gives scale min(1, 0.5) = 0.5, so a 100×50 rect
    // centred on it; a 50×50 size stays 50×50.
    if (!(size.width() < rect.width() && size.height() < rect.height())) {
        const qreal scale
            = std::min(rect.height() / size.height(), rect.width() / size.width());
        fitted = size * scale;
    }
    const QPointF centre = rect.center();
    // A 0×0 size divides by zero into an infinite scale, and zero times infinity gives sides that
    // are not numbers; that case ends here.
    if (!std::isfinite(fitted.width()) || !std::isfinite(fitted.height()) || fitted.width() < 0
        || fitted.height() < 0)
        return QRectF(centre, QSizeF(0, 0));
    return QRectF(centre.x() - fitted.width() / 2, centre.y() - fitted.height() / 2,
        fitted.width(), fitted.height());
}

std::optional<QString> queryItemValue(const QUrl& url, const QString& name)
{
    if (!url.hasQuery())
        return std::nullopt;
    // Items are split by hand: QUrlQuery merges an item without "=" and one with an empty value.
    const QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (const QString& item : items) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString itemName = QUrl::fromPercentEncoding(
            (equals < 0 ? item : item.left(equals)).toUtf8().replace('+', ' '));
        if (itemName != name)
            continue;
        if (equals < 0)
            return std::nullopt;
        return QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8().replace('+', ' '));
    }
    return std::nullopt;
}

} // namespace Moxary
