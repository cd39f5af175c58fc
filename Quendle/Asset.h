#pragma once

#include <Quendle/AssetContent.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Decoder;
class Encoder;
class Snapshot;

// A layer of a snapshot that can be downloaded as image files, one per format and density. It owns
// its contents and keeps each pointing back to it.
class Asset : public std::enable_shared_from_this<Asset>
{
    struct PassKey
    {
        explicit PassKey() = default;
    };

public:
    using Content = AssetContent;
    using Partial = AssetPartial;

    // Builds an asset and points its contents back to it.
    static std::shared_ptr<Asset> make(Identifier identifier, std::string displayName,
        std::string layerName, std::optional<Identifier> layerIdentifier, bool isBitmap,
        std::vector<std::shared_ptr<Content>> contents, bool isAutoExported);

    // Under fromImportSource the asset gets a new local identifier and "contents" may be missing.
    static std::shared_ptr<Asset> decode(const Decoder& decoder);
    // Never writes "_id" or "isBitmap".
    void encode(Encoder& encoder) const;

    explicit Asset(PassKey);
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const Identifier& identifier() const { return m_identifier; }
    void setIdentifier(Identifier identifier) { m_identifier = std::move(identifier); }

    const std::string& displayName() const { return m_displayName; }
    void setDisplayName(std::string name) { m_displayName = std::move(name); }

    const std::string& layerName() const { return m_layerName; }
    void setLayerName(std::string name) { m_layerName = std::move(name); }

    const std::optional<Identifier>& layerIdentifier() const { return m_layerIdentifier; }
    void setLayerIdentifier(std::optional<Identifier> value)
    {
        m_layerIdentifier = std::move(value);
    }

    bool isBitmap() const { return m_isBitmap; }
    void setBitmap(bool value) { m_isBitmap = value; }

    bool isAutoExported() const { return m_isAutoExported; }
    void setAutoExported(bool value) { m_isAutoExported = value; }

    const std::vector<std::shared_ptr<Content>>& contents() const { return m_contents; }
    // Every content of the new list is made to point back here; dropped ones keep their pointer.
    void setContents(std::vector<std::shared_ptr<Content>> contents);
    // Changes the list in place and then re-wires it like setContents().
    template <class F> void modifyContents(F&& change)
    {
        change(m_contents);
        wireContents();
    }

    // The snapshot holding this asset; set only by that snapshot.
    std::shared_ptr<Snapshot> snapshot() const { return m_snapshot.lock(); }
    void setSnapshot(const std::shared_ptr<Snapshot>& snapshot) { m_snapshot = snapshot; }

private:
    void wireContents();

    Identifier m_identifier;
    std::string m_displayName;
    std::string m_layerName;
    std::optional<Identifier> m_layerIdentifier;
    bool m_isBitmap = false;
    bool m_isAutoExported = false;
    std::vector<std::shared_ptr<Content>> m_contents;
    std::weak_ptr<Snapshot> m_snapshot;
};

} // namespace Quendle
