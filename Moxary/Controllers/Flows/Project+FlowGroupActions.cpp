/*
 * Group actions on a board follow the same pattern: a local change first through the update
 * helpers, one request, and an undo on refusal. createFlowGroup is different in two ways. It sends
 * its request directly through the network client, and it decodes only the created groups'
 * identifiers rather than a whole board. transferFlowGroups changes nothing until the reply
 * arrives. Then it takes the groups, their member nodes and the attached connectors out of the
 * source board and inserts the reply's items into the target. encodedColor is shared by creation
 * and recoloring. Both refuse before any change when the color cannot be encoded, and that
 * includes a null color.
 */
#include "Flow+ItemReplacement.h"
#include "Flow+ModelUpdates.h"
#include "FlowActionFrame.h"
#include "Project+FlowGroupActions.h"

#include <Quendle/Color.h>
#include <Quendle/Decoder.h>
#include <Quendle/FlowConnector.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>

#include <algorithm>

namespace Moxary {

using Quendle::Flow;
using Quendle::Identifier;
using namespace FlowActions;

namespace {

QString groupPath(const Quendle::Project& project, const Flow& flow, const Flow::Group& group)
{
    // The path uses the group's identifier, so a group still under a local identifier does not
    // address a stored one.
    return flowPath(project, flow) + QStringLiteral("/groups/")
        + ModelActions::segment(group.identifier().rawValue);
}

// The identifiers of the groups a creation made, in order; every entry must carry one.
struct CreatedGroups
{
    std::vector<Identifier> identifiers;

    // Reads each element of the reply's "groups" array for its "_id", in order. An empty array
    // yields an empty list, which createFlowGroup treats as a failure.
    static std::shared_ptr<CreatedGroups> decode(const Quendle::Decoder& decoder)
    {
        auto created = std::make_shared<CreatedGroups>();
        auto list = decoder.nestedUnkeyed("groups");
        while (!list.isAtEnd())
            created->identifiers.push_back(list.next().decode<Identifier>("_id"));
        return created;
    }
};

std::optional<QVariantMap> encodedColor(const std::shared_ptr<Quendle::Color>& color)
{
    // A null color is logged as unencodable and yields nullopt, just like a color that fails to
    // encode.
    auto json = color ? ModelActions::encodedJSON(*color) : std::nullopt;
    if (!json || json->typeId() != QMetaType::QVariantMap) {
        ModelActions::logUnencodable(QStringLiteral("Color"));
        return std::nullopt;
    }
    return json->toMap();
}

} // namespace

ModelActionRequest createFlowGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::Group>& group, const std::shared_ptr<Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services)
{
    if (!project || !group || !flow)
        return std::nullopt;
    // A group whose color cannot be encoded is never inserted locally.
    const auto color = encodedColor(group->color());
    if (!color)
        return std::nullopt;
    QVariantList members;
    // A group with no node list sends an empty member array.
    for (const auto& identifier : group->nodes().value_or(std::vector<Identifier> {}))
        members.append(QString::fromStdString(identifier.rawValue));
    // An empty name is sent as "Untitled", while the local group keeps its empty name.
    const QVariantMap object { { QStringLiteral("name"),
                                   group->name().empty() ? QStringLiteral("Untitled")
                                                         : QString::fromStdString(group->name()) },
        { QStringLiteral("color"), *color }, { QStringLiteral("nodes"), members } };
    NotificationCenter* center = &services.notifications();
    // The group is inserted before the request, so it shows at once.
    insertFlowGroups({ group }, *flow, *center);
    std::weak_ptr<Quendle::Project> weakProject = project;
    NetworkClient::RequestDescription description;
    description.method = "POST";
    description.path = flowPath(*project, *flow) + QStringLiteral("/groups");
    description.parameters
        = NetworkClient::Parameters { { QStringLiteral("groups"), QVariantList { object } } };
    return services.network().send<std::shared_ptr<CreatedGroups>>(description,
        modelResponseDecoder<CreatedGroups>(QStringLiteral("CreateGroupsResponse")), nullptr,
        [weakProject, group, flow, center, completion](
            NetworkResult<std::shared_ptr<CreatedGroups>> result) {
            // Alternative 0 of the result holds the decoded value, and alternative 1 holds the
            // error.
            const auto* created = std::get_if<0>(&result);
            std::optional<Error> error;
            if (!created)
                error = std::get<1>(result);
            else if (!*created || (*created)->identifiers.empty())
                // Without an identifier the group cannot be addressed again: as refused.
                error = Error::findingFailed(QStringLiteral("partial group identifier"));
            if (error) {
                // The optimistic insertion is undone only while the project is still alive.
                if (weakProject.lock())
                    removeFlowGroup(group, *flow, *center);
                if (completion)
                    completion(error);
                ModelActions::logFailure(*error);
                return;
            }
            // Only one group was posted, so only the first identifier is used.
            group->setIdentifier((*created)->identifiers.front());
            if (completion)
                completion(std::nullopt);
        });
}

ModelActionRequest renameFlowGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::Group>& group, const std::string& name,
    const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !group || !flow)
        return std::nullopt;
    // An unnamed group's old name is recorded as "Untitled", matching what creation sent. A
    // refusal therefore restores "Untitled" rather than the empty name.
    const std::string old = group->name().empty() ? std::string("Untitled") : group->name();
    NotificationCenter* center = &services.notifications();
    setFlowGroupName(group, name, *center);
    return sendWithUndo(
        services, project, "PUT", groupPath(*project, *flow, *group) + QStringLiteral("/name"),
        NetworkClient::Parameters { { QStringLiteral("name"), QString::fromStdString(name) } },
        [group, old, center] { setFlowGroupName(group, old, *center); }, std::move(completion));
}

ModelActionRequest recolorFlowGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::Group>& group, const std::shared_ptr<Quendle::Color>& color,
    const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !group || !flow)
        return std::nullopt;
    // A null or unencodable color returns before any change, so this action cannot clear a group's
    // color.
    const auto encoded = encodedColor(color);
    if (!encoded)
        return std::nullopt;
    const auto old = group->color();
    NotificationCenter* center = &services.notifications();
    setFlowGroupColor(group, color, *center);
    return sendWithUndo(
        services, project, "PUT", groupPath(*project, *flow, *group) + QStringLiteral("/color"),
        NetworkClient::Parameters { { QStringLiteral("color"), *encoded } },
        [group, old, center] { setFlowGroupColor(group, old, *center); }, std::move(completion));
}

ModelActionRequest moveFlowGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::Group>& group, qsizetype index, const std::shared_ptr<Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services)
{
    if (!project || !group || !flow)
        return std::nullopt;
    NotificationCenter* center = &services.notifications();
    // moveFlowGroups returns each moved group with its former position. The undo moves them back
    // one at a time.
    const auto previous = moveFlowGroups({ group->identifier() }, index, *flow, *center);
    return sendWithUndo(
        services, project, "PUT", flowPath(*project, *flow) + QStringLiteral("/groups/order"),
        NetworkClient::Parameters { { QStringLiteral("index"), static_cast<qlonglong>(index) },
            { QStringLiteral("groups"),
                QVariantList { QString::fromStdString(group->identifier().rawValue) } } },
        [previous, flow, center] {
            for (const auto& [moved, position] : previous)
                moveFlowGroups({ moved->identifier() }, position, *flow, *center);
        },
        std::move(completion));
}

ModelActionRequest deleteFlowGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::Group>& group, const std::shared_ptr<Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services)
{
    if (!project || !group || !flow)
        return std::nullopt;
    NotificationCenter* center = &services.notifications();
    // The group object is removed but kept by the undo closure, and a refusal reinserts that same
    // object with its identifier.
    removeFlowGroup(group, *flow, *center);
    return sendWithUndo(
        services, project, "DELETE", groupPath(*project, *flow, *group), std::nullopt,
        [group, flow, center] { insertFlowGroups({ group }, *flow, *center); },
        std::move(completion));
}

ModelActionRequest transferFlowGroups(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Groups& groups, const std::shared_ptr<Flow>& target,
    const std::shared_ptr<Flow>& source, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !target || !source)
        return std::nullopt;
    QVariantList identifiers;
    for (const auto& group : groups) {
        // Null groups are skipped. Every other group's identifier is sent as it stands.
        if (group)
            identifiers.append(QString::fromStdString(group->identifier().rawValue));
    }
    NotificationCenter* center = &services.notifications();
    // Nothing is changed before the reply, so the undo is empty and a refusal only reaches the
    // caller's completion.
    return sendForFlow(services, project,
        flowPath(*project, *source) + QStringLiteral("/groups/transfer"),
        NetworkClient::Parameters {
            { QStringLiteral("targetFlid"), QString::fromStdString(target->identifier().rawValue) },
            { QStringLiteral("groups"), identifiers } },
        {}, completion,
        [groups, target, source, completion, center](
            const std::shared_ptr<Flow>& reply, const std::shared_ptr<Quendle::Project>& loaded) {
            // The completion runs before the local model is updated. Code reading the boards
            // inside it still sees the groups on the source board.
            if (completion)
                completion(std::nullopt);
            if (!loaded)
                return;
            // The member node identifiers of all the transferred groups are pooled, to find what
            // leaves the source board.
            std::vector<Identifier> nodeIdentifiers;
            for (const auto& group : groups) {
                if (group && group->nodes())
                    nodeIdentifiers.insert(
                        nodeIdentifiers.end(), group->nodes()->begin(), group->nodes()->end());
            }
            if (source->nodes()) {
                Flow::Nodes moved;
                for (const auto& node : *source->nodes()) {
                    if (node
                        && std::find(
                               nodeIdentifiers.begin(), nodeIdentifiers.end(), node->identifier())
                            != nodeIdentifiers.end())
                        moved.push_back(node);
                }
                // Connectors attached to the leaving nodes are removed before the nodes
                // themselves. That way no connector left on the source refers to a removed node.
                if (source->connectors())
                    removeFlowConnectors(connectorsAttached(nodeIdentifiers, *source->connectors()),
                        *source, true, *center);
                removeFlowNodes(moved, *source, true, *center);
            }
            // The groups themselves leave the source board only after their nodes do.
            for (const auto& group : groups) {
                if (group)
                    removeFlowGroup(group, *source, *center);
            }
            // The target board gets the items described by the reply, not the local objects just
            // removed from the source.
            insertReplyItems(*reply, *target, *center);
        });
}

} // namespace Moxary
