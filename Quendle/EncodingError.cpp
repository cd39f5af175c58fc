/*
 * Builds the what() text once: "invalid value", then " at " and the path when there is one, then
 * ": " and the description.
 */
#include "EncodingError.h"

namespace Quendle {

EncodingError::EncodingError(std::vector<CodingKey> codingPath, std::string debugDescription)
    : m_codingPath(std::move(codingPath))
    , m_debugDescription(std::move(debugDescription))
{
    m_what = "invalid value";
    std::string path;
    // Example: the keys "sections", index 0 and "name" give "sections[0].name"; an indexed key
    // never gets a dot before it.
    for (const CodingKey& key : m_codingPath) {
        if (key.intValue)
            path += '[' + std::to_string(*key.intValue) + ']';
        else
            path += (path.empty() ? "" : ".") + key.stringValue;
    }
    if (!path.empty())
        m_what += " at " + path;
    m_what += ": " + m_debugDescription;
}

} // namespace Quendle
