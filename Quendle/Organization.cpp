/*
 * Decodes and encodes a workspace with its sections and each section's links, and keeps every held
 * section pointing back at the workspace. The Partial decoders read each key as optional for
 * updates, while the full decoders require the identifier and name and, for sections, the link and
 * project lists. Organization::decode builds the object with make_shared before filling it, so
 * that wireSections, run last, can obtain a shared pointer to it; setSections and modifySections
 * repeat that wiring after every change to the list.
 */
#include "Organization.h"

#include "Decoder.h"
#include "Encoder.h"
#include "NoteKind.h"
#include "SingleSignOn.h"
#include "URLCoding.h"
#include "WorkflowStatus.h"

namespace Quendle {

Organization::Section::Link::Partial Organization::Section::Link::Partial::decode(
    const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("title");
    partial.url = decodeURLIfPresent(decoder, "url");
    return partial;
}

Organization::Section::Link::Link(Identifier identifier, std::string name, std::string url)
    : identifier(std::move(identifier))
    , name(std::move(name))
    , url(std::move(url))
{ }

std::shared_ptr<Organization::Section::Link> Organization::Section::Link::decode(
    const Decoder& decoder)
{
    auto link = std::make_shared<Link>();
    link->identifier = decoder.decode<Identifier>("_id");
    link->name = decoder.decode<std::string>("title");
    link->url = decodeURL(decoder, "url");
    return link;
}

void Organization::Section::Link::encode(Encoder& encoder) const
{
    // A link whose identifier is local goes out without "_id"; title and url are always written.
    if (!identifier.isLocal())
        encoder.encode("_id", identifier);
    encoder.encode("title", name);
    encoder.encode("url", url);
}

Organization::Section::Partial Organization::Section::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.description = decoder.decodeIfPresent<std::string>("description");
    partial.links = decoder.decodeIfPresent<std::vector<std::shared_ptr<Link>>>("links");
    partial.projectIdentifiers = decoder.decodeIfPresent<std::vector<Identifier>>("projects");
    return partial;
}

Organization::Section::Section(Identifier identifier, std::string name,
    std::optional<std::string> description, std::vector<std::shared_ptr<Link>> links,
    std::vector<Identifier> projectIdentifiers)
    : identifier(std::move(identifier))
    , name(std::move(name))
    , description(std::move(description))
    , links(std::move(links))
    , projectIdentifiers(std::move(projectIdentifiers))
{ }

std::shared_ptr<Organization::Section> Organization::Section::decode(const Decoder& decoder)
{
    auto section = std::make_shared<Section>();
    section->identifier = decoder.decode<Identifier>("_id");
    section->name = decoder.decode<std::string>("name");
    section->description = decoder.decodeIfPresent<std::string>("description");
    section->links = decoder.decode<std::vector<std::shared_ptr<Link>>>("links");
    section->projectIdentifiers = decoder.decode<std::vector<Identifier>>("projects");
    return section;
}

void Organization::Section::encode(Encoder& encoder) const
{
    // As with links, a local identifier leaves out "_id"; the optional description is handed to
    // the encoder as it is, present or not.
    if (!identifier.isLocal())
        encoder.encode("_id", identifier);
    encoder.encode("name", name);
    encoder.encode("description", description);
    encoder.encode("links", links);
    encoder.encode("projects", projectIdentifiers);
}

Organization::Partial Organization::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.logoURL = decodeURLIfPresent(decoder, "logo");
    partial.minRoleForMemberManagement
        = decoder.decodeLenient<BarrelMember::Role>("minRoleForMemberManagement");
    partial.status = decoder.decodeIfPresent<Status>("status");
    return partial;
}

Organization::Organization() = default;

Organization::Organization(Identifier identifier, std::string name)
    : identifier(std::move(identifier))
    , name(std::move(name))
{ }

Organization::~Organization() = default;

std::shared_ptr<Organization> Organization::decode(const Decoder& decoder)
{
    // make_shared is required here: weak_from_this in wireSections yields a pointer only for an
    // object owned by a shared_ptr.
    auto organization = std::make_shared<Organization>();
    organization->identifier = decoder.decode<Identifier>("_id");
    organization->status = decoder.decodeLenient<Status>("status");
    organization->name = decoder.decode<std::string>("name");
    organization->noteKinds
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<NoteKind>>>("noteTypes");
    organization->logoURL = decodeURLIfPresent(decoder, "logo");
    // A missing and an unreadable "sso" both end as a null pointer, since value_or(nullptr)
    // flattens the optional that the lenient read returns.
    organization->singleSignOn
        = decoder.decodeLenient<std::shared_ptr<SingleSignOn>>("sso").value_or(nullptr);
    organization->workflowStatuses
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<WorkflowStatus>>>("workflowStatuses");
    organization->minRoleForMemberManagement
        = decoder.decodeLenient<BarrelMember::Role>("minRoleForMemberManagement");
    organization->sectionIdentifiers
        = decoder.decodeIfPresent<std::vector<Identifier>>("sectionIds");
    // Stored straight into the member rather than through setSections, so that the single
    // wireSections call below links every section.
    organization->m_sections
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<Section>>>("sections");
    organization->wireSections();
    return organization;
}

void Organization::encode(Encoder& encoder) const
{
    // Every field is written whether set or not; empty optionals and a null sso pointer go to the
    // encoder unchanged, and sections are written without their back pointers.
    encoder.encode("status", status);
    encoder.encode("name", name);
    encoder.encode("noteTypes", noteKinds);
    encoder.encode("logo", logoURL);
    encoder.encode("sso", singleSignOn);
    encoder.encode("workflowStatuses", workflowStatuses);
    encoder.encode("minRoleForMemberManagement", minRoleForMemberManagement);
    encoder.encode("sectionIds", sectionIdentifiers);
    encoder.encode("sections", m_sections);
}

void Organization::setSections(Sections sections)
{
    m_sections = std::move(sections);
    // Wiring after the assignment means every section in the new list, even one also held by
    // another organization, now points here.
    wireSections();
}

void Organization::modifySections(const std::function<void(Sections&)>& change)
{
    // change may add, drop or replace sections or set the list to nullopt; the wiring that follows
    // reaches whatever the list holds afterwards.
    change(m_sections);
    wireSections();
}

void Organization::wireSections()
{
    if (!m_sections)
        return;
    // self is empty when this organization is not owned by a shared_ptr, as with one built by a
    // plain constructor on the stack; its sections then get an empty back pointer and
    // organization() returns null for them.
    const std::shared_ptr<Organization> self = weak_from_this().lock();
    for (const auto& section : *m_sections)
        section->setOrganization(self);
}

} // namespace Quendle
