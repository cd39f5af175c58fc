#pragma once

#include "HTTPResponse.h"
#include "NetworkTransport.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Logging/NetworkLoggerEventMonitor.h>
#include <Moxary/Foundation/CancelableTask.h>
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
#include <type_traits>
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

    // The handle of a request in flight: a shared, copyable reference to it. Whether a handle
    // cancels when it is destroyed:
    // - `Request` never does. Dropping it leaves the request running to its completion, so a
    //   controller can send and forget; only `cancel()` calls it off.
    // - `ScopedTask` (a view's member holding the `Request`) cancels on destruction and when it is
    //   given another request. A view owns what it starts through it.
    // Either way the completion is bound to the context given when the request was sent.
    struct PendingRequest;
    class Request final : public CancelableTask
    {
    public:
        Request() = default;
        explicit Request(std::shared_ptr<PendingRequest> pending)
            : networkRequest(std::move(pending))
        { }
        // Aborts the exchange on the wire; the completion (if its context lives) then receives
        // the cancellation error. Nothing happens once the request has finished.
        void cancel() override;
        std::shared_ptr<PendingRequest> networkRequest;
    };

    // The client's own failures of a reply that arrived: `data`, the reply had no body where one
    // was needed; `object`, it had no value of the expected type where one was needed.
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

    // What to send. Every member has a default (which also keeps designated initializers free of
    // missing-initializer warnings), so callers name only what they set:
    // `{ .method = "POST", .path = QStringLiteral("urls"), .parameters = body }`.
    struct RequestDescription
    {
        QByteArray method = "GET";
        // Relative to the API base address, or an absolute address.
        QString path = {};
        // The query of a GET, the JSON body of any other method.
        std::optional<Parameters> parameters = {};
        Headers headers = {};
        // Statuses besides 204 and 205 whose empty reply is the decoder's empty value.
        QSet<int> emptyResponseCodes = {};
        // Logged with a decoding failure.
        Logger::UserInfo loggerInfo = {};
    };

    // Every request takes a context: its completion runs on the main thread only while the
    // context (and the client) lives, and is dropped otherwise. The context does not cancel the
    // exchange; a view that wants that keeps the returned handle in a `ScopedTask`. A null context
    // binds the completion to the client alone: only for process-wide controllers. A reply whose
    // completion is dropped still renews the token or signs out, as every reply from the API does.

    // A typed request: the value is decoded from the reply (on a worker thread when large).
    template <class T>
    Request send(const RequestDescription& description, ResponseDecoder<T> decoder,
        QObject* context, std::type_identity_t<std::function<void(NetworkResult<T>)>> completion)
    {
        return sendDecodable<T>(requestSpec(description), description, context, std::move(decoder),
            std::move(completion));
    }

    // A request whose answer is not read: success or an error value.
    using VoidCompletion = std::function<void(std::optional<Error>)>;
    Request send(
        const RequestDescription& description, QObject* context, VoidCompletion completion);

    // The raw body of the reply; an empty body is an error unless the status is 204 or 205.
    Request sendForData(const RequestDescription& description, QObject* context,
        std::function<void(NetworkResult<QByteArray>)> completion);

    // A GET on the API session written to the file `destination(response)` names.
    using DestinationRule = std::function<QString(const HTTPResponse&)>;
    Request download(const RequestDescription& description, DestinationRule destination,
        QObject* context, VoidCompletion completion);
    // A GET of an absolute URL on the plain session (no API headers, no logging), moved to
    // `filePath`, replacing a file there and creating missing folders.
    Request download(const QUrl& url, const Headers& headers, const QString& filePath,
        QObject* context, VoidCompletion completion);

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

    static QByteArray encodedQuery(const Parameters& parameters);

Q_SIGNALS:
    // For tests and diagnostics: every reply that finished (after redirects).
    void requestFinished();

private:
    // The type-erased core: sends, follows redirects, validates; `handler` runs on the main
    // thread with the outcome (never when the client is gone). Contexts are the callers' to check:
    // the error mapping runs whether or not anyone still waits for the answer.
    Request send(RequestSpec spec, std::function<void(RawOutcome)> handler);

    RequestSpec requestSpec(const RequestDescription& description) const;

    // For requests whose reply carries no value: the completion receives only the mapped error.
    Request sendExpectingNoValue(RequestSpec spec, QObject* context, VoidCompletion completion);

    using AnyDecoder = std::function<std::any(const QByteArray&)>;
    Request sendDecodableErased(RequestSpec spec, const RequestDescription& description,
        QObject* context, QString typeName, AnyDecoder decode, std::optional<std::any> emptyValue,
        std::function<void(std::variant<std::any, Error>)>);

    template <class T>
    Request sendDecodable(RequestSpec spec, const RequestDescription& description, QObject* context,
        ResponseDecoder<T> decoder, std::function<void(NetworkResult<T>)> completion)
    {
        AnyDecoder decode = [decode = decoder.decode](const QByteArray& bytes) -> std::any {
            return std::any(decode(bytes));
        };
        std::optional<std::any> empty;
        if (decoder.emptyValue)
            empty = std::any(*decoder.emptyValue);
        return sendDecodableErased(std::move(spec), description, context, decoder.typeName,
            std::move(decode), std::move(empty),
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
