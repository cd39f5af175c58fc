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

// String-keyed, in archive order.
struct ArchivedDictionary
{
    std::vector<std::pair<std::string, ArchivedValue>> entries;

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

} // namespace Tarnwick
