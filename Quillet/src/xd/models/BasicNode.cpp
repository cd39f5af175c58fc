/*
 * Implements the behaviour that node records share: the display name without the flatten prefix,
 * the exportability test, and random identifiers for new nodes. It also decodes the common members
 * and provides group checks for selection and bitmaps that ask each child in turn.
 */
#include "BasicNode.h"

#include "Node.h"
#include "NodeDecoding.h"

#include <cstdint>
#include <random>

namespace Quillet::xd::models {

bool hasFlattenPrefix(std::string_view storedName)
{
    return storedName.size() >= 3 && storedName.substr(0, 3) == "-g-";
}

std::string_view BasicNode::displayName() const
{
    const std::string_view stored = name;
    // Only one prefix is removed, so "-g--g-x" displays as "-g-x".
    return hasFlattenPrefix(stored) ? stored.substr(3) : stored;
}

bool BasicNode::isExportable() const
{
    // Written so that a NaN width or height fails its test.
    return markedForExport && visualBounds.w >= 1.0 && visualBounds.h >= 1.0;
}

std::string newIdentifier()
{
    // Each thread has its own generator, seeded once from random_device, so concurrent calls share
    // no state.
    thread_local std::mt19937_64 generator { std::random_device {}() };
    std::uint8_t bytes[16];
    // Two 64-bit draws fill the 16 bytes, with the lowest byte of each word first.
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t word = generator();
        for (int j = 0; j < 8; ++j)
            bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    // Sets the high nibble of byte 6 to 4 and the top two bits of byte 8 to 10, as a version-4
    // UUID requires.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return text;
}

// Returns false for a key it does not handle without reading anything, so the caller can read that
// member itself.
bool readBasicMember(BasicNode& node, std::string_view key, json::Decoder& decoder)
{
    if (key == "id")
        node.id = decoder.readString();
    else if (key == "bounds")
        node.bounds = Bounds::decode(decoder);
    else if (key == "visualBounds")
        node.visualBounds = Bounds::decode(decoder);
    else if (key == "name")
        node.name = decoder.readString();
    else if (key == "userNamed")
        node.userNamed = decoder.readBoolean();
    else if (key == "opacity")
        node.opacity = decoder.readNumber();
    else if (key == "visible")
        node.visible = decoder.readBoolean();
    else if (key == "selected")
        node.selected = decoder.readBoolean();
    else if (key == "markedForExport")
        node.markedForExport = decoder.readBoolean();
    else
        return false;
    return true;
}

bool GraphicalNode::hasBitmap() const
{
    return styles.fill && styles.fill->isEnabledImage();
}

bool GroupNode::containsSelected() const
{
    // A selected group counts without looking at its children.
    if (selected)
        return true;
    for (const Node& child : children) {
        if (child.isSelected())
            return true;
    }
    return false;
}

bool GroupNode::containsBitmap() const
{
    for (const Node& child : children) {
        if (child.hasBitmap())
            return true;
    }
    return false;
}

} // namespace Quillet::xd::models
