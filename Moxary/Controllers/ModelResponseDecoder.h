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
        return Quendle::decodeJson<std::shared_ptr<T>>(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    };
    return decoder;
}

} // namespace Moxary
