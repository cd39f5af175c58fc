#include "StandinCore.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace Moxary::Standin {

void StandinCore::installScreenInformationRoutes()
{
    // Short links of the screen and version links the inspector copies: the same long link always
    // gets the same short one. Only absolute web links are shortened.
    m_router.add("POST", QStringLiteral("api/urls"), Router::Access::Session, [](HttpCall& call) {
        QJsonObject body;
        if (!call.jsonObject(body) || !body.value(QStringLiteral("url")).isString())
            return HttpReply::error(400, QStringLiteral("Bad request"),
                QStringLiteral("Expected \"url\" as text."));
        const QUrl link(body.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        if (!link.isValid() || (link.scheme() != QLatin1String("https") && link.scheme() != QLatin1String("http"))
            || link.host().isEmpty())
            return HttpReply::error(400, QStringLiteral("Bad request"),
                QStringLiteral("Expected an absolute web link."));
        const QByteArray key = QCryptographicHash::hash(link.toString(QUrl::FullyEncoded).toUtf8(),
            QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(10);
        return HttpReply::json(QJsonDocument(QJsonObject {
            { QStringLiteral("url"), QStringLiteral("https://mxr.test/s/") + QString::fromLatin1(key) } }));
    });
}

} // namespace Moxary::Standin
