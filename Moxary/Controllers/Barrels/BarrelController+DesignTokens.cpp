/*
 * Reads a barrel's design tokens from the service and fetches storage credentials for exporting
 * barrels. fetchDesignTokens returns the tokens as text, and downloadDesignTokens saves them to a
 * file in a folder. Both refuse barrels the controller does not hold. fetchExportCredentials asks
 * for credentials that cover a set of projects and styleguides, and parses the answer with
 * decodeCredentials.
 */
#include "BarrelController.h"

#include "BarrelActionRequests.h"
#include "DesignTokenFileName.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <Quendle/DateCoding.h>

#include <set>
#include <stdexcept>

namespace Moxary {

using namespace BarrelActionRequests;

namespace {

// The flag adds the only query parameter, so the path ends in
// "designTokens?includeLinkedStyleguides=true".
QString designTokensPath(const Quendle::Barrel& barrel, const QString& tail, bool includeLinkedStyleguides)
{
    QString path = barrelPath(barrel, tail);
    if (includeLinkedStyleguides)
        path += QStringLiteral("?includeLinkedStyleguides=true");
    return path;
}

// The parse is strict: both keys must be strings, while sessionToken and expiration may be missing
// or null but otherwise must be text and a parseable date. Any breach throws std::runtime_error
// rather than returning partial credentials.
S3Credentials decodeCredentials(const QByteArray& bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (!document.isObject())
        throw std::runtime_error("The credentials are not a JSON object.");
    const QJsonObject object = document.object();
    const QJsonValue accessKey = object.value(QStringLiteral("accessKeyId"));
    const QJsonValue secret = object.value(QStringLiteral("secretAccessKey"));
    if (!accessKey.isString() || !secret.isString())
        throw std::runtime_error("The credentials lack \"accessKeyId\" or \"secretAccessKey\".");
    S3Credentials credentials;
    credentials.accessKey = accessKey.toString();
    credentials.secretAccessKey = secret.toString();
    if (const QJsonValue token = object.value(QStringLiteral("sessionToken")); token.isString())
        credentials.sessionToken = token.toString();
    else if (!token.isUndefined() && !token.isNull())
        throw std::runtime_error("\"sessionToken\" is not text.");
    if (const QJsonValue expiration = object.value(QStringLiteral("expiration")); !expiration.isUndefined() && !expiration.isNull()) {
        const auto date = expiration.isString()
            ? Quendle::parseApplicationDate(expiration.toString().toStdString())
            : std::nullopt;
        if (!date)
            throw std::runtime_error("\"expiration\" is not a date.");
        // The expiry keeps millisecond precision and is stored as UTC.
        credentials.expireDate = QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(date->time_since_epoch()).count(), Qt::UTC);
    }
    return credentials;
}

} // namespace

BarrelController::Task BarrelController::fetchDesignTokens(
    const std::shared_ptr<Quendle::Barrel>& barrel, bool includeLinkedStyleguides, TextCompletion completion)
{
    // A null barrel, or one the controller no longer holds, sends nothing and never calls the
    // completion.
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    auto sent = networkClient().sendForData(
        request("GET", designTokensPath(*barrel, QStringLiteral("designTokens"), includeLinkedStyleguides)),
        &m_replyContext, [completion = std::move(completion)](NetworkResult<QByteArray> result) {
            // Without a completion, the reply is dropped undecoded.
            if (!completion)
                return;
            if (const auto* error = std::get_if<Error>(&result)) {
                completion(std::nullopt, *error);
                return;
            }
            // Decoding is stateless and strict UTF-8: a body with any invalid sequence fails as a
            // whole, with code -1, rather than passing on text that holds replacement characters.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = utf8.decode(std::get<0>(result));
            if (utf8.hasError()) {
                completion(std::nullopt,
                    Error(ApplicationIdentity::errorDomain(), -1, QStringLiteral("Encoding design tokens response failed.")));
                return;
            }
            completion(text, std::nullopt);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

BarrelController::Task BarrelController::downloadDesignTokens(const std::shared_ptr<Quendle::Barrel>& barrel,
    bool includeLinkedStyleguides, const QString& folder, Completion completion)
{
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    // The name is chosen when the reply arrives, with the barrel's name at that moment.
    auto destination = [barrel, folder](const HTTPResponse& response) {
        const auto suggested = response.header("Content-Disposition");
        // The name from Content-Disposition wins. A missing or unusable header falls back to a
        // name built from the barrel's name and today's date.
        const QString name = DesignTokenFileName::fromContentDisposition(suggested.value_or(QByteArray()))
                                 .value_or(DesignTokenFileName::fallback(barrel->name, QDate::currentDate()));
        return QDir(folder).absoluteFilePath(name);
    };
    auto sent = networkClient().download(
        request("GET", designTokensPath(*barrel, QStringLiteral("designTokens/download"), includeLinkedStyleguides)),
        std::move(destination), &m_replyContext, [completion = std::move(completion)](const std::optional<Error>& error) {
            if (completion)
                completion(error);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

BarrelController::Task BarrelController::fetchExportCredentials(
    const std::vector<std::shared_ptr<Quendle::Barrel>>& barrels, CredentialsCompletion completion)
{
    // Sets drop duplicate identifiers and keep them sorted. Null barrels are skipped, and anything
    // that is not a project counts as a styleguide.
    std::set<QString> projects;
    std::set<QString> styleguides;
    for (const auto& barrel : barrels) {
        if (!barrel)
            continue;
        const QString identifier = QString::fromStdString(barrel->identifier.rawValue);
        (classKind(*barrel).isProject() ? projects : styleguides).insert(identifier);
    }
    NetworkClient::Parameters body { { QStringLiteral("actions"),
        QVariantList { QStringLiteral("GetObject"), QStringLiteral("PutObject") } } };
    const auto list = [](const std::set<QString>& identifiers) {
        QVariantList values;
        for (const QString& identifier : identifiers)
            values.append(identifier);
        return values;
    };
    // Empty groups send no key, so an empty list of barrels asks for credentials with the actions
    // alone.
    if (!projects.empty())
        body.insert(QStringLiteral("projects"), list(projects));
    if (!styleguides.empty())
        body.insert(QStringLiteral("styleguides"), list(styleguides));
    ResponseDecoder<S3Credentials> decoder;
    decoder.typeName = QStringLiteral("S3Credentials");
    // A throw from decodeCredentials is how a malformed answer reaches this decoder.
    decoder.decode = &decodeCredentials;
    auto sent = networkClient().send<S3Credentials>(request("POST", QStringLiteral("export/credentials"), body),
        std::move(decoder), &m_replyContext, [completion = std::move(completion)](NetworkResult<S3Credentials> result) {
            if (!completion)
                return;
            if (const auto* error = std::get_if<Error>(&result))
                completion(std::nullopt, *error);
            else
                completion(std::get<0>(result), std::nullopt);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

} // namespace Moxary
