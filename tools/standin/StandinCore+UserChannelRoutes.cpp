#include "PushHub.h"
#include "SessionTokens.h"
#include "StandinCore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Standin {

void StandinCore::installUserChannelRoutes()
{
    using Access = Router::Access;
    // Another device ends a session: the token given (the one a client holds now) is revoked, and
    // the user's own channel hears "TerminateSession" naming its "jti", as the service tells every
    // client of the account which sessions ended.
    m_router.add("POST", QStringLiteral("control/act/terminate-session"), Access::Control, [this](HttpCall& call) {
        QJsonObject body;
        call.jsonObject(body);
        const QByteArray token = body.value(QStringLiteral("token")).toString().toUtf8();
        const auto claims = token.isEmpty()
            ? std::nullopt
            : m_tokens->verify(token, QDateTime::currentSecsSinceEpoch());
        if (!claims)
            return HttpReply::error(
                404, QStringLiteral("Not found"), QStringLiteral("No such session."));
        m_tokens->revoke(claims->tokenId);
        const QJsonArray tokenIds { QString::fromUtf8(claims->tokenId) };
        const QJsonObject data {
            { QStringLiteral("params"), QJsonObject { { QStringLiteral("uid"), claims->userId } } },
            { QStringLiteral("body"), QJsonObject { { QStringLiteral("tokenIds"), tokenIds } } },
        };
        m_push->trigger(QStringLiteral("private-user@") + claims->userId,
            QStringLiteral("TerminateSession"), QJsonDocument(data).toJson(QJsonDocument::Compact), {});
        return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("tokenIds"), tokenIds } }));
    });
}

} // namespace Moxary::Standin
