/*
 * Codes AssetContent and decodes the AssetPartial update. Status and format go through
 * decodeLenient and the density through decodeDensityScale, while the URLs and the identifier are
 * optional. Encoding writes back only the URL, status, density and format fields.
 */
#include "AssetContent.h"

#include "Decoder.h"
#include "DensityScale.h"
#include "Encoder.h"
#include "URLCoding.h"

namespace Quendle {

// Identifier, originalURL, status and imagePath stay empty, and isOptimized stays false.
AssetContent::AssetContent(std::optional<std::string> url, std::optional<double> densityScale,
    std::optional<Format> format)
    : url(std::move(url))
    , densityScale(densityScale)
    , format(format)
{ }

std::shared_ptr<AssetContent> AssetContent::decode(const Decoder& decoder)
{
    auto content = std::make_shared<AssetContent>();
    content->identifier = decoder.decodeIfPresent<Identifier>("_id");
    content->url = decodeURLIfPresent(decoder, "url");
    content->originalURL = decodeURLIfPresent(decoder, "originalURL");
    content->status = decoder.decodeLenient<Status>("status");
    // isOptimized is false when "optimized" is absent.
    content->isOptimized = decoder.decodeIfPresent<bool>("optimized", false);
    content->densityScale = decodeDensityScale(decoder);
    content->format = decoder.decodeLenient<Format>("format");
    content->imagePath = decoder.decodeIfPresent<std::string>("path");
    return content;
}

// identifier, isOptimized and imagePath are never written.
void AssetContent::encode(Encoder& encoder) const
{
    encoder.encode("url", url);
    encoder.encode("originalURL", originalURL);
    encoder.encode("status", status);
    encoder.encode("densityScale", densityScale);
    encoder.encode("format", format);
}

// Both fields are optional; the contents vector stays empty-optional when "contents" is missing.
AssetPartial AssetPartial::decode(const Decoder& decoder)
{
    AssetPartial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.contents
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<AssetContent>>>("contents");
    return partial;
}

} // namespace Quendle
