#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

class Asset;
class Decoder;
class Encoder;

// One rendered file of an asset, in one format and density. The service renders contents
// asynchronously, so a content may still lack its URL while it is queued or processing.
// Reached as Asset::Content.
class AssetContent
{
public:
    enum class Status {
        queued,
        processing,
        ready,
        error,
    };

    enum class Format {
        png,
        jpg,
        svg,
        pdf,
        webp,
    };

    // Every format in case order; contents are listed sorted by this order.
    static constexpr std::array<Format, 5> allFormats { Format::png, Format::jpg, Format::svg,
        Format::pdf, Format::webp };

    AssetContent() = default;
    AssetContent(std::optional<std::string> url, std::optional<double> densityScale,
        std::optional<Format> format);

    // Status, format and density problems never fail a content: the service adds new values.
    static std::shared_ptr<AssetContent> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::optional<Identifier> identifier;
    std::optional<std::string> url;
    std::optional<std::string> originalURL;
    std::optional<Status> status;
    bool isOptimized = false; // "optimized"
    std::optional<double> densityScale;
    std::optional<Format> format;
    std::optional<std::string> imagePath; // "path"
    // Set by the owning asset.
    std::weak_ptr<Asset> asset;
};

template <> struct EnumText<AssetContent::Status>
{
    static constexpr std::string_view name = "Asset.Content.Status";
    static constexpr std::pair<AssetContent::Status, std::string_view> cases[] = {
        { AssetContent::Status::queued, "queued" },
        { AssetContent::Status::processing, "processing" },
        { AssetContent::Status::ready, "ready" },
        { AssetContent::Status::error, "error" },
    };
};

template <> struct EnumText<AssetContent::Format>
{
    static constexpr std::string_view name = "Asset.Content.Format";
    static constexpr std::pair<AssetContent::Format, std::string_view> cases[] = {
        { AssetContent::Format::png, "png" },
        { AssetContent::Format::jpg, "jpg" },
        { AssetContent::Format::svg, "svg" },
        { AssetContent::Format::pdf, "pdf" },
        { AssetContent::Format::webp, "webp" },
    };
};

// The update of an asset's contents that the push channel sends once they are processed.
// Decode-only. Reached as Asset::Partial.
struct AssetPartial
{
    std::optional<Identifier> identifier;
    std::optional<std::vector<std::shared_ptr<AssetContent>>> contents;

    static AssetPartial decode(const Decoder& decoder);
};

} // namespace Quendle
