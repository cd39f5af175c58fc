/*
 * Decides what one asset row offers and shows: its ordered format segments, the segment
 * preselected from stored preferences, the content previewed and its size text. segmentFormats
 * produces the list that preferredSegment indexes into.
 */
#include "AssetExportRowRules.h"

#include "AssetPlatform.h"

#include <Moxary/Foundation/NumberFormat.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>

namespace Moxary::AssetExportRowRules {

namespace {

constexpr std::array<Format, 5> displayOrder { Format::png, Format::jpg, Format::webp, Format::pdf,
    Format::svg };

int rank(Format format)
{
    // A format missing from the order yields 5, the array's size, so it sorts after every listed
    // format.
    return int(std::find(displayOrder.begin(), displayOrder.end(), format) - displayOrder.begin());
}

bool isVector(Format format)
{
    return format == Format::svg || format == Format::pdf;
}

} // namespace

std::vector<Format> segmentFormats(const Contents& contents)
{
    std::vector<Format> formats;
    for (const auto& content : contents) {
        if (content && content->format
            && std::find(formats.begin(), formats.end(), *content->format) == formats.end())
            formats.push_back(*content->format);
    }
    // The stable sort keeps first-seen order among formats of equal rank.
    std::stable_sort(formats.begin(), formats.end(), [](Format a, Format b) { return rank(a) < rank(b); });
    return formats;
}

QString segmentTitle(Format format)
{
    return AssetPlatform::displayName(format);
}

std::optional<int> preferredSegment(const std::vector<Format>& formats,
    std::optional<Format> bitmapFormat, std::optional<Format> vectorFormat)
{
    const bool offersJPG = std::find(formats.begin(), formats.end(), Format::jpg) != formats.end();
    // The first format that meets its rule wins, and bitmaps precede vectors. For example, png,
    // jpg and svg with nothing stored pick png at index 0, and a jpg preference picks index 1.
    // With png and svg and nothing stored, png fails its rule, so svg at index 1 is picked.
    for (std::size_t index = 0; index < formats.size(); ++index) {
        const Format format = formats[index];
        bool chosen = false;
        if (isVector(format))
            chosen = !vectorFormat || format == *vectorFormat;
        else if (offersJPG)
            chosen = bitmapFormat ? format == *bitmapFormat : format != Format::jpg;
        else
            chosen = vectorFormat && format == *vectorFormat;
        if (chosen)
            return int(index);
    }
    return std::nullopt;
}

std::shared_ptr<Quendle::AssetContent> displayedContent(
    const Contents& contents, std::optional<double> barrelDensityScale)
{
    const auto found = std::find_if(contents.begin(), contents.end(), [&](const auto& content) {
        // Comparing the optionals directly means a content without a scale matches only a barrel
        // without one.
        return content && content->format == Format::png && content->densityScale == barrelDensityScale;
    });
    if (found != contents.end())
        return *found;
    // When no png matches, the first content is returned even if it is null.
    return contents.empty() ? nullptr : contents.front();
}

QString sizeText(const QSizeF& imageSize, std::optional<double> densityScale,
    std::optional<Quendle::Barrel::Kind> kind)
{
    // A density of 0, below or not finite would divide into nonsense: it counts as 1.
    const double scale = densityScale && std::isfinite(*densityScale) && *densityScale > 0 ? *densityScale : 1;
    const QString unit = AssetPlatform::sizeUnit(kind);
    const auto number = [&](double value) {
        // For example, 96 × 48 pixels at scale 2 give "48" and "24", each followed by the
        // platform's unit.
        return NumberFormatting::format(value / scale, NumberFormat::upToOneDecimal);
    };
    return number(imageSize.width()) + unit + QStringLiteral(" × ") + number(imageSize.height()) + unit;
}

} // namespace Moxary::AssetExportRowRules
