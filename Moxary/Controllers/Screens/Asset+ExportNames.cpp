/*
 * Builds the format lists and file names used when exporting assets. The platform kind picks the
 * offered formats, and sortsBefore orders formats by the model's own list. exportFileName
 * assembles one file's relative name from the export name, an optimization note, the density and
 * the address's extension. The anonymous helpers keep the name and the extension from adding extra
 * path components.
 */
#include "Asset+ExportNames.h"

#include <Moxary/Controllers/Barrels/Barrel+DisplayTexts.h>

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace Moxary {

namespace {

using Format = Quendle::AssetContent::Format;

// Names come from designers' layer names and from the service: a separator or a lone dot or two
// would otherwise make the name a path of its own.
QString singleComponent(QString name)
{
    // Each separator or NUL becomes a dash, so "a/b" turns into "a-b" and the length never
    // changes.
    for (QChar& character : name) {
        if (character == u'/' || character == u'\\' || character == QChar(u'\0'))
            character = u'-';
    }
    // Only a name that is exactly "." or ".." is filled, becoming "-" or "--"; "..x" stays as it
    // is.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.fill(u'-');
    return name;
}

bool isSafeExtension(const QString& extension)
{
    // An empty suffix, or one with any non-ASCII or punctuation character, means no extension is
    // appended.
    return !extension.isEmpty() && std::all_of(extension.cbegin(), extension.cend(), [](QChar c) {
        return c.isLetterOrNumber() && c.unicode() < 0x80;
    });
}

} // namespace

const Quendle::Identifier& snapshotLayerIdentifier()
{
    static const Quendle::Identifier identifier("snapshot");
    return identifier;
}

std::vector<Format> exportFormats(Quendle::Barrel::Kind kind)
{
    switch (kind) {
    case Quendle::Barrel::Kind::android:
    case Quendle::Barrel::Kind::web:
        return { Format::png, Format::jpg, Format::webp, Format::svg };
    case Quendle::Barrel::Kind::iOS:
    case Quendle::Barrel::Kind::macOS:
        return { Format::png, Format::jpg, Format::pdf, Format::svg };
    case Quendle::Barrel::Kind::base:
        break;
    }
    return {};
}

bool sortsBefore(Format a, Format b)
{
    const auto& order = Quendle::AssetContent::allFormats;
    const auto index = [&](Format format) {
        const auto found = std::find(order.begin(), order.end(), format);
        // A format missing from allFormats aborts the program instead of giving a position.
        if (found == order.end())
            qFatal("Finding format index failed");
        return found - order.begin();
    };
    return index(a) < index(b);
}

QString exportFileName(
    const Quendle::AssetContent& content, const Quendle::Barrel& barrel, const QString& exportName)
{
    if (!content.asset.lock())
        return {};
    QString name = singleComponent(exportName);
    // The note is added only when the content is optimized but has no address.
    if (content.isOptimized && !content.url)
        name += QStringLiteral(" (non-optimized)");
    const bool bitmap = content.format
        && (*content.format == Format::png || *content.format == Format::jpg
            || *content.format == Format::webp);
    if (bitmap) {
        const QString density = densityName(content.densityScale, barrel).value_or(QString());
        // On Android the density becomes a folder prefix even at scale 1; elsewhere a 1x file
        // keeps its bare name, and other scales add "@" and the density.
        if (barrel.kind == Quendle::Barrel::Kind::android)
            name = QStringLiteral("drawable-%1/").arg(density) + name;
        else if (content.densityScale != 1.0)
            name += QStringLiteral("@") + density;
    }
    if (content.url) {
        const QString extension
            = QFileInfo(QUrl(QString::fromStdString(*content.url)).path()).suffix();
        if (isSafeExtension(extension))
            name += QStringLiteral(".") + extension;
    }
    return name;
}

} // namespace Moxary
