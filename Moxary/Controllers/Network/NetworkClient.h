#pragma once

#include <Moxary/Foundation/CancelableTask.h>
#include "HTTPResponse.h"
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Logging/NetworkLoggerEventMonitor.h>
#include "NetworkTransport.h"

#include <Moxary/Foundation/Error.h>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace Moxary {

class APIRequestInterceptor;
class NetworkSessionContext;

// How a typed request turns reply bytes into a value. `decode` runs on a worker thread and throws
// (any std::exception) when the bytes are not the expected record; `emptyValue` is the value of a
// valid empty reply, for the few types that declare one.
template <class T> struct ResponseDecoder
{
    QString typeName;
    std::function<T(const QByteArray&)> decode;
    std::optional<T> emptyValue;
};

template <class T> using NetworkResult = std::variant<T, Error>;

// The one client of the service's HTTP API: builds addresses from paths, sends requests through
// the interceptor, validates, decodes off the GUI thread and maps failures to the error values
// the user reads. Every completion runs once, on the main thread, and only while the client lives.
class NetworkClient : public QObject
{
    Q_OBJECT

public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Parameters = QVariantMap;

    struct Configuration
    {
        std::shared_ptr<NetworkSessionContext> session;
        // The API base address; the API configuration controller's in the application.
        std::function<QUrl()> apiBaseURL;
        int requestTimeoutMilliseconds = 120'000;
        // The largest reply body of each kind of request.
        NetworkTransport::BodyLimits bodyLimits;
        // Gzip request bodies and keep credentials out of logs (release builds).
        std::optional<bool> releaseBuild;
        // Sentences of the error mapping.
        QString supportEmail = QStringLiteral("support@moxary.app");
        QString serviceDomain = QStringLiteral("moxary.app");
        QUrl supportSiteURL = QUrl(QStringLiteral("https://help.moxary.app/"));
    };

    // The handle of a request in flight.
    struct PendingRequest;
    class Request final : public CancelableTask
    {
    public:
        Request() = default;
        explicit Request(std::shared_ptr<PendingRequest> pending)
            : networkRequest(std::move(pending))
        { }
        void cancel() override;
        std::shared_ptr<PendingRequest> networkRequest;
    };

    // A success that carries no value.
    enum class ClientError { data, object };
    static Error clientError(ClientError error);

    static constexpr const char* unauthorizedNotification
        = "NetworkClientDidReceiveHTTPStatusCodeUnauthorizedNotification";

    explicit NetworkClient(Configuration configuration, QObject* parent = nullptr);
    ~NetworkClient() override;

    // The process-wide client, made on first use with the application's session and addresses.
    static NetworkClient& shared();
    // Installs the shared client's configuration before its first use (start-up, tests).
    static void configureShared(Configuration configuration);

    QString urlString(const QString& path) const;
    // An identifier as one path segment, so "/" or ".." in it cannot reach another endpoint.
    static QString pathSegment(const QString& identifier);
    static QString pathSegment(const std::string& identifier);

    // Typed requests (the value decoded on a worker thread).
    template <class T>
    Request get(const QString& path, const std::optional<Parameters>& parameters,
        const Headers& headers, const Logger::UserInfo& loggerInfo, ResponseDecoder<T> decoder,
        std::function<void(NetworkResult<T>)> completion)
    {
        return sendDecodable<T>(requestSpec("GET", path, parameters, headers), {}, loggerInfo,
            std::move(decoder), std::move(completion));
    }

    template <class T>
    Request post(const QString& path, const std::optional<Parameters>& parameters,
        const Headers& headers, const QSet<int>& emptyResponseCodes,
        const Logger::UserInfo& loggerInfo, ResponseDecoder<T> decoder,
        std::function<void(NetworkResult<T>)> completion)
    {
        return sendDecodable<T>(requestSpec("POST", path, parameters, headers), emptyResponseCodes,
            loggerInfo, std::move(decoder), std::move(completion));
    }

    template <class T>
    Request put(const QString& path, const std::optional<Parameters>& parameters,
        const Logger::UserInfo& loggerInfo, ResponseDecoder<T> decoder,
        std::function<void(NetworkResult<T>)> completion)
    {
        return sendDecodable<T>(requestSpec("PUT", path, parameters, {}), {}, loggerInfo,
            std::move(decoder), std::move(completion));
    }

    template <class T>
    Request deleteDecodable(const QString& path, const std::optional<Parameters>& parameters,
        ResponseDecoder<T> decoder, std::function<void(NetworkResult<T>)> completion)
    {
        return sendDecodable<T>(requestSpec("DELETE", path, parameters, {}), {}, {},
            std::move(decoder), std::move(completion));
    }

    // Requests whose answer is not read: success or an error value.
    using VoidCompletion = std::function<void(std::optional<Error>)>;
    Request post(const QString& path, const std::optional<Parameters>& parameters,
        VoidCompletion completion);
    Request put(const QString& path, const std::optional<Parameters>& parameters,
        VoidCompletion completion);
    Request deleteRequest(const QString& path, const std::optional<Parameters>& parameters,
        VoidCompletion completion);

    // The raw body of a GET.
    Request getData(const QString& path, const std::optional<Parameters>& parameters,
        const Headers& headers, const Logger::UserInfo& loggerInfo,
        std::function<void(NetworkResult<QByteArray>)> completion);

    // A GET on the API session written to the file `destination(response)` names.
    using DestinationRule = std::function<QString(const HTTPResponse&)>;
    Request download(const QString& path, DestinationRule destination, VoidCompletion completion);
    // A GET of an absolute URL on the plain session (no API headers, no logging), moved to
    // `filePath`, replacing a file there and creating missing folders.
    Request download(const QUrl& url, const Headers& headers, const QString& filePath,
        VoidCompletion completion);

    // Renews the token, announces an unauthorised reply and turns a failure into the error value
    // the user reads; none when there was no failure. Only replies from the API's own origin
    // renew the token or sign out.
    std::optional<Error> mapError(const std::optional<QByteArray>& body,
        const std::optional<HTTPResponse>& response, const std::optional<Error>& failure);

    // Outcome of one exchange before mapping.
    struct RawOutcome
    {
        std::optional<QByteArray> body; // present whenever an HTTP response arrived
        std::optional<HTTPResponse> response;
        std::optional<Error> failure;
    };

    enum class ParameterEncoding { urlQuery, jsonBody };
    struct RequestSpec
    {
        QByteArray method;
        QUrl url;
        std::optional<Parameters> parameters;
        ParameterEncoding encoding = ParameterEncoding::jsonBody;
        Headers headers;
        bool plainSession = false; // the process-wide default session: no interceptor, no log
        QString downloadPath; // write the body to this file instead of memory
        DestinationRule destination;
        bool rawData = false; // the body is data of its own (an image), not a model reply
    };

    // The type-erased core: sends, follows redirects, validates; `handler` runs on the main
    // thread with the outcome (never when the client is gone).
    Request send(RequestSpec spec, std::function<void(RawOutcome)> handler);

    static QByteArray encodedQuery(const Parameters& parameters);

Q_SIGNALS:
    // For tests and diagnostics: every reply that finished (after redirects).
    void requestFinished();

private:
    RequestSpec requestSpec(const QByteArray& method, const QString& path,
        const std::optional<Parameters>& parameters, const Headers& headers) const;

    // For requests whose reply carries no value: the completion receives only the mapped error.
    Request sendExpectingNoValue(RequestSpec spec, VoidCompletion completion);

    using AnyDecoder = std::function<std::any(const QByteArray&)>;
    Request sendDecodableErased(RequestSpec spec, QSet<int> emptyResponseCodes,
        Logger::UserInfo loggerInfo, QString typeName, AnyDecoder decode,
        std::optional<std::any> emptyValue, std::function<void(std::variant<std::any, Error>)>);

    template <class T>
    Request sendDecodable(RequestSpec spec, QSet<int> emptyResponseCodes,
        Logger::UserInfo loggerInfo, ResponseDecoder<T> decoder,
        std::function<void(NetworkResult<T>)> completion)
    {
        AnyDecoder decode = [decode = decoder.decode](const QByteArray& bytes) -> std::any {
            return std::any(decode(bytes));
        };
        std::optional<std::any> empty;
        if (decoder.emptyValue)
            empty = std::any(*decoder.emptyValue);
        return sendDecodableErased(std::move(spec), std::move(emptyResponseCodes),
            std::move(loggerInfo), decoder.typeName, std::move(decode), std::move(empty),
            [completion = std::move(completion)](std::variant<std::any, Error> result) {
                if (auto* error = std::get_if<Error>(&result))
                    completion(NetworkResult<T>(std::in_place_index<1>, std::move(*error)));
                else
                    completion(NetworkResult<T>(
                        std::in_place_index<0>, std::any_cast<T>(std::get<std::any>(result))));
            });
    }

    void start(std::shared_ptr<PendingRequest> pending);
    void finish(std::shared_ptr<PendingRequest> pending, NetworkTransport::Delivery delivery);
    void conclude(std::shared_ptr<PendingRequest> pending, RawOutcome outcome);

    Configuration m_configuration;
    bool m_release;
    std::unique_ptr<NetworkTransport> m_transport;
    std::unique_ptr<APIRequestInterceptor> m_interceptor;
    NetworkLoggerEventMonitor m_monitor;
};

} // namespace Moxary
