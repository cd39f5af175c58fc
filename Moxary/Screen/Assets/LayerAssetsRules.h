#pragma once

#include <Quendle/AssetContent.h>
#include <Quendle/Barrel.h>

#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Moxary {

// The decisions of a layer's asset section: the file its thumbnail shows, the characters an
// export name may hold, what ending a name edit does, the size row and the "smaller than" notes.
namespace LayerAssetsRules {

using Format = Quendle::AssetContent::Format;
using Contents = std::vector<std::shared_ptr<Quendle::AssetContent>>;

// The png with the largest density (a missing one counts as 1; the first wins a tie).
std::shared_ptr<Quendle::AssetContent> thumbnailContent(const Contents& contents);

// Letters and digits, with "_" on Android and "-_" on the web and in base styleguides.
QString nameCharacters(std::optional<Quendle::Barrel::Kind> kind);

enum class NameEdit { reset, rename, none };
// An empty name, or the display name itself, resets a local rename; a new name renames.
NameEdit nameEdit(const QString& typed, const QString& displayName, const QString& exportName);

// "24pt × 16pt": pixels at the content's density (1 when missing or unusable), whole numbers.
QString sizeText(const QSize& pixels, std::optional<double> densityScale, std::optional<Quendle::Barrel::Kind> kind);

// How much smaller a converted format is than the original, per format, for the notes under the
// jpg, png and webp rows; only savings above 10 % are noted. `fileSize` answers the stored size
// of a content, none when unknown.
struct ContentSizes
{
    std::function<std::optional<qint64>(const Quendle::AssetContent&)> fileSize;
};
std::map<Format, QString> comparisonNotes(const Contents& platformContents, const ContentSizes& sizes);

} // namespace LayerAssetsRules

} // namespace Moxary
