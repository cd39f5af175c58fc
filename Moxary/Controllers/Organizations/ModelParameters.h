#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/JSONEncoding.h>

#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>

#include <memory>
#include <string>
#include <string_view>

namespace Moxary {

// A JSON object text read back as request parameters. A model object always encodes to an
// object, so anything else is a programmer error and stops with `failureSentence`.
NetworkClient::Parameters parametersFromJSON(const std::string& json, const char* failureSentence);

// A model object in its own JSON form, with the service's date format, as request parameters.
template <class T>
NetworkClient::Parameters modelParameters(const T& value, const char* failureSentence)
{
    return parametersFromJSON(Quendle::encodeJson(value, makeJSONEncoderOptions(false, false)), failureSentence);
}

// Decodes a reply that is a value record (a create answer's `Partial`), held by a shared pointer so
// that it travels like the model records.
template <class T> ResponseDecoder<std::shared_ptr<T>> partialResponseDecoder(QString typeName)
{
    ResponseDecoder<std::shared_ptr<T>> decoder;
    decoder.typeName = std::move(typeName);
    decoder.decode = [](const QByteArray& bytes) {
        const Quendle::JsonDocument document(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return std::make_shared<T>(document.root().decode<T>());
    };
    return decoder;
}

} // namespace Moxary
