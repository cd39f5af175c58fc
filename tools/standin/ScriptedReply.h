#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace Moxary::Standin {

// What the next call(s) to one method and path get instead of (or before) the normal answer.
// A status of 0 means "answer normally", which together with a delay makes a plain stall.
struct ScriptedReply
{
    int status = 0;
    QByteArray body = {};
    QList<QPair<QByteArray, QByteArray>> headers = {};
    int delayMilliseconds = 0;

    // {"title", "message"}: the service's ordinary error body.
    static ScriptedReply error(int status, const QString& title, const QString& message);
    // 403 with {"token", "mfaSetupRequired"}: the service demands a second factor.
    static ScriptedReply multiFactor(const QByteArray& mfaToken, bool setupRequired);
    // 503 with a body that is not an error object (maintenance pages are HTML).
    static ScriptedReply maintenance();
    // 428: the account must sign in through single sign-on.
    static ScriptedReply singleSignOnRequired();
    // Holds the reply back for the given time and then answers normally.
    static ScriptedReply stall(int milliseconds);
};

} // namespace Moxary::Standin
