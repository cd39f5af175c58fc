/*
 * Reads a binary property list that holds a keyed archive, turns the archived object graph into an
 * ArchivedValue tree, and also decodes base64 text. BinaryPlist validates the trailer and then
 * decodes single objects on request by reference, bounds-checking every read. KeyedUnarchiver
 * walks from the "$top" root through the UIDs that index "$objects", and picks a conversion from
 * each object's class chain. An object of a class outside the handled set becomes an empty value
 * instead of failing. unarchive ties the two together and turns any exception thrown inside into
 * an empty result.
 */
#include "KeyedArchive.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <variant>

namespace Tarnwick {

// A linear scan that returns the first entry with the key, so with duplicate keys the earlier
// entry wins; a missing key gives null.
const ArchivedValue* ArchivedDictionary::find(std::string_view key) const
{
    for (const auto& [entryKey, value] : entries) {
        if (entryKey == key)
            return &value;
    }
    return nullptr;
}

// Accepts only the standard alphabet plus trailing "="; whitespace, line breaks and any other
// character fail. Empty text yields an empty byte vector.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text)
{
    // Unpadded or truncated input is refused. 8 characters give at most 6 bytes, and 7 characters
    // fail.
    if (text.size() % 4 != 0)
        return std::nullopt;
    const auto sextet = [](char character) -> int {
        if (character >= 'A' && character <= 'Z')
            return character - 'A';
        if (character >= 'a' && character <= 'z')
            return character - 'a' + 26;
        if (character >= '0' && character <= '9')
            return character - '0' + 52;
        if (character == '+')
            return 62;
        if (character == '/')
            return 63;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    // Three bytes per four characters is an upper bound; padding in the last group only shortens
    // the result.
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t index = 0; index < text.size(); index += 4) {
        const bool last = index + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int offset = 0; offset < 4; ++offset) {
            const char character = text[index + offset];
            // "=" counts as padding only in the third or fourth place of the last group. Anywhere
            // else it reaches sextet and fails.
            if (character == '=' && last && offset >= 2) {
                values[offset] = 0;
                ++padding;
                continue;
            }
            // Once padding has begun, a later ordinary character fails the whole decode, so a last
            // group "ab=c" is refused.
            if (padding) // data after padding
                return std::nullopt;
            values[offset] = sextet(character);
            if (values[offset] < 0)
                return std::nullopt;
        }
        // The four 6-bit values form a 24-bit group, which is read out as bytes from the high end.
        const std::uint32_t group
            = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        // One "=" leaves two bytes and two leave one. The low bits left over under the padding are
        // dropped unchecked.
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

namespace {

// --- Binary property lists ---

struct PlistUID
{
    // An index into the archive's "$objects" array, not a property-list object reference.
    std::uint64_t index = 0;
};

struct PlistObject;
using PlistArray = std::vector<std::size_t>; // object references
struct PlistDictionary
{
    // Key and value references in file order; each must still be resolved through
    // BinaryPlist::object.
    std::vector<std::pair<std::size_t, std::size_t>> entries; // key and value references
};

struct PlistObject
{
    // monostate stands for any type-0 marker other than true and false.
    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<std::uint8_t>,
        PlistUID, PlistArray, PlistDictionary>
        value;
};

class BinaryPlist
{
public:
    // Throws std::runtime_error on any malformation; every offset is bounds-checked.
    explicit BinaryPlist(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
        // The smallest accepted buffer is the 8-byte "bplist00" header plus the 32-byte trailer.
        if (bytes.size() < 40
            || std::string_view(reinterpret_cast<const char*>(bytes.data()), 8) != "bplist00")
            fail();
        // Trailer byte 6 gives the offset width and byte 7 the reference width. Then come the
        // big-endian 8-byte object count, the top object and the offset table's position. The
        // trailer's first six bytes are not read.
        const std::size_t trailer = bytes.size() - 32;
        m_offsetSize = bytes[trailer + 6];
        m_referenceSize = bytes[trailer + 7];
        m_count = readUnsigned(trailer + 8, 8);
        m_top = readUnsigned(trailer + 16, 8);
        m_offsetTable = readUnsigned(trailer + 24, 8);
        // These checks let later reads trust the table. Both widths must be 1 to 8, there must be
        // at least one object, and the top object must lie within the count. The offset table must
        // fit before the trailer with one entry per object, so 10 objects of offset width 2 need
        // 20 bytes there.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_referenceSize < 1 || m_referenceSize > 8
            || m_count == 0 || m_count > bytes.size() || m_top >= m_count
            || m_offsetTable >= trailer || (trailer - m_offsetTable) / m_offsetSize < m_count)
            fail();
    }

    std::size_t top() const { return static_cast<std::size_t>(m_top); }

    // Decodes the single object at reference without recursing. Collections come back as member
    // references for the caller to follow.
    PlistObject object(std::size_t reference) const
    {
        if (reference >= m_count)
            fail();
        std::size_t offset = readUnsigned(m_offsetTable + reference * m_offsetSize, m_offsetSize);
        // An object must start between the header and the offset table.
        if (offset < 8 || offset >= m_offsetTable)
            fail();
        const std::uint8_t marker = m_bytes[offset];
        const int type = marker >> 4;
        const int info = marker & 0x0F;
        ++offset;
        PlistObject result;
        switch (type) {
        case 0x0:
            // Info 8 is false and 9 is true; any other info leaves the value as monostate.
            if (info == 0x8 || info == 0x9)
                result.value = info == 0x9;
            return result;
        case 0x1:
            // Info n means 2^n bytes, so info 0 reads 1 byte and info 3 reads 8. Info above 3
            // fails.
            if (info > 3)
                fail();
            result.value = readSigned(offset, std::size_t(1) << info);
            return result;
        case 0x2: {
            // Reals are big-endian bit patterns. A 4-byte float is widened to double, and an
            // 8-byte real is copied as it is.
            if (info == 2) {
                const std::uint32_t raw = static_cast<std::uint32_t>(readUnsigned(offset, 4));
                float value;
                std::memcpy(&value, &raw, sizeof value);
                result.value = static_cast<double>(value);
            } else if (info == 3) {
                const std::uint64_t raw = readUnsigned(offset, 8);
                double value;
                std::memcpy(&value, &raw, sizeof value);
                result.value = value;
            } else {
                fail();
            }
            return result;
        }
        case 0x4: {
            // count may move offset past an extended length before the bytes are copied.
            const std::size_t length = count(info, offset);
            check(offset, length);
            result.value = std::vector<std::uint8_t>(
                m_bytes.begin() + offset, m_bytes.begin() + offset + length);
            return result;
        }
        case 0x5: {
            const std::size_t length = count(info, offset);
            check(offset, length);
            // The bytes are kept as they are, with no transcoding.
            result.value
                = std::string(reinterpret_cast<const char*>(m_bytes.data() + offset), length);
            return result;
        }
        case 0x6: {
            const std::size_t length = count(info, offset);
            // This length is checked before it is doubled, so the doubled length cannot overflow
            // in check.
            if (length > m_bytes.size() / 2)
                fail();
            check(offset, length * 2);
            icu::UnicodeString text;
            for (std::size_t index = 0; index < length; ++index)
                text.append(static_cast<char16_t>(readUnsigned(offset + index * 2, 2)));
            std::string utf8;
            text.toUTF8String(utf8);
            result.value = std::move(utf8);
            return result;
        }
        case 0x8:
            // A UID uses info plus one bytes, so info 0 reads a 1-byte index.
            result.value = PlistUID { readUnsigned(offset, static_cast<std::size_t>(info) + 1) };
            return result;
        case 0xA:
        // Sets are read exactly like arrays. Capping the length at the object count bounds the
        // allocation before any reference is read.
        case 0xC: {
            const std::size_t length = count(info, offset);
            if (length > m_count)
                fail();
            PlistArray array;
            for (std::size_t index = 0; index < length; ++index)
                array.push_back(readUnsigned(offset + index * m_referenceSize, m_referenceSize));
            result.value = std::move(array);
            return result;
        }
        case 0xD: {
            const std::size_t length = count(info, offset);
            if (length > m_count)
                fail();
            PlistDictionary dictionary;
            // All key references come first, then all value references, so entry i pairs reference
            // i with reference length plus i.
            for (std::size_t index = 0; index < length; ++index)
                dictionary.entries.emplace_back(
                    readUnsigned(offset + index * m_referenceSize, m_referenceSize),
                    readUnsigned(offset + (length + index) * m_referenceSize, m_referenceSize));
            result.value = std::move(dictionary);
            return result;
        }
        default:
            // Any other type, including dates, fails.
            fail();
        }
    }

private:
    [[noreturn]] static void fail() { throw std::runtime_error("malformed property list"); }

    // The check is written as a subtraction so that offset plus length is never computed and
    // cannot overflow.
    void check(std::size_t offset, std::size_t length) const
    {
        if (offset > m_bytes.size() || length > m_bytes.size() - offset)
            fail();
    }

    // Reads big-endian bytes; size 0 yields 0.
    std::uint64_t readUnsigned(std::size_t offset, std::size_t size) const
    {
        check(offset, size);
        if (size > 8)
            fail();
        std::uint64_t value = 0;
        for (std::size_t index = 0; index < size; ++index)
            value = (value << 8) | m_bytes[offset + index];
        return value;
    }

    std::int64_t readSigned(std::size_t offset, std::size_t size) const
    {
        // Integers shorter than 8 bytes are unsigned in this format; 8-byte ones are signed.
        return static_cast<std::int64_t>(readUnsigned(offset, size));
    }

    // The length of a data, string or collection object; moves `offset` past an extended length.
    std::size_t count(int info, std::size_t& offset) const
    {
        // Info below 15 is the length itself. Info 15 means an integer object follows: bytes 0x10
        // 0x28 give length 40 and move offset by 2.
        if (info != 0xF)
            return static_cast<std::size_t>(info);
        check(offset, 1);
        const std::uint8_t marker = m_bytes[offset];
        if ((marker >> 4) != 0x1 || (marker & 0x0F) > 3)
            fail();
        const std::size_t size = std::size_t(1) << (marker & 0x0F);
        const std::uint64_t length = readUnsigned(offset + 1, size);
        offset += 1 + size;
        // No length may exceed the whole buffer, which also bounds the cast below.
        if (length > m_bytes.size())
            fail();
        return static_cast<std::size_t>(length);
    }

    // Not owned: the bytes must outlive this object, and unarchive keeps both on its own stack.
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offsetSize = 0;
    std::size_t m_referenceSize = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_top = 0;
    std::uint64_t m_offsetTable = 0;
};

// --- The keyed archive's object graph ---

class KeyedUnarchiver
{
public:
    // The top object must be a dictionary with an "$objects" array and a "$top" dictionary whose
    // "root" is a UID. member fails otherwise, so the std::get calls below cannot throw.
    explicit KeyedUnarchiver(const BinaryPlist& plist)
        : m_plist(plist)
    {
        const PlistObject top = plist.object(plist.top());
        const auto* root = std::get_if<PlistDictionary>(&top.value);
        if (!root)
            fail();
        m_objects = std::get<PlistArray>(member<PlistArray>(*root, "$objects").value);
        const PlistObject topEntry = member<PlistDictionary>(*root, "$top");
        const auto& entries = std::get<PlistDictionary>(topEntry.value);
        const PlistObject rootReference = member<PlistUID>(entries, "root");
        m_root = std::get<PlistUID>(rootReference.value).index;
    }

    // Decoding starts at depth 0 from the root's index into "$objects".
    ArchivedValue root() { return value(m_root, 0); }

private:
    // Limits how deeply nested archived objects may go before the archive is refused.
    static constexpr int maxDepth = 64;
    // Shared objects are read once per use; this bounds what a graph built to fan out can cost.
    static constexpr std::size_t maxVisits = 100000;

    [[noreturn]] static void fail() { throw std::runtime_error("malformed keyed archive"); }

    // The referenced object must be a string, or the archive is refused.
    std::string string(std::size_t reference) const
    {
        const PlistObject object = m_plist.object(reference);
        if (const auto* text = std::get_if<std::string>(&object.value))
            return *text;
        fail();
    }

    // The member `key` of a property-list dictionary, which must be of type T.
    template <class T>
    PlistObject member(const PlistDictionary& dictionary, std::string_view key) const
    {
        // A missing key, a value of the wrong type, or any non-string key met before the match
        // fails. find, by contrast, skips non-string keys.
        for (const auto& [keyReference, valueReference] : dictionary.entries) {
            if (string(keyReference) == key) {
                PlistObject object = m_plist.object(valueReference);
                if (!std::holds_alternative<T>(object.value))
                    fail();
                return object;
            }
        }
        fail();
    }

    // Returns the first matching value as a raw property-list object, or nothing when the key is
    // absent.
    std::optional<PlistObject> find(const PlistDictionary& dictionary, std::string_view key) const
    {
        for (const auto& [keyReference, valueReference] : dictionary.entries) {
            const PlistObject keyObject = m_plist.object(keyReference);
            const auto* text = std::get_if<std::string>(&keyObject.value);
            if (text && *text == key)
                return m_plist.object(valueReference);
        }
        return std::nullopt;
    }

    // The archived object a UID member points to.
    std::optional<ArchivedValue> memberValue(
        const PlistDictionary& object, std::string_view key, int depth)
    {
        auto member = find(object, key);
        if (!member)
            return std::nullopt;
        // A UID is followed into "$objects" one level deeper. An inline value is converted with
        // plainValue.
        if (const auto* uid = std::get_if<PlistUID>(&member->value))
            return value(uid->index, depth + 1);
        return plainValue(*member, depth + 1);
    }

    // A missing key yields an empty list and a non-array value fails. Elements may be UIDs, which
    // are followed, or inline plain values.
    std::vector<ArchivedValue> uidList(
        const PlistDictionary& object, std::string_view key, int depth)
    {
        std::vector<ArchivedValue> result;
        auto member = find(object, key);
        if (!member)
            return result;
        const auto* references = std::get_if<PlistArray>(&member->value);
        if (!references)
            fail();
        for (const std::size_t reference : *references) {
            const PlistObject element = m_plist.object(reference);
            const auto* uid = std::get_if<PlistUID>(&element.value);
            result.push_back(uid ? value(uid->index, depth + 1) : plainValue(element, depth + 1));
        }
        return result;
    }

    // A missing key or a non-numeric value gives 0, so absence cannot be told apart from zero.
    double number(const PlistDictionary& object, std::string_view key) const
    {
        auto member = find(object, key);
        if (!member)
            return 0;
        if (const auto* integer = std::get_if<std::int64_t>(&member->value))
            return static_cast<double>(*integer);
        if (const auto* real = std::get_if<double>(&member->value))
            return *real;
        return 0;
    }

    // Only booleans, integers, reals and strings carry over. Data, UIDs, collections and null
    // markers give an empty ArchivedValue.
    ArchivedValue plainValue(const PlistObject& object, int)
    {
        ArchivedValue result;
        std::visit(
            [&result](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (
                    std::is_same_v<T,
                        bool> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, double> || std::is_same_v<T, std::string>)
                    result.value = value;
            },
            object.value);
        return result;
    }

    // Reads numbers written as text inside a data object, such as "0.5 0.25 1", which gives three
    // components. Parsing stops at the eighth number, at the first text that is not a number, or
    // at a NUL byte. Missing or non-data input gives none.
    static std::vector<double> componentsOf(const std::optional<PlistObject>& data)
    {
        std::vector<double> components;
        if (!data)
            return components;
        const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&data->value);
        if (!bytes)
            return components;
        const std::string text(bytes->begin(), bytes->end());
        const char* cursor = text.c_str();
        while (*cursor && components.size() < 8) {
            char* end = nullptr;
            const double value = std::strtod(cursor, &end);
            if (end == cursor)
                break;
            components.push_back(value);
            cursor = end;
        }
        return components;
    }

    // Depth grows by one through memberValue and uidList. Visits count every call during the whole
    // unarchive, repeats included. Exceeding either limit, or a reference outside "$objects",
    // fails.
    ArchivedValue value(std::uint64_t reference, int depth)
    {
        if (depth > maxDepth || reference >= m_objects.size() || ++m_visits > maxVisits)
            fail();
        // "$objects" holds property-list references, so a UID index is translated through it
        // before the object is read.
        const PlistObject object = m_plist.object(m_objects[reference]);
        const auto* dictionary = std::get_if<PlistDictionary>(&object.value);
        if (!dictionary) {
            // The "$null" string stands for nil and becomes an empty value.
            if (const auto* text = std::get_if<std::string>(&object.value);
                text && *text == "$null")
                return ArchivedValue {};
            return plainValue(object, depth);
        }
        // Every archived dictionary needs a "$class" UID that points to a class description
        // dictionary.
        const auto classMember = find(*dictionary, "$class");
        if (!classMember)
            fail();
        const auto* classUID = std::get_if<PlistUID>(&classMember->value);
        if (!classUID || classUID->index >= m_objects.size())
            fail();
        const PlistObject classObject = m_plist.object(m_objects[classUID->index]);
        const auto* classDictionary = std::get_if<PlistDictionary>(&classObject.value);
        if (!classDictionary)
            fail();
        // "$classes" lists the class names of the archived object. Without it the list stays empty
        // and the object decodes to an empty value.
        std::vector<std::string> classes;
        if (auto chain = find(*classDictionary, "$classes")) {
            if (const auto* names = std::get_if<PlistArray>(&chain->value)) {
                for (const std::size_t name : *names)
                    classes.push_back(string(name));
            }
        }
        const auto is = [&classes](std::string_view name) {
            return std::find(classes.begin(), classes.end(), name) != classes.end();
        };

        ArchivedValue result;
        // The checks run in this order and the first name found in the chain wins.
        if (is("NSAttributedString")) {
            result.value = attributedString(*dictionary, depth);
        } else if (is("NSDictionary")) {
            ArchivedDictionary entries;
            std::vector<ArchivedValue> keys = uidList(*dictionary, "NS.keys", depth);
            std::vector<ArchivedValue> values = uidList(*dictionary, "NS.objects", depth);
            // Keys and objects pair up by position, so their counts must match.
            if (keys.size() != values.size())
                fail();
            for (std::size_t index = 0; index < keys.size(); ++index) {
                // Entries whose key is not a string are dropped together with their value.
                if (const std::string* key = keys[index].get<std::string>())
                    entries.entries.push_back({ *key, std::move(values[index]) });
            }
            result.value = std::move(entries);
        } else if (is("NSArray")) {
            result.value = uidList(*dictionary, "NS.objects", depth);
        } else if (is("NSString")) {
            // The result is replaced by the plain string, so an archived string is
            // indistinguishable from an inline one.
            auto text = memberValue(*dictionary, "NS.string", depth);
            if (!text || !text->get<std::string>())
                fail();
            result = std::move(*text);
        } else if (is("NSColor")) {
            ArchivedColor color;
            // Spaces 1 and 2 read RGB and spaces 3 and 4 read gray. Any other space leaves a
            // default-constructed ArchivedColor.
            const auto space = static_cast<int>(number(*dictionary, "NSColorSpace"));
            if (space == 1 || space == 2) {
                const auto components = componentsOf(find(*dictionary, "NSRGB"));
                color.model = ArchivedColor::Model::rgb;
                // Missing components become 0 and a missing alpha becomes 1, so "0.2 0.4" gives
                // blue 0 and alpha 1.
                color.red = components.size() > 0 ? components[0] : 0;
                color.green = components.size() > 1 ? components[1] : 0;
                color.blue = components.size() > 2 ? components[2] : 0;
                color.alpha = components.size() > 3 ? components[3] : 1;
            } else if (space == 3 || space == 4) {
                const auto components = componentsOf(find(*dictionary, "NSWhite"));
                color.model = ArchivedColor::Model::gray;
                color.white = components.size() > 0 ? components[0] : 0;
                color.alpha = components.size() > 1 ? components[1] : 1;
            }
            result.value = color;
        } else if (is("NSFontDescriptor")) {
            ArchivedFontDescriptor descriptor;
            // The attributes must decode to a dictionary. The name and the size are each optional,
            // and an integer size is converted to double.
            if (auto attributes = memberValue(*dictionary, "NSFontDescriptorAttributes", depth)) {
                if (const auto* entries = attributes->get<ArchivedDictionary>()) {
                    if (const auto* name = entries->find("NSFontNameAttribute");
                        name && name->get<std::string>())
                        descriptor.postscriptName = *name->get<std::string>();
                    if (const auto* size = entries->find("NSFontSizeAttribute")) {
                        if (const auto* real = size->get<double>())
                            descriptor.pointSize = *real;
                        else if (const auto* integer = size->get<std::int64_t>())
                            descriptor.pointSize = static_cast<double>(*integer);
                    }
                }
            }
            result.value = descriptor;
        } else if (is("NSParagraphStyle")) {
            // Missing or non-numeric fields become 0.
            result.value = ArchivedParagraphStyle { static_cast<std::int64_t>(
                                                        number(*dictionary, "NSAlignment")),
                number(*dictionary, "NSMinLineHeight") };
        } else if (is("NSURL")) {
            ArchivedURL url;
            auto relative = memberValue(*dictionary, "NS.relative", depth);
            auto base = memberValue(*dictionary, "NS.base", depth);
            // The base's absolute string is prefixed with no separator added, so base "x/" and
            // relative "y" give "x/y". Without a relative string, absoluteString stays empty even
            // when a base exists.
            if (relative && relative->get<std::string>()) {
                std::string text = *relative->get<std::string>();
                if (base && base->get<ArchivedURL>() && base->get<ArchivedURL>()->absoluteString)
                    text = *base->get<ArchivedURL>()->absoluteString + text;
                url.absoluteString = std::move(text);
            }
            result.value = std::move(url);
        }
        return result;
    }

    // The runs are (length, attribute index) pairs of unsigned variable-length integers.
    ArchivedAttributedString attributedString(const PlistDictionary& object, int depth)
    {
        ArchivedAttributedString string;
        auto text = memberValue(object, "NSString", depth);
        if (!text || !text->get<std::string>())
            fail();
        string.string = *text->get<std::string>();
        // The length is counted in UTF-16 code units, and the run lengths below are measured
        // against it.
        const auto length
            = static_cast<std::int64_t>(icu::UnicodeString::fromUTF8(string.string).length());

        auto attributes = memberValue(object, "NSAttributes", depth);
        std::vector<ArchivedDictionary> dictionaries;
        // NSAttributes may be one dictionary or an array of dictionaries. Any non-dictionary
        // element fails, and any other value counts as no attributes.
        if (attributes) {
            if (const auto* single = attributes->get<ArchivedDictionary>())
                dictionaries.push_back(*single);
            else if (const auto* list = attributes->get<std::vector<ArchivedValue>>()) {
                for (const ArchivedValue& entry : *list) {
                    const auto* dictionary = entry.get<ArchivedDictionary>();
                    if (!dictionary)
                        fail();
                    dictionaries.push_back(*dictionary);
                }
            }
        }
        const auto info = find(object, "NSAttributeInfo");
        // Without NSAttributeInfo, one run covers the whole string with the first dictionary. An
        // empty string, or no attributes, gives no runs.
        if (!info) {
            if (!dictionaries.empty() && length > 0)
                string.runs.push_back({ 0, length, dictionaries.front() });
            return string;
        }
        std::vector<std::uint8_t> bytes;
        // A UID may point at a dictionary holding "NS.data" or at data directly, and inline data
        // is accepted as well. Any other inline type leaves bytes empty, so no runs are produced.
        if (const auto* uid = std::get_if<PlistUID>(&info->value)) {
            if (uid->index >= m_objects.size())
                fail();
            PlistObject data = m_plist.object(m_objects[uid->index]);
            if (const auto* dictionary = std::get_if<PlistDictionary>(&data.value)) {
                auto inner = find(*dictionary, "NS.data");
                if (!inner)
                    fail();
                data = *inner;
            }
            if (const auto* raw = std::get_if<std::vector<std::uint8_t>>(&data.value))
                bytes = *raw;
            else
                fail();
        } else if (const auto* raw = std::get_if<std::vector<std::uint8_t>>(&info->value)) {
            bytes = *raw;
        }
        std::size_t position = 0;
        // Each byte carries 7 bits, low group first, and its high bit means another byte follows:
        // 0x85 0x01 gives 5 + 1 × 128 = 133. At most nine bytes are read. Running out of bytes, or
        // a ninth byte that still continues, fails.
        const auto varint = [&]() {
            std::uint64_t value = 0;
            for (int shift = 0; shift < 63; shift += 7) {
                if (position >= bytes.size())
                    fail();
                const std::uint8_t byte = bytes[position++];
                value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
                if (!(byte & 0x80))
                    return value;
            }
            fail();
        };
        std::int64_t location = 0;
        while (position < bytes.size()) {
            const std::uint64_t runLength = varint();
            const std::uint64_t index = varint();
            // Each run must name an existing dictionary and fit in what remains of the string.
            // Runs need not reach the end of the string, and zero-length runs are accepted.
            if (index >= dictionaries.size()
                || runLength > static_cast<std::uint64_t>(length - location))
                fail();
            string.runs.push_back(
                { location, static_cast<std::int64_t>(runLength), dictionaries[index] });
            location += static_cast<std::int64_t>(runLength);
        }
        return string;
    }

    // Not owned: the property list must outlive the unarchiver.
    const BinaryPlist& m_plist;
    PlistArray m_objects;
    std::uint64_t m_root = 0;
    // Shared by all value calls of one unarchive and checked against maxVisits.
    std::size_t m_visits = 0;
};

} // namespace

// Every malformation, whether a fail() in either class or a std::exception from the library,
// becomes an empty result here. Callers never see the exceptions themselves.
std::optional<ArchivedValue> unarchive(std::span<const std::uint8_t> bytes)
{
    try {
        const BinaryPlist plist(bytes);
        KeyedUnarchiver unarchiver(plist);
        return unarchiver.root();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace Tarnwick
