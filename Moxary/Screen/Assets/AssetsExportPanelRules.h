#pragma once

#include <Moxary/Controllers/Preferences/AssetPreferences.h>
#include <Quendle/AssetContent.h>
#include <Quendle/Barrel.h>

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Moxary {

// What the download panel of one format says about a set of asset files: which files count, the
// count line, the density names and the description under it.
namespace AssetsExportPanelRules {

using Format = Quendle::AssetContent::Format;
using Contents = std::vector<std::shared_ptr<Quendle::AssetContent>>;

// "PNG", "JPG", "SVG", "PDF", "WebP"; empty without a format.
QString formatName(std::optional<Format> format);

// Whether some content of the format (none matches none) is optimised.
bool containsOptimizedContent(const Contents& contents, std::optional<Format> format);
// A png or jpg panel shows either only the optimised files or only the others: the optimised ones
// while there are some and the barrel's options ask for them. Other formats keep everything.
Contents filteredContents(const Contents& contents, std::optional<Format> format, AssetOptions options);

// "3 selected optimized bitmap images": for bitmaps the files at the barrel's scales, "selected"
// while some file's scale is switched off for the barrel.
QString countLine(const Contents& shown, std::optional<Format> format, bool hasOptimizedContent,
    AssetOptions options, const QList<double>& barrelScales);

// "mdpi", "xhdpi", … on Android (other values left out), "1x", "1.5x", … elsewhere.
QStringList scaleNames(const std::vector<double>& scales, std::optional<Quendle::Barrel::Kind> kind);
// The distinct scales of the panel's files, ascending, as names joined with ", "; none for
// vector formats.
std::optional<QString> scaleDescription(
    const Contents& shown, std::optional<Format> format, std::optional<Quendle::Barrel::Kind> kind);

// "~37% smaller": the mean saving of optimised files over their originals, none when a size is
// unknown or nothing was saved. Each pair is (original size, optimised size).
std::optional<QString> comparisonRateDescription(const std::vector<std::pair<qint64, qint64>>& sizes);

// The line under the count.
struct Description
{
    enum class Kind { hidden, optimizing, errors, text };
    Kind kind = Kind::hidden;
    QString text;
    // Only the errors line is clickable (Retry).
    int errorCount = 0;
};
Description description(const Contents& shown, std::optional<Format> format,
    const std::optional<QString>& sizeText, const std::optional<QString>& scaleText,
    bool isScaleDescriptionPrioritized);

} // namespace AssetsExportPanelRules

} // namespace Moxary
