/*
 * Installs, for both projects and styleguides, the routes that edit the colour, text-style,
 * spacing-section and spacing-token lists stored inline in a barrel's record. Each route is
 * assembled from small lambdas. onList loads the barrel, checks membership and saves the edited
 * list. create, update, remove and removeListed make the change and push an event on the barrel's
 * private channel, and onTokens descends from a section list into one section's tokens. The route
 * table is filled once per barrel kind, so every path exists under both api/projects and
 * api/styleguides.
 */
#include "StandinCore.h"
#include "StandinRecordHelpers.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace Moxary::Standin {

namespace {

using namespace RecordHelpers;

// Every miss here, whether the barrel or a list entry, answers the same 404 text about a style.
HttpReply notFound()
{
    return HttpReply::error(
        404, QStringLiteral("Not found"), QStringLiteral("The style does not exist."));
}

HttpReply badRequest(const QString& message)
{
    return HttpReply::error(400, QStringLiteral("Bad request"), message);
}

HttpReply ok()
{
    // Success with an empty JSON object as the body.
    return HttpReply::json(QJsonDocument(QJsonObject {}));
}

// Linear search by _id; the first match wins and -1 means absent. Entries that are not objects
// read as an empty _id.
qsizetype indexOf(const QJsonArray& list, const QString& id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i)[QStringLiteral("_id")].toString() == id)
            return i;
    }
    return -1;
}

// The barrel kinds, as paths and records spell them and as push events name them.
struct BarrelKind
{
    // segment builds the URL path, record names the store kind and the channel, and event is
    // spliced into push event names such as "CreateProjectColor".
    QString segment;
    QString record;
    QString event;
};

const BarrelKind barrelKinds[] = {
    { QStringLiteral("projects"), QStringLiteral("project"), QStringLiteral("Project") },
    { QStringLiteral("styleguides"), QStringLiteral("styleguide"), QStringLiteral("Styleguide") },
};

// True only if every listed key holds a JSON number; a missing key or a numeric string such as
// "12" fails.
bool hasNumbers(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (!object.value(QLatin1String(key)).isDouble())
            return false;
    }
    return true;
}

} // namespace

void StandinCore::installStyleRoutes()
{
    using Access = Router::Access;

    for (const BarrelKind& kind : barrelKinds) {
        // For the first kind this is "api/projects/{bid}".
        const QString base = QStringLiteral("api/") + kind.segment + QStringLiteral("/{bid}");
        // Channel prefix, completed per call with the barrel id, as in "private-project@" + bid.
        const QString channel = QStringLiteral("private-") + kind.record + QLatin1Char('@');

        // Runs `change` on one list of a barrel the caller belongs to and stores the barrel when it
        // answers with a success; the list lives inline in the barrel's record.
        using ListChange = std::function<HttpReply(HttpCall&, QJsonArray&)>;
        // A missing barrel and a caller who is not a member get the same 404, so the two cases
        // cannot be told apart from the reply.
        const auto onList = [this, kind](const QString& key, ListChange change) {
            return [this, kind, key, change](HttpCall& call) {
                const QString barrelId = call.parameters.value(QStringLiteral("bid"));
                QJsonObject barrel = object(m_store->record(kind.record, barrelId));
                if (barrel.isEmpty() || !m_store->isMember(kind.record, barrelId, call.userId))
                    return notFound();
                QJsonArray list = barrel.value(key).toArray();
                HttpReply reply = change(call, list);
                // The change works on a copy of the list. With ok() or a created record the copy
                // is stored, but after a 400 or 404 it is dropped and the stored barrel stays
                // unchanged.
                if (reply.status < 300) {
                    barrel.insert(key, list);
                    m_store->updateRecord(kind.record, barrelId, compact(barrel));
                }
                return reply;
            };
        };
        const auto push
            = [this, channel](const HttpCall& call, const QString& event, const QJsonValue& body) {
                  // Every path parameter (bid and any entry id) is copied into the event's
                  // parameters and passed to pushWrite along with the event name and body.
                  QJsonObject parameters;
                  for (auto it = call.parameters.cbegin(); it != call.parameters.cend(); ++it)
                      parameters.insert(it.key(), it.value());
                  pushWrite(call, channel + call.parameters.value(QStringLiteral("bid")), event,
                      parameters, body);
              };
        // Adds a record with a new identifier, after `valid` accepted its body.
        const auto create
            = [push, kind](const QString& what, std::function<bool(const QJsonObject&)> valid) {
                  // The stored record is the caller's body plus a new _id, which replaces any _id
                  // the body sent; the push and the reply both carry that full record.
                  return [push, kind, what, valid](HttpCall& call, QJsonArray& list) {
                      QJsonObject record;
                      if (!call.jsonObject(record) || !valid(record))
                          return badRequest(
                              QStringLiteral("The ") + what + QStringLiteral(" is incomplete."));
                      record.insert(QStringLiteral("_id"), newIdentifier());
                      list.append(record);
                      push(call, QStringLiteral("Create") + kind.event + what, record);
                      return HttpReply::json(QJsonDocument(record));
                  };
              };
        // Merges the body's keys into one record, found by the path parameter `idKey`.
        const auto update = [push, kind](const QString& what, const QString& idKey) {
            return [push, kind, what, idKey](HttpCall& call, QJsonArray& list) {
                // The entry is looked up before the body is parsed, so an unknown entry answers
                // 404 even when the body is malformed.
                const qsizetype at = indexOf(list, call.parameters.value(idKey));
                QJsonObject body;
                if (at < 0)
                    return notFound();
                if (!call.jsonObject(body))
                    return badRequest(QStringLiteral("The change is not a JSON object."));
                QJsonObject record = list.at(at).toObject();
                // Shallow merge: a sent key replaces the whole stored value, unsent keys are kept,
                // and _id is skipped so an entry cannot be renamed.
                for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
                    if (it.key() != QLatin1String("_id"))
                        record.insert(it.key(), it.value());
                }
                list.replace(at, record);
                // The event carries only the sent keys, not the merged record.
                push(call, QStringLiteral("Update") + kind.event + what, body);
                return ok();
            };
        };
        const auto remove = [push, kind](const QString& what, const QString& idKey) {
            return [push, kind, what, idKey](HttpCall& call, QJsonArray& list) {
                const qsizetype at = indexOf(list, call.parameters.value(idKey));
                if (at < 0)
                    return notFound();
                // Only the first entry with that id goes; the event body is empty because the path
                // parameters already name it.
                list.removeAt(at);
                push(call, QStringLiteral("Delete") + kind.event + what, QJsonObject {});
                return ok();
            };
        };
        // Removes every record the body's `key` list names.
        const auto removeListed = [push, kind](const QString& what, const QString& key) {
            return [push, kind, what, key](HttpCall& call, QJsonArray& list) {
                QJsonObject body;
                if (!call.jsonObject(body) || !body.value(key).isArray())
                    return badRequest(
                        QStringLiteral("Name the ") + key + QStringLiteral(" to delete."));
                // Unknown ids, and repeats of an id already removed, are skipped without error;
                // only a body without the array fails. Example: list [A,B] with body {"colors":
                // ["B","X"]} leaves [A].
                for (const QJsonValue& id : body.value(key).toArray()) {
                    const qsizetype at = indexOf(list, id.toString());
                    if (at >= 0)
                        list.removeAt(at);
                }
                push(call, QStringLiteral("Delete") + kind.event + what, body);
                return ok();
            };
        };
        // A colour needs a string name and numeric r, g, b and a.
        const auto validColor = [](const QJsonObject& color) {
            return color.value(QStringLiteral("name")).isString()
                && hasNumbers(color, { "r", "g", "b", "a" });
        };

        const QString colors = base + QStringLiteral("/colors");
        m_router.add("POST", colors, Access::Session,
            onList(QStringLiteral("colors"), create(QStringLiteral("Color"), validColor)));
        m_router.add("DELETE", colors, Access::Session,
            onList(QStringLiteral("colors"),
                removeListed(QStringLiteral("Color"), QStringLiteral("colors"))));
        // Before the single colour, whose identifier would match "order".
        m_router.add("PUT", colors + QStringLiteral("/order"), Access::Session,
            onList(QStringLiteral("colors"), [push, kind](HttpCall& call, QJsonArray& list) {
                QJsonObject body;
                if (!call.jsonObject(body) || !body.value(QStringLiteral("colors")).isArray())
                    return badRequest(QStringLiteral("Name the colours to move."));
                // Moves apply one after another, each on the list the previous move left. Example:
                // [A,B,C] with {"_id":"A","to":5} removes A to give [B,C], then inserts at
                // min(5,2)=2, giving [B,C,A].
                for (const QJsonValue& move : body.value(QStringLiteral("colors")).toArray()) {
                    const qsizetype at = indexOf(list, move[QStringLiteral("_id")].toString());
                    // A bad move stops the whole request with 400, and onList then discards the
                    // moves already applied because it stores only on success.
                    if (at < 0 || !move[QStringLiteral("to")].isDouble())
                        return badRequest(
                            QStringLiteral("Every move needs a listed colour and a place."));
                    const QJsonValue moved = list.at(at);
                    list.removeAt(at);
                    list.insert(
                        std::min<qsizetype>(move[QStringLiteral("to")].toInt(), list.size()),
                        moved);
                }
                push(call, QStringLiteral("Update") + kind.event + QStringLiteral("ColorsOrder"),
                    body);
                return ok();
            }));
        m_router.add("PUT", colors + QStringLiteral("/{cid}"), Access::Session,
            onList(
                QStringLiteral("colors"), update(QStringLiteral("Color"), QStringLiteral("cid"))));
        m_router.add("DELETE", colors + QStringLiteral("/{cid}"), Access::Session,
            onList(
                QStringLiteral("colors"), remove(QStringLiteral("Color"), QStringLiteral("cid"))));

        const QString textStyles = base + QStringLiteral("/textStyles");
        // A text style needs a string name and a numeric fontSize.
        const auto validTextStyle = [](const QJsonObject& style) {
            return style.value(QStringLiteral("name")).isString()
                && hasNumbers(style, { "fontSize" });
        };
        m_router.add("POST", textStyles, Access::Session,
            onList(
                QStringLiteral("textStyles"), create(QStringLiteral("TextStyle"), validTextStyle)));
        m_router.add("DELETE", textStyles, Access::Session,
            onList(QStringLiteral("textStyles"),
                removeListed(QStringLiteral("TextStyle"), QStringLiteral("textStyles"))));
        m_router.add("PUT", textStyles + QStringLiteral("/{tid}"), Access::Session,
            onList(QStringLiteral("textStyles"),
                update(QStringLiteral("TextStyle"), QStringLiteral("tid"))));
        m_router.add("DELETE", textStyles + QStringLiteral("/{tid}"), Access::Session,
            onList(QStringLiteral("textStyles"),
                remove(QStringLiteral("TextStyle"), QStringLiteral("tid"))));

        // The path is all lower case, unlike the record's key.
        const QString sections = base + QStringLiteral("/spacingsections");
        // Key of the inline list in the barrel record, shared by the section routes and the token
        // routes.
        const QString sectionsKey = QStringLiteral("spacingSections");
        m_router.add("POST", sections, Access::Session,
            onList(sectionsKey,
                create(QStringLiteral("SpacingSection"), [](const QJsonObject& section) {
                    // A new section must arrive with its spacingTokens array, which may be empty.
                    return section.value(QStringLiteral("name")).isString()
                        && section.value(QStringLiteral("spacingTokens")).isArray();
                })));
        m_router.add("PUT", sections + QStringLiteral("/{sid}"), Access::Session,
            onList(sectionsKey, update(QStringLiteral("SpacingSection"), QStringLiteral("sid"))));
        m_router.add("DELETE", sections + QStringLiteral("/{sid}"), Access::Session,
            onList(sectionsKey, remove(QStringLiteral("SpacingSection"), QStringLiteral("sid"))));

        // The tokens of one section: the same edits one level down.
        const auto onTokens = [](ListChange change) {
            // The section is found inside the already loaded section list, and a missing section
            // gives the same 404 as a missing token. The tokens are written back into the section
            // even when change failed, but onList then throws that copy away unsaved.
            return [change](HttpCall& call, QJsonArray& sectionList) {
                const qsizetype at
                    = indexOf(sectionList, call.parameters.value(QStringLiteral("sid")));
                if (at < 0)
                    return notFound();
                QJsonObject section = sectionList.at(at).toObject();
                QJsonArray tokens = section.value(QStringLiteral("spacingTokens")).toArray();
                HttpReply reply = change(call, tokens);
                section.insert(QStringLiteral("spacingTokens"), tokens);
                sectionList.replace(at, section);
                return reply;
            };
        };
        // For example api/styleguides/{bid}/spacingsections/{sid}/spacingtokens; events from these
        // routes are named like "CreateStyleguideSpacingToken".
        const QString tokens = sections + QStringLiteral("/{sid}/spacingtokens");
        m_router.add("POST", tokens, Access::Session,
            onList(sectionsKey,
                onTokens(create(QStringLiteral("SpacingToken"), [](const QJsonObject& token) {
                    // A token needs a string token and a numeric value.
                    return token.value(QStringLiteral("token")).isString()
                        && hasNumbers(token, { "value" });
                }))));
        m_router.add("PUT", tokens + QStringLiteral("/{tkid}"), Access::Session,
            onList(sectionsKey,
                onTokens(update(QStringLiteral("SpacingToken"), QStringLiteral("tkid")))));
        m_router.add("DELETE", tokens + QStringLiteral("/{tkid}"), Access::Session,
            onList(sectionsKey,
                onTokens(remove(QStringLiteral("SpacingToken"), QStringLiteral("tkid")))));

        // The signed-in user puts a barrel's suggestions aside; only for oneself.
        for (const QString& suggestions :
            { QStringLiteral("colors"), QStringLiteral("textStyles") }) {
            // Gives paths such as api/users/{uid}/projects/{bid}/suggestions/colors.
            m_router.add("DELETE",
                QStringLiteral("api/users/{uid}/") + kind.segment
                    + QStringLiteral("/{bid}/suggestions/") + suggestions,
                Access::Session, [this, kind](HttpCall& call) {
                    // Checks only that the path names the caller and that the caller belongs to
                    // the barrel; anyone else gets 404. The route changes no record and answers
                    // with an empty reply.
                    if (call.parameters.value(QStringLiteral("uid")) != call.userId
                        || !m_store->isMember(
                            kind.record, call.parameters.value(QStringLiteral("bid")), call.userId))
                        return notFound();
                    return HttpReply::empty();
                });
        }
    }
}

} // namespace Moxary::Standin
