#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Tarnwick {

// Objects read back from a keyed archive (the property-list archives that older documents embed
// as "_archive" Base64 text). Only the properties the text records use are kept.

struct ArchivedFontDescriptor
{
    std::optional<std::string> postscriptName;
    double pointSize = 0;
};

struct ArchivedColor
{
    enum class Model {
        gray,
        rgb,
        other,
    };
    Model model = Model::other;
    double white = 0;
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

struct ArchivedParagraphStyle
{
    std::int64_t alignment = 0;
    double minimumLineHeight = 0;
};

struct ArchivedURL
{
    std::optional<std::string> absoluteString;
};

struct ArchivedValue;
struct ArchivedDictionaryEntry;

// String-keyed, in archive order. The entries are a type of their own rather than a std::pair:
// a pair may not hold the still-incomplete ArchivedValue, while a vector may.
struct ArchivedDictionary
{
    std::vector<ArchivedDictionaryEntry> entries;

    const ArchivedValue* find(std::string_view key) const;
};

// An attributed string: its text (UTF-8) and attribute runs, whose ranges count UTF-16 code units.
struct ArchivedAttributedString
{
    struct Run
    {
        std::int64_t location = 0;
        std::int64_t length = 0;
        ArchivedDictionary attributes;
    };
    std::string string;
    std::vector<Run> runs;
};

struct ArchivedValue
{
    std::variant<std::monostate, bool, std::int64_t, double, std::string,
        std::vector<ArchivedValue>, ArchivedDictionary, ArchivedFontDescriptor, ArchivedColor,
        ArchivedParagraphStyle, ArchivedURL, ArchivedAttributedString>
        value;

    template <class T> const T* get() const { return std::get_if<T>(&value); }
};

struct ArchivedDictionaryEntry
{
    std::string first;
    ArchivedValue second;
};

} // namespace Tarnwick
