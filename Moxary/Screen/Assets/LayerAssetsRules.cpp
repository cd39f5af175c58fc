/*
 * Helpers for a layer's asset section that work only on the values they are given. They pick the
 * png for the thumbnail, list the characters a name may use, classify a finished name edit, format
 * the size row and build the "smaller than" notes. comparisonNotes is the involved one: it pairs
 * each unoptimised jpg with the unoptimised png at the same density, adds the webp at that
 * density, and averages the savings over all pairs.
 */
#include "LayerAssetsRules.h"

#include "AssetPlatform.h"
#include "AssetsExportPanelRules.h"

#include <Moxary/Foundation/NumberFormat.h>

#include <cmath>

namespace Moxary::LayerAssetsRules {

std::shared_ptr<Quendle::AssetContent> thumbnailContent(const Contents& contents)
{
    std::shared_ptr<Quendle::AssetContent> best;
    for (const auto& content : contents) {
        if (!content || content->format != Format::png)
            continue;
        // The comparison is strict, so among equal densities the earlier content stays. A png at
        // density 2 beats one with no density, which counts as 1.
        if (!best || content->densityScale.value_or(1) > best->densityScale.value_or(1))
            best = content;
    }
    return best;
}

QString nameCharacters(std::optional<Quendle::Barrel::Kind> kind)
{
    QString characters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    if (kind == Quendle::Barrel::Kind::android)
        characters += QLatin1Char('_');
    else if (kind == Quendle::Barrel::Kind::web || kind == Quendle::Barrel::Kind::base)
        characters += QStringLiteral("-_");
    return characters;
}

NameEdit nameEdit(const QString& typed, const QString& displayName, const QString& exportName)
{
    // This is checked before the rename case. Typing the display name while a local rename exists
    // therefore clears the rename instead of renaming to the same text.
    if (typed.isEmpty() || typed == displayName)
        return NameEdit::reset;
    return typed != exportName ? NameEdit::rename : NameEdit::none;
}

QString sizeText(const QSize& pixels, std::optional<double> densityScale, std::optional<Quendle::Barrel::Kind> kind)
{
    // A zero, negative, infinite or NaN density falls back to 1. At density 2, 48 × 32 pixels
    // reads as 24 × 16 in the kind's unit.
    const double scale = densityScale && std::isfinite(*densityScale) && *densityScale > 0 ? *densityScale : 1;
    const QString unit = AssetPlatform::sizeUnit(kind);
    const auto number = [&](int value) { return NumberFormatting::format(value / scale, NumberFormat::integer); };
    return number(pixels.width()) + unit + QStringLiteral(" × ") + number(pixels.height()) + unit;
}

std::map<Format, QString> comparisonNotes(const Contents& platformContents, const ContentSizes& sizes)
{
    Contents jpgs;
    Contents pngs;
    Contents webps;
    for (const auto& content : platformContents) {
        if (!content)
            continue;
        if (content->format == Format::jpg && !content->isOptimized)
            jpgs.push_back(content);
        else if (content->format == Format::png && !content->isOptimized)
            pngs.push_back(content);
        else if (content->format == Format::webp)
            webps.push_back(content);
    }
    const auto atScale = [](const Contents& list, std::optional<double> scale) -> std::shared_ptr<Quendle::AssetContent> {
        for (const auto& content : list) {
            if (content->densityScale == scale)
                return content;
        }
        return nullptr;
    };
    struct Triple
    {
        double jpg = 0;
        double png = 0;
        double webp = 0;
    };
    std::vector<Triple> triples;
    for (const auto& jpg : jpgs) {
        const auto jpgSize = sizes.fileSize(*jpg);
        const auto png = atScale(pngs, jpg->densityScale);
        const auto pngSize = png ? sizes.fileSize(*png) : std::nullopt;
        // A density with no usable jpg and png pair adds nothing. A missing webp is kept as 0 and
        // only holds back the webp note below.
        if (!jpgSize || !pngSize || *jpgSize <= 0 || *pngSize <= 0)
            continue;
        const auto webp = atScale(webps, jpg->densityScale);
        const auto webpSize = webp ? sizes.fileSize(*webp) : std::nullopt;
        triples.push_back({ double(*jpgSize), double(*pngSize), double(webpSize.value_or(0)) });
    }
    std::map<Format, QString> notes;
    if (triples.empty())
        return notes;
    const auto mean = [&](auto saving) {
        double total = 0;
        for (const auto& triple : triples)
            total += saving(triple);
        return total / double(triples.size());
    };
    const auto note = [&](Format format, double value, Format other) {
        if (value > 0.1)
            notes[format] = QStringLiteral("~") + NumberFormatting::format(value, NumberFormat::percent)
                + QStringLiteral(" smaller than original ") + AssetsExportPanelRules::formatName(other);
    };
    // For a single pair with a 40 KB jpg and a 100 KB png, the jpg saving is 0.6 and gets a note.
    // The png saving is 1 − 100/40 = −1.5, which is below the threshold, so png gets none.
    note(Format::jpg, mean([](const Triple& t) { return 1 - t.jpg / t.png; }), Format::png);
    note(Format::png, mean([](const Triple& t) { return 1 - t.png / t.jpg; }), Format::jpg);
    // The webp note needs a webp at every paired density. Otherwise a size of 0 would count as a
    // full saving of 1.
    const bool allWebP = std::all_of(triples.begin(), triples.end(), [](const Triple& t) { return t.webp > 0; });
    if (allWebP)
        note(Format::webp, mean([](const Triple& t) { return 1 - t.webp / t.png; }), Format::png);
    return notes;
}

} // namespace Moxary::LayerAssetsRules
