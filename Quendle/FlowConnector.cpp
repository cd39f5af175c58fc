/*
 * Decodes and encodes a connector and its parts: its two end Points, each with a NodePosition, its
 * optional Label, and its route of path points. It also decodes Partial, which carries a route for
 * a connector that already exists. Identifiers, ends and coordinates are read strictly. The type,
 * side and style are read leniently and become empty when unknown, and both Connector and Partial
 * read the route through decodeRoute. Encoding leaves out every identifier that is local to this
 * machine.
 */
#include "FlowConnector.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

namespace {

// A route that does not read cleanly as a whole is dropped rather than failing
// its connector: older clients have written routes with missing coordinates.
std::optional<std::vector<Point>> decodeRoute(const Decoder& decoder)
{
    // A single bad point drops the whole route, not only that point. The connector then carries no
    // route at all, rather than a partial one.
    return decoder.decodeLenient<std::vector<Point>>("lineTrajectory");
}

} // namespace

Flow::Connector::Point::NodePosition::NodePosition(
    Quendle::Point origin, std::optional<Edge> edge, std::int64_t dotIndex)
    : m_origin(origin)
    , m_edge(edge)
    , m_dotIndex(dotIndex)
{ }

std::shared_ptr<Flow::Connector::Point::NodePosition> Flow::Connector::Point::NodePosition::decode(
    const Decoder& decoder)
{
    // Both coordinates are required, so a missing one fails this position, its end point and so
    // the connector.
    const double x = decoder.decode<double>("x");
    const double y = decoder.decode<double>("y");
    // A "side" text that is missing or unknown gives an empty edge instead of an error.
    const auto edge = decoder.decodeLenient<Edge>("side");
    // "dotIndex" is required and is read as a 64-bit integer.
    const auto dotIndex = decoder.decode<std::int64_t>("dotIndex");
    return std::make_shared<NodePosition>(Quendle::Point { x, y }, edge, dotIndex);
}

void Flow::Connector::Point::NodePosition::encode(Encoder& encoder) const
{
    encoder.encode("x", m_origin.x);
    encoder.encode("y", m_origin.y);
    encoder.encode("side", m_edge);
    encoder.encode("dotIndex", m_dotIndex);
}

Flow::Connector::Point::Point(Identifier nodeIdentifier, std::shared_ptr<NodePosition> nodePosition,
    std::optional<Style> style, std::optional<Identifier> layerSourceIdentifier)
    : m_nodeIdentifier(std::move(nodeIdentifier))
    , m_nodePosition(std::move(nodePosition))
    , m_style(style)
    , m_layerSourceIdentifier(std::move(layerSourceIdentifier))
{ }

std::shared_ptr<Flow::Connector::Point> Flow::Connector::Point::decode(const Decoder& decoder)
{
    auto nodeIdentifier = decoder.decode<Identifier>("node");
    // The node position is required, so an end without "nodePosition" fails the connector.
    auto nodePosition = decoder.decode<std::shared_ptr<NodePosition>>("nodePosition");
    const auto style = decoder.decodeLenient<Style>("style");
    auto layerSourceIdentifier = decoder.decodeIfPresent<Identifier>("layerSourceId");
    return std::make_shared<Point>(std::move(nodeIdentifier), std::move(nodePosition), style,
        std::move(layerSourceIdentifier));
}

void Flow::Connector::Point::encode(Encoder& encoder) const
{
    // An end attached to a node that exists only on this machine is written without "node".
    if (!m_nodeIdentifier.isLocal())
        encoder.encode("node", m_nodeIdentifier);
    encoder.encode("nodePosition", m_nodePosition);
    encoder.encode("style", m_style);
    // "layerSourceId" is written only when it is present and not local.
    if (m_layerSourceIdentifier && !m_layerSourceIdentifier->isLocal())
        encoder.encode("layerSourceId", *m_layerSourceIdentifier);
}

Flow::Connector::Label::Label(std::string text, double positionRatio, std::optional<double> width)
    : m_text(std::move(text))
    , m_positionRatio(positionRatio)
    , m_width(width)
{ }

std::shared_ptr<Flow::Connector::Label> Flow::Connector::Label::decode(const Decoder& decoder)
{
    auto text = decoder.decode<std::string>("text");
    // The ratio sits one level down. A centred label reads from {"position": {"percentage": 0.5}},
    // which matches Label::centerPositionRatio.
    const double positionRatio = decoder.nested("position").decode<double>("percentage");
    const auto width = decoder.decodeIfPresent<double>("width");
    return std::make_shared<Label>(std::move(text), positionRatio, width);
}

void Flow::Connector::Label::encode(Encoder& encoder) const
{
    encoder.encode("text", m_text);
    // Writes the same nested shape that decode reads, so a label round-trips.
    encoder.nested("position").encode("percentage", m_positionRatio);
    encoder.encode("width", m_width);
}

Flow::Connector::Partial Flow::Connector::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    // Unlike a full connector, a partial may lack "_id" and still decode.
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.pathPoints = decodeRoute(decoder);
    return partial;
}

Flow::Connector::Connector(Identifier identifier, std::optional<Kind> kind,
    std::shared_ptr<Color> color, std::shared_ptr<Point> startPoint,
    std::shared_ptr<Point> endPoint, std::shared_ptr<Label> label,
    std::optional<std::vector<Quendle::Point>> pathPoints)
    : m_identifier(std::move(identifier))
    , m_kind(kind)
    , m_color(std::move(color))
    , m_startPoint(std::move(startPoint))
    , m_endPoint(std::move(endPoint))
    , m_label(std::move(label))
    , m_pathPoints(std::move(pathPoints))
{ }

Flow::Connector::~Connector() = default;

std::shared_ptr<Flow::Connector> Flow::Connector::decode(const Decoder& decoder)
{
    auto identifier = decoder.decode<Identifier>("_id");
    const auto kind = decoder.decodeLenient<Kind>("type");
    // An absent "color" or "label" becomes a null pointer, not an error.
    auto color = decoder.decodeIfPresent<std::shared_ptr<Color>>("color").value_or(nullptr);
    auto start = decoder.decode<std::shared_ptr<Point>>("start");
    auto end = decoder.decode<std::shared_ptr<Point>>("end");
    auto label = decoder.decodeIfPresent<std::shared_ptr<Label>>("label").value_or(nullptr);
    auto pathPoints = decodeRoute(decoder);
    return std::make_shared<Connector>(std::move(identifier), kind, std::move(color),
        std::move(start), std::move(end), std::move(label), std::move(pathPoints));
}

void Flow::Connector::encode(Encoder& encoder) const
{
    // A connector made locally is sent without "_id". The other keys are passed to the encoder
    // whatever their state.
    if (!m_identifier.isLocal())
        encoder.encode("_id", m_identifier);
    encoder.encode("type", m_kind);
    encoder.encode("color", m_color);
    encoder.encode("start", m_startPoint);
    encoder.encode("end", m_endPoint);
    encoder.encode("label", m_label);
    encoder.encode("lineTrajectory", m_pathPoints);
}

} // namespace Quendle
