/*
 * Builds image-service addresses. The source address is escaped into a single path component under
 * the service's base. Size, crop and inset numbers become query items, multiplied by the scale.
 * When an image address cannot be built, a warning is logged and the source itself is returned.
 * The SVG address has no fallback and stops the process.
 */
#include "ImageURLs.h"

#include <Moxary/Controllers/Logging/Logger.h>

#include <QUrlQuery>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Moxary::ImageURLs {

namespace {

std::optional<QString> scaled(double value, double scale)
{
    // Truncates toward zero: 40.7 at scale 2 gives 81.4, which is sent as "81". Products that are
    // not finite or lie beyond ±9e18 give nothing, which keeps the cast to int64 in range.
    const double product = std::trunc(value * scale);
    if (!std::isfinite(product) || std::fabs(product) > 9.0e18)
        return std::nullopt;
    return QString::number(static_cast<std::int64_t>(product));
}

QUrl failed(const QUrl& source, const QString& components = {})
{
    Logger::log(Logger::Level::warning,
        QStringLiteral("Image url for ") + source.toString(QUrl::FullyEncoded)
            + (components.isEmpty() ? QString() : QStringLiteral(" with components ") + components)
            + QStringLiteral(" failed"));
    return source;
}

QString joined(const QUrl& base, const QString& component)
{
    QString text = base.toString(QUrl::FullyEncoded);
    // The slash is added only when the base lacks one, so a base with or without a trailing slash
    // gives the same address.
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text + component;
}

} // namespace

QString hostAllowedEncoded(const QUrl& url)
{
    // Slashes, question marks and hash signs in the source are percent-encoded, so the source
    // stays one path segment and cannot start a query or fragment.
    return QString::fromLatin1(QUrl::toPercentEncoding(
        url.toString(QUrl::FullyEncoded), QByteArrayLiteral("!$&'()*+,;=:[]")));
}

QUrl imageURL(const QUrl& source, const QUrl& imageServiceURL, std::optional<QSizeF> size,
    std::optional<QSizeF> cropSize, std::optional<CropInsets> cropInsets, double scale)
{
    // With no size, crop or insets, there is nothing to ask the service for.
    if (!size && !cropSize && !cropInsets)
        return failed(source);
    QUrl url(joined(imageServiceURL, hostAllowedEncoded(source)), QUrl::StrictMode);
    if (!url.isValid())
        return failed(source);

    QList<QPair<QString, QString>> items;
    // One number out of range fails the whole address; a partial query is never returned.
    bool numbersFit = true;
    auto add = [&](const char* name, double value) {
        const auto text = scaled(value, scale);
        numbersFit = numbersFit && text.has_value();
        if (text)
            items.append({ QString::fromLatin1(name), *text });
    };
    if (size) {
        // Zero or negative dimensions are left out of the query.
        if (size->width() > 0)
            add("w", size->width());
        if (size->height() > 0)
            add("h", size->height());
    }
    if (cropSize) {
        if (cropSize->width() > 0)
            add("cropWidth", cropSize->width());
        if (cropSize->height() > 0)
            add("cropHeight", cropSize->height());
    }
    const bool noInsets = !cropInsets
        || (cropInsets->top < 0 && cropInsets->left < 0 && cropInsets->bottom < 0
            && cropInsets->right < 0);
    // Without insets, or with all four unset, explicit zero top and left values are sent.
    if (noInsets) {
        items.append({ QStringLiteral("cropTop"), QStringLiteral("0") });
        items.append({ QStringLiteral("cropLeft"), QStringLiteral("0") });
    } else {
        if (cropInsets->top >= 0)
            add("cropTop", cropInsets->top);
        if (cropInsets->left >= 0)
            add("cropLeft", cropInsets->left);
        if (cropInsets->bottom >= 0)
            add("cropBottom", cropInsets->bottom);
        if (cropInsets->right >= 0)
            add("cropRight", cropInsets->right);
    }
    QUrlQuery query;
    query.setQueryItems(items);
    url.setQuery(query);
    // The warning includes the query that was built.
    if (!numbersFit || !url.isValid())
        return failed(source, query.toString());
    return url;
}

QUrl optimizedSVGURL(const QUrl& assetFile, const QUrl& imageServiceURL)
{
    const QUrl url(joined(imageServiceURL, QStringLiteral("svgo/") + hostAllowedEncoded(assetFile)),
        QUrl::StrictMode);
    if (!url.isValid())
        qFatal("Creating optimized SVG URL failed");
    return url;
}

} // namespace Moxary::ImageURLs
