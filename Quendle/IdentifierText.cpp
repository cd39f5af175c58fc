/*
 * Fills an empty IdentifierText from a text, either inline or on the heap, and writes one to a
 * stream.
 */
#include "IdentifierText.h"

#include <ostream>

namespace Quendle {

void IdentifierText::assign(std::string_view text)
{
    if (text.size() <= inlineCapacity) {
        std::memcpy(m_bytes, text.data(), text.size());
        setInlineSize(text.size());
        return;
    }
    // A text of 40 bytes or more goes to a '\0'-ended heap block, and the block's address and
    // length are stored at the front.
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    const size_type size = text.size();
    std::memcpy(m_bytes, &copy, sizeof copy);
    std::memcpy(m_bytes + sizeof copy, &size, sizeof size);
    m_bytes[tagByte] = static_cast<char>(heapTag);
}

std::ostream& operator<<(std::ostream& stream, const IdentifierText& text)
{
    return stream << text.view();
}

} // namespace Quendle
