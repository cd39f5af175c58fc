#pragma once

#include <Quendle/Flow.h>

namespace Quendle {

class Color;
class Encoder;

// A named, coloured group of nodes of a flow board, which it names by
// identifier only.
class Flow::Group
{
public:
    Group(Identifier identifier, std::string name, std::shared_ptr<Color> color,
        std::optional<std::vector<Identifier>> nodes);
    ~Group();

    static std::shared_ptr<Group> decode(const Decoder& decoder);
    // Carries the name, colour and members only; the identifier travels in the
    // request path.
    void encode(Encoder& encoder) const;

    const Identifier& identifier() const { return m_identifier; }
    void setIdentifier(Identifier value) { m_identifier = std::move(value); }
    const std::string& name() const { return m_name; }
    void setName(std::string value) { m_name = std::move(value); }
    const std::shared_ptr<Color>& color() const { return m_color; }
    void setColor(std::shared_ptr<Color> value) { m_color = std::move(value); }
    const std::optional<std::vector<Identifier>>& nodes() const { return m_nodes; }
    void setNodes(std::optional<std::vector<Identifier>> value) { m_nodes = std::move(value); }
    // Set by the flow whose group list holds this group.
    std::shared_ptr<Flow> flow() const { return m_flow.lock(); }
    void setFlow(const std::shared_ptr<Flow>& flow) { m_flow = flow; }

private:
    Identifier m_identifier;
    std::string m_name;
    std::shared_ptr<Color> m_color;
    std::optional<std::vector<Identifier>> m_nodes;
    std::weak_ptr<Flow> m_flow;
};

} // namespace Quendle
