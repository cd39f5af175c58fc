#include "FlowNode.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"
#include "Version.h"

#include <array>

namespace Quendle {

namespace {

// Shapes and placeholders keep their size as two flat keys of the node's own
// object.
Size decodeFlatSize(const Decoder &decoder) {
  // Both keys are required, so a shape or placeholder lacking either one fails. Within decodeList,
  // that drops the node.
  const double width = decoder.decode<double>("width");
  const double height = decoder.decode<double>("height");
  return Size{width, height};
}

void encodeFlatSize(Encoder &encoder, const Size &size) {
  encoder.encode("width", size.width);
  encoder.encode("height", size.height);
}

// References to objects made on this machine are left out; the service does not
// know them.
void encodeUnlessLocal(Encoder &encoder, std::string_view key,
                       const Identifier &identifier) {
  // Writes nothing at all for a local identifier, not even an empty key.
  if (!identifier.isLocal())
    encoder.encode(key, identifier);
}

} // namespace

// --- Flow::Node ---

Flow::Node::Node(Identifier identifier, std::optional<Kind> kind,
                 std::optional<Point> position)
    : m_identifier(std::move(identifier)), m_kind(kind), m_position(position) {}

Flow::Node::~Node() = default;

std::shared_ptr<Flow::Node> Flow::Node::decode(const Decoder &decoder) {
  // A base-only node. An unknown or missing "type" gives it an empty kind rather than failing.
  auto node = std::make_shared<Node>(Identifier{}, std::nullopt, std::nullopt);
  node->decodeBaseFields(decoder);
  return node;
}

Flow::Nodes Flow::Node::decodeList(const Decoder &arrayDecoder) {
  // Every element must at least be a sound node; one that is not fails the
  // whole board.
  const auto baseNodes = arrayDecoder.decode<Nodes>();

  Nodes nodes;
  nodes.reserve(baseNodes.size());
  // The unkeyed cursor walks the same array in step with baseNodes. next() runs before every
  // continue so that each element stays matched to its base node.
  UnkeyedDecoder elements = arrayDecoder.unkeyed();
  for (const auto &baseNode : baseNodes) {
    const Decoder element = elements.next();
    // A node whose type is missing or unknown is dropped silently.
    if (!baseNode->kind())
      continue;
    // A node of a known kind whose own keys do not read is left off the board
    // rather than failing it: one broken item must not hide the whole flow.
    try {
      // Dispatches on the kind from the first pass. A Kind case without a branch here would push
      // nothing, so the node would be left out.
      switch (*baseNode->kind()) {
      case Kind::screen:
        nodes.push_back(ScreenNode::decode(element));
        break;
      case Kind::variantGroup:
        nodes.push_back(VariantGroupNode::decode(element));
        break;
      case Kind::label:
        nodes.push_back(LabelNode::decode(element));
        break;
      case Kind::shape:
        nodes.push_back(ShapeNode::decode(element));
        break;
      case Kind::placeholder:
        nodes.push_back(PlaceholderNode::decode(element));
        break;
      }
    } catch (const DecodingError &) {
      continue;
    }
  }
  // Kept nodes stay in array order. For example, a five-element array with one unknown type and
  // one unreadable shape returns three nodes.
  return nodes;
}

void Flow::Node::encode(Encoder &encoder) const { encodeBaseFields(encoder); }

void Flow::Node::decodeBaseFields(const Decoder &decoder) {
  // The identifier and position are required, while the kind is lenient. This call also overwrites
  // the kind that a subclass constructor set, with the decoded type that decodeList dispatched on.
  m_identifier = decoder.decode<Identifier>("_id");
  m_kind = decoder.decodeLenient<Kind>("type");
  m_position = decoder.decode<Point>("position");
}

void Flow::Node::encodeBaseFields(Encoder &encoder) const {
  // "type" and "position" are passed to the encoder even when empty; only "_id" is skipped when
  // local.
  encodeUnlessLocal(encoder, "_id", m_identifier);
  encoder.encode("type", m_kind);
  encoder.encode("position", m_position);
}

// --- Flow::Screen and Flow::VariantGroup ---

Flow::Screen::Screen(Identifier identifier, std::optional<std::string> name,
                     std::shared_ptr<Version> latestVersion,
                     std::optional<std::string> variantName)
    : m_identifier(std::move(identifier)), m_name(std::move(name)),
      m_latestVersion(std::move(latestVersion)),
      m_variantName(std::move(variantName)) {}

Flow::Screen::~Screen() = default;

std::shared_ptr<Flow::Screen> Flow::Screen::decode(const Decoder &decoder) {
  auto identifier = decoder.decode<Identifier>("_id");
  auto name = decoder.decodeIfPresent<std::string>("name");
  // Null when "latestVersion" is absent.
  auto latestVersion =
      decoder.decodeIfPresent<std::shared_ptr<Version>>("latestVersion")
          .value_or(nullptr);
  auto variantName = decoder.decodeIfPresent<std::string>("variantName");
  return std::make_shared<Screen>(std::move(identifier), std::move(name),
                                  std::move(latestVersion),
                                  std::move(variantName));
}

Flow::VariantGroup::VariantGroup(
    Identifier identifier, std::optional<std::string> name,
    std::optional<std::vector<std::shared_ptr<Screen>>> screens)
    : m_identifier(std::move(identifier)), m_name(std::move(name)),
      m_screens(std::move(screens)) {}

Flow::VariantGroup::~VariantGroup() = default;

std::shared_ptr<Flow::VariantGroup>
Flow::VariantGroup::decode(const Decoder &decoder) {
  auto identifier = decoder.decode<Identifier>("_id");
  auto name = decoder.decodeIfPresent<std::string>("name");
  auto screens =
      decoder.decodeIfPresent<std::vector<std::shared_ptr<Screen>>>("screens");
  return std::make_shared<VariantGroup>(std::move(identifier), std::move(name),
                                        std::move(screens));
}

// --- Flow::ScreenNode ---

Flow::ScreenNode::ScreenNode(Identifier identifier,
                             std::optional<Point> position,
                             std::shared_ptr<Screen> screen)
    : Node(std::move(identifier), Kind::screen, position),
      m_screen(std::move(screen)) {}

Flow::ScreenNode::~ScreenNode() = default;

std::shared_ptr<Flow::ScreenNode>
Flow::ScreenNode::decode(const Decoder &decoder) {
  // The full screen record is required when decoding, but encode writes back only its identifier
  // under "screen".
  auto screen = decoder.decode<std::shared_ptr<Screen>>("screen");
  auto node = std::make_shared<ScreenNode>(Identifier{}, std::nullopt,
                                           std::move(screen));
  node->decodeBaseFields(decoder);
  return node;
}

void Flow::ScreenNode::encode(Encoder &encoder) const {
  // A null screen, or one with a local identifier, writes no "screen" key.
  if (m_screen)
    encodeUnlessLocal(encoder, "screen", m_screen->identifier());
  encodeBaseFields(encoder);
}

// --- Flow::VariantGroupNode ---

Flow::VariantGroupNode::VariantGroupNode(
    Identifier identifier, std::optional<Point> position,
    std::shared_ptr<VariantGroup> variantGroup,
    Identifier defaultVariantIdentifier)
    : Node(std::move(identifier), Kind::variantGroup, position),
      m_variantGroup(std::move(variantGroup)),
      m_defaultVariantIdentifier(std::move(defaultVariantIdentifier)) {}

Flow::VariantGroupNode::~VariantGroupNode() = default;

std::shared_ptr<Flow::VariantGroupNode>
Flow::VariantGroupNode::decode(const Decoder &decoder) {
  auto variantGroup =
      decoder.decode<std::shared_ptr<VariantGroup>>("variantGroup");
  // The default variant is required and is held as an identifier, not as a screen.
  auto defaultVariant = decoder.decode<Identifier>("defaultVariant");
  auto node = std::make_shared<VariantGroupNode>(Identifier{}, std::nullopt,
                                                 std::move(variantGroup),
                                                 std::move(defaultVariant));
  node->decodeBaseFields(decoder);
  return node;
}

void Flow::VariantGroupNode::encode(Encoder &encoder) const {
  if (m_variantGroup)
    encodeUnlessLocal(encoder, "variantGroup", m_variantGroup->identifier());
  // Left out when the default variant is local.
  encodeUnlessLocal(encoder, "defaultVariant", m_defaultVariantIdentifier);
  encodeBaseFields(encoder);
}

// --- Flow::LabelNode ---

Flow::LabelNode::LabelNode(Identifier identifier, Point position,
                           std::optional<double> width, std::string text)
    : Node(std::move(identifier), Kind::label, position),
      m_text(std::move(text)), m_width(width) {}

Flow::LabelNode::~LabelNode() = default;

std::shared_ptr<Flow::LabelNode>
Flow::LabelNode::decode(const Decoder &decoder) {
  auto text = decoder.decode<std::string>("text");
  const auto width = decoder.decodeIfPresent<double>("width");
  // Point{} is replaced by the decoded "position" in decodeBaseFields.
  auto node = std::make_shared<LabelNode>(Identifier{}, Point{}, width,
                                          std::move(text));
  node->decodeBaseFields(decoder);
  return node;
}

void Flow::LabelNode::encode(Encoder &encoder) const {
  encoder.encode("text", m_text);
  encoder.encode("width", m_width);
  encodeBaseFields(encoder);
}

// --- Flow::ShapeNode ---

Flow::ShapeNode::ShapeNode(Identifier identifier, Point position,
                           std::optional<ShapeKind> shapeKind, Size size,
                           std::string text, std::shared_ptr<Color> color,
                           bool hasFlexibleHeight)
    : Node(std::move(identifier), Kind::shape, position),
      m_shapeKind(shapeKind), m_text(std::move(text)), m_size(size),
      m_color(std::move(color)), m_hasFlexibleHeight(hasFlexibleHeight) {}

Flow::ShapeNode::~ShapeNode() = default;

std::shared_ptr<Flow::ShapeNode>
Flow::ShapeNode::decode(const Decoder &decoder) {
  // Size comes from the flat "width" and "height" keys of the node itself.
  const Size size = decodeFlatSize(decoder);
  // An unknown "shapeType" leaves the shape kind empty.
  const auto shapeKind = decoder.decodeLenient<ShapeKind>("shapeType");
  auto text = decoder.decode<std::string>("text");
  auto color = decoder.decode<std::shared_ptr<Color>>("color");
  // An absent "flexibleHeight" means false.
  const bool hasFlexibleHeight =
      decoder.decodeIfPresent<bool>("flexibleHeight", false);
  auto node = std::make_shared<ShapeNode>(Identifier{}, Point{}, shapeKind,
                                          size, std::move(text),
                                          std::move(color), hasFlexibleHeight);
  node->decodeBaseFields(decoder);
  return node;
}

void Flow::ShapeNode::encode(Encoder &encoder) const {
  encoder.encode("shapeType", m_shapeKind);
  encoder.encode("text", m_text);
  encodeFlatSize(encoder, m_size);
  encoder.encode("color", m_color);
  // Always written, including when false.
  encoder.encode("flexibleHeight", m_hasFlexibleHeight);
  encodeBaseFields(encoder);
}

// --- Flow::PlaceholderNode ---

std::span<const Flow::PlaceholderNode::Template>
Flow::PlaceholderNode::allTemplates() {
  // Lists every template once. The span points at static storage, so it stays valid for the
  // program's lifetime.
  static constexpr std::array templates{
      Template::basic, Template::image, Template::list,    Template::gallery,
      Template::form,  Template::error, Template::loading,
  };
  return templates;
}

Flow::PlaceholderNode::PlaceholderNode(
    Identifier identifier, Point position,
    std::optional<PlaceholderKind> placeholderKind, Size size, std::string text,
    std::optional<Template> templateKind)
    : Node(std::move(identifier), Kind::placeholder, position),
      m_placeholderKind(placeholderKind), m_text(std::move(text)), m_size(size),
      m_template(templateKind) {}

Flow::PlaceholderNode::~PlaceholderNode() = default;

std::shared_ptr<Flow::PlaceholderNode>
Flow::PlaceholderNode::decode(const Decoder &decoder) {
  const Size size = decodeFlatSize(decoder);
  const auto placeholderKind =
      decoder.decodeLenient<PlaceholderKind>("placeholderType");
  // Unlike a shape, a placeholder may lack "text", which then reads as an empty string.
  auto text = decoder.decodeIfPresent<std::string>("text", std::string{});
  // An unknown "template" leaves the template empty instead of failing the node.
  const auto templateKind = decoder.decodeLenient<Template>("template");
  auto node =
      std::make_shared<PlaceholderNode>(Identifier{}, Point{}, placeholderKind,
                                        size, std::move(text), templateKind);
  node->decodeBaseFields(decoder);
  return node;
}

void Flow::PlaceholderNode::encode(Encoder &encoder) const {
  encoder.encode("placeholderType", m_placeholderKind);
  encoder.encode("text", m_text);
  encodeFlatSize(encoder, m_size);
  // An empty template is passed to the encoder as an empty optional.
  encoder.encode("template", m_template);
  encodeBaseFields(encoder);
}

} // namespace Quendle
