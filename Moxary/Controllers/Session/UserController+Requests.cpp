/*
 * Fetches two small per-user facts, the user's acquaintances and whether a survey may be shown.
 * Each uses a decoder that reads one key of the reply object. Replies go to the caller's context
 * object when one is given and to m_lifetime's otherwise. The acquaintances completion gets
 * exactly one of its two arguments.
 */
#include "UserController.h"

#include <Quendle/JsonDocument.h>
#include <Quendle/User.h>

namespace Moxary {

namespace {

// The value under one key of a reply object; a reply without the key is a decoding failure.
template <class T> ResponseDecoder<T> keyedDecoder(const char* typeName, const char* key)
{
    ResponseDecoder<T> decoder;
    decoder.typeName = QLatin1String(typeName);
    // key is captured as a pointer; both callers pass string literals. The survey reply, for
    // example, decodes canSurveyBeShown as a bool.
    decoder.decode = [key](const QByteArray& bytes) {
        const Quendle::JsonDocument document(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return document.root().decode<T>(key);
    };
    return decoder;
}

} // namespace

NetworkClient::Request UserController::fetchAcquaintances(NetworkClient& client, QObject* context,
    std::function<void(std::optional<Acquaintances>, std::optional<Error>)> completion)
{
    return client.send<Acquaintances>({ .path = QStringLiteral("users/acquaintances") },
        keyedDecoder<Acquaintances>("AcquaintancesResponse", "acquaintances"),
        context ? context : m_lifetime.get(),
        [completion = std::move(completion)](NetworkResult<Acquaintances> result) {
            if (!completion)
                return;
            if (auto* error = std::get_if<Error>(&result))
                completion(std::nullopt, *error);
            else
                completion(std::move(std::get<Acquaintances>(result)), std::nullopt);
        });
}

NetworkClient::Request UserController::fetchSurveyEligibility(NetworkClient& client,
    QObject* context, std::function<void(bool, std::optional<Error>)> completion)
{
    return client.send<bool>({ .path = QStringLiteral("users/surveys/delighted/info") },
        keyedDecoder<bool>("SurveyResponse", "canSurveyBeShown"),
        context ? context : m_lifetime.get(),
        [completion = std::move(completion)](NetworkResult<bool> result) {
            if (!completion)
                return;
            // A failure reports false together with the error, so false alone does not mean the
            // survey is unavailable.
            if (auto* error = std::get_if<Error>(&result))
                completion(false, *error);
            else
                completion(std::get<bool>(result), std::nullopt);
        });
}

} // namespace Moxary
