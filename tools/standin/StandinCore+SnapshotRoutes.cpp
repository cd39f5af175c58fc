/*
 * Serves stored snapshot documents and short links from the store's records. Snapshots are read by
 * identifier without a session. A signed-in caller creates short links, and an address that was
 * already shortened gets its existing code back. Links are read back publicly under s/{code}. Both
 * read routes answer 404 when the store's result is empty.
 */
#include "RandomSecret.h"
#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace Moxary::Standin {

namespace {

// Record kinds under which the store keeps snapshot documents and short-link entries; the routes
// below read and write only these two.
const QString snapshotKind = QStringLiteral("snapshot");
const QString shortLinkKind = QStringLiteral("shortLink");

HttpReply notFound(const QString& what)
{
    return HttpReply::error(404, QStringLiteral("Not found"), QStringLiteral("No such %1.").arg(what));
}

} // namespace

void StandinCore::installSnapshotRoutes()
{
    using Access = Router::Access;

    // A version's whole snapshot document (layers, grid, links, tiling), as the content-delivery
    // network serves it: by the address the version names, without a session.
    m_router.add("GET", QStringLiteral("snapshots/{id}"), Access::Public, [this](HttpCall& call) {
        // The stored JSON text goes out as it is, without parsing, so the reply is the record byte
        // for byte.
        const QByteArray json = m_store->record(snapshotKind, call.parameters.value(QStringLiteral("id")));
        if (json.isEmpty())
            return notFound(QStringLiteral("snapshot"));
        return HttpReply::jsonText(json);
    });

    // Short links: one code per address asked for, kept for the running stand-in. Only web
    // addresses are shortened; the short address reads back what it stands for.
    m_router.add("POST", QStringLiteral("api/urls"), Access::Session, [this](HttpCall& call) {
        QJsonObject body;
        const QString address
            = call.jsonObject(body) ? body.value(QStringLiteral("url")).toString() : QString();
        const QUrl url(address, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return HttpReply::error(400, QStringLiteral("Bad request"),
                QStringLiteral("{\"url\": an http or https address}"));
        QString code;
        for (const QByteArray& json : m_store->records(shortLinkKind)) {
            const QJsonObject entry = QJsonDocument::fromJson(json).object();
            if (entry.value(QStringLiteral("url")).toString() == address)
                code = entry.value(QStringLiteral("_id")).toString();
        }
        if (code.isEmpty()) {
            // A fresh code is the hex text of randomSecret(5); it serves both as the record key
            // and as the entry's _id, which the scan above reads back on later calls.
            code = QString::fromLatin1(randomSecret(5).toHex());
            m_store->insertRecord(shortLinkKind, code, {},
                QJsonDocument(QJsonObject { { QStringLiteral("_id"), code },
                                  { QStringLiteral("url"), address } })
                    .toJson(QJsonDocument::Compact));
        }
        // The answer is the full short address, origin() + "/s/" + code, not the code alone.
        return HttpReply::json(QJsonDocument(QJsonObject {
            { QStringLiteral("url"), origin() + QStringLiteral("/s/") + code } }));
    });
    m_router.add("GET", QStringLiteral("s/{code}"), Access::Public, [this](HttpCall& call) {
        // Reading a link returns the stored entry itself, {"_id", "url"}, as JSON rather than a
        // redirect.
        const QByteArray json = m_store->record(shortLinkKind, call.parameters.value(QStringLiteral("code")));
        if (json.isEmpty())
            return notFound(QStringLiteral("link"));
        return HttpReply::jsonText(json);
    });
}

} // namespace Moxary::Standin
