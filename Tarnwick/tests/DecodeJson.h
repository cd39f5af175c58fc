#pragma once

#include <Quendle/JsonDocument.h>

#include <string_view>

// Decodes one record from JSON text, as a test's table row spells it.
template <class T> T decodeJson(std::string_view json)
{
    Quendle::JsonDocument document(json);
    return document.root().decode<T>();
}

template <class T> bool decodes(std::string_view json)
{
    try {
        decodeJson<T>(json);
        return true;
    } catch (const Quendle::DecodingError&) {
        return false;
    }
}
