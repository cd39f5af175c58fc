/*
 * Registers the HTTP routes that keep a project's flow boards, their nodes, connectors and groups,
 * and the project's variant groups, each stored as compact JSON in the store under a record kind
 * and id with the project as parent. Most handlers run the same path: check that the project
 * exists and the caller belongs to it, load the record, reject it if missing, marked "deleted" or
 * owned by another project, let a change lambda edit a local copy, then write it back and push the
 * request on the project's private channel. Board order lives in a separate per-project list
 * record that is rebuilt from the stored boards when absent. Deletions of boards and variant
 * groups only set "deleted", and routes with literal path segments are added before routes with a
 * parameter in the same place.
 */
#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>

namespace Moxary::Standin {

namespace {

// Record kinds used as store keys; the board-order list is stored under the project's own id, one
// list per project.
const QString flowKind = QStringLiteral("flow");
const QString boardListKind = QStringLiteral("flowList");
const QString variantGroupKind = QStringLiteral("variantGroup");

// Joins three random 32-bit values, each written as 8 lowercase hex digits, into a 24-character
// id; a value of 0x1a becomes "0000001a", so every id has the same length.
QString newIdentifier()
{
    QString id;
    for (int i = 0; i < 3; ++i)
        id += QStringLiteral("%1").arg(
            QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    return id;
}

// Every store write and push payload goes through this single-line JSON form.
QByteArray compact(const QJsonObject& value)
{
    return QJsonDocument(value).toJson(QJsonDocument::Compact);
}

// One 404 covers both a record that does not exist and a caller who is not a member, so the reply
// is the same in either case.
HttpReply notFound(const QString& kind)
{
    return HttpReply::error(404, QStringLiteral("Not found"),
        QStringLiteral("The %1 does not exist or you are not one of its members.").arg(kind));
}

// The detail text names the body shape the route expects, with the JSON quotes escaped in the
// callers' strings.
HttpReply badRequest(const QString& expected)
{
    return HttpReply::error(
        400, QStringLiteral("Bad request"), QStringLiteral("Expected %1.").arg(expected));
}

// A missing key reads as an undefined value, not an array, so it fails here; an empty array passes
// because all_of over an empty range is true.
bool allStrings(const QJsonValue& value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return std::all_of(
        array.begin(), array.end(), [](const QJsonValue& entry) { return entry.isString(); });
}

// Non-string entries become empty strings and a non-array gives an empty list, so callers that
// care check allStrings first.
QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& entry : value.toArray())
        list.append(entry.toString());
    return list;
}

// Gives every object of the array that has none a new "_id".
QJsonArray withIdentifiers(const QJsonArray& objects)
{
    // Objects are copied and given back in the same order, so callers can match replies to what
    // was sent.
    QJsonArray result;
    for (const QJsonValue& value : objects) {
        QJsonObject object = value.toObject();
        // An existing string "_id" is kept; a missing or non-string one is replaced, and a
        // non-object entry becomes an empty object that gets an id.
        if (!object.value(QStringLiteral("_id")).isString())
            object.insert(QStringLiteral("_id"), newIdentifier());
        result.append(object);
    }
    return result;
}

// Linear search for the first object whose "_id" equals id; returns -1 when none does, which
// callers turn into a 404 or skip.
qsizetype indexOf(const QJsonArray& array, const QString& id)
{
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (array.at(i).toObject().value(QStringLiteral("_id")).toString() == id)
            return i;
    }
    return -1;
}

// Matches only objects by their "_id", so arrays of plain id strings such as the board list are
// not filtered by this helper.
QJsonArray without(const QJsonArray& array, const QStringList& ids)
{
    QJsonArray kept;
    for (const QJsonValue& value : array) {
        if (!ids.contains(value.toObject().value(QStringLiteral("_id")).toString()))
            kept.append(value);
    }
    return kept;
}

// Moves the named entries (objects by "_id", or plain strings) to `index` of what is left.
QJsonArray reordered(const QJsonArray& array, const QStringList& ids, qsizetype index)
{
    // Moved entries keep their original relative order, not the order of ids. With [a,b,c,d], ids
    // [d,a] and index 1: kept is [b,c], moved is [a,d], result is [b,a,d,c].
    QJsonArray kept;
    QJsonArray moved;
    for (const QJsonValue& value : array) {
        const QString id = value.isString()
            ? value.toString()
            : value.toObject().value(QStringLiteral("_id")).toString();
        (ids.contains(id) ? moved : kept).append(value);
    }
    // The index counts positions in what is left after removal; -5 becomes 0 and 99 becomes
    // kept.size(), so the moved block lands at the front or the end.
    const qsizetype at = std::clamp<qsizetype>(index, 0, kept.size());
    for (qsizetype i = 0; i < moved.size(); ++i)
        kept.insert(at + i, moved.at(i));
    return kept;
}

// True when either end of the connector names one of the nodes; the ends are objects whose "node"
// field holds a node id.
bool touches(const QJsonObject& connector, const QStringList& nodeIds)
{
    return nodeIds.contains(connector.value(QStringLiteral("start"))
                                .toObject()
                                .value(QStringLiteral("node"))
                                .toString())
        || nodeIds.contains(connector.value(QStringLiteral("end"))
                                .toObject()
                                .value(QStringLiteral("node"))
                                .toString());
}

} // namespace

// Everything below is registered once on m_router; the helper lambdas capture this and each other
// by value, so each route owns its own copies.
void StandinCore::installFlowRoutes()
{
    using Access = Router::Access;
    using FlowChange
        = std::function<HttpReply(QJsonObject & flow, const QJsonObject& body, HttpCall& call)>;

    // The project id comes from the "{id}" route parameter; nullopt means the project record is
    // empty or the caller is not a member, which every route answers with the same project 404.
    const auto projectOf = [this](const HttpCall& call) -> std::optional<QString> {
        const QString id = call.parameters.value(QStringLiteral("id"));
        if (m_store->record(QStringLiteral("project"), id).isEmpty()
            || !m_store->isMember(QStringLiteral("project"), id, call.userId))
            return std::nullopt;
        return id;
    };
    // Returns the stored order list, or builds one from all non-deleted boards of the project in
    // store order when no list exists yet; the built list is not saved here, callers save it with
    // storeBoards.
    const auto boards = [this](const QString& projectId) {
        QJsonObject list
            = QJsonDocument::fromJson(m_store->record(boardListKind, projectId)).object();
        if (list.isEmpty()) {
            QJsonArray ids;
            for (const QByteArray& json : m_store->records(flowKind, projectId)) {
                const QJsonObject flow = QJsonDocument::fromJson(json).object();
                if (!flow.value(QStringLiteral("deleted")).toBool())
                    ids.append(flow.value(QStringLiteral("_id")));
            }
            list.insert(QStringLiteral("flows"), ids);
        }
        return list;
    };
    // Works as an upsert: an update that reports failure is taken as "no list yet" and the list is
    // inserted with the project as both id and parent.
    const auto storeBoards = [this](const QString& projectId, const QJsonObject& list) {
        if (!m_store->updateRecord(boardListKind, projectId, compact(list)))
            m_store->insertRecord(boardListKind, projectId, projectId, compact(list));
    };
    // Route parameters are copied into a JSON object so the push carries which project, board or
    // item the write addressed.
    const auto push = [this](const HttpCall& call, const QString& projectId, const QString& event,
                          const QJsonValue& body) {
        QJsonObject parameters;
        for (auto it = call.parameters.begin(); it != call.parameters.end(); ++it)
            parameters.insert(it.key(), it.value());
        // Every write of the project goes to the one channel named after the project id.
        pushWrite(call, QStringLiteral("private-project@") + projectId, event, parameters, body);
    };

    // A change of one stored board of the caller's project; the board is stored and its write
    // pushed to the project's other subscribers when the change answers 2xx.
    using RecordChange = std::function<HttpReply(
        QJsonObject & record, const QJsonObject& body, HttpCall& call, const QString& projectId)>;
    // A change of one stored record of the caller's project (named by the route parameter); the
    // record is stored and its write pushed to the project's other subscribers when the change
    // answers 2xx.
    const auto onRecord = [this, projectOf, push](const QString& kind, const QString& parameter,
                              const QString& word, const QString& event, RecordChange change) {
        // The project is checked before the record, so a record id under a project the caller
        // cannot see always reads as a missing project.
        return [this, projectOf, push, kind, parameter, word, event, change](HttpCall& call) {
            const auto projectId = projectOf(call);
            if (!projectId)
                return notFound(QStringLiteral("project"));
            const QString id = call.parameters.value(parameter);
            QJsonObject record = QJsonDocument::fromJson(m_store->record(kind, id)).object();
            // The parent check ties the record to the project in the URL; a real record of another
            // project, or a soft-deleted one, gets the same 404 with the route's word.
            if (record.isEmpty() || record.value(QStringLiteral("deleted")).toBool()
                || m_store->parent(kind, id) != *projectId)
                return notFound(word);
            QJsonObject body;
            // An empty body is allowed and reads as an empty object, which the DELETE routes rely
            // on; a non-empty body must parse as a JSON object.
            if (!call.body.isEmpty() && !call.jsonObject(body))
                return badRequest(QStringLiteral("a JSON object"));
            // The change edits the local copy in place; when it answers with an error nothing is
            // stored, so a partly edited copy is dropped.
            HttpReply reply = change(record, body, call, *projectId);
            // Only a 2xx answer stores the record and pushes; the push carries the request body,
            // not the updated record.
            if (reply.status >= 200 && reply.status < 300) {
                m_store->updateRecord(kind, id, compact(record));
                push(call, *projectId, event, body);
            }
            return reply;
        };
    };
    // Adapts a board change to the record form by dropping the project id; board changes that need
    // it, such as adding nodes, read the "id" parameter themselves.
    const auto onFlow = [onRecord](const QString& event, FlowChange change) {
        return onRecord(flowKind, QStringLiteral("flowId"), QStringLiteral("flow"), event,
            [change](QJsonObject& record, const QJsonObject& body, HttpCall& call, const QString&) {
                return change(record, body, call);
            });
    };
    // Nodes as the service keeps them: with an identifier and a place, and the screens and
    // groups they name written out, as replies carry them.
    const auto storedNodes = [this](const QString& projectId, const QJsonArray& given) {
        // Each given node gets an "_id" first, so expansion below works on nodes that already
        // carry their final id.
        QJsonArray nodes;
        for (const QJsonValue& value : withIdentifiers(given)) {
            QJsonObject node = value.toObject();
            // A node without an object position is placed at {x: 0, y: 0}.
            if (!node.value(QStringLiteral("position")).isObject())
                node.insert(QStringLiteral("position"),
                    QJsonObject { { QStringLiteral("x"), 0 }, { QStringLiteral("y"), 0 } });
            // A screen given as an id string is written out as {_id, name} from the screen record;
            // a value that is already an object is left as sent.
            if (const QJsonValue screen = node.value(QStringLiteral("screen")); screen.isString()) {
                const QJsonObject record = QJsonDocument::fromJson(
                    m_store->record(QStringLiteral("screen"), screen.toString()))
                                               .object();
                // The name is whatever the screen record holds; with no record there is no string
                // name to copy.
                node.insert(QStringLiteral("screen"),
                    QJsonObject { { QStringLiteral("_id"), screen },
                        { QStringLiteral("name"), record.value(QStringLiteral("name")) } });
            }
            // A variant group given as an id string is written out with its name and members, in
            // the same shape replies use.
            if (const QJsonValue group = node.value(QStringLiteral("variantGroup"));
                group.isString()) {
                QJsonObject record
                    = QJsonDocument::fromJson(m_store->record(variantGroupKind, group.toString()))
                          .object();
                // A variant group that belongs to another project is treated as empty, so the node
                // gets the id with no name and no screens.
                if (m_store->parent(variantGroupKind, group.toString()) != projectId)
                    record = {};
                // Stored members use "id", while the written-out form uses "_id"; for example {id:
                // s1, variantName: Dark} becomes {_id: s1, variantName: Dark}.
                QJsonArray screens;
                for (const QJsonValue& member : record.value(QStringLiteral("screens")).toArray())
                    screens.append(QJsonObject {
                        { QStringLiteral("_id"), member.toObject().value(QStringLiteral("id")) },
                        { QStringLiteral("variantName"),
                            member.toObject().value(QStringLiteral("variantName")) } });
                node.insert(QStringLiteral("variantGroup"),
                    QJsonObject { { QStringLiteral("_id"), group },
                        { QStringLiteral("name"), record.value(QStringLiteral("name")) },
                        { QStringLiteral("screens"), screens } });
            }
            nodes.append(node);
        }
        return nodes;
    };
    // The reply always starts with the board's _id and name; extra keys are added after and would
    // replace those two if they shared a name.
    const auto flowReply = [](const QJsonObject& flow, const QJsonObject& extra) {
        QJsonObject reply { { QStringLiteral("_id"), flow.value(QStringLiteral("_id")) },
            { QStringLiteral("name"), flow.value(QStringLiteral("name")) } };
        for (auto it = extra.begin(); it != extra.end(); ++it)
            reply.insert(it.key(), it.value());
        return HttpReply::json(QJsonDocument(reply));
    };

    // "{id}" is the project and "{flowId}" the board; the templates are built once and reused for
    // every board route.
    const QString flows = QStringLiteral("api/projects/{id}/flows");
    const QString flow = flows + QStringLiteral("/{flowId}");

    // --- Boards.
    m_router.add("PUT", flows + QStringLiteral("/order"), Access::Session,
        [this, projectOf, boards, storeBoards, push](HttpCall& call) {
            // Board order and creation do not go through onRecord, since they change the project's
            // list rather than one existing board.
            const auto projectId = projectOf(call);
            if (!projectId)
                return notFound(QStringLiteral("project"));
            QJsonObject body;
            // Needs a numeric index and a string array of board ids; an index such as 2.7 is read
            // with toInteger.
            if (!call.jsonObject(body) || !body.value(QStringLiteral("index")).isDouble()
                || !allStrings(body.value(QStringLiteral("flows"))))
                return badRequest(QStringLiteral("{\"index\", \"flows\": [id]}"));
            // Ids not in the list are ignored because reordered only moves entries it finds. With
            // [a,b,c], flows [c] and index 0 the list becomes [c,a,b].
            QJsonObject list = boards(*projectId);
            list.insert(QStringLiteral("flows"),
                reordered(list.value(QStringLiteral("flows")).toArray(),
                    strings(body.value(QStringLiteral("flows"))),
                    body.value(QStringLiteral("index")).toInteger()));
            // The list is saved and pushed unconditionally, so the route always answers 204 once
            // the body is valid.
            storeBoards(*projectId, list);
            // Subscribers get the request body with index and ids, not the resulting list.
            push(call, *projectId, QStringLiteral("UpdateFlowOrder"), body);
            return HttpReply::empty(204);
        });
    m_router.add("POST", flows, Access::Session,
        [this, projectOf, boards, storeBoards, push, flowReply, storedNodes](HttpCall& call) {
            // Creation accepts a name, a node array, or both; a body that fails to parse leaves
            // body empty, so the nodes test below also fails.
            const auto projectId = projectOf(call);
            if (!projectId)
                return notFound(QStringLiteral("project"));
            QJsonObject body;
            // A name that is not a string does not count as named even when the body parsed.
            const bool named
                = call.jsonObject(body) && body.value(QStringLiteral("name")).isString();
            // With only nodes the board is named "Board 1"; with only a name it starts with no
            // nodes.
            const bool fromNodes = body.value(QStringLiteral("nodes")).isArray();
            if (!named && !fromNodes)
                return badRequest(QStringLiteral("{\"name\"} or {\"nodes\": [...]}"));
            // The new board starts with empty connector and group arrays so later routes always
            // find arrays to edit.
            const QString id = newIdentifier();
            // Given nodes get ids, default positions and written-out screens and groups before the
            // board is stored.
            const QJsonArray nodes
                = storedNodes(*projectId, body.value(QStringLiteral("nodes")).toArray());
            QJsonObject created { { QStringLiteral("_id"), id },
                { QStringLiteral("name"),
                    named ? body.value(QStringLiteral("name")).toString()
                          : QStringLiteral("Board 1") },
                { QStringLiteral("nodes"), nodes }, { QStringLiteral("connectors"), QJsonArray() },
                { QStringLiteral("groups"), QJsonArray() } };
            // The list is read before the board is inserted: with no stored list, reading after
            // insertion would already include the new id and the append would add it a second
            // time.
            QJsonObject list = boards(*projectId);
            // The board's parent is the project, which is what the other board routes check.
            m_store->insertRecord(flowKind, id, *projectId, compact(created));
            QJsonArray ids = list.value(QStringLiteral("flows")).toArray();
            ids.append(id);
            list.insert(QStringLiteral("flows"), ids);
            storeBoards(*projectId, list);
            // Subscribers get the whole new board, while the caller gets its id, name and nodes.
            push(call, *projectId, QStringLiteral("CreateFlow"), created);
            return flowReply(created, { { QStringLiteral("nodes"), nodes } });
        });
    m_router.add("PUT", flow + QStringLiteral("/name"), Access::Session,
        onFlow(QStringLiteral("UpdateFlowName"),
            [](QJsonObject& board, const QJsonObject& body, HttpCall&) {
                // A rename needs a string name; anything else leaves the board as it was.
                if (!body.value(QStringLiteral("name")).isString())
                    return badRequest(QStringLiteral("{\"name\"}"));
                board.insert(QStringLiteral("name"), body.value(QStringLiteral("name")));
                return HttpReply::empty(204);
            }));
    m_router.add("DELETE", flow, Access::Session,
        [this, projectOf, boards, storeBoards, push](HttpCall& call) {
            // Deletion does not use onRecord because it must also edit the project's order list.
            const auto projectId = projectOf(call);
            if (!projectId)
                return notFound(QStringLiteral("project"));
            const QString flowId = call.parameters.value(QStringLiteral("flowId"));
            // A board that is already marked deleted answers 404, so a second DELETE of the same
            // board fails.
            QJsonObject board = QJsonDocument::fromJson(m_store->record(flowKind, flowId)).object();
            if (board.isEmpty() || board.value(QStringLiteral("deleted")).toBool()
                || m_store->parent(flowKind, flowId) != *projectId)
                return notFound(QStringLiteral("flow"));
            // The board record stays in the store with a "deleted" flag; boards() skips such
            // boards when it rebuilds a list.
            board.insert(QStringLiteral("deleted"), true);
            m_store->updateRecord(flowKind, flowId, compact(board));
            QJsonObject list = boards(*projectId);
            QJsonArray ids;
            // The list holds plain id strings, so it is filtered here by hand rather than with the
            // object-based without().
            for (const QJsonValue& value : list.value(QStringLiteral("flows")).toArray()) {
                if (value.toString() != flowId)
                    ids.append(value);
            }
            list.insert(QStringLiteral("flows"), ids);
            storeBoards(*projectId, list);
            // Subscribers get only the id of the removed board.
            push(call, *projectId, QStringLiteral("DeleteFlow"),
                QJsonObject { { QStringLiteral("_id"), flowId } });
            return HttpReply::empty(204);
        });

    // --- Nodes. Literal paths go first: "{nodeId}" would take "position" too.
    const auto addNodes
        = [flowReply, storedNodes](QJsonObject& board, const QJsonObject& body, HttpCall& call) {
              // Needs a node array; "ignoreLinks", when present, must be a boolean or the request
              // is refused.
              if (!body.value(QStringLiteral("nodes")).isArray()
                  || (body.contains(QStringLiteral("ignoreLinks"))
                      && !body.value(QStringLiteral("ignoreLinks")).isBool()))
                  return badRequest(QStringLiteral("{\"nodes\": [...], \"ignoreLinks\"?: true}"));
              // The project id comes from the route parameter, which onRecord has already checked
              // against the caller and the board.
              const QJsonArray created = storedNodes(call.parameters.value(QStringLiteral("id")),
                  body.value(QStringLiteral("nodes")).toArray());
              // New nodes are appended after the existing ones, keeping the order of the request.
              QJsonArray nodes = board.value(QStringLiteral("nodes")).toArray();
              for (const QJsonValue& node : created)
                  nodes.append(node);
              board.insert(QStringLiteral("nodes"), nodes);
              // The reply lists only the created nodes, with the ids and written-out fields they
              // were stored with.
              return flowReply(board, { { QStringLiteral("nodes"), created } });
          };
    m_router.add("POST", flow + QStringLiteral("/nodes"), Access::Session,
        onFlow(QStringLiteral("CreateFlowNodes"), addNodes));
    m_router.add("PUT", flow + QStringLiteral("/nodes/position"), Access::Session,
        onFlow(QStringLiteral("UpdateFlowNodesPosition"),
            [](QJsonObject& board, const QJsonObject& body, HttpCall&) {
                // Nodes are required and connectors are optional; a missing connectors key reads
                // as an empty array, so the second loop does nothing.
                if (!body.value(QStringLiteral("nodes")).isArray()
                    || (body.contains(QStringLiteral("connectors"))
                        && !body.value(QStringLiteral("connectors")).isArray()))
                    return badRequest(QStringLiteral("{\"nodes\": [...], \"connectors\"?: [...]}"));
                QJsonArray nodes = board.value(QStringLiteral("nodes")).toArray();
                // Each entry names a node by "_id"; ids not on the board are skipped without an
                // error.
                for (const QJsonValue& entry : body.value(QStringLiteral("nodes")).toArray()) {
                    const qsizetype at
                        = indexOf(nodes, entry.toObject().value(QStringLiteral("_id")).toString());
                    if (at < 0)
                        continue;
                    QJsonObject node = nodes.at(at).toObject();
                    // Only the position is replaced; every other field of the node stays as
                    // stored.
                    node.insert(QStringLiteral("position"),
                        entry.toObject().value(QStringLiteral("position")));
                    nodes.replace(at, node);
                }
                board.insert(QStringLiteral("nodes"), nodes);
                QJsonArray connectors = board.value(QStringLiteral("connectors")).toArray();
                // For connectors only "lineTrajectory" is replaced, matched by "_id" the same way
                // as nodes.
                for (const QJsonValue& entry : body.value(QStringLiteral("connectors")).toArray()) {
                    const qsizetype at = indexOf(
                        connectors, entry.toObject().value(QStringLiteral("_id")).toString());
                    if (at < 0)
                        continue;
                    QJsonObject connector = connectors.at(at).toObject();
                    connector.insert(QStringLiteral("lineTrajectory"),
                        entry.toObject().value(QStringLiteral("lineTrajectory")));
                    connectors.replace(at, connector);
                }
                board.insert(QStringLiteral("connectors"), connectors);
                return HttpReply::empty(204);
            }));
    // Moves items of one board to another of the project: {"targetFlid", <key>: [id]}.
    using Transfer = std::function<HttpReply(
        QJsonObject & source, QJsonObject & target, const QStringList& ids)>;
    // Transfers take the source board from the route and the target from the body, load both, and
    // hand them with the listed ids to the move.
    const auto onTransfer
        = [this, projectOf, push](const QString& key, const QString& event, Transfer move) {
              // Same project check as the other routes; the move works on two local copies that
              // are written back afterwards.
              return [this, projectOf, push, key, event, move](HttpCall& call) {
                  const auto projectId = projectOf(call);
                  if (!projectId)
                      return notFound(QStringLiteral("project"));
                  QJsonObject body;
                  // The body needs "targetFlid" as a string and the given key holding a string
                  // array, as in {"targetFlid": "b2", "nodes": ["n1"]}.
                  if (!call.jsonObject(body) || !body.value(QStringLiteral("targetFlid")).isString()
                      || !allStrings(body.value(key)))
                      return badRequest(QStringLiteral("{\"targetFlid\", \"%1\": [id]}").arg(key));
                  const QString sourceId = call.parameters.value(QStringLiteral("flowId"));
                  const QString targetId = body.value(QStringLiteral("targetFlid")).toString();
                  QJsonObject source
                      = QJsonDocument::fromJson(m_store->record(flowKind, sourceId)).object();
                  QJsonObject target
                      = QJsonDocument::fromJson(m_store->record(flowKind, targetId)).object();
                  // Both boards must exist and belong to the project in the URL; either failing
                  // gives the flow 404.
                  if (source.isEmpty() || target.isEmpty()
                      || m_store->parent(flowKind, sourceId) != *projectId
                      || m_store->parent(flowKind, targetId) != *projectId)
                      return notFound(QStringLiteral("flow"));
                  // Both boards are written back and the body pushed whatever status the move
                  // returns; the two moves below always answer with a board reply.
                  HttpReply reply = move(source, target, strings(body.value(key)));
                  // The source is written before the target, each as its own store update.
                  m_store->updateRecord(flowKind, sourceId, compact(source));
                  m_store->updateRecord(flowKind, targetId, compact(target));
                  push(call, *projectId, event, body);
                  return reply;
              };
          };
    // The source keeps no connector that touched a moved node.
    const auto dropConnectors = [](QJsonObject& source, const QStringList& nodeIds) {
        // Connectors that touch no moved node keep their order.
        QJsonArray kept;
        for (const QJsonValue& connector : source.value(QStringLiteral("connectors")).toArray()) {
            if (!touches(connector.toObject(), nodeIds))
                kept.append(connector);
        }
        source.insert(QStringLiteral("connectors"), kept);
    };
    m_router.add("POST", flow + QStringLiteral("/nodes/transfer"), Access::Session,
        onTransfer(QStringLiteral("nodes"), QStringLiteral("TransferFlowNodes"),
            [flowReply, dropConnectors](
                QJsonObject& source, QJsonObject& target, const QStringList& ids) {
                // Moved nodes get fresh ids, so they cannot share an id with nodes already on the
                // target; ids not on the source are ignored.
                QJsonArray moved;
                for (const QJsonValue& node : source.value(QStringLiteral("nodes")).toArray()) {
                    if (ids.contains(node.toObject().value(QStringLiteral("_id")).toString())) {
                        QJsonObject copy = node.toObject();
                        // The reply lists the copies with their new ids, which is the only place
                        // the caller learns them.
                        copy.insert(QStringLiteral("_id"), newIdentifier());
                        moved.append(copy);
                    }
                }
                // The originals are removed from the source by their old ids.
                source.insert(QStringLiteral("nodes"),
                    without(source.value(QStringLiteral("nodes")).toArray(), ids));
                // Connectors whose start or end was a moved node are removed from the source; none
                // are created on the target.
                dropConnectors(source, ids);
                QJsonArray targetNodes = target.value(QStringLiteral("nodes")).toArray();
                for (const QJsonValue& node : moved)
                    targetNodes.append(node);
                target.insert(QStringLiteral("nodes"), targetNodes);
                // The reply carries the target board's id and name with the moved copies.
                return flowReply(target, { { QStringLiteral("nodes"), moved } });
            }));
    m_router.add("DELETE", flow + QStringLiteral("/nodes"), Access::Session,
        onFlow(QStringLiteral("DeleteFlowNodes"),
            [](QJsonObject& board, const QJsonObject& body, HttpCall&) {
                // Needs a string array of node ids; a missing key fails this check.
                if (!allStrings(body.value(QStringLiteral("nodes"))))
                    return badRequest(QStringLiteral("{\"nodes\": [id]}"));
                const QStringList ids = strings(body.value(QStringLiteral("nodes")));
                // Only the node array is filtered; unknown ids are ignored and the route still
                // answers 204.
                board.insert(QStringLiteral("nodes"),
                    without(board.value(QStringLiteral("nodes")).toArray(), ids));
                return HttpReply::empty(204);
            }));
    const auto updateNode = [](QJsonObject& board, const QJsonObject& body, HttpCall& call) {
        // Shared by the plain update, the v2 update and the swap route.
        QJsonArray nodes = board.value(QStringLiteral("nodes")).toArray();
        // The node comes from the "{nodeId}" parameter; a node not on the board gives the node
        // 404.
        const qsizetype at = indexOf(nodes, call.parameters.value(QStringLiteral("nodeId")));
        if (at < 0)
            return notFound(QStringLiteral("node"));
        QJsonObject node = nodes.at(at).toObject();
        // Body keys are merged into the node one by one, replacing stored values of the same key;
        // an empty body changes nothing but still answers 204.
        for (auto it = body.begin(); it != body.end(); ++it) {
            // Any "_id" in the body refuses the whole request; the board copy is only replaced
            // after the loop, so nothing is kept.
            if (it.key() == QLatin1String("_id"))
                return badRequest(QStringLiteral("no \"_id\""));
            node.insert(it.key(), it.value());
        }
        nodes.replace(at, node);
        board.insert(QStringLiteral("nodes"), nodes);
        return HttpReply::empty(204);
    };
    // The same update is reachable under a v2 path and pushes the same event name.
    m_router.add("PUT", QStringLiteral("api/v2/projects/{id}/flows/{flowId}/nodes/{nodeId}"),
        Access::Session, onFlow(QStringLiteral("UpdateFlowNode"), updateNode));
    // Added after the literal "/nodes/position" route, so that path is not taken as a node id.
    m_router.add("PUT", flow + QStringLiteral("/nodes/{nodeId}"), Access::Session,
        onFlow(QStringLiteral("UpdateFlowNode"), updateNode));
    m_router.add("PUT", flow + QStringLiteral("/nodes/{nodeId}/swap"), Access::Session,
        onFlow(QStringLiteral("SwapFlowNode"),
            [updateNode](QJsonObject& board, const QJsonObject& body, HttpCall& call) {
                // A swap must name its new type together with the field that type refers to;
                // values are merged as sent, without the expansion storedNodes applies.
                const QString type = body.value(QStringLiteral("type")).toString();
                const bool screen = type == QLatin1String("ScreenNode")
                    && body.value(QStringLiteral("screen")).isString();
                const bool group = type == QLatin1String("VariantGroupNode")
                    && body.value(QStringLiteral("variantGroup")).isString()
                    && body.value(QStringLiteral("defaultVariant")).isString();
                // For example {type: "ScreenNode", screen: "s1"} passes, while a VariantGroupNode
                // without "defaultVariant" is refused.
                if (!screen && !group)
                    return badRequest(QStringLiteral("a screen or variant-group node"));
                // After the check a swap is the same key-by-key merge as any node update.
                return updateNode(board, body, call);
            }));

    // --- Connectors.
    m_router.add("POST", flow + QStringLiteral("/connectors"), Access::Session,
        onFlow(QStringLiteral("CreateFlowConnectors"),
            [flowReply](QJsonObject& board, const QJsonObject& body, HttpCall&) {
                // Connectors are appended as given plus ids; their ends are not checked against
                // the board's nodes.
                if (!body.value(QStringLiteral("connectors")).isArray())
                    return badRequest(QStringLiteral("{\"connectors\": [...]}"));
                // Connectors that already carry a string "_id" keep it; the others get a new one.
                const QJsonArray created
                    = withIdentifiers(body.value(QStringLiteral("connectors")).toArray());
                QJsonArray connectors = board.value(QStringLiteral("connectors")).toArray();
                for (const QJsonValue& connector : created)
                    connectors.append(connector);
                board.insert(QStringLiteral("connectors"), connectors);
                return flowReply(board, { { QStringLiteral("connectors"), created } });
            }));
    m_router.add("DELETE", flow + QStringLiteral("/connectors"), Access::Session,
        onFlow(QStringLiteral("DeleteFlowConnectors"),
            [](QJsonObject& board, const QJsonObject& body, HttpCall&) {
                // Deletion takes a string array of connector ids; ids not on the board are
                // ignored.
                if (!allStrings(body.value(QStringLiteral("connectors"))))
                    return badRequest(QStringLiteral("{\"connectors\": [id]}"));
                board.insert(QStringLiteral("connectors"),
                    without(board.value(QStringLiteral("connectors")).toArray(),
                        strings(body.value(QStringLiteral("connectors")))));
                return HttpReply::empty(204);
            }));
    // One factory for three routes: (false, false) replaces a connector, (true, false) sets its
    // label and (true, true) removes the label.
    const auto changeConnector = [](bool labelOnly, bool removing) {
        // The connector comes from the "{connectorId}" parameter; an unknown one gives the
        // connector 404 before the body is looked at.
        return [labelOnly, removing](QJsonObject& board, const QJsonObject& body, HttpCall& call) {
            QJsonArray connectors = board.value(QStringLiteral("connectors")).toArray();
            const qsizetype at
                = indexOf(connectors, call.parameters.value(QStringLiteral("connectorId")));
            if (at < 0)
                return notFound(QStringLiteral("connector"));
            QJsonObject connector = connectors.at(at).toObject();
            // Removing wins over labelOnly, and a connector without a label still answers 204.
            if (removing) {
                connector.remove(QStringLiteral("label"));
            } else if (labelOnly) {
                // A label needs string text and an object position; the whole body, including any
                // other keys, becomes the label.
                if (!body.value(QStringLiteral("text")).isString()
                    || !body.value(QStringLiteral("position")).isObject())
                    return badRequest(QStringLiteral("{\"text\", \"position\"}"));
                connector.insert(QStringLiteral("label"), body);
            } else {
                // A full replacement must bring a lineTrajectory array and must not carry its own
                // "_id".
                if (body.contains(QStringLiteral("_id"))
                    || !body.value(QStringLiteral("lineTrajectory")).isArray())
                    return badRequest(
                        QStringLiteral("a connector without \"_id\" with \"lineTrajectory\""));
                // The stored id is kept across the replacement, so later routes still find the
                // connector under the same id.
                const QString id = connector.value(QStringLiteral("_id")).toString();
                connector = body;
                connector.insert(QStringLiteral("_id"), id);
            }
            connectors.replace(at, connector);
            board.insert(QStringLiteral("connectors"), connectors);
            return HttpReply::empty(204);
        };
    };
    // The label routes are added after this one but are longer paths, so "{connectorId}" here
    // matches only the plain connector path.
    m_router.add("PUT", flow + QStringLiteral("/connectors/{connectorId}"), Access::Session,
        onFlow(QStringLiteral("UpdateFlowConnector"), changeConnector(false, false)));
    m_router.add("PUT", flow + QStringLiteral("/connectors/{connectorId}/label"), Access::Session,
        onFlow(QStringLiteral("UpdateFlowConnectorLabel"), changeConnector(true, false)));
    m_router.add("DELETE", flow + QStringLiteral("/connectors/{connectorId}/label"),
        Access::Session,
        onFlow(QStringLiteral("DeleteFlowConnectorLabel"), changeConnector(true, true)));

    // --- Groups. Literal paths first again.
    m_router.add("PUT", flow + QStringLiteral("/groups/order"), Access::Session,
        onFlow(QStringLiteral("UpdateFlowGroupOrder"),
            [](QJsonObject& board, const QJsonObject& body, HttpCall&) {
                // Group order uses the same index rule as board order, but groups are objects
                // matched by "_id".
                if (!body.value(QStringLiteral("index")).isDouble()
                    || !allStrings(body.value(QStringLiteral("groups"))))
                    return badRequest(QStringLiteral("{\"index\", \"groups\": [id]}"));
                // With groups [g1,g2,g3], groups [g3] and index 1 the result is [g1,g3,g2].
                board.insert(QStringLiteral("groups"),
                    reordered(board.value(QStringLiteral("groups")).toArray(),
                        strings(body.value(QStringLiteral("groups"))),
                        body.value(QStringLiteral("index")).toInteger()));
                return HttpReply::empty(204);
            }));
    m_router.add("POST", flow + QStringLiteral("/groups/transfer"), Access::Session,
        onTransfer(QStringLiteral("groups"), QStringLiteral("TransferFlowGroups"),
            [flowReply, dropConnectors](
                QJsonObject& source, QJsonObject& target, const QStringList& groupIds) {
                // Moving a group moves every node listed in it, collected across all the named
                // groups.
                QStringList nodeIds;
                QJsonArray movedGroups;
                // Groups not on the source are ignored, and so are their nodes.
                for (const QJsonValue& group : source.value(QStringLiteral("groups")).toArray()) {
                    if (groupIds.contains(
                            group.toObject().value(QStringLiteral("_id")).toString())) {
                        // A node listed in two moved groups appears twice here, which does not
                        // change the contains checks below.
                        nodeIds += strings(group.toObject().value(QStringLiteral("nodes")));
                        movedGroups.append(group);
                    }
                }
                QJsonArray movedNodes;
                // Nodes keep their ids, unlike a node transfer, so the moved groups' node lists
                // still name them on the target.
                for (const QJsonValue& node : source.value(QStringLiteral("nodes")).toArray()) {
                    if (nodeIds.contains(node.toObject().value(QStringLiteral("_id")).toString()))
                        movedNodes.append(node);
                }
                // Groups and their nodes leave the source together.
                source.insert(QStringLiteral("groups"),
                    without(source.value(QStringLiteral("groups")).toArray(), groupIds));
                source.insert(QStringLiteral("nodes"),
                    without(source.value(QStringLiteral("nodes")).toArray(), nodeIds));
                // Connectors touching any moved node are removed from the source; connectors
                // between moved nodes are not carried over.
                dropConnectors(source, nodeIds);
                QJsonArray targetNodes = target.value(QStringLiteral("nodes")).toArray();
                QJsonArray targetGroups = target.value(QStringLiteral("groups")).toArray();
                for (const QJsonValue& node : movedNodes)
                    targetNodes.append(node);
                for (const QJsonValue& group : movedGroups)
                    targetGroups.append(group);
                target.insert(QStringLiteral("nodes"), targetNodes);
                target.insert(QStringLiteral("groups"), targetGroups);
                // The reply lists both the moved nodes and the moved groups.
                return flowReply(target,
                    { { QStringLiteral("nodes"), movedNodes },
                        { QStringLiteral("groups"), movedGroups } });
            }));
    m_router.add("POST", flow + QStringLiteral("/groups"), Access::Session,
        onFlow(QStringLiteral("CreateFlowGroups"),
            [](QJsonObject& board, const QJsonObject& body, HttpCall&) {
                // A missing or empty groups array is refused with the same message as a bad entry.
                const QJsonArray given = body.value(QStringLiteral("groups")).toArray();
                // Each group must have a string name, an object color and a string array of nodes.
                if (given.isEmpty())
                    return badRequest(
                        QStringLiteral("{\"groups\": [{\"name\", \"color\", \"nodes\"}]}"));
                // Every entry is checked before any is added, so one bad group refuses the whole
                // request.
                for (const QJsonValue& group : given) {
                    const QJsonObject object = group.toObject();
                    // Ids are forbidden in the body, so withIdentifiers gives every group a new
                    // one.
                    if (!object.value(QStringLiteral("name")).isString()
                        || !object.value(QStringLiteral("color")).isObject()
                        || !allStrings(object.value(QStringLiteral("nodes")))
                        || object.contains(QStringLiteral("_id")))
                        return badRequest(
                            QStringLiteral("{\"groups\": [{\"name\", \"color\", \"nodes\"}]}"));
                }
                // Node lists are stored as sent; they are not checked against the board's nodes.
                const QJsonArray created = withIdentifiers(given);
                QJsonArray groups = board.value(QStringLiteral("groups")).toArray();
                QJsonArray identifiers;
                // New groups are appended after the existing ones.
                for (const QJsonValue& group : created) {
                    groups.append(group);
                    identifiers.append(QJsonObject {
                        { QStringLiteral("_id"), group.toObject().value(QStringLiteral("_id")) } });
                }
                board.insert(QStringLiteral("groups"), groups);
                // The reply is 201 with only the new ids, in request order, as {groups: [{_id}]}.
                return HttpReply::json(
                    QJsonDocument(QJsonObject { { QStringLiteral("groups"), identifiers } }), 201);
            }));
    // One factory for editing a single field of a group; the required JSON type is checked
    // exactly, so a name must be a string and a color an object.
    const auto changeGroup = [](const QString& key, QJsonValue::Type type) {
        return [key, type](QJsonObject& board, const QJsonObject& body, HttpCall& call) {
            QJsonArray groups = board.value(QStringLiteral("groups")).toArray();
            // The group is looked up before the body is checked, so an unknown group gives 404
            // even with a bad body.
            const qsizetype at = indexOf(groups, call.parameters.value(QStringLiteral("groupId")));
            if (at < 0)
                return notFound(QStringLiteral("group"));
            // A missing key has the undefined type, which never equals String or Object, so it is
            // refused.
            if (body.value(key).type() != type)
                return badRequest(QStringLiteral("{\"%1\"}").arg(key));
            QJsonObject group = groups.at(at).toObject();
            group.insert(key, body.value(key));
            groups.replace(at, group);
            board.insert(QStringLiteral("groups"), groups);
            return HttpReply::empty(204);
        };
    };
    // Both field routes push the same event name; the pushed body and parameters tell them apart.
    m_router.add("PUT", flow + QStringLiteral("/groups/{groupId}/name"), Access::Session,
        onFlow(QStringLiteral("UpdateFlowGroup"),
            changeGroup(QStringLiteral("name"), QJsonValue::String)));
    m_router.add("PUT", flow + QStringLiteral("/groups/{groupId}/color"), Access::Session,
        onFlow(QStringLiteral("UpdateFlowGroup"),
            changeGroup(QStringLiteral("color"), QJsonValue::Object)));
    // Only the group entry is removed; its nodes stay on the board.
    m_router.add("DELETE", flow + QStringLiteral("/groups/{groupId}"), Access::Session,
        onFlow(QStringLiteral("DeleteFlowGroup"),
            [](QJsonObject& board, const QJsonObject&, HttpCall& call) {
                const QString id = call.parameters.value(QStringLiteral("groupId"));
                // A group not on the board gives the group 404.
                if (indexOf(board.value(QStringLiteral("groups")).toArray(), id) < 0)
                    return notFound(QStringLiteral("group"));
                board.insert(QStringLiteral("groups"),
                    without(board.value(QStringLiteral("groups")).toArray(), { id }));
                return HttpReply::empty(204);
            }));
    // One factory for adding and removing nodes: joining moves the nodes into the target group,
    // leaving only takes them out of it.
    const auto membership = [](bool joining) {
        return [joining](QJsonObject& board, const QJsonObject& body, HttpCall& call) {
            // Needs a string array of node ids.
            if (!allStrings(body.value(QStringLiteral("nodes"))))
                return badRequest(QStringLiteral("{\"nodes\": [id]}"));
            const QStringList ids = strings(body.value(QStringLiteral("nodes")));
            QJsonArray groups = board.value(QStringLiteral("groups")).toArray();
            const QString target = call.parameters.value(QStringLiteral("groupId"));
            // The target group must exist even when the nodes are only being removed.
            if (indexOf(groups, target) < 0)
                return notFound(QStringLiteral("group"));
            // Every group is rewritten, even ones that do not change.
            for (qsizetype i = 0; i < groups.size(); ++i) {
                QJsonObject group = groups.at(i).toObject();
                const bool isTarget = group.value(QStringLiteral("_id")).toString() == target;
                QStringList members = strings(group.value(QStringLiteral("nodes")));
                // A node is in one group at a time: joining one leaves the others.
                if (joining || isTarget)
                    members.removeIf([&](const QString& member) { return ids.contains(member); });
                // With groups A [n1,n2] and B [n3], joining B with [n1] gives A [n2] and B
                // [n3,n1].
                if (joining && isTarget)
                    members += ids;
                // Member lists are stored back as plain string arrays.
                group.insert(QStringLiteral("nodes"), QJsonArray::fromStringList(members));
                groups.replace(i, group);
            }
            board.insert(QStringLiteral("groups"), groups);
            return HttpReply::empty(204);
        };
    };
    m_router.add("POST", flow + QStringLiteral("/groups/{groupId}/nodes"), Access::Session,
        onFlow(QStringLiteral("AddFlowGroupNodes"), membership(true)));
    m_router.add("DELETE", flow + QStringLiteral("/groups/{groupId}/nodes"), Access::Session,
        onFlow(QStringLiteral("RemoveFlowGroupNodes"), membership(false)));

    // --- Variant groups: {"_id", "name", "screens": [{"id", "variantName"}]} under the project.
    const auto screenName
        = [this](const QString& projectId, const QString& screenId) -> std::optional<QString> {
        // A screen counts only if its record exists and its parent is the given project; the name
        // is read as a string.
        const QByteArray json = m_store->record(QStringLiteral("screen"), screenId);
        // A missing screen and a screen of another project both give nullopt.
        if (json.isEmpty() || m_store->parent(QStringLiteral("screen"), screenId) != projectId)
            return std::nullopt;
        return QJsonDocument::fromJson(json).object().value(QStringLiteral("name")).toString();
    };
    using GroupChange = RecordChange;
    // Variant groups reuse the record flow with the "groupId" parameter and "variant group" as the
    // 404 word.
    const auto onGroup = [onRecord](const QString& event, GroupChange change) {
        return onRecord(variantGroupKind, QStringLiteral("groupId"),
            QStringLiteral("variant group"), event, change);
    };
    // Members keep their screen under "id", not "_id", so indexOf cannot be used for them.
    const auto memberIndex = [](const QJsonArray& screens, const QString& screenId) -> qsizetype {
        for (qsizetype i = 0; i < screens.size(); ++i) {
            if (screens.at(i).toObject().value(QStringLiteral("id")).toString() == screenId)
                return i;
        }
        return -1;
    };
    // New members, named after their screens; every screen must be one of the project's.
    const auto members = [screenName](const QString& projectId,
                             const QStringList& ids) -> std::optional<QJsonArray> {
        // All or nothing: the first screen that is not found makes the whole result nullopt.
        QJsonArray screens;
        for (const QString& id : ids) {
            const auto name = screenName(projectId, id);
            if (!name)
                return std::nullopt;
            // Each member is named after its screen, so variant names start as screen names.
            screens.append(QJsonObject {
                { QStringLiteral("id"), id }, { QStringLiteral("variantName"), *name } });
        }
        return screens;
    };
    // Variant groups are records of the project itself, not parts of a board.
    const QString groups = QStringLiteral("api/projects/{id}/variantGroups");
    const QString group = groups + QStringLiteral("/{groupId}");
    // Creation does not go through onRecord because there is no stored record yet.
    m_router.add("POST", groups, Access::Session, [this, projectOf, push, members](HttpCall& call) {
        const auto projectId = projectOf(call);
        if (!projectId)
            return notFound(QStringLiteral("project"));
        QJsonObject body;
        // A group needs at least two screen ids; one screen is refused.
        if (!call.jsonObject(body) || !allStrings(body.value(QStringLiteral("screenIds")))
            || body.value(QStringLiteral("screenIds")).toArray().size() < 2)
            return badRequest(QStringLiteral("{\"screenIds\": [id, id, ...]}"));
        // Any unknown or foreign screen gives the screen 404 and nothing is stored.
        const auto screens = members(*projectId, strings(body.value(QStringLiteral("screenIds"))));
        if (!screens)
            return notFound(QStringLiteral("screen"));
        // The group takes the first screen's name; with screens named "Home" and "Home dark" it is
        // named "Home".
        const QJsonObject created { { QStringLiteral("_id"), newIdentifier() },
            { QStringLiteral("name"),
                screens->first().toObject().value(QStringLiteral("variantName")) },
            { QStringLiteral("screens"), *screens } };
        // The project is the group's parent, which the later group routes check.
        m_store->insertRecord(variantGroupKind, created.value(QStringLiteral("_id")).toString(),
            *projectId, compact(created));
        push(call, *projectId, QStringLiteral("CreateVariantGroup"), created);
        // The reply is 201 with the full stored group, the same object subscribers get.
        return HttpReply::json(QJsonDocument(created), 201);
    });
    // Added before the "{groupId}" routes with literal segments below; each has more segments than
    // the plain group path.
    m_router.add("PUT", group + QStringLiteral("/screens/order"), Access::Session,
        onGroup(QStringLiteral("UpdateVariantGroupOrder"),
            [memberIndex](QJsonObject& stored, const QJsonObject& body, HttpCall&, const QString&) {
                const QStringList ids = strings(body.value(QStringLiteral("screenIds")));
                // Exactly one screen id and a numeric index are required.
                if (!allStrings(body.value(QStringLiteral("screenIds"))) || ids.size() != 1
                    || !body.value(QStringLiteral("index")).isDouble())
                    return badRequest(QStringLiteral("{\"screenIds\": [id], \"index\"}"));
                QJsonArray screens = stored.value(QStringLiteral("screens")).toArray();
                // A screen that is not a member gives the variant 404.
                const qsizetype from = memberIndex(screens, ids.first());
                if (from < 0)
                    return notFound(QStringLiteral("variant"));
                const QJsonValue member = screens.at(from);
                // The member is removed first and the index then counts in the shortened array.
                screens.removeAt(from);
                // With [a,b,c], moving a to index 2 gives [b,c,a]; an index of 5 is clamped to 2
                // and gives the same result.
                screens.insert(
                    std::clamp<qsizetype>(
                        body.value(QStringLiteral("index")).toInteger(), 0, screens.size()),
                    member);
                stored.insert(QStringLiteral("screens"), screens);
                return HttpReply::empty(204);
            }));
    m_router.add("PUT", group, Access::Session,
        onGroup(QStringLiteral("AddVariantGroupScreens"),
            [members, memberIndex](
                QJsonObject& stored, const QJsonObject& body, HttpCall&, const QString& projectId) {
                // An empty string array passes, adds nothing and still answers with the group.
                if (!allStrings(body.value(QStringLiteral("screenIds"))))
                    return badRequest(QStringLiteral("{\"screenIds\": [id]}"));
                // Every given screen must belong to the project, or nothing is added.
                const auto added
                    = members(projectId, strings(body.value(QStringLiteral("screenIds"))));
                if (!added)
                    return notFound(QStringLiteral("screen"));
                QJsonArray screens = stored.value(QStringLiteral("screens")).toArray();
                for (const QJsonValue& member : *added) {
                    // Screens already in the group are skipped, so sending a member again does not
                    // add it twice.
                    if (memberIndex(
                            screens, member.toObject().value(QStringLiteral("id")).toString())
                        < 0)
                        screens.append(member);
                }
                stored.insert(QStringLiteral("screens"), screens);
                // The reply carries the whole updated group, including members added earlier.
                return HttpReply::json(QJsonDocument(stored));
            }));
    m_router.add("PUT", group + QStringLiteral("/name"), Access::Session,
        onGroup(QStringLiteral("UpdateVariantGroupName"),
            [](QJsonObject& stored, const QJsonObject& body, HttpCall&, const QString&) {
                // Only the group's name changes; member variant names stay as they were.
                if (!body.value(QStringLiteral("name")).isString())
                    return badRequest(QStringLiteral("{\"name\"}"));
                stored.insert(QStringLiteral("name"), body.value(QStringLiteral("name")));
                return HttpReply::empty(204);
            }));
    m_router.add("PUT", group + QStringLiteral("/screens/{screenId}/variantName"), Access::Session,
        onGroup(QStringLiteral("UpdateVariantName"),
            [memberIndex](
                QJsonObject& stored, const QJsonObject& body, HttpCall& call, const QString&) {
                // The new variant name must be a string.
                if (!body.value(QStringLiteral("variantName")).isString())
                    return badRequest(QStringLiteral("{\"variantName\"}"));
                QJsonArray screens = stored.value(QStringLiteral("screens")).toArray();
                // The member comes from the "{screenId}" parameter; a screen not in the group
                // gives the variant 404.
                const qsizetype at
                    = memberIndex(screens, call.parameters.value(QStringLiteral("screenId")));
                if (at < 0)
                    return notFound(QStringLiteral("variant"));
                QJsonObject member = screens.at(at).toObject();
                member.insert(
                    QStringLiteral("variantName"), body.value(QStringLiteral("variantName")));
                screens.replace(at, member);
                stored.insert(QStringLiteral("screens"), screens);
                return HttpReply::empty(204);
            }));
    m_router.add("DELETE", group + QStringLiteral("/screens/{screenId}"), Access::Session,
        onGroup(QStringLiteral("RemoveVariantGroupScreen"),
            [memberIndex](QJsonObject& stored, const QJsonObject&, HttpCall& call, const QString&) {
                // Removing a member that is not there gives the variant 404.
                QJsonArray screens = stored.value(QStringLiteral("screens")).toArray();
                const qsizetype at
                    = memberIndex(screens, call.parameters.value(QStringLiteral("screenId")));
                if (at < 0)
                    return notFound(QStringLiteral("variant"));
                // With two members, removing one leaves one, so the group is marked deleted.
                screens.removeAt(at);
                stored.insert(QStringLiteral("screens"), screens);
                // A group of one is no group.
                if (screens.size() < 2)
                    stored.insert(QStringLiteral("deleted"), true);
                return HttpReply::empty(204);
            }));
    m_router.add("DELETE", group, Access::Session,
        onGroup(QStringLiteral("DeleteVariantGroup"),
            [](QJsonObject& stored, const QJsonObject&, HttpCall&, const QString&) {
                // The record stays in the store marked "deleted"; from then on every variant group
                // route answers 404 for it.
                stored.insert(QStringLiteral("deleted"), true);
                return HttpReply::empty(204);
            }));
}

} // namespace Moxary::Standin
