#pragma once

#include <Moxary/Controllers/Preferences/AssetPreferences.h>
#include <Quendle/AssetContent.h>
#include <Quendle/Barrel.h>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Moxary::AssetPlatform {

using Format = Quendle::AssetContent::Format;
using Contents = std::vector<std::shared_ptr<Quendle::AssetContent>>;

// The contents, in order, whose format and density scale are both set and listed (scales compared
// exactly, as the service sends them).
Contents platformContents(const Contents& contents, const std::vector<Format>& formats,
    const std::vector<double>& scales);
// The contents of an asset that its barrel's platform counts; none without a platform.
Contents platformContents(const Contents& contents, std::optional<Quendle::Barrel::Kind> kind);

QString displayName(std::optional<Format> format);
bool isBitmap(Format format);
// The unit an asset's size in points is shown in.
QString sizeUnit(std::optional<Quendle::Barrel::Kind> kind);
// The asset option that picks optimised files of the format; none for formats without one.
std::optional<std::int64_t> optimizedOption(Format format);

} // namespace Moxary::AssetPlatform
