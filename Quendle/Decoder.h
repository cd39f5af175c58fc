#pragma once

// Reading model objects from JSON.
//
// A model class (held by std::shared_ptr) has a factory; a value record has a plain decode:
//
//     class Screen : public VersionCollection
//     {
//     public:
//         static std::shared_ptr<Screen> decode(const Decoder& decoder)
//         {
//             auto screen = std::make_shared<Screen>();
//             screen->decodeFields(decoder); // the base reads the same object first
//             screen->m_name = decoder.decode<std::string>("name");               // required
//             screen->m_note = decoder.decodeIfPresent<std::string>("note");      // optional
//             screen->m_width = decoder.decodeIfPresent<double>("width", 0.0);    // with a default
//             screen->m_kind = decoder.decodeLenient<Kind>("kind", Kind::plain); // never fails
//             screen->m_sections = decoder.decodeIfPresent<std::vector<std::shared_ptr<Section>>>(
//                 "sections");                                                    // all or nothing
//             if (decoder.isFromImportSource())
//                 screen->m_id = Identifier::local();
//             screen->wireChildren(); // set the children's weak back-pointers last
//             return screen;
//         }
//         void encode(Encoder& encoder) const override
//         {
//             VersionCollection::encode(encoder);
//             encoder.encode("name", m_name);
//             encoder.encode("note", m_note); // an empty optional writes nothing
//         }
//     };
//
//     struct Range { static Range decode(const Decoder&); void encode(Encoder&) const; };
//
// decode<T> knows bool (JSON true/false only), integer types (a fraction or an out-of-range number
// is rejected), double, std::string, std::string_view (valid while the document lives), Date
// (through the caller's date strategy), enumerations with EnumText texts, types with
// `static T decode(const Decoder&)`, std::shared_ptr<T> of types with
// `static std::shared_ptr<T> decode(const Decoder&)`, std::optional<T> (null gives nullopt),
// std::vector<T> (all elements or an error) and maps keyed by std::string or Identifier.
//
// The read modes:
// - decode<T>(key): missing key, null or a wrong value throws DecodingError.
// - decodeIfPresent<T>(key [, default]): missing or null gives nullopt (or the default); a present
//   wrong value still throws.
// - decodeLenient<T>(key [, default]): any DecodingError raised anywhere inside the value gives
//   nullopt (or the default).
//
// A Decoder is a small view of one JSON value, valid while its JsonDocument lives; copies read the
// same value, so a subclass and its base can both read one object. The coding path of an error is
// worked out only when the error is raised, from the value each nesting level last read, so its
// cost follows the path's depth and not the number of siblings before it. Those levels are shared
// by all decoders of one document: a document is read by one thread at a time. Decoding nested
// deeper than maxNestingDepth levels fails with a DecodingError (data corrupted) instead of
// exhausting the stack.

#include <Quendle/CodingFlags.h>
#include <Quendle/DateCoding.h>
#include <Quendle/DecodingError.h>
#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>
#include <Quendle/LayerArena.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Quendle {

class Decoder;
class KeyedMembers;
class UnkeyedDecoder;
struct DecodingContext;

namespace detail {

// Room for one handle into a parsed document (a value or an iterator over an array or an
// object), so this header needs no parser header. Decoder.cpp checks at compile time that every
// handle type it keeps here fits and may be copied byte for byte.
struct alignas(8) JsonHandle
{
    unsigned char bytes[16] {};
};

template <class T> struct IsVector : std::false_type
{
};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type
{
};

template <class T> struct IsSharedPtr : std::false_type
{
};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
};

template <class T> struct IsOptional : std::false_type
{
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type
{
};

template <class T>
concept StringKeyedMap = requires
{
    typename T::key_type;
    typename T::mapped_type;
}
&&(std::same_as<typename T::key_type,
       std::string> || std::same_as<typename T::key_type, Identifier>);

// How many sibling values this thread has stepped over while working out coding paths. Paths are
// normally read off the positions decoding recorded on its way down; the siblings are scanned only
// for a decoder kept and used after its level moved on. A seam for tests, which check that raising
// many errors does not rescan their siblings.
std::size_t codingPathSiblingSteps();

// A key's length and three of its characters: keys of one object that differ rarely share all
// four, so a lookup mostly compares no key text but the one it finds.
constexpr std::uint32_t keyTag(std::string_view key)
{
    if (key.empty())
        return 0;
    const auto at = [key](std::size_t position) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(key[position]));
    };
    return static_cast<std::uint32_t>(key.size()) << 24 ^ at(0) << 16 ^ at(key.size() / 2) << 8
        ^ at(key.size() - 1);
}

// Which of 64 buckets a tag falls in.
constexpr unsigned keyTagBucket(std::uint32_t tag)
{
    return (tag * 0x9E3779B1u) >> 26;
}

} // namespace detail

// What a caller hands a top-level decode.
struct DecoderOptions
{
    UserInfo userInfo;
    DateDecodingStrategy dateStrategy = DateDecodingStrategy::applicationFormat();
};

enum class JsonType {
    null,
    boolean,
    number,
    string,
    array,
    object,
};

template <class T>
concept DecodableValue = requires(const Decoder& decoder)
{
    {
        T::decode(decoder)
        } -> std::same_as<T>;
};

template <class T>
concept DecodableClass = requires(const Decoder& decoder)
{
    {
        T::decode(decoder)
        } -> std::same_as<std::shared_ptr<T>>;
};

class Decoder
{
public:
    // Enough for layer trees of more than 256 levels (each level is an object and an array).
    static constexpr int maxNestingDepth = 600;

    // --- Keyed access (this value is an object) ---

    // The key is present, null or not.
    bool contains(std::string_view key) const;
    // The key is missing or null.
    bool isNullOrMissing(std::string_view key) const;

    template <class T> T decode(std::string_view key) const
    {
        if constexpr (detail::IsOptional<T>::value) {
            return decodeIfPresent<typename T::value_type>(key);
        } else {
            Decoder child = requiredMember(key);
            return child.decode<T>();
        }
    }

    template <class T> std::optional<T> decodeIfPresent(std::string_view key) const
    {
        Decoder child;
        if (!findMember(key, child) || child.isNull())
            return std::nullopt;
        return child.decode<T>();
    }

    template <class T> T decodeIfPresent(std::string_view key, T defaultValue) const
    {
        Decoder child;
        if (!findMember(key, child) || child.isNull())
            return defaultValue;
        return child.decode<T>();
    }

    template <class T> std::optional<T> decodeLenient(std::string_view key) const
    {
        try {
            return decodeIfPresent<T>(key);
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }

    template <class T> T decodeLenient(std::string_view key, T defaultValue) const
    {
        try {
            Decoder child;
            if (!findMember(key, child) || child.isNull())
                return defaultValue;
            return child.decode<T>();
        } catch (const DecodingError&) {
            return defaultValue;
        }
    }

    // The value under a key, which must be present and not null.
    Decoder nested(std::string_view key) const;
    // The value under a key, or nullopt when missing or null.
    std::optional<Decoder> nestedIfPresent(std::string_view key) const;
    // The array under a key, which must be present.
    UnkeyedDecoder nestedUnkeyed(std::string_view key) const;

    // The keys of this object in document order.
    std::vector<std::string_view> allKeys() const;

    // --- Unkeyed access (this value is an array) ---
    UnkeyedDecoder unkeyed() const;

    // --- Single-value access ---
    template <class T> T decode() const;

    JsonType type() const;
    bool isNull() const;
    bool decodeBool() const;
    std::int64_t decodeInt64() const;
    std::uint64_t decodeUInt64() const;
    double decodeDouble() const;
    std::string_view decodeStringView() const;
    std::string decodeString() const { return std::string(decodeStringView()); }
    Date decodeDate() const;
    // This value as minified JSON text, to keep a kind this version does not know.
    std::string rawJson() const;

    // --- Context ---
    const UserInfo& userInfo() const;
    bool flag(const CodingUserInfoKey& key) const;
    bool isFromImportSource() const;
    const DateDecodingStrategy& dateStrategy() const;
    int depth() const { return m_depth; }
    std::vector<CodingKey> codingPath() const;

    // --- Errors, raised with this decoder's coding path ---
    DecodingError error(DecodingError::Kind kind, std::string debugDescription) const;
    DecodingError dataCorruptedError(std::string debugDescription) const;
    DecodingError dataCorruptedError(std::string_view key, std::string debugDescription) const;
    // A raw value the type rejects: "Decoding <type> from “<text>” failed."
    DecodingError singleValueDecodingError(
        std::string_view typeName, std::string_view rawText) const;

    // Calls body(key, value) for every member of this object in document order.
    template <class F> void forEachMember(F&& body) const
    {
        forEachMemberImpl(&body, [](void* context, std::string_view key, const Decoder& value) {
            (*static_cast<std::remove_reference_t<F>*>(context))(key, value);
        });
    }

    // A model record read from this document, cut with its reference count from the document's
    // arena (see LayerArena) instead of being a heap allocation of its own: a document holds
    // many small records (colours, fills, text runs), and they live as long as its graph.
    template <class T, class... Arguments>
    std::shared_ptr<T> makeShared(Arguments&&... arguments) const
    {
        if (LayerArena* memory = arena())
            return std::allocate_shared<T>(
                LayerArena::Allocator<T>(*memory), std::forward<Arguments>(arguments)...);
        return std::make_shared<T>(std::forward<Arguments>(arguments)...);
    }

    Decoder() = default;

private:
    friend class UnkeyedDecoder;
    friend class KeyedMembers;
    friend class JsonDocument;
    // Cuts a document's layers from the document's arena.
    friend class Layer;

    bool findMember(std::string_view key, Decoder& out) const;
    // Makes out the decoder of the member value at a position of this object's document.
    void memberAt(std::size_t position, Decoder& out) const;
    // The arena of this decoder's document, made on first use; nullptr without a document.
    LayerArena* arena() const;
    // Notes this value as the one last read at its nesting level (see codingPath).
    void recordLevel(std::size_t position, std::size_t index) const;
    Decoder requiredMember(std::string_view key) const;
    void checkChildDepth() const;
    void forEachMemberImpl(
        void* context, void (*body)(void*, std::string_view, const Decoder&)) const;
    [[noreturn]] void throwIntegerOutOfRange() const;
    [[noreturn]] void throwUnknownEnumText(std::string_view typeName) const;

    template <class T> T decodeInteger() const;

    detail::JsonHandle m_value;
    const DecodingContext* m_context = nullptr;
    int m_depth = 0;
    // Where the next key lookup starts (the member after the last one found in this object, in
    // document order): decoders mostly read keys in document order. Copied and reset together
    // with m_value.
    mutable std::uint32_t m_nextMember = 0;
};

// Looks up a fixed list of keys of one object in a single pass over its members, for decoders
// that try many keys most objects lack (a layer tries about thirty and carries eight): each read
// then costs no lookup. Reads, results and errors are those of the Decoder's keyed calls with the
// same key; an object that repeats one of the listed keys (whose reads depend on the order of the
// lookups) or a value that is not an object is read through those keyed calls instead.
class KeyedMembers
{
public:
    static constexpr std::size_t maxKeys = 64;

    // Distinct keys, in slot order; the texts must outlive the list (string literals).
    class Keys
    {
    public:
        constexpr Keys(std::initializer_list<std::string_view> keys)
        {
            if (keys.size() > maxKeys)
                throw std::length_error("KeyedMembers::Keys holds at most 64 keys");
            for (const std::string_view key : keys) {
                const std::uint32_t tag = detail::keyTag(key);
                m_keys[m_count] = key;
                m_tags[m_count] = tag;
                // Appended to the end of its bucket's chain, so that chains list slots in order.
                std::uint8_t* link = &m_firstSlot[detail::keyTagBucket(tag)];
                while (*link)
                    link = &m_nextSlot[*link - 1];
                *link = static_cast<std::uint8_t>(m_count + 1);
                ++m_count;
            }
        }

        std::size_t size() const { return m_count; }
        std::string_view operator[](std::size_t slot) const { return m_keys[slot]; }

    private:
        friend class KeyedMembers;

        std::string_view m_keys[maxKeys] {};
        std::uint32_t m_tags[maxKeys] {};
        std::size_t m_count = 0;
        // The keys by their tag's bucket: the first slot of each bucket and the next slot in the
        // same bucket, each plus one (0 ends the chain).
        std::uint8_t m_firstSlot[64] {};
        std::uint8_t m_nextSlot[maxKeys] {};
    };

    KeyedMembers(const Decoder& object, const Keys& keys);

    template <class T> T decode(std::size_t slot) const
    {
        if constexpr (detail::IsOptional<T>::value) {
            return decodeIfPresent<typename T::value_type>(slot);
        } else {
            Decoder child;
            if (!member(slot, child))
                return m_object.decode<T>(m_keys[slot]); // raises the missing key's error
            if (child.isNull())
                throw child.error(
                    DecodingError::Kind::valueNotFound, "Expected a value but found null instead.");
            return child.decode<T>();
        }
    }

    template <class T> std::optional<T> decodeIfPresent(std::size_t slot) const
    {
        Decoder child;
        if (!member(slot, child) || child.isNull())
            return std::nullopt;
        return child.decode<T>();
    }

    template <class T> T decodeIfPresent(std::size_t slot, T defaultValue) const
    {
        Decoder child;
        if (!member(slot, child) || child.isNull())
            return defaultValue;
        return child.decode<T>();
    }

    template <class T> std::optional<T> decodeLenient(std::size_t slot) const
    {
        try {
            return decodeIfPresent<T>(slot);
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }

private:
    // The member under a key, as Decoder's lookup would find it.
    bool member(std::size_t slot, Decoder& out) const
    {
        if (!m_direct)
            return m_object.findMember(m_keys[slot], out);
        if (!((m_found >> slot) & 1))
            return false;
        m_object.memberAt(m_positions[slot], out);
        m_object.m_nextMember = m_indexes[slot] + 1; // later keyed lookups resume after it
        return true;
    }

    const Decoder& m_object;
    const Keys& m_keys;
    bool m_direct = false;
    std::uint64_t m_found = 0; // one bit per slot whose key the object has
    std::size_t m_positions[maxKeys]; // where each found key's value sits; unset without its bit
    std::uint32_t m_indexes[maxKeys]; // each found key's place among the object's members
};

// Reads the elements of one array in order.
class UnkeyedDecoder
{
public:
    std::size_t count() const { return m_count; }
    bool isAtEnd() const { return m_currentIndex >= m_count; }
    std::size_t currentIndex() const { return m_currentIndex; }

    // The next element; raises value-not-found at the end.
    Decoder next();
    template <class T> T decodeNext()
    {
        Decoder element = next();
        return element.template decode<T>();
    }

private:
    friend class Decoder;

    detail::JsonHandle m_iterator;
    Decoder m_source;
    std::size_t m_count = 0;
    std::size_t m_currentIndex = 0;
};

template <class T> T Decoder::decodeInteger() const
{
    if constexpr (std::is_signed_v<T>) {
        const std::int64_t value = decodeInt64();
        if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min())
            || value > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
            throwIntegerOutOfRange();
        return static_cast<T>(value);
    } else {
        const std::uint64_t value = decodeUInt64();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throwIntegerOutOfRange();
        return static_cast<T>(value);
    }
}

template <class T> T Decoder::decode() const
{
    if constexpr (std::same_as<T, bool>) {
        return decodeBool();
    } else if constexpr (std::is_integral_v<T>) {
        return decodeInteger<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(decodeDouble());
    } else if constexpr (std::same_as<T, std::string>) {
        return decodeString();
    } else if constexpr (std::same_as<T, std::string_view>) {
        return decodeStringView();
    } else if constexpr (std::same_as<T, Date>) {
        return decodeDate();
    } else if constexpr (TextEnum<T>) {
        if (auto value = enumFromText<T>(decodeStringView()))
            return *value;
        throwUnknownEnumText(enumTypeName<T>());
    } else if constexpr (detail::IsOptional<T>::value) {
        if (isNull())
            return std::nullopt;
        return decode<typename T::value_type>();
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        using Element = typename T::element_type;
        static_assert(DecodableClass<Element>,
            "a class needs static std::shared_ptr<T> decode(const Decoder&)");
        return Element::decode(*this);
    } else if constexpr (DecodableValue<T>) {
        return T::decode(*this);
    } else if constexpr (detail::IsVector<T>::value) {
        UnkeyedDecoder elements = unkeyed();
        T result;
        result.reserve(elements.count());
        while (!elements.isAtEnd())
            result.push_back(elements.template decodeNext<typename T::value_type>());
        return result;
    } else if constexpr (detail::StringKeyedMap<T>) {
        T result;
        forEachMember([&result](std::string_view key, const Decoder& value) {
            result.insert_or_assign(
                typename T::key_type(std::string(key)), value.decode<typename T::mapped_type>());
        });
        return result;
    } else {
        static_assert(sizeof(T) == 0, "Decoder cannot decode this type");
    }
}

} // namespace Quendle
