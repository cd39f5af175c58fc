/*
 * Creates and codes Asset. make, decode and setContents each end in wireContents, which points
 * every non-null content's asset back at this asset. Wiring uses shared_from_this, so the asset
 * must already be owned by a shared_ptr. That is why both factories build it with make_shared
 * before they wire it.
 */
#include "Asset.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

Asset::Asset(PassKey)
{ }

std::shared_ptr<Asset> Asset::make(Identifier identifier, std::string displayName,
    std::string layerName, std::optional<Identifier> layerIdentifier, bool isBitmap,
    std::vector<std::shared_ptr<Content>> contents, bool isAutoExported)
{
    auto asset = std::make_shared<Asset>(PassKey {});
    asset->m_identifier = std::move(identifier);
    asset->m_displayName = std::move(displayName);
    asset->m_layerName = std::move(layerName);
    asset->m_layerIdentifier = std::move(layerIdentifier);
    asset->m_isBitmap = isBitmap;
    asset->m_contents = std::move(contents);
    asset->m_isAutoExported = isAutoExported;
    asset->wireContents();
    return asset;
}

std::shared_ptr<Asset> Asset::decode(const Decoder& decoder)
{
    auto asset = std::make_shared<Asset>(PassKey {});
    using Contents = std::vector<std::shared_ptr<Content>>;
    // An import-source asset gets a fresh local identifier instead of "_id", and a missing
    // "contents" becomes an empty list.
    if (decoder.isFromImportSource()) {
        // Exports made on this machine name their assets with the design tool's identifiers and
        // leave the files to be rendered later.
        asset->m_identifier = Identifier::local();
        asset->m_contents = decoder.decodeIfPresent<Contents>("contents", Contents());
    } else {
        asset->m_identifier = decoder.decode<Identifier>("_id");
        asset->m_contents = decoder.decode<Contents>("contents");
    }
    asset->m_displayName = decoder.decode<std::string>("displayName");
    asset->m_layerName = decoder.decode<std::string>("layerName");
    asset->m_layerIdentifier = decoder.decodeIfPresent<Identifier>("layerId");
    // Both flags default to false when their keys are absent.
    asset->m_isBitmap = decoder.decodeIfPresent<bool>("isBitmap", false);
    asset->m_isAutoExported = decoder.decodeIfPresent<bool>("autoExported", false);
    asset->wireContents();
    return asset;
}

// "_id" and "isBitmap" are never written. "layerId" is written only when it is set and not local.
void Asset::encode(Encoder& encoder) const
{
    encoder.encode("displayName", m_displayName);
    encoder.encode("layerName", m_layerName);
    if (m_layerIdentifier && !m_layerIdentifier->isLocal())
        encoder.encode("layerId", *m_layerIdentifier);
    encoder.encode("contents", m_contents);
    encoder.encode("autoExported", m_isAutoExported);
}

void Asset::setContents(std::vector<std::shared_ptr<Content>> contents)
{
    m_contents = std::move(contents);
    wireContents();
}

void Asset::wireContents()
{
    // shared_from_this needs an existing owning shared_ptr; make and decode provide one through
    // make_shared.
    const auto self = shared_from_this();
    for (const auto& content : m_contents) {
        // Null entries are skipped but stay in the list.
        if (content)
            content->asset = self;
    }
}

} // namespace Quendle
