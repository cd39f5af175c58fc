#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Barrel;
class Decoder;
class Dot;

// One board of a project: nodes joined by connectors, gathered in groups, with
// comment pins.
class Flow : public std::enable_shared_from_this<Flow>
{
    struct Passkey
    {
        explicit Passkey() = default;
    };

public:
    class Node;
    class ScreenNode;
    class VariantGroupNode;
    class LabelNode;
    class ShapeNode;
    class PlaceholderNode;
    class Screen;
    class VariantGroup;
    class Connector;
    class Group;

    using Nodes = std::vector<std::shared_ptr<Node>>;
    using Connectors = std::vector<std::shared_ptr<Connector>>;
    using Groups = std::vector<std::shared_ptr<Group>>;
    using Dots = std::vector<std::shared_ptr<Dot>>;

    Flow(Passkey, Identifier identifier, std::string name);
    ~Flow();

    static std::shared_ptr<Flow> create(Identifier identifier, std::string name,
        std::optional<Nodes> nodes, std::optional<Connectors> connectors,
        std::optional<Groups> groups, std::optional<Dots> dots);
    // A flow is only ever read; boards are changed through their own requests.
    static std::shared_ptr<Flow> decode(const Decoder& decoder);

    const Identifier& identifier() const { return m_identifier; }
    void setIdentifier(Identifier value) { m_identifier = std::move(value); }
    const std::string& name() const { return m_name; }
    void setName(std::string value) { m_name = std::move(value); }

    // Storing or changing a list points every element of it back to this flow.
    // Elements dropped from a list keep their reference.
    const std::optional<Nodes>& nodes() const { return m_nodes; }
    void setNodes(std::optional<Nodes> nodes);
    template <typename Change> void modifyNodes(Change&& change)
    {
        change(m_nodes);
        wireNodes();
    }
    const std::optional<Connectors>& connectors() const { return m_connectors; }
    void setConnectors(std::optional<Connectors> connectors);
    template <typename Change> void modifyConnectors(Change&& change)
    {
        change(m_connectors);
        wireConnectors();
    }
    const std::optional<Groups>& groups() const { return m_groups; }
    void setGroups(std::optional<Groups> groups);
    template <typename Change> void modifyGroups(Change&& change)
    {
        change(m_groups);
        wireGroups();
    }
    const std::optional<Dots>& dots() const { return m_dots; }
    void setDots(std::optional<Dots> dots);
    template <typename Change> void modifyDots(Change&& change)
    {
        change(m_dots);
        wireDots();
    }

    // Set by the barrel whose flow list holds this board.
    std::shared_ptr<Barrel> barrel() const { return m_barrel.lock(); }
    void setBarrel(const std::shared_ptr<Barrel>& barrel) { m_barrel = barrel; }

    // Kept by the application on the loaded board; never coded, never sent.
    // A board just added whose name is still being typed.
    bool isNewFlow = false;
    // The board the flow editor shows.
    bool isFlowSelected = false;
    // The board's nodes, connectors and groups have been fetched.
    bool isFlowDetailFetched = false;

private:
    void wireNodes();
    void wireConnectors();
    void wireGroups();
    void wireDots();

    Identifier m_identifier;
    std::string m_name;
    std::optional<Nodes> m_nodes;
    std::optional<Connectors> m_connectors;
    std::optional<Groups> m_groups;
    std::optional<Dots> m_dots;
    std::weak_ptr<Barrel> m_barrel;
};

} // namespace Quendle
