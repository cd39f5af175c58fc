/*
 * Declares Flow::Connector with its nested end Point, NodePosition, Label and Partial types. It
 * also declares the EnumText tables that give the text each connector kind, end style and node
 * edge is read from and written as. A connector owns its ends, colour and label through shared_ptr
 * but holds its flow only as a weak_ptr, set by the flow's wiring. Changing a text in a table
 * changes the format on the wire.
 */
#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/Flow.h>
#include <Quendle/Geometry.h>

#include <cstdint>

namespace Quendle {

class Color;
class Encoder;

// A line on a flow board from one node to another.
class Flow::Connector
{
public:
    // These are written as "solid-line" and "dashed-line", following the table below.
    enum class Kind { solid, dashed };

    // One end of a connector: the node it is attached to and where on it.
    class Point
    {
    public:
        // Read leniently from "style", so an unknown text leaves the end without a style.
        enum class Style { arrow, point };

        class NodePosition
        {
        public:
            // Carried under the "side" key. An unknown side leaves the edge empty.
            enum class Edge { top, bottom, left, right };

            // The origin is stored whole, while it is coded as the separate "x" and "y" keys.
            NodePosition(Quendle::Point origin, std::optional<Edge> edge, std::int64_t dotIndex);

            static std::shared_ptr<NodePosition> decode(const Decoder& decoder);
            void encode(Encoder& encoder) const;

            const Quendle::Point& origin() const { return m_origin; }
            void setOrigin(Quendle::Point value) { m_origin = value; }
            const std::optional<Edge>& edge() const { return m_edge; }
            void setEdge(std::optional<Edge> value) { m_edge = value; }
            std::int64_t dotIndex() const { return m_dotIndex; }
            void setDotIndex(std::int64_t value) { m_dotIndex = value; }

        private:
            Quendle::Point m_origin;
            std::optional<Edge> m_edge;
            // Which dot on the node's edge the line meets. It has no default, so it is always
            // given by the constructor.
            std::int64_t m_dotIndex;
        };

        // nodePosition comes from a required key when decoded, but the constructor itself accepts
        // a null pointer.
        Point(Identifier nodeIdentifier, std::shared_ptr<NodePosition> nodePosition,
            std::optional<Style> style, std::optional<Identifier> layerSourceIdentifier);

        static std::shared_ptr<Point> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        const Identifier& nodeIdentifier() const { return m_nodeIdentifier; }
        void setNodeIdentifier(Identifier value) { m_nodeIdentifier = std::move(value); }
        const std::shared_ptr<NodePosition>& nodePosition() const { return m_nodePosition; }
        void setNodePosition(std::shared_ptr<NodePosition> value)
        {
            m_nodePosition = std::move(value);
        }
        const std::optional<Style>& style() const { return m_style; }
        void setStyle(std::optional<Style> value) { m_style = value; }
        const std::optional<Identifier>& layerSourceIdentifier() const
        {
            return m_layerSourceIdentifier;
        }
        void setLayerSourceIdentifier(std::optional<Identifier> value)
        {
            m_layerSourceIdentifier = std::move(value);
        }

    private:
        // The node is named by identifier only, and nothing here resolves it to a node object.
        Identifier m_nodeIdentifier;
        std::shared_ptr<NodePosition> m_nodePosition;
        std::optional<Style> m_style;
        // Empty when "layerSourceId" was absent. It is also left unwritten when local.
        std::optional<Identifier> m_layerSourceIdentifier;
    };

    // Text shown along the line.
    class Label
    {
    public:
        // The ratio of a label in the middle of its line.
        static constexpr double centerPositionRatio = 0.5;

        // positionRatio is a fraction of the line's length, where 0.5 is the middle.
        Label(std::string text, double positionRatio, std::optional<double> width);

        static std::shared_ptr<Label> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        const std::string& text() const { return m_text; }
        void setText(std::string value) { m_text = std::move(value); }
        double positionRatio() const { return m_positionRatio; }
        void setPositionRatio(double value) { m_positionRatio = value; }
        const std::optional<double>& width() const { return m_width; }
        void setWidth(std::optional<double> value) { m_width = value; }

    private:
        std::string m_text;
        double m_positionRatio;
        // Empty when "width" was absent.
        std::optional<double> m_width;
    };

    // A new route for an existing connector; only decoded.
    struct Partial
    {
        std::optional<Identifier> identifier;
        // Empty when the route was missing or did not read as a whole.
        std::optional<std::vector<Quendle::Point>> pathPoints;

        static Partial decode(const Decoder& decoder);
    };

    // color and label may be null, which is how decode passes their absence.
    Connector(Identifier identifier, std::optional<Kind> kind, std::shared_ptr<Color> color,
        std::shared_ptr<Point> startPoint, std::shared_ptr<Point> endPoint,
        std::shared_ptr<Label> label, std::optional<std::vector<Quendle::Point>> pathPoints);
    ~Connector();

    static std::shared_ptr<Connector> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    const Identifier& identifier() const { return m_identifier; }
    void setIdentifier(Identifier value) { m_identifier = std::move(value); }
    const std::optional<Kind>& kind() const { return m_kind; }
    void setKind(std::optional<Kind> value) { m_kind = value; }
    const std::shared_ptr<Color>& color() const { return m_color; }
    void setColor(std::shared_ptr<Color> value) { m_color = std::move(value); }
    const std::shared_ptr<Point>& startPoint() const { return m_startPoint; }
    void setStartPoint(std::shared_ptr<Point> value) { m_startPoint = std::move(value); }
    const std::shared_ptr<Point>& endPoint() const { return m_endPoint; }
    void setEndPoint(std::shared_ptr<Point> value) { m_endPoint = std::move(value); }
    const std::shared_ptr<Label>& label() const { return m_label; }
    void setLabel(std::shared_ptr<Label> value) { m_label = std::move(value); }
    const std::optional<std::vector<Quendle::Point>>& pathPoints() const { return m_pathPoints; }
    void setPathPoints(std::optional<std::vector<Quendle::Point>> value)
    {
        m_pathPoints = std::move(value);
    }
    // Set by the flow whose connector list holds this connector.
    std::shared_ptr<Flow> flow() const { return m_flow.lock(); }
    // Called by Flow's wiring each time the flow stores or changes its connector list.
    void setFlow(const std::shared_ptr<Flow>& flow) { m_flow = flow; }

private:
    Identifier m_identifier;
    std::optional<Kind> m_kind;
    // Null when the decoded object had no "color".
    std::shared_ptr<Color> m_color;
    std::shared_ptr<Point> m_startPoint;
    std::shared_ptr<Point> m_endPoint;
    // Null when the connector has no label.
    std::shared_ptr<Label> m_label;
    std::optional<std::vector<Quendle::Point>> m_pathPoints;
    // A weak reference, so the flow's list of shared_ptr connectors and the connector's link back
    // form no ownership cycle. flow() returns null once the flow is gone or if this was never set.
    std::weak_ptr<Flow> m_flow;
};

template <> struct EnumText<Flow::Connector::Kind>
{
    static constexpr std::string_view name = "Flow.Connector.Kind";
    // Case order follows the enum, and the second field of each pair is the exact text on the
    // wire.
    static constexpr std::pair<Flow::Connector::Kind, std::string_view> cases[] = {
        { Flow::Connector::Kind::solid, "solid-line" },
        { Flow::Connector::Kind::dashed, "dashed-line" },
    };
};

template <> struct EnumText<Flow::Connector::Point::Style>
{
    static constexpr std::string_view name = "Flow.Connector.Point.Style";
    static constexpr std::pair<Flow::Connector::Point::Style, std::string_view> cases[] = {
        { Flow::Connector::Point::Style::arrow, "arrow" },
        { Flow::Connector::Point::Style::point, "point" },
    };
};

template <> struct EnumText<Flow::Connector::Point::NodePosition::Edge>
{
    static constexpr std::string_view name = "Flow.Connector.Point.NodePosition.Edge";
    // One entry per Edge case. A case missing from this table would have no text to read or write.
    static constexpr std::pair<Flow::Connector::Point::NodePosition::Edge, std::string_view> cases[]
        = {
              { Flow::Connector::Point::NodePosition::Edge::top, "top" },
              { Flow::Connector::Point::NodePosition::Edge::bottom, "bottom" },
              { Flow::Connector::Point::NodePosition::Edge::left, "left" },
              { Flow::Connector::Point::NodePosition::Edge::right, "right" },
          };
};

} // namespace Quendle
