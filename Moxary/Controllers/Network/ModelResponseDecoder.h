#pragma once

#include "NetworkClient.h"

#include <Quendle/JsonDocument.h>

#include <memory>
#include <string_view>

namespace Moxary {

// How a typed request decodes a reply into one of the model's records: strictly, with the
// model's own decoder and the service's date format. The decoder's error (which never quotes
// the value it was reading) becomes the request's decoding failure.
template <class T> ResponseDecoder<std::shared_ptr<T>> modelResponseDecoder(QString typeName)
{
    ResponseDecoder<std::shared_ptr<T>> decoder;
    decoder.typeName = std::move(typeName);
    decoder.decode = [](const QByteArray& bytes) {
        // A reply received with room to spare past its end is parsed where it lies, without a
        // second copy of what may be tens of megabytes.
        const Quendle::JsonDocument document(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            static_cast<std::size_t>(bytes.capacity()));
        return document.root().decode<std::shared_ptr<T>>();
    };
    return decoder;
}

// A reply record that is a value rather than a shared model object (a partial update, an answer
// record with a static `decode`), decoded the same strict way.
template <class T> ResponseDecoder<T> modelValueDecoder(QString typeName)
{
    ResponseDecoder<T> decoder;
    decoder.typeName = std::move(typeName);
    decoder.decode = [](const QByteArray& bytes) {
        const Quendle::JsonDocument document(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            static_cast<std::size_t>(bytes.capacity()));
        return document.root().decode<T>();
    };
    return decoder;
}

} // namespace Moxary
