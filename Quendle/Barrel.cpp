/*
 * Decodes and encodes the part shared by projects and styleguides, and keeps the back-pointers of
 * its owned child lists current. decodeFields reads every key into the fields and lists, then
 * wireChildren points each child at this barrel through weak_from_this. Each setter or modify
 * method replaces or edits one list and re-wires only that list. encode writes just the creation
 * fields, plus the style collections when the encoder is for an extension. Wiring locks
 * weak_from_this, so children get a live barrel only once the barrel is held by a shared_ptr;
 * before that they are handed a null pointer.
 */
#include "Barrel.h"

#include "BarrelColor.h"
#include "BarrelMember.h"
#include "BarrelTextStyle.h"
#include "Color.h"
#include "ComponentSection.h"
#include "ConnectedComponent.h"
#include "Decoder.h"
#include "Encoder.h"
#include "Flow.h"
#include "Integration.h"
#include "Metadata.h"
#include "Organization.h"
#include "REMPreferences.h"
#include "SpacingSection.h"
#include "TextStyle.h"
#include "URLCoding.h"
#include "WorkflowStatus.h"

namespace Quendle {

namespace {

// Works for any child type with a setBarrel taking the barrel pointer. An absent list (the key was
// missing from the JSON) is left untouched rather than treated as empty.
template <class T>
void wireBarrel(const Barrel::List<T>& children, const std::shared_ptr<Barrel>& barrel)
{
    if (!children)
        return;
    for (const auto& child : *children)
        child->setBarrel(barrel);
}

} // namespace

// The text style's keys are read from the same decoder, not from a nested key, so one object
// carries "name", "sourceId" and every formatting key.
Barrel::CandidateTextStyle Barrel::CandidateTextStyle::decode(const Decoder& decoder)
{
    CandidateTextStyle candidate;
    candidate.name = decoder.decode<std::string>("name");
    candidate.sourceIdentifier = decoder.decodeIfPresent<Identifier>("sourceId");
    candidate.textStyle = TextStyle::decode(decoder);
    return candidate;
}

Barrel::Barrel() = default;
Barrel::~Barrel() = default;

void Barrel::decodeFields(const Decoder& decoder)
{
    identifier = decoder.decode<Identifier>("_id");
    name = decoder.decode<std::string>("name");
    // An absent description becomes the empty string, so absent and empty cannot be told apart
    // afterwards.
    description = decoder.decodeIfPresent<std::string>("description", std::string());
    // Lenient: an unrecognised status leaves the field empty instead of failing the whole barrel.
    status = decoder.decodeLenient<Status>("status");
    createDate = decoder.decode<Date>("created");
    // This reads createDate as its fallback, so it must stay after the "created" line; moved above
    // it, the default Date would be used.
    updateDate = decoder.decodeIfPresent<Date>("updated", createDate);
    kind = decoder.decodeLenient<Kind>("type");
    densityScale = decoder.decodeLenient<double>("densityScale");
    colors = decoder.decodeIfPresent<std::vector<std::shared_ptr<BarrelColor>>>("colors");
    textStyles
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<BarrelTextStyle>>>("textStyles");
    m_spacingSections
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<SpacingSection>>>("spacingSections");
    m_componentSections = decoder.decodeIfPresent<std::vector<std::shared_ptr<ComponentSection>>>(
        "componentSections");
    // value_or(nullptr) turns a missing key into a null pointer, so callers test the pointer
    // rather than an optional.
    remPreferences = decoder.decodeIfPresent<std::shared_ptr<REMPreferences>>("remPreferences")
                         .value_or(nullptr);
    // Unlike the other lists, "users" uses decode, so a barrel without the key fails to decode.
    m_members = decoder.decode<std::vector<std::shared_ptr<BarrelMember>>>("users");
    thumbnailURL = decodeURLIfPresent(decoder, "thumbnail");
    integration
        = decoder.decodeIfPresent<std::shared_ptr<Integration>>("integration").value_or(nullptr);
    m_connectedComponents
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<ConnectedComponent>>>(
            "connectedComponents");
    workflowStatus = decoder.decodeIfPresent<std::shared_ptr<WorkflowStatus>>("workflowStatus")
                         .value_or(nullptr);
    metadata = decoder.decodeIfPresent<std::shared_ptr<Metadata>>("metadata").value_or(nullptr);
    maxMemberCount = decoder.decodeLenient<std::int64_t>("maxUserLimit");
    m_flows = decoder.decodeIfPresent<std::vector<std::shared_ptr<Flow>>>("flows");
    // Wiring runs last, after all five owned lists are assigned. colors and textStyles are not
    // wired because they hold no back-pointer.
    wireChildren();
}

// "_id", the dates, members, connected components and flows are never written.
void Barrel::encode(Encoder& encoder) const
{
    encoder.encode("name", name);
    encoder.encode("type", kind);
    encoder.encode("densityScale", densityScale);
    encoder.encode("thumbnail", thumbnailURL);
    // The four style collections go out only for extensions; a create request carries just the
    // four fields above.
    if (encoder.isForExtension()) {
        encoder.encode("colors", colors);
        encoder.encode("textStyles", textStyles);
        encoder.encode("spacingSections", m_spacingSections);
        encoder.encode("componentSections", m_componentSections);
    }
}

// Used by decodeFields after a full decode; the setters re-wire only their own list.
void Barrel::wireChildren()
{
    wireSpacingSections();
    wireComponentSections();
    wireMembers();
    wireConnectedComponents();
    wireFlows();
}

// Children of the replaced list are not touched, so they keep pointing at this barrel.
void Barrel::setSpacingSections(List<SpacingSection> sections)
{
    m_spacingSections = std::move(sections);
    wireSpacingSections();
}

// The callback edits the stored list in place, and then the whole list is re-wired. Children it
// adds get the pointer; children it removes keep theirs.
void Barrel::modifySpacingSections(const std::function<void(List<SpacingSection>&)>& change)
{
    change(m_spacingSections);
    wireSpacingSections();
}

void Barrel::setComponentSections(List<ComponentSection> sections)
{
    m_componentSections = std::move(sections);
    wireComponentSections();
}

void Barrel::modifyComponentSections(const std::function<void(List<ComponentSection>&)>& change)
{
    change(m_componentSections);
    wireComponentSections();
}

// Members are a plain vector, never absent, so there is no presence check as with the List fields.
void Barrel::setMembers(std::vector<std::shared_ptr<BarrelMember>> members)
{
    m_members = std::move(members);
    wireMembers();
}

void Barrel::modifyMembers(
    const std::function<void(std::vector<std::shared_ptr<BarrelMember>>&)>& change)
{
    change(m_members);
    wireMembers();
}

void Barrel::setConnectedComponents(List<ConnectedComponent> components)
{
    m_connectedComponents = std::move(components);
    wireConnectedComponents();
}

void Barrel::modifyConnectedComponents(const std::function<void(List<ConnectedComponent>&)>& change)
{
    change(m_connectedComponents);
    wireConnectedComponents();
}

void Barrel::setFlows(List<Flow> flows)
{
    m_flows = std::move(flows);
    wireFlows();
}

void Barrel::modifyFlows(const std::function<void(List<Flow>&)>& change)
{
    change(m_flows);
    wireFlows();
}

void Barrel::wireSpacingSections()
{
    wireBarrel(m_spacingSections, weak_from_this().lock());
}

void Barrel::wireComponentSections()
{
    // An absent list has nothing to wire.
    if (!m_componentSections)
        return;
    // A section moved up from inside another would otherwise keep naming its old parent in
    // its request paths. Each section passes the barrel on to its nested sections and
    // components.
    const std::shared_ptr<Barrel> barrel = weak_from_this().lock();
    for (const auto& section : *m_componentSections) {
        // Top-level sections become roots before the barrel is set on them.
        section->setParent(nullptr);
        section->setBarrel(barrel);
    }
}

void Barrel::wireMembers()
{
    // Wired directly instead of through wireBarrel because the vector is never optional; an empty
    // vector wires nothing.
    const std::shared_ptr<Barrel> self = weak_from_this().lock();
    for (const auto& member : m_members)
        member->setBarrel(self);
}

void Barrel::wireConnectedComponents()
{
    wireBarrel(m_connectedComponents, weak_from_this().lock());
}

void Barrel::wireFlows()
{
    wireBarrel(m_flows, weak_from_this().lock());
}

} // namespace Quendle
