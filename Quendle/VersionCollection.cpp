/*
 * Implements the shared base of screens and components: memberwise construction, decoding of the
 * full and partial keys, encoding, and the wiring that points versions back to their collection.
 * Every path that brings in versions (setLatestVersion, setVersions, modifyVersions, decodeFields)
 * ends by handing each non-null version shared_from_this(), so these calls need the object already
 * owned by a std::shared_ptr. The constructor does no wiring, which leaves it to wireVersions().
 * The barrel is held only weakly and is reached through requireBarrel().
 */
#include "VersionCollection.h"

#include "Decoder.h"
#include "DetachedObjectError.h"
#include "Encoder.h"
#include "Version.h"

namespace Quendle {

VersionCollection::VersionCollection(Identifier identifier, std::string name,
    std::string description, std::shared_ptr<Version> latestVersion,
    std::optional<Identifier> sourceIdentifier,
    std::optional<std::vector<Identifier>> tagIdentifiers,
    std::optional<std::vector<std::shared_ptr<Version>>> versions)
    : m_identifier(std::move(identifier))
    , m_name(std::move(name))
    , m_description(std::move(description))
    , m_latestVersion(std::move(latestVersion))
    , m_sourceIdentifier(std::move(sourceIdentifier))
    , m_tagIdentifiers(std::move(tagIdentifiers))
    , m_versions(std::move(versions))
{ }

VersionCollection::~VersionCollection() = default;

void VersionCollection::setLatestVersion(std::shared_ptr<Version> version)
{
    m_latestVersion = std::move(version);
    // A null version clears the field and wires nothing.
    if (m_latestVersion)
        m_latestVersion->setCollection(shared_from_this());
}

void VersionCollection::setVersions(std::optional<std::vector<std::shared_ptr<Version>>> versions)
{
    m_versions = std::move(versions);
    wireVersionList();
}

void VersionCollection::wireVersions()
{
    // The latest version is held apart from the list, so it needs its own wiring even when the
    // list is absent.
    if (m_latestVersion)
        m_latestVersion->setCollection(shared_from_this());
    wireVersionList();
}

void VersionCollection::wireVersionList()
{
    // A list that was not loaded (nullopt) has nothing to wire; an empty vector simply loops zero
    // times.
    if (!m_versions)
        return;
    // Taken once rather than once per element; since C++17 shared_from_this() throws
    // std::bad_weak_ptr when no shared_ptr owns the object.
    const auto self = shared_from_this();
    for (const auto& version : *m_versions) {
        // Null entries stay in the list but are skipped.
        if (version)
            version->setCollection(self);
    }
}

void VersionCollection::PartialFields::decodeFields(const Decoder& decoder)
{
    identifier = decoder.decodeIfPresent<Identifier>("_id");
    name = decoder.decodeIfPresent<std::string>("name");
    description = decoder.decodeIfPresent<std::string>("description");
    // A missing latestVersion becomes nullptr rather than an empty optional, so the partial has no
    // separate absent state for it.
    latestVersion
        = decoder.decodeIfPresent<std::shared_ptr<Version>>("latestVersion").value_or(nullptr);
}

void VersionCollection::decodeFields(const Decoder& decoder)
{
    // An import made on this machine has no service identifier yet; any "_id" it carries belongs
    // to the design tool and must not reach the service.
    if (decoder.isFromImportSource())
        m_identifier = Identifier::local();
    else
        m_identifier = decoder.decode<Identifier>("_id");
    // name and latestVersion are read with decode rather than decodeIfPresent, unlike the optional
    // keys around them.
    m_name = decoder.decode<std::string>("name");
    // An absent description becomes the empty string, which the accessor treats as "none sent".
    m_description = decoder.decodeIfPresent<std::string>("description", std::string());
    m_latestVersion = decoder.decode<std::shared_ptr<Version>>("latestVersion");
    m_sourceIdentifier = decoder.decodeIfPresent<Identifier>("sourceId");
    m_tagIdentifiers = decoder.decodeIfPresent<std::vector<Identifier>>("tags");
    m_versions = decoder.decodeIfPresent<std::vector<std::shared_ptr<Version>>>("versions");
    m_nodeIdentifier = decoder.decodeIfPresent<Identifier>("nodeId");
    // Wiring runs last, once every field is set, so the decoded versions point back here.
    wireVersions();
}

void VersionCollection::encode(Encoder& encoder) const
{
    // Request paths carry the identifier; only the Storybook matcher needs it in the body.
    if (encoder.isForStorybookSuggestion() && !m_identifier.isLocal())
        encoder.encode("_id", m_identifier);
    encoder.encode("name", m_name);
    // An empty description is left out rather than written as an empty string.
    if (!m_description.empty())
        encoder.encode("description", m_description);
    // A local source identifier is never written.
    if (m_sourceIdentifier && !m_sourceIdentifier->isLocal())
        encoder.encode("sourceId", *m_sourceIdentifier);
    encoder.encode("tags", m_tagIdentifiers);
    // For extensions the body ends after the tags, with no latestVersion and no index.
    if (encoder.isForExtension())
        return;
    encoder.encode("latestVersion", m_latestVersion);
    // "index" is written only after the import queue has set request properties.
    if (m_requestProperties)
        encoder.encode("index", m_requestProperties->index);
}

std::shared_ptr<Barrel> VersionCollection::requireBarrel(const std::string& failureMessage) const
{
    // Locking the weak pointer gives the caller an owning reference; it is empty once the barrel
    // has been released.
    auto barrel = m_barrel.lock();
    if (!barrel)
        throw DetachedObjectError(failureMessage);
    return barrel;
}

} // namespace Quendle
