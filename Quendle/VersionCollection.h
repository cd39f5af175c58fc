#pragma once

#include <Quendle/Identifier.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Barrel;
class Decoder;
class Encoder;
class Version;

// A design object of which the service keeps a history of uploaded versions: the shared base of
// screens and components. It owns its versions and keeps each of them pointing back to it; the
// owning barrel is set from outside (a project sets it on its screens, a section on its
// components).
//
// Subclass factories make the object with std::make_shared, call decodeFields() (or use the
// memberwise constructor and then wireVersions()), and then read their own keys.
class VersionCollection : public std::enable_shared_from_this<VersionCollection>
{
public:
    // Set by the import queue on every collection of one export before the upload.
    struct RequestProperties
    {
        std::string identifier; // the export's identifier, never written
        std::int64_t index = 0; // position in the export, written as "index"
    };

    // The keys a pushed update of any collection may carry; each subclass's Partial derives
    // from it and reads its own keys after these. Only decoded.
    struct PartialFields
    {
        std::optional<Identifier> identifier;
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::shared_ptr<Version> latestVersion;

        void decodeFields(const Decoder& decoder);
    };

    virtual ~VersionCollection();
    VersionCollection(const VersionCollection&) = delete;
    VersionCollection& operator=(const VersionCollection&) = delete;

    const Identifier& identifier() const { return m_identifier; }
    void setIdentifier(Identifier identifier) { m_identifier = std::move(identifier); }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // Empty when the service sent none.
    const std::string& description() const { return m_description; }
    void setDescription(std::string description) { m_description = std::move(description); }

    const std::shared_ptr<Version>& latestVersion() const { return m_latestVersion; }
    // The new version is made to point back here; the replaced one keeps its pointer.
    void setLatestVersion(std::shared_ptr<Version> version);

    // The element of the design document the collection was exported from.
    const std::optional<Identifier>& sourceIdentifier() const { return m_sourceIdentifier; }
    void setSourceIdentifier(std::optional<Identifier> value)
    {
        m_sourceIdentifier = std::move(value);
    }

    const std::optional<std::vector<Identifier>>& tagIdentifiers() const
    {
        return m_tagIdentifiers;
    }
    void setTagIdentifiers(std::optional<std::vector<Identifier>> value)
    {
        m_tagIdentifiers = std::move(value);
    }

    // Absent means the list was not loaded, not that there are no versions.
    const std::optional<std::vector<std::shared_ptr<Version>>>& versions() const
    {
        return m_versions;
    }
    // Every version of the new list is made to point back here; dropped ones keep their pointer.
    void setVersions(std::optional<std::vector<std::shared_ptr<Version>>> versions);
    // Changes the list in place (append, remove, ...) and then re-wires it like setVersions().
    template <class F> void modifyVersions(F&& change)
    {
        change(m_versions);
        wireVersionList();
    }

    const std::optional<Identifier>& nodeIdentifier() const { return m_nodeIdentifier; }
    void setNodeIdentifier(std::optional<Identifier> value) { m_nodeIdentifier = std::move(value); }

    // The owning project or styleguide; empty once it has been released.
    std::shared_ptr<Barrel> barrel() const { return m_barrel.lock(); }
    void setBarrel(const std::shared_ptr<Barrel>& barrel) { m_barrel = barrel; }

    // How many versions the service holds; 1 until the versions list has been fetched.
    std::int64_t versionCount() const { return m_versionCount; }
    void setVersionCount(std::int64_t count) { m_versionCount = count; }

    const std::optional<RequestProperties>& requestProperties() const
    {
        return m_requestProperties;
    }
    void setRequestProperties(std::optional<RequestProperties> value)
    {
        m_requestProperties = std::move(value);
    }

    // The collection's path relative to its barrel's API paths.
    virtual std::string pathComponent() const = 0;
    // The API path of the collection's versions list. Throws DetachedObjectError when the
    // collection has lost the barrel (or section) the path is built from.
    virtual std::string versionsPath() const = 0;

    // Writes "name", "description", "sourceId", "tags" and, unless encoding for extensions,
    // "latestVersion" and "index". "_id" only for the Storybook matcher, and never a local one.
    virtual void encode(Encoder& encoder) const;

protected:
    VersionCollection() = default;
    VersionCollection(Identifier identifier, std::string name, std::string description,
        std::shared_ptr<Version> latestVersion, std::optional<Identifier> sourceIdentifier = {},
        std::optional<std::vector<Identifier>> tagIdentifiers = {},
        std::optional<std::vector<std::shared_ptr<Version>>> versions = {});

    // Reads the shared keys from the object the subclass is decoding, then wires the versions.
    // The object must already be owned by a std::shared_ptr.
    void decodeFields(const Decoder& decoder);
    // Points the latest version and every listed version back to this collection. Subclass
    // factories call it after the memberwise constructor (a constructor cannot hand out
    // shared_from_this).
    void wireVersions();

    // The barrel, or DetachedObjectError with the given message when it has been released.
    std::shared_ptr<Barrel> requireBarrel(const std::string& failureMessage) const;

private:
    void wireVersionList();

    Identifier m_identifier;
    std::string m_name;
    std::string m_description;
    std::shared_ptr<Version> m_latestVersion;
    std::optional<Identifier> m_sourceIdentifier;
    std::optional<std::vector<Identifier>> m_tagIdentifiers;
    std::optional<std::vector<std::shared_ptr<Version>>> m_versions;
    std::optional<Identifier> m_nodeIdentifier;
    std::weak_ptr<Barrel> m_barrel;
    std::int64_t m_versionCount = 1;
    std::optional<RequestProperties> m_requestProperties;
};

} // namespace Quendle
