#pragma once

#include <Moxary/Controllers/Network/HTTPResponse.h>
#include <Moxary/Foundation/Error.h>

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QNetworkAccessManager;

namespace Moxary {

// Obtains the signatures of private push channels in batches: one POST authorises every channel
// of a subscription, and the client's per-channel questions are then answered from memory. All
// on the GUI thread. While a renewal for a new connection is pending, per-channel questions wait
// for it.
class PusherAuthorizer : public QObject
{
    Q_OBJECT

public:
    using Result = std::variant<QStringList, Error>;
    using BatchCompletion = std::function<void(Result)>;
    // Maps a failed exchange to the error value the user reads, with the consequences the API
    // client gives every reply (ending the session on an unauthorised one).
    using ErrorMapper = std::function<std::optional<Error>(const std::optional<QByteArray>& body,
        const std::optional<HTTPResponse>& response, const std::optional<Error>& failure)>;

    struct Configuration
    {
        std::function<QUrl()> batchURL;
        // The signed-in user's token; none without one.
        std::function<std::optional<QString>()> token;
        // The current connection's socket id: a reply for another is not stored.
        std::function<std::optional<QString>()> currentSocketId;
        ErrorMapper mapError;
    };

    enum class ErrorCode { gettingUserToken = 1, staleSocket = 2 };
    static const QString errorDomain;
    static bool isStaleSocketError(const Error& error);

    explicit PusherAuthorizer(Configuration configuration, QObject* parent = nullptr);
    ~PusherAuthorizer() override;

    // One batch for these channels and this socket id. The completion gets the names whose
    // signature was stored, or an error; it runs on the GUI thread, later.
    void requestBatchAuthorization(
        const QString& socketId, const QStringList& channelNames, BatchCompletion completion);
    // The push client's question for one channel.
    void authorize(const QString& socketId, const QString& channelName,
        std::function<void(std::optional<QString>)> completion);
    // Renews every stored signature (and authorises `extraChannels` with them) for a new
    // socket id. False when nothing is stored and no extra channel is given: nothing is sent.
    bool refreshAuthenticationSecrets(const QString& socketId, const QStringList& extraChannels = {},
        BatchCompletion completion = {});
    void resetAuthenticationSecrets();

    bool isRefreshPending() const { return m_refreshPending; }
    qsizetype waitingAuthorizationCount() const { return m_waiting.size(); }
    qsizetype storedSecretCount() const { return m_secrets.size(); }

private:
    void answer(const QString& channelName, const std::function<void(std::optional<QString>)>& completion) const;
    void finishRefresh(bool succeeded);

    Configuration m_configuration;
    QNetworkAccessManager* m_network;
    QHash<QString, QString> m_secrets;
    bool m_refreshPending = false;
    quint64 m_refreshGeneration = 0;
    struct Waiting
    {
        QString channelName;
        std::function<void(std::optional<QString>)> completion;
    };
    std::vector<Waiting> m_waiting;
};

} // namespace Moxary
