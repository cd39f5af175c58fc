/*
 * Turns sent and finished HTTP exchanges into multi-line log messages for Logger and decides what
 * each build may show. A completion is logged when its response failed or while the process-wide
 * collect switch is on. completedMessage assembles the method, URL, headers, bodies, duration and
 * code line by line, and the level follows the build and the outcome. Release builds pass headers
 * through redactedHeaders, and bodies through decompression, maskedBody and a check on the URL's
 * words; debug builds follow the constructor's header and body flags. The collect start date is
 * the only shared state, and it sits behind a mutex.
 */
#include "NetworkLoggerEventMonitor.h"

#include <Moxary/Foundation/Gzip.h>
#include "Logger.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/TrueNow.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

namespace Moxary {

namespace {

// Guards collectStartDate; the two static accessors lock it, and every other reader goes through
// them.
QMutex collectMutex;
// Empty while collection is off; otherwise holds the moment it was switched on.
std::optional<QDateTime> collectStartDate;

// Compared without regard to case: HTTP/2 sends every header name in lower case, and a peer may
// spell a name any way it likes.
constexpr const char* neverLoggedHeaders[] = { "Moxary-Token", "Moxary-Socket-Id", "Authorization",
    "Proxy-Authorization", "Cookie", "Set-Cookie", "x-amz-security-token" };

const QString maskText = QStringLiteral("<redacted>");

// Substring test on the lower-cased key, so "accessToken", "x-password-hash" and "clientSecret"
// all match; a matching member is masked whole, whatever its value holds.
bool isSecretKey(const QString& key)
{
    const QString lower = key.toLower();
    return lower.contains(QLatin1String("token")) || lower.contains(QLatin1String("password"))
        || lower.contains(QLatin1String("secret")) || lower.contains(QLatin1String("stringtosign"))
        || lower.contains(QLatin1String("authorization"));
}

// Walks a JSON value depth-first on copies: object members with secret keys become the mask text,
// every other member and every array element is masked in turn, and scalars come back unchanged,
// so only secret keys nested inside arrays are hidden, never bare elements.
QJsonValue masked(const QJsonValue& value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = isSecretKey(it.key()) ? QJsonValue(maskText) : masked(it.value());
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = masked(*it);
        return array;
    }
    return value;
}

// Case-insensitive search of the whole encoded URL, query included, so ".../oauth/token" or
// "?next=login" both count; bodies of such requests stay out of release logs.
bool containsCredentialWord(const QUrl& url)
{
    const QString text = url.toString(QUrl::FullyEncoded);
    return text.contains(QLatin1String("login"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("auth"), Qt::CaseInsensitive);
}

} // namespace

// Without an explicit build flag the running build decides; passing one lets either path run in
// any build.
NetworkLoggerEventMonitor::NetworkLoggerEventMonitor(
    bool includesBody, bool includesHeaders, std::optional<bool> releaseBuild)
    : m_includesBody(includesBody)
    , m_includesHeaders(includesHeaders)
    , m_release(releaseBuild.value_or(ApplicationIdentity::isReleaseBuild()))
{ }

bool NetworkLoggerEventMonitor::isCollectingAllNetworkLogs()
{
    const auto start = collectAllNetworkLogsStartDate();
    if (!start)
        return false;
    // A start 90,000 s ago gives 25 and stops collecting; a start in the future gives a negative
    // span, which always divides to less than 25 and so counts as collecting.
    const qint64 seconds = start->secsTo(TrueNow::now());
    // Whole hours, so 24 h 59 min still counts as collecting.
    return seconds / 3600 < 25;
}

// After the window has run out, a toggle starts a fresh 25-hour window rather than clearing the
// date.
void NetworkLoggerEventMonitor::toggleCollectAllNetworkLogs()
{
    if (isCollectingAllNetworkLogs())
        setCollectAllNetworkLogsStartDate(std::nullopt);
    else
        setCollectAllNetworkLogsStartDate(TrueNow::now());
}

std::optional<QDateTime> NetworkLoggerEventMonitor::collectAllNetworkLogsStartDate()
{
    QMutexLocker locker(&collectMutex);
    return collectStartDate;
}

void NetworkLoggerEventMonitor::setCollectAllNetworkLogsStartDate(std::optional<QDateTime> date)
{
    QMutexLocker locker(&collectMutex);
    collectStartDate = std::move(date);
}

// Keeps the order and any duplicates of the remaining headers; names match whatever their case, so
// "cookie" and "COOKIE" are both dropped.
NetworkLoggerEventMonitor::Headers NetworkLoggerEventMonitor::redactedHeaders(
    const Headers& headers)
{
    Headers result;
    for (const auto& header : headers) {
        bool hidden = false;
        for (const char* name : neverLoggedHeaders)
            hidden = hidden || header.first.compare(name, Qt::CaseInsensitive) == 0;
        if (!hidden)
            result.append(header);
    }
    return result;
}

QByteArray NetworkLoggerEventMonitor::maskedBody(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Valid JSON is masked and written back compactly, so its spacing differs from what was sent
    // even when nothing was secret.
    if (error.error == QJsonParseError::NoError) {
        const QJsonValue value = masked(
            document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
        return value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                                : QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    }
    // Storage answers a failed signature with XML that echoes the string to sign and its bytes.
    static const QRegularExpression echoed(
        QStringLiteral("<(StringToSign|StringToSignBytes|SignatureProvided|AWSAccessKeyId)>"
                       "[^<]*</\\1>"));
    QString text = QString::fromUtf8(body);
    // Cheap check before the regular expression: a body with neither tag prefix comes back as the
    // very bytes given.
    if (!text.contains(QLatin1String("<StringToSign")) && !text.contains(QLatin1String("<Signa")))
        return body;
    // The back-reference pairs each closing tag with its own opening tag; only the text between
    // them is replaced, e.g. <StringToSign>abc</StringToSign> becomes
    // <StringToSign><redacted></StringToSign>.
    text.replace(echoed, QStringLiteral("<\\1>") + maskText + QStringLiteral("</\\1>"));
    return text.toUtf8();
}

// Masks first, so every body shown goes through maskedBody; JSON is then pretty-printed, and bytes
// that are not valid UTF-8, such as binary payloads, yield none so callers leave the body line
// out.
std::optional<QString> NetworkLoggerEventMonitor::bodyText(const QByteArray& body)
{
    QByteArray bytes = maskedBody(body);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError) {
        // Qt never escapes "/" in JSON text.
        bytes = document.toJson(QJsonDocument::Indented).trimmed();
    }
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString NetworkLoggerEventMonitor::headersText(const Headers& headers)
{
    QStringList pairs;
    for (const auto& [name, value] : headers)
        pairs.append(QStringLiteral("\"%1\": \"%2\"")
                         .arg(QString::fromUtf8(name), QString::fromUtf8(value)));
    return QLatin1Char('[') + pairs.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Only debug builds log outgoing requests, and only with a method and a valid URL; headers and
// body follow the constructor's flags, and a body that is not valid UTF-8 is left out.
void NetworkLoggerEventMonitor::logSentRequest(const LoggedRequest& request) const
{
    if (m_release || request.method.isEmpty() || !request.url.isValid())
        return;
    QStringList lines { QStringLiteral("Network request sent"),
        QStringLiteral("Request Method = ") + QString::fromLatin1(request.method),
        QStringLiteral("Request URL = ") + request.url.toString(QUrl::FullyEncoded) };
    if (m_includesHeaders)
        lines.append(QStringLiteral("Request Headers = ") + headersText(request.headers));
    if (m_includesBody && request.body) {
        auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(*request.body);
        if (!decoder.hasError())
            lines.append(QStringLiteral("Request Body = ") + text);
    }
    Logger::log(Logger::Level::debug, lines.join(QLatin1Char('\n')));
}

void NetworkLoggerEventMonitor::logCompletedRequest(const Completion& completion) const
{
    // A response with a positive status that is not successful counts as failed; a transport
    // failure with no response, or status 0, does not, and is logged only while collecting.
    const bool failed = completion.response && completion.response->statusCode > 0
        && !completion.response->isSuccessful();
    if (!failed && !isCollectingAllNetworkLogs())
        return;
    const QString message = completedMessage(completion, failed);
    // Debug builds log everything at debug level; in release a failure is an error, carrying the
    // Error when there is one, and a success logged only because collection is on is a warning.
    // E.g. release with 404 gives error, release with 200 while collecting gives warning.
    if (!m_release) {
        Logger::log(Logger::Level::debug, message);
    } else if (failed) {
        if (completion.error)
            Logger::log(Logger::Level::error, message, *completion.error);
        else
            Logger::log(Logger::Level::error, message);
    } else {
        Logger::log(Logger::Level::warning, message);
    }
}

QString NetworkLoggerEventMonitor::completedMessage(const Completion& completion, bool failed) const
{
    QStringList lines {
        QStringLiteral("Network Request ")
            + (failed ? QStringLiteral("failed") : QStringLiteral("completed")),
    };
    // False without a request or with a URL naming login or auth; release builds show bodies only
    // when this holds, and ignore m_includesBody.
    const bool bodiesAllowedByURL = completion.request && completion.request->url.isValid()
        && !containsCredentialWord(completion.request->url);

    if (const auto& request = completion.request) {
        if (!request->method.isEmpty())
            lines.append(
                QStringLiteral("Request Method = ") + QString::fromLatin1(request->method));
        if (request->url.isValid())
            lines.append(
                QStringLiteral("Request URL = ") + request->url.toString(QUrl::FullyEncoded));
        // Release builds always show headers, minus the credential ones, whatever
        // m_includesHeaders says; debug builds show them unredacted, and only when asked.
        const Headers headers = m_release ? redactedHeaders(request->headers)
                                          : (m_includesHeaders ? request->headers : Headers {});
        if (!headers.isEmpty())
            lines.append(QStringLiteral("Request Headers = ") + headersText(headers));
        if (request->body) {
            std::optional<QByteArray> bytes = *request->body;
            // The second argument is 16 × 1024 × 1024 = 16,777,216 bytes; when decompress yields
            // none, the body line is left out.
            if (m_release && Gzip::looksCompressed(*bytes))
                bytes = Gzip::decompress(*bytes, 16 * 1024 * 1024);
            else if (m_release)
                bytes.reset(); // release bodies are always compressed; anything else is no body
            if (bytes) {
                const auto text = bodyText(*bytes);
                if (text && (m_release ? bodiesAllowedByURL : m_includesBody))
                    lines.append(QStringLiteral("Request Body = ") + *text);
            }
        }
    }

    // Duration and error text appear only in debug builds; a duration of 0.25 prints as "0.2500
    // s", and no duration as "-".
    if (!m_release) {
        lines.append(QStringLiteral("Duration = ")
            + (completion.durationSeconds
                    ? QString::asprintf("%0.4f s", *completion.durationSeconds)
                    : QStringLiteral("-")));
        if (completion.error)
            lines.append(QStringLiteral("Error = ") + completion.error->description());
    }

    if (const auto& response = completion.response) {
        lines.append(QStringLiteral("Response Code = ") + QString::number(response->statusCode));
        const Headers headers = m_release ? redactedHeaders(response->headers)
                                          : (m_includesHeaders ? response->headers : Headers {});
        if (!headers.isEmpty())
            lines.append(QStringLiteral("Response Headers = ") + headersText(headers));
        // Empty or absent response bodies add no line; response bodies are never decompressed,
        // unlike release request bodies.
        if (completion.responseBody && !completion.responseBody->isEmpty()) {
            const auto text = bodyText(*completion.responseBody);
            if (text && (m_release ? bodiesAllowedByURL : m_includesBody))
                lines.append(QStringLiteral("Response Body = ") + *text);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace Moxary
