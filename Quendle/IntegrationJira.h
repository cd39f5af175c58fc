/*
 * Declares the model of a barrel's Jira integration: the integration with its list of attachments,
 * each attachment's optional details and their nested parts, and the workspace. Each type has a
 * static decode and an encode that map its members to the service's JSON keys; the trailing
 * comments name the keys that differ from the member names. Nested objects are held through
 * shared_ptr, so a missing part is a null pointer. EnumText maps Kind to its JSON text.
 */
#pragma once

#include <Quendle/DateCoding.h>
#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

// Forward declarations are enough here: Color appears only inside shared_ptr, and Decoder and
// Encoder only by reference.
class Color;
class Decoder;
class Encoder;

// The Jira workspace of a barrel's Jira integration. Addresses are kept as their text.
class JiraWorkspace
{
public:
    // There is no default constructor, so decode gathers all three values before making one.
    JiraWorkspace(bool hasToken, std::string url, std::optional<std::string> name)
        : hasToken(hasToken)
        , url(std::move(url))
        , name(std::move(name))
    { }

    static std::shared_ptr<JiraWorkspace> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    bool hasToken; // "userHasJiraToken"
    std::string url; // "deploymentUrl"
    std::optional<std::string> name; // "workspaceName"
};

// A Jira issue attached to an item of a barrel.
class JiraAttachment
{
public:
    // The sort of item an attachment belongs to; its JSON texts are in the EnumText table at the
    // end.
    enum class Kind {
        project,
        section,
        screen,
        flow,
        flowGroup,
        component,
        componentGroup,
        componentSection,
    };

    // The issue as the service describes it for display beside the item.
    struct Details
    {
        struct IssueKind
        {
            std::string iconURL; // "iconUrl"
            static std::shared_ptr<IssueKind> decode(const Decoder& decoder);
            void encode(Encoder& encoder) const;
        };
        struct Status
        {
            // Status holds this part by value, unlike the other parts, so it is decoded by value.
            struct Category
            {
                std::string name;
                std::shared_ptr<Color> backgroundColor;
                std::shared_ptr<Color> textColor;
                static Category decode(const Decoder& decoder);
                void encode(Encoder& encoder) const;
            };
            std::string name;
            Category category; // "statusCategory"
            static std::shared_ptr<Status> decode(const Decoder& decoder);
            void encode(Encoder& encoder) const;
        };
        struct Assignee
        {
            std::string avatarURL; // "avatarUrl"
            std::string name; // "displayName"
            static std::shared_ptr<Assignee> decode(const Decoder& decoder);
            void encode(Encoder& encoder) const;
        };
        struct Priority
        {
            std::string iconURL; // "iconUrl"
            std::string name;
            static std::shared_ptr<Priority> decode(const Decoder& decoder);
            void encode(Encoder& encoder) const;
        };
        struct ParentIssue
        {
            std::string key; // "issueKey"
            static std::shared_ptr<ParentIssue> decode(const Decoder& decoder);
            void encode(Encoder& encoder) const;
        };

        std::optional<std::string> summary;
        std::shared_ptr<IssueKind> issueKind; // "issueType"
        std::shared_ptr<Status> status;
        std::shared_ptr<Assignee> assignee;
        std::shared_ptr<Priority> priority;
        std::shared_ptr<ParentIssue> parentIssue; // "parent"
        // A date is decoded only when present; a missing one leaves the optional empty.
        std::optional<Date> dueDate;
        std::optional<Date> updateDate; // "updated"

        static std::shared_ptr<Details> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;
    };

    static std::shared_ptr<JiraAttachment> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // Left out of the encoded JSON while isLocal() is true, as itemIdentifier is too.
    Identifier identifier;
    std::string url; // "deploymentUrl": the Jira site
    std::string issueKey;
    std::string issueURL; // "issueUrl"
    Identifier itemIdentifier; // "itemId"
    // Optional because it is decoded leniently.
    std::optional<Kind> kind; // "type", lenient
    // Null when the service sends no "details".
    std::shared_ptr<Details> details;
};

// A barrel's Jira integration: the issues attached to its items.
class IntegrationJira
{
public:
    using Attachment = JiraAttachment;
    using Workspace = JiraWorkspace;

    static std::shared_ptr<IntegrationJira> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // Left out of the JSON while it is local.
    Identifier identifier;
    std::vector<std::shared_ptr<JiraAttachment>> attachments;
};

// Maps each Kind to the service's snake_case text, for example componentSection to
// "component_section". The "type" key is decoded and encoded through this table.
template <> struct EnumText<JiraAttachment::Kind>
{
    static constexpr std::string_view name = "Kind";
    static constexpr std::pair<JiraAttachment::Kind, std::string_view> cases[] = {
        { JiraAttachment::Kind::project, "project" },
        { JiraAttachment::Kind::section, "section" },
        { JiraAttachment::Kind::screen, "screen" },
        { JiraAttachment::Kind::flow, "flow" },
        { JiraAttachment::Kind::flowGroup, "flow_group" },
        { JiraAttachment::Kind::component, "component" },
        { JiraAttachment::Kind::componentGroup, "component_group" },
        { JiraAttachment::Kind::componentSection, "component_section" },
    };
};

} // namespace Quendle
