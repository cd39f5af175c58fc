/*
 * Formats a DecodingError's message. The constructor builds what() once from three parts: the
 * kind's name, then " at " and the path when the path is not empty, then the debug description.
 * codingPathText renders the same path again on demand.
 */
#include "DecodingError.h"

namespace Quendle {

namespace {

std::string pathText(const std::vector<CodingKey>& path)
{
    std::string text;
    for (const CodingKey& key : path) {
        // An index step appends "[n]" with no dot. A key step gets a dot only after earlier text,
        // so "screens", 2, "rect" gives "screens[2].rect".
        if (key.intValue) {
            text += '[';
            text += std::to_string(*key.intValue);
            text += ']';
        } else {
            if (!text.empty())
                text += '.';
            text += key.stringValue;
        }
    }
    return text;
}

} // namespace

std::string_view toString(DecodingError::Kind kind)
{
    switch (kind) {
    case DecodingError::Kind::keyNotFound:
        return "key not found";
    case DecodingError::Kind::valueNotFound:
        return "value not found";
    case DecodingError::Kind::typeMismatch:
        return "type mismatch";
    case DecodingError::Kind::dataCorrupted:
        return "data corrupted";
    }
    // Reached only for a value outside the four named kinds.
    return "decoding error";
}

DecodingError::DecodingError(
    Kind kind, std::vector<CodingKey> codingPath, std::string debugDescription)
    : m_kind(kind)
    , m_codingPath(std::move(codingPath))
    , m_debugDescription(std::move(debugDescription))
{
    m_what = std::string(toString(m_kind));
    if (!m_codingPath.empty())
        m_what += " at " + pathText(m_codingPath);
    m_what += ": " + m_debugDescription;
}

std::string DecodingError::codingPathText() const
{
    return pathText(m_codingPath);
}

} // namespace Quendle
