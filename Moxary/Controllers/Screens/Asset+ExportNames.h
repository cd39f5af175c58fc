#pragma once

#include <Quendle/AssetContent.h>
#include <Quendle/Barrel.h>
#include <Quendle/Identifier.h>

#include <QString>

#include <vector>

namespace Moxary {

// The layer identifier of the asset that stands for the whole snapshot image.
const Quendle::Identifier& snapshotLayerIdentifier();

// The formats an asset is offered in for a platform, in the order they are listed. Formats sort
// in their declaration order (png, jpg, svg, pdf, webp).
std::vector<Quendle::AssetContent::Format> exportFormats(Quendle::Barrel::Kind kind);
// Whether `a` is listed before `b`.
bool sortsBefore(Quendle::AssetContent::Format a, Quendle::AssetContent::Format b);

// The file name one rendered file of an asset is written under: the asset's export name in the
// barrel, a note when an optimized file is missing, the density ("@2x", or the Android folder
// "drawable-xhdpi/") for bitmap formats, and the address's extension. The name and the extension
// are each kept to one path component, so that an exported file never lands outside its folder.
// Empty when the content's asset is gone.
QString exportFileName(
    const Quendle::AssetContent& content, const Quendle::Barrel& barrel, const QString& exportName);

} // namespace Moxary
