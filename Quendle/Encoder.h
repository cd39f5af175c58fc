#pragma once

// Writing model objects as JSON.
//
// A type writes its keys into the encoder it is given; keys come out in the order written, a later
// write to a key replaces the earlier value in place, an empty optional or a null shared_ptr writes
// nothing (null is never written), and NaN or an infinity raises EncodingError.
//
//     void Barrel::encode(Encoder& encoder) const
//     {
//         if (!m_id.isLocal())
//             encoder.encode("_id", m_id);
//         encoder.encode("name", m_name);
//         encoder.encode("description", m_description); // std::optional: written only when set
//         encoder.encode("sections", m_sections);       // vector<shared_ptr<Section>>
//         if (encoder.isForExtension())
//             encoder.encode("extra", m_extra);
//     }
//
// encode(value) and encode(key, value) take bool, integers, double, strings, Date (through the
// caller's date strategy), enumerations with EnumText texts, types with
// `void encode(Encoder&) const` (held directly or through std::shared_ptr), std::optional,
// std::vector and maps keyed by std::string or Identifier.

#include <Quendle/CodingFlags.h>
#include <Quendle/DateCoding.h>
#include <Quendle/EncodingError.h>
#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>
#include <Quendle/OutOfLine.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Quendle {

class Encoder;
struct EncodingContext;

// What a caller hands a top-level encode.
struct EncoderOptions
{
    UserInfo userInfo;
    DateEncodingStrategy dateStrategy = DateEncodingStrategy::applicationFormat();
};

template <class T>
concept EncodableType = requires(const T& value, Encoder& encoder)
{
    value.encode(encoder);
};

namespace detail {

template <class T> struct IsEncoderVector : std::false_type
{
};
template <class T, class A> struct IsEncoderVector<std::vector<T, A>> : std::true_type
{
};

template <class T>
concept EncoderStringKeyedMap = requires
{
    typename T::key_type;
    typename T::mapped_type;
}
&&(std::same_as<typename T::key_type,
       std::string> || std::same_as<typename T::key_type, Identifier>);

template <class T> struct IsAbsentable : std::false_type
{
};
template <class T> struct IsAbsentable<std::optional<T>> : std::true_type
{
};
template <class T> struct IsAbsentable<std::shared_ptr<T>> : std::true_type
{
};
template <class T> struct IsAbsentable<OutOfLine<T>> : std::true_type
{
};

} // namespace detail

class Encoder
{
public:
    // --- Keyed (this value becomes an object) ---
    template <class T> void encode(std::string_view key, const T& value)
    {
        if constexpr (detail::IsAbsentable<T>::value) {
            if (!value)
                return;
        }
        Encoder child = member(key);
        child.encode(value);
        child.finish();
    }

    void encode(std::string_view key, const char* value) { encode(key, std::string_view(value)); }

    // An object under a key (replacing what the key held). Valid until this encoder is written to
    // again.
    Encoder nested(std::string_view key);
    // Writes JSON text kept from a decode (Decoder::rawJson) under a key.
    void encodeRawJson(std::string_view key, std::string_view json);
    void remove(std::string_view key);

    // --- Unkeyed (this value becomes an array) ---
    template <class T> void append(const T& value)
    {
        Encoder child = appendedElement();
        child.encode(value);
        child.finish();
    }
    // A new element to write into. Valid until this encoder is written to again.
    Encoder appendNested();

    // --- Single value (this value becomes what is written) ---
    template <class T> void encode(const T& value);

    void encode(const char* value) { encodeString(value); }
    void encodeNull() = delete;
    void encodeBool(bool value);
    void encodeInt64(std::int64_t value);
    void encodeUInt64(std::uint64_t value);
    void encodeDouble(double value);
    void encodeString(std::string_view value);
    void encodeDate(Date value);
    void encodeRawJson(std::string_view json);
    // An empty object, also what a type that writes no key leaves behind.
    void encodeEmptyObject();
    void encodeEmptyArray();

    // --- Context ---
    const UserInfo& userInfo() const;
    bool flag(const CodingUserInfoKey& key) const;
    bool isForExtension() const;
    bool isForStorybookSuggestion() const;
    const DateEncodingStrategy& dateStrategy() const;
    std::vector<CodingKey> codingPath() const;

    EncodingError error(std::string debugDescription) const;

private:
    friend class JsonEncoder;

    Encoder member(std::string_view key);
    Encoder appendedElement();
    // A value that wrote nothing becomes an empty object, never null.
    void finish();

    void* m_value = nullptr; // the JSON value this encoder writes
    const EncodingContext* m_context = nullptr;
};

template <class T> void Encoder::encode(const T& value)
{
    if constexpr (std::same_as<T, bool>) {
        encodeBool(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        encodeInt64(value);
    } else if constexpr (std::is_integral_v<T>) {
        encodeUInt64(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        encodeDouble(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        encodeString(std::string_view(value));
    } else if constexpr (std::same_as<T, Date>) {
        encodeDate(value);
    } else if constexpr (TextEnum<T>) {
        encodeString(enumToText(value));
    } else if constexpr (detail::IsAbsentable<T>::value) {
        if (value)
            encode(*value);
    } else if constexpr (EncodableType<T>) {
        value.encode(*this);
        finish();
    } else if constexpr (detail::IsEncoderVector<T>::value) {
        encodeEmptyArray();
        for (const auto& element : value)
            append(element);
    } else if constexpr (detail::EncoderStringKeyedMap<T>) {
        encodeEmptyObject();
        for (const auto& [key, element] : value) {
            if constexpr (std::same_as<typename T::key_type, Identifier>)
                encode(std::string_view(key.rawValue), element);
            else
                encode(std::string_view(key), element);
        }
    } else {
        static_assert(sizeof(T) == 0, "Encoder cannot encode this type");
    }
}

} // namespace Quendle
