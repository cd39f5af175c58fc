#pragma once

// Helpers shared by the decoders of the node records; not part of the model's interface.

#include "BasicNode.h"

#include <Quillet/src/json/Decoder.h>

#include <string_view>

namespace Quillet::xd::models {

// Reads one of the members that every node record shares; false when `key` is not one of them.
bool readBasicMember(BasicNode& node, std::string_view key, json::Decoder& decoder);

// Reads a node record of type R (object or array form). Members that every node shares are read
// here, the others by readOwn(record, key); a record lacking "id" gets a fresh identifier and one
// lacking "name" its default name. Every other member already holds its default.
template <class R, class ReadOwn>
R decodeNodeRecord(json::Decoder& decoder, const json::RecordShape& shape, ReadOwn&& readOwn)
{
    R record;
    const json::FieldSet seen = json::readRecord(decoder, shape, [&](std::size_t field) {
        const std::string_view key = shape.keys[field];
        if (!readBasicMember(record, key, decoder))
            readOwn(record, key);
    });
    if (!(seen & json::fieldBit(*shape.fieldOf("id"))))
        record.id = newIdentifier();
    if (!(seen & json::fieldBit(*shape.fieldOf("name"))))
        record.name = R::defaultName;
    return record;
}

template <class R> R makeDefaultNode()
{
    R record;
    record.id = newIdentifier();
    record.name = R::defaultName;
    return record;
}

template <class E, std::size_t N>
E readEnumOf(json::Decoder& decoder, const std::string_view (&names)[N])
{
    return static_cast<E>(decoder.readEnum(names));
}

} // namespace Quillet::xd::models
