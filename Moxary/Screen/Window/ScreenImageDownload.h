#pragma once

#include <QString>

#include <optional>

namespace Moxary {

// Saving the shown snapshot's image, as the image cache holds it, into a folder the user picked.
namespace ScreenImageDownload {

// The file name for a screen: its name as one path segment, with ".png".
QString fileName(const QString& screenName);

// Copies `sourceFile` to `fileName` inside `folder` through a temporary file beside the target
// that is renamed over the old file only once the copy is whole, so a failed copy never leaves
// the folder without its previous image nor with half a new one. Returns the error text on
// failure.
std::optional<QString> save(
    const QString& sourceFile, const QString& folder, const QString& fileName);

} // namespace ScreenImageDownload

} // namespace Moxary
