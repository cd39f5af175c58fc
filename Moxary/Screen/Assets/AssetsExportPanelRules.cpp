/*
 * Gives the export panel its rules for text and filtering: which contents of a format are shown,
 * and the count line, scale list, size saving and status text written for them. Each function is a
 * pure function of its arguments and the options passed in.
 */
#include "AssetsExportPanelRules.h"

#include "AssetPlatform.h"

#include <Moxary/Foundation/NumberFormat.h>
#include <Moxary/Foundation/StringHelpers.h>

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Moxary::AssetsExportPanelRules {

namespace {

using Status = Quendle::AssetContent::Status;

// Takes an optional format, and none counts as neither bitmap nor vector.
bool isBitmap(std::optional<Format> format)
{
    return format == Format::png || format == Format::jpg || format == Format::webp;
}

bool isVector(std::optional<Format> format)
{
    return format == Format::svg || format == Format::pdf;
}

} // namespace

QString formatName(std::optional<Format> format)
{
    return AssetPlatform::displayName(format);
}

bool containsOptimizedContent(const Contents& contents, std::optional<Format> format)
{
    return std::any_of(contents.begin(), contents.end(),
        [&](const auto& content) { return content && content->format == format && content->isOptimized; });
}

Contents filteredContents(const Contents& contents, std::optional<Format> format, AssetOptions options)
{
    // For PNG and JPG the shown contents are either only the optimised ones or only the originals.
    // Optimised files are shown when the format has any and its option is on, for example
    // optimised PNGs present with optimizedPNG off shows only the originals. For every other
    // format all non-null contents are kept.
    const bool present = containsOptimizedContent(contents, format);
    std::optional<bool> wanted;
    if (format == Format::png)
        wanted = present && options.contains(AssetOptions::optimizedPNG);
    else if (format == Format::jpg)
        wanted = present && options.contains(AssetOptions::optimizedJPG);
    Contents kept;
    for (const auto& content : contents) {
        if (content && (!wanted || content->isOptimized == *wanted))
            kept.push_back(content);
    }
    return kept;
}

QString countLine(const Contents& shown, std::optional<Format> format, bool hasOptimizedContent,
    AssetOptions options, const QList<double>& barrelScales)
{
    qint64 count = qint64(shown.size());
    bool selected = false;
    // A bitmap counts only contents whose scale the barrel exports; a content without a scale is
    // counted in neither total. Example: PNG scales 1, 2 and 3 with barrel scales {1, 2} give
    // count 2 of 3 scaled, so the noun becomes "selected bitmap image".
    if (isBitmap(format)) {
        count = 0;
        qint64 scaled = 0;
        for (const auto& content : shown) {
            if (!content->densityScale)
                continue;
            ++scaled;
            if (barrelScales.contains(*content->densityScale))
                ++count;
        }
        // Some exported densities are switched off for the barrel.
        selected = count < scaled;
    }
    // An SVG is called optimised whenever its option is on. JPG and PNG also need optimised
    // contents to exist.
    const bool optimized = (format == Format::svg && options.contains(AssetOptions::optimizedSVG))
        || (hasOptimizedContent
            && ((format == Format::jpg && options.contains(AssetOptions::optimizedJPG))
                || (format == Format::png && options.contains(AssetOptions::optimizedPNG))));
    QString noun = QString(selected ? QStringLiteral("selected ") : QString())
        + (optimized ? QStringLiteral("optimized ") : QString())
        + (isBitmap(format) ? QStringLiteral("bitmap") : isVector(format) ? QStringLiteral("vector") : QString())
        + QStringLiteral(" image");
    QString line;
    StringHelpers::appendCount(line, count, noun, noun + QLatin1Char('s'));
    return line;
}

QStringList scaleNames(const std::vector<double>& scales, std::optional<Quendle::Barrel::Kind> kind)
{
    QStringList names;
    for (const double scale : scales) {
        // Android scales are named by their density bucket, and a scale outside the table gets no
        // name. Other platforms get the number with up to one decimal and an "x", such as "1.5x".
        if (kind == Quendle::Barrel::Kind::android) {
            static const std::vector<std::pair<double, const char*>> buckets { { 1, "mdpi" },
                { 1.5, "hdpi" }, { 2, "xhdpi" }, { 3, "xxhdpi" }, { 4, "xxxhdpi" } };
            const auto found = std::find_if(
                buckets.begin(), buckets.end(), [&](const auto& bucket) { return bucket.first == scale; });
            if (found != buckets.end())
                names << QString::fromLatin1(found->second);
        } else {
            names << NumberFormatting::format(scale, NumberFormat::upToOneDecimal) + QLatin1Char('x');
        }
    }
    return names;
}

std::optional<QString> scaleDescription(
    const Contents& shown, std::optional<Format> format, std::optional<Quendle::Barrel::Kind> kind)
{
    // Vectors have no scale line. For a bitmap with no matching contents the result is an empty
    // string, not none.
    if (isVector(format))
        return std::nullopt;
    std::vector<double> scales;
    // Collects the distinct scales of the format and sorts them: 3, 1, 2, 1 gives "1x, 2x, 3x", or
    // "mdpi, xhdpi, xxhdpi" on Android.
    for (const auto& content : shown) {
        if (content->format == format && content->densityScale
            && std::find(scales.begin(), scales.end(), *content->densityScale) == scales.end())
            scales.push_back(*content->densityScale);
    }
    std::sort(scales.begin(), scales.end());
    return scaleNames(scales, kind).join(QStringLiteral(", "));
}

std::optional<QString> comparisonRateDescription(const std::vector<std::pair<qint64, qint64>>& sizes)
{
    if (sizes.empty())
        return std::nullopt;
    double total = 0;
    // Averages the saving of each file: (100, 60) and (200, 150) save 0.4 and 0.25, which is 0.325
    // on average. A size of zero or below gives no text at all.
    for (const auto& [original, optimized] : sizes) {
        if (original <= 0 || optimized <= 0)
            return std::nullopt;
        total += 1 - double(optimized) / double(original);
    }
    const double saving = total / double(sizes.size());
    // Also rejects a zero or negative average, where the optimised files are no smaller.
    if (!(saving > 0))
        return std::nullopt;
    return QStringLiteral("~") + NumberFormatting::format(saving, NumberFormat::percent) + QStringLiteral(" smaller");
}

Description description(const Contents& shown, std::optional<Format> format,
    const std::optional<QString>& sizeText, const std::optional<QString>& scaleText,
    bool isScaleDescriptionPrioritized)
{
    int errors = 0;
    bool busy = false;
    for (const auto& content : shown) {
        if (content->status == Status::queued || content->status == Status::processing)
            busy = true;
        else if (content->status == Status::error)
            ++errors;
    }
    // Queued or processing contents outrank errors, so a retry prompt appears only once nothing is
    // still running.
    if (busy)
        return { Description::Kind::optimizing, QStringLiteral("Optimizing now…"), 0 };
    if (errors > 0) {
        QString text = QStringLiteral("Optimized with ");
        StringHelpers::appendCount(text, errors, QStringLiteral("error"), QStringLiteral("errors"));
        return { Description::Kind::errors, text + QStringLiteral(". Retry"), errors };
    }
    // With no format, or with neither text, the default description is returned.
    if (!format || (!sizeText && !scaleText))
        return {};
    // The prioritised text is used when present, and the other one is the fallback.
    const QString text = isScaleDescriptionPrioritized ? scaleText.value_or(*sizeText)
                                                       : sizeText.value_or(*scaleText);
    return { Description::Kind::text, text, 0 };
}

} // namespace Moxary::AssetsExportPanelRules
