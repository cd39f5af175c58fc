/*
 * Preset scripted replies: each builds a ScriptedReply with a status and a compact JSON or HTML
 * body. singleSignOnRequired reuses error(), and stall() leaves the status at 0 so only its delay
 * takes effect.
 */
#include "ScriptedReply.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Standin {

ScriptedReply ScriptedReply::error(int status, const QString& title, const QString& message)
{
    ScriptedReply reply;
    reply.status = status;
    // Compact JSON with no spaces, e.g. {"title":"Not found","message":"No such user."}.
    reply.body = QJsonDocument(
        QJsonObject { { QStringLiteral("title"), title }, { QStringLiteral("message"), message } })
                     .toJson(QJsonDocument::Compact);
    return reply;
}

ScriptedReply ScriptedReply::multiFactor(const QByteArray& mfaToken, bool setupRequired)
{
    ScriptedReply reply;
    reply.status = 403;
    // The token goes in as a string and the flag as a JSON boolean:
    // {"token":"abc","mfaSetupRequired":true}.
    reply.body
        = QJsonDocument(QJsonObject { { QStringLiteral("token"), QString::fromUtf8(mfaToken) },
                            { QStringLiteral("mfaSetupRequired"), setupRequired } })
              .toJson(QJsonDocument::Compact);
    return reply;
}

ScriptedReply ScriptedReply::maintenance()
{
    ScriptedReply reply;
    reply.status = 503;
    reply.body = QByteArrayLiteral("<html><body>Down for maintenance</body></html>");
    // Set explicitly because this body is HTML, not the JSON error object the other presets send.
    reply.headers.append({ QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/html") });
    return reply;
}

ScriptedReply ScriptedReply::singleSignOnRequired()
{
    return error(428, QStringLiteral("Single sign-on required"),
        QStringLiteral("Your workspace requires you to log in with single sign-on."));
}

ScriptedReply ScriptedReply::stall(int milliseconds)
{
    ScriptedReply reply;
    // Status stays 0, so after the delay the normal answer is given.
    reply.delayMilliseconds = milliseconds;
    return reply;
}

} // namespace Moxary::Standin
