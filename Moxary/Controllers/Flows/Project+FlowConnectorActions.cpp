/*
 * Connector actions on a project's boards. Each one checks its inputs and encodes its request body
 * before touching the model, so an unencodable value returns nullopt and leaves everything as it
 * was. The change is then applied locally through the model-update helpers and one request is
 * sent. On refusal, an undo closure restores the values captured beforehand. connectorPath builds
 * an address from the connector's identifier, so update, relabel and delete skip connectors that
 * still carry local identifiers. ConnectorValues snapshots the six updatable values, and it serves
 * both as the undo state and as the fallback body in updateFlowConnector. changeLabel backs both
 * label entry points: a non-null label is PUT, and a null label is DELETEd.
 */
#include "Flow+ModelUpdates.h"
#include "FlowActionFrame.h"
#include "FlowNotifications.h"
#include "Project+FlowConnectorActions.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>

namespace Moxary {

using Quendle::Flow;
using Quendle::Identifier;
using namespace FlowActions;

namespace {

QString connectorPath(
    const Quendle::Project& project, const Flow& flow, const Flow::Connector& connector)
{
    // This path is only meaningful once the connector holds the service's identifier. That is why
    // its callers return early for local identifiers.
    return flowPath(project, flow) + QStringLiteral("/connectors/")
        + ModelActions::segment(connector.identifier().rawValue);
}

// A connector's values, for putting them back.
struct ConnectorValues
{
    // Empty means the connector had no kind.
    std::optional<Flow::Connector::Kind> kind;
    std::shared_ptr<Quendle::Color> color;
    std::shared_ptr<Flow::Connector::Point> startPoint;
    std::shared_ptr<Flow::Connector::Point> endPoint;
    std::shared_ptr<Flow::Connector::Label> label;
    // Empty means the connector had no path points. This stays distinct from an empty list until
    // copyOf turns it into one.
    std::optional<std::vector<Quendle::Point>> pathPoints;

    static ConnectorValues of(const Flow::Connector& connector)
    {
        return { connector.kind(), connector.color(), connector.startPoint(), connector.endPoint(),
            connector.label(), connector.pathPoints() };
    }
};

ModelActionRequest changeLabel(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::Connector>& connector,
    const std::shared_ptr<Flow::Connector::Label>& label, const std::shared_ptr<Flow>& flow,
    bool notify, ModelActionCompletion completion, const ModelActionServices& services)
{
    // A connector with a local identifier is unknown to the service and cannot be addressed, so
    // the request is not attempted.
    if (!project || !connector || !flow || connector->identifier().isLocal())
        return std::nullopt;
    std::optional<QVariant> encoded;
    if (label) {
        encoded = ModelActions::encodedJSON(*label);
        // The label must encode to a JSON object, because that object becomes the request's
        // parameters. The check runs before the model changes, so a failure leaves the old label
        // in place.
        if (!encoded || encoded->typeId() != QMetaType::QVariantMap) {
            ModelActions::logUnencodable(QStringLiteral("Label"));
            return std::nullopt;
        }
    }
    // The prior label is kept for the undo. It may be null, in which case the undo removes the
    // label again.
    const auto old = connector->label();
    NotificationCenter* center = &services.notifications();
    applyFlowConnectorLabel(*connector, label, *flow, notify, *center);
    // For a null label the body stays empty and the method below is DELETE.
    std::optional<NetworkClient::Parameters> body;
    if (encoded)
        body = encoded->toMap();
    return sendWithUndo(
        services, project, label ? "PUT" : "DELETE",
        connectorPath(*project, *flow, *connector) + QStringLiteral("/label"), body,
        [connector, old, flow, center] {
            // The undo always notifies, even when the action itself ran with notify false.
            applyFlowConnectorLabel(*connector, old, *flow, true, *center);
        },
        std::move(completion));
}

} // namespace

ModelActionRequest createFlowConnectors(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Connectors& connectors, const std::shared_ptr<Flow>& flow, bool notify,
    ModelActionCompletion completion, const ModelActionServices& services)
{
    if (!project || !flow)
        return std::nullopt;
    QVariantList encoded;
    // Every connector is encoded first. A single null or unencodable entry cancels the whole batch
    // before anything is inserted. An empty list still posts an empty array.
    for (const auto& connector : connectors) {
        auto json = connector ? ModelActions::encodedJSON(*connector) : std::nullopt;
        if (!json) {
            ModelActions::logUnencodable(QStringLiteral("Connector"));
            return std::nullopt;
        }
        encoded.append(*json);
    }
    NotificationCenter* center = &services.notifications();
    // The connectors keep their local identifiers until the reply arrives.
    insertFlowConnectors(connectors, *flow, notify, *center);
    return sendForFlow(
        services, project, flowPath(*project, *flow) + QStringLiteral("/connectors"),
        NetworkClient::Parameters { { QStringLiteral("connectors"), encoded } },
        [connectors, flow, center] {
            // The undo removes the connectors by identifier. If the reply has already given them
            // the service's identifiers, they are still found, because the same objects are in the
            // list.
            flow->modifyConnectors([&](auto& list) {
                if (!list)
                    return;
                for (const auto& connector : connectors) {
                    const auto found
                        = std::find_if(list->begin(), list->end(), [&](const auto& held) {
                              return held && held->identifier() == connector->identifier();
                          });
                    if (found != list->end())
                        list->erase(found);
                }
            });
            // One removal notice covers all the connectors, and it is posted whatever notify was.
            ModelChangeNotification::post(*center, FlowNotification::flowConnectorsDidChange,
                ChangeType::remove, std::nullopt, childList(connectors), flow.get());
        },
        completion,
        [connectors, completion](
            const std::shared_ptr<Flow>& reply, const std::shared_ptr<Quendle::Project>&) {
            if (const auto& created = reply->connectors()) {
                // Identifiers are assigned by position: the i-th created entry goes to the i-th
                // sent connector. Example: three sent and two returned leaves the third with its
                // local identifier.
                for (std::size_t i = 0; i < connectors.size() && i < created->size(); ++i) {
                    if (connectors[i] && (*created)[i])
                        connectors[i]->setIdentifier((*created)[i]->identifier());
                }
            }
            if (completion)
                completion(std::nullopt);
        });
}

ModelActionRequest updateFlowConnector(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::Connector>& connector, std::optional<Flow::Connector::Kind> kind,
    const std::shared_ptr<Quendle::Color>& color,
    const std::shared_ptr<Flow::Connector::Point>& startPoint,
    const std::shared_ptr<Flow::Connector::Point>& endPoint,
    const std::shared_ptr<Flow::Connector::Label>& label,
    const std::optional<std::vector<Quendle::Point>>& pathPoints, const std::shared_ptr<Flow>& flow,
    bool notify, ModelActionCompletion completion, const ModelActionServices& services)
{
    if (!project || !connector || !flow || connector->identifier().isLocal())
        return std::nullopt;
    // The current values are snapshotted before anything changes. They are the undo state and, off
    // the board, the body.
    const auto old = ConnectorValues::of(*connector);
    NotificationCenter* center = &services.notifications();
    // The body is a copy under a local identifier, so it carries no "_id".
    const auto copyOf = [&](const ConnectorValues& values) {
        // A throwaway connector under a local identifier exists only to be encoded. Missing path
        // points become an empty list.
        return std::make_shared<Flow::Connector>(Identifier::local(), values.kind, values.color,
            values.startPoint, values.endPoint, values.label,
            values.pathPoints.value_or(std::vector<Quendle::Point> {}));
    };
    // What the connector will hold afterwards; encoded before anything changes.
    const bool onBoard = flow->connectors()
        && std::any_of(
            flow->connectors()->begin(), flow->connectors()->end(), [&](const auto& held) {
                return held && held->identifier() == connector->identifier();
            });
    const ConnectorValues after
        = onBoard ? ConnectorValues { kind, color, startPoint, endPoint, label, pathPoints } : old;
    const auto encoded = ModelActions::encodedJSON(*copyOf(after));
    // The body must be a JSON object. A failure here returns before the local update.
    if (!encoded || encoded->typeId() != QMetaType::QVariantMap) {
        ModelActions::logUnencodable(QStringLiteral("Connector"));
        return std::nullopt;
    }
    // The connector is changed locally with the caller's notify flag; the undo always notifies.
    applyFlowConnectorUpdate(
        *connector, kind, color, startPoint, endPoint, label, pathPoints, *flow, notify, *center);
    return sendWithUndo(
        services, project, "PUT", connectorPath(*project, *flow, *connector), encoded->toMap(),
        [connector, old, flow, center] {
            applyFlowConnectorUpdate(*connector, old.kind, old.color, old.startPoint, old.endPoint,
                old.label, old.pathPoints, *flow, true, *center);
        },
        std::move(completion));
}

ModelActionRequest updateFlowConnectorLabel(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::Connector>& connector,
    const std::shared_ptr<Flow::Connector::Label>& label, const std::shared_ptr<Flow>& flow,
    bool notify, ModelActionCompletion completion, const ModelActionServices& services)
{
    // A null label is refused here. Removal goes through deleteFlowConnectorLabel instead.
    if (!label)
        return std::nullopt;
    return changeLabel(project, connector, label, flow, notify, std::move(completion), services);
}

ModelActionRequest deleteFlowConnectorLabel(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow::Connector>& connector, const std::shared_ptr<Flow>& flow,
    bool notify, ModelActionCompletion completion, const ModelActionServices& services)
{
    // A null label makes changeLabel clear the label and send DELETE.
    return changeLabel(project, connector, nullptr, flow, notify, std::move(completion), services);
}

ModelActionRequest deleteFlowConnectors(const std::shared_ptr<Quendle::Project>& project,
    const Flow::Connectors& connectors, const std::shared_ptr<Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services)
{
    if (!project || !flow)
        return std::nullopt;
    Flow::Connectors stored;
    QVariantList identifiers;
    for (const auto& connector : connectors) {
        // Only non-null connectors that the service knows are removed and sent. Example: three
        // given, one of them local, removes two and sends two identifiers.
        if (connector && !connector->identifier().isLocal()) {
            stored.push_back(connector);
            identifiers.append(QString::fromStdString(connector->identifier().rawValue));
        }
    }
    // If every connector is null or local, nothing is removed or sent.
    if (stored.empty())
        return std::nullopt;
    NotificationCenter* center = &services.notifications();
    // The removal runs with the flag false, while the undo reinserts the same objects with it
    // true.
    removeFlowConnectors(stored, *flow, false, *center);
    return sendWithUndo(
        services, project, "DELETE", flowPath(*project, *flow) + QStringLiteral("/connectors"),
        NetworkClient::Parameters { { QStringLiteral("connectors"), identifiers } },
        [stored, flow, center] { insertFlowConnectors(stored, *flow, true, *center); },
        std::move(completion));
}

} // namespace Moxary
