/*
 * Reads and writes a named, coloured group of a board. Decoding requires "_id", "name" and
 * "color", and takes the list of member node identifiers only if present. Encoding writes the
 * name, colour and members without the identifier.
 */
#include "FlowGroup.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

Flow::Group::Group(Identifier identifier, std::string name, std::shared_ptr<Color> color,
    std::optional<std::vector<Identifier>> nodes)
    : m_identifier(std::move(identifier))
    , m_name(std::move(name))
    , m_color(std::move(color))
    , m_nodes(std::move(nodes))
{ }

Flow::Group::~Group() = default;

std::shared_ptr<Flow::Group> Flow::Group::decode(const Decoder& decoder)
{
    auto identifier = decoder.decode<Identifier>("_id");
    auto name = decoder.decode<std::string>("name");
    auto color = decoder.decode<std::shared_ptr<Color>>("color");
    // An absent "nodes" leaves the member list empty-as-optional, which is different from an empty
    // array.
    auto nodes = decoder.decodeIfPresent<std::vector<Identifier>>("nodes");
    return std::make_shared<Group>(
        std::move(identifier), std::move(name), std::move(color), std::move(nodes));
}

void Flow::Group::encode(Encoder& encoder) const
{
    encoder.encode("name", m_name);
    encoder.encode("color", m_color);
    // The identifier read at decode is never written back here.
    encoder.encode("nodes", m_nodes);
}

} // namespace Quendle
