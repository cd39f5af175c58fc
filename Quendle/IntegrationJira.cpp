/*
 * Reads and writes a barrel's Jira integration from and to the service's JSON: its attachments,
 * each attachment's issue details with their status, assignee, priority and parent parts, and the
 * Jira workspace. Each type's decode builds a fresh object, mostly behind a shared_ptr, and reads
 * its keys through the decoder, which calls the nested types' own decode. Each encode writes the
 * same keys back. Optional keys are read with decodeIfPresent and become an empty optional or,
 * through value_or(nullptr), a null pointer. Identifiers made locally are left out when encoding.
 */
#include "IntegrationJira.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"
#include "URLCoding.h"

namespace Quendle {

std::shared_ptr<IntegrationJira> IntegrationJira::decode(const Decoder& decoder)
{
    auto jira = std::make_shared<IntegrationJira>();
    jira->identifier = decoder.decode<Identifier>("_id");
    jira->attachments = decoder.decode<std::vector<std::shared_ptr<JiraAttachment>>>("attachments");
    return jira;
}

void IntegrationJira::encode(Encoder& encoder) const
{
    encoder.encodeEmptyObject();
    // A Jira integration that exists only on this machine is written without "_id".
    if (!identifier.isLocal())
        encoder.encode("_id", identifier);
    encoder.encode("attachments", attachments);
}

std::shared_ptr<JiraAttachment> JiraAttachment::decode(const Decoder& decoder)
{
    auto attachment = std::make_shared<JiraAttachment>();
    attachment->identifier = decoder.decode<Identifier>("_id");
    // Both addresses go through decodeURL and are stored as their text.
    attachment->url = decodeURL(decoder, "deploymentUrl");
    attachment->issueKey = decoder.decode<std::string>("issueKey");
    attachment->issueURL = decodeURL(decoder, "issueUrl");
    attachment->itemIdentifier = decoder.decode<Identifier>("itemId");
    // The "type" text maps to a Kind through the EnumText table; for example, "component_group"
    // becomes componentGroup. The result is stored as an optional.
    attachment->kind = decoder.decodeLenient<Kind>("type");
    // A missing "details" key leaves a null pointer, not an error.
    attachment->details
        = decoder.decodeIfPresent<std::shared_ptr<Details>>("details").value_or(nullptr);
    return attachment;
}

void JiraAttachment::encode(Encoder& encoder) const
{
    // Each identifier is skipped while it is local, so an attachment to an item the service has
    // not stored yet goes out without "itemId".
    if (!identifier.isLocal())
        encoder.encode("_id", identifier);
    encoder.encode("deploymentUrl", url);
    encoder.encode("issueKey", issueKey);
    encoder.encode("issueUrl", issueURL);
    if (!itemIdentifier.isLocal())
        encoder.encode("itemId", itemIdentifier);
    // The kind is written through the same EnumText table that decoding used.
    encoder.encode("type", kind);
    encoder.encode("details", details);
}

std::shared_ptr<JiraAttachment::Details> JiraAttachment::Details::decode(const Decoder& decoder)
{
    auto details = std::make_shared<Details>();
    // Every part of the details is optional: texts and dates become empty optionals, and nested
    // objects become null pointers.
    details->summary = decoder.decodeIfPresent<std::string>("summary");
    details->issueKind
        = decoder.decodeIfPresent<std::shared_ptr<IssueKind>>("issueType").value_or(nullptr);
    details->status = decoder.decodeIfPresent<std::shared_ptr<Status>>("status").value_or(nullptr);
    details->assignee
        = decoder.decodeIfPresent<std::shared_ptr<Assignee>>("assignee").value_or(nullptr);
    details->priority
        = decoder.decodeIfPresent<std::shared_ptr<Priority>>("priority").value_or(nullptr);
    details->parentIssue
        = decoder.decodeIfPresent<std::shared_ptr<ParentIssue>>("parent").value_or(nullptr);
    details->dueDate = decoder.decodeIfPresent<Date>("dueDate");
    details->updateDate = decoder.decodeIfPresent<Date>("updated");
    return details;
}

void JiraAttachment::Details::encode(Encoder& encoder) const
{
    encoder.encodeEmptyObject();
    encoder.encode("summary", summary);
    encoder.encode("issueType", issueKind);
    encoder.encode("status", status);
    encoder.encode("assignee", assignee);
    encoder.encode("priority", priority);
    encoder.encode("parent", parentIssue);
    encoder.encode("dueDate", dueDate);
    encoder.encode("updated", updateDate);
}

std::shared_ptr<JiraAttachment::Details::IssueKind> JiraAttachment::Details::IssueKind::decode(
    const Decoder& decoder)
{
    // IssueKind has only one field, so it is built in place from its decoded icon address.
    return std::make_shared<IssueKind>(IssueKind { decodeURL(decoder, "iconUrl") });
}

void JiraAttachment::Details::IssueKind::encode(Encoder& encoder) const
{
    encoder.encode("iconUrl", iconURL);
}

JiraAttachment::Details::Status::Category JiraAttachment::Details::Status::Category::decode(
    const Decoder& decoder)
{
    // Unlike the other parts, Category is returned by value because Status holds it directly. All
    // three of its keys are read with decode, not decodeIfPresent.
    Category category;
    category.name = decoder.decode<std::string>("name");
    category.backgroundColor = decoder.decode<std::shared_ptr<Color>>("backgroundColor");
    category.textColor = decoder.decode<std::shared_ptr<Color>>("textColor");
    return category;
}

void JiraAttachment::Details::Status::Category::encode(Encoder& encoder) const
{
    encoder.encode("name", name);
    encoder.encode("backgroundColor", backgroundColor);
    encoder.encode("textColor", textColor);
}

std::shared_ptr<JiraAttachment::Details::Status> JiraAttachment::Details::Status::decode(
    const Decoder& decoder)
{
    auto status = std::make_shared<Status>();
    status->name = decoder.decode<std::string>("name");
    // "statusCategory" is read as a Category value through Category::decode.
    status->category = decoder.decode<Category>("statusCategory");
    return status;
}

void JiraAttachment::Details::Status::encode(Encoder& encoder) const
{
    encoder.encode("name", name);
    encoder.encode("statusCategory", category);
}

std::shared_ptr<JiraAttachment::Details::Assignee> JiraAttachment::Details::Assignee::decode(
    const Decoder& decoder)
{
    auto assignee = std::make_shared<Assignee>();
    assignee->avatarURL = decodeURL(decoder, "avatarUrl");
    assignee->name = decoder.decode<std::string>("displayName");
    return assignee;
}

void JiraAttachment::Details::Assignee::encode(Encoder& encoder) const
{
    encoder.encode("avatarUrl", avatarURL);
    encoder.encode("displayName", name);
}

std::shared_ptr<JiraAttachment::Details::Priority> JiraAttachment::Details::Priority::decode(
    const Decoder& decoder)
{
    auto priority = std::make_shared<Priority>();
    priority->iconURL = decodeURL(decoder, "iconUrl");
    priority->name = decoder.decode<std::string>("name");
    return priority;
}

void JiraAttachment::Details::Priority::encode(Encoder& encoder) const
{
    encoder.encode("iconUrl", iconURL);
    encoder.encode("name", name);
}

std::shared_ptr<JiraAttachment::Details::ParentIssue> JiraAttachment::Details::ParentIssue::decode(
    const Decoder& decoder)
{
    // The parent issue is only its key, read from "issueKey".
    return std::make_shared<ParentIssue>(ParentIssue { decoder.decode<std::string>("issueKey") });
}

void JiraAttachment::Details::ParentIssue::encode(Encoder& encoder) const
{
    encoder.encode("issueKey", key);
}

std::shared_ptr<JiraWorkspace> JiraWorkspace::decode(const Decoder& decoder)
{
    // The values are decoded into locals first because JiraWorkspace has no default constructor;
    // make_shared then hands them to its three-argument constructor.
    const bool hasToken = decoder.decode<bool>("userHasJiraToken");
    std::string url = decodeURL(decoder, "deploymentUrl");
    return std::make_shared<JiraWorkspace>(
        hasToken, std::move(url), decoder.decodeIfPresent<std::string>("workspaceName"));
}

void JiraWorkspace::encode(Encoder& encoder) const
{
    encoder.encode("userHasJiraToken", hasToken);
    encoder.encode("deploymentUrl", url);
    encoder.encode("workspaceName", name);
}

} // namespace Quendle
