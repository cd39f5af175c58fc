#pragma once

#include <Quendle/AssetContent.h>
#include <Quendle/Barrel.h>

#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Moxary {

// What one asset row of the assets tab offers and shows: its format segments, the segment the
// barrel's preferences pick, the file it previews and the size it states.
namespace AssetExportRowRules {

using Format = Quendle::AssetContent::Format;
using Contents = std::vector<std::shared_ptr<Quendle::AssetContent>>;

// The distinct formats of the contents in display order: png, jpg, webp, pdf, svg.
std::vector<Format> segmentFormats(const Contents& contents);
QString segmentTitle(Format format);

// The segment the stored preferences choose, none when no format meets its rule (the control
// keeps its selection then). A vector format goes with the vector preference (any, when none
// is stored); bitmaps go with the bitmap preference when jpg is offered, png or webp without
// one, and otherwise only when the vector preference names them.
std::optional<int> preferredSegment(const std::vector<Format>& formats,
    std::optional<Format> bitmapFormat, std::optional<Format> vectorFormat);

// The png at the barrel's density scale (a missing scale matches only a missing one), else the
// first content; none for no contents.
std::shared_ptr<Quendle::AssetContent> displayedContent(
    const Contents& contents, std::optional<double> barrelDensityScale);

// "48dp × 24dp": the image's pixel size at the content's density (1 without one), at most one
// fraction digit, in the platform's unit.
QString sizeText(const QSizeF& imageSize, std::optional<double> densityScale,
    std::optional<Quendle::Barrel::Kind> kind);

} // namespace AssetExportRowRules

} // namespace Moxary
