#include "StandinCore.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace Moxary::Standin {

// Short links of web links ("Copy Version Web Link"): the same link always gets the same short
// one, on this stand-in's own origin.
void StandinCore::installVersionRoutes()
{
    using Access = Router::Access;
    m_router.add("POST", QStringLiteral("api/urls"), Access::Session, [this](HttpCall& call) {
        QJsonObject body;
        if (!call.jsonObject(body) || !body.value(QStringLiteral("url")).isString())
            return HttpReply::error(
                400, QStringLiteral("Bad request"), QStringLiteral("Expected \"url\" as text."));
        const QUrl link(body.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        if (!link.isValid() || (link.scheme() != QLatin1String("http") && link.scheme() != QLatin1String("https")))
            return HttpReply::error(
                400, QStringLiteral("Bad request"), QStringLiteral("Expected an http(s) address."));
        const QByteArray digest
            = QCryptographicHash::hash(link.toEncoded(), QCryptographicHash::Sha256).toHex().left(10);
        return HttpReply::json(QJsonDocument(QJsonObject {
            { QStringLiteral("url"), origin() + QStringLiteral("/s/") + QString::fromLatin1(digest) } }));
    });
}

} // namespace Moxary::Standin
