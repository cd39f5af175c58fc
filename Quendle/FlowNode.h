/*
 * Declares the items placed on a flow board and the records they point at. A Node carries what
 * every item shares: an identifier, an optional kind, an optional position and a weak link to the
 * Flow that lists it. Each subclass adds the fields of one kind and overrides encode to write
 * them. A mixed "nodes" array is read through decodeList, which reads each tagged element as the
 * class of its kind. The EnumText tables at the end give the text each enum case is read from and
 * written as. Because Node derives from enable_shared_from_this, shared_from_this works only on a
 * node already owned by a shared_ptr.
 */
#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/Flow.h>
#include <Quendle/Geometry.h>

#include <span>
#include <string_view>

namespace Quendle {

// These classes are only named here, held by shared_ptr or passed by reference, so their full
// definitions are needed only where they are used.
class Color;
class Encoder;
class Version;

// An item placed on a flow board. Kinds that arrive tagged are read as the
// class of their kind.
class Flow::Node : public std::enable_shared_from_this<Flow::Node> {
public:
  // The wire text for each case is in EnumText<Kind> below, and it is not always the case's name:
  // label is written as "TextLabelNode".
  enum class Kind { screen, variantGroup, label, shape, placeholder };

  // Kind and position are optional here because the base also serves untagged reads; LabelNode,
  // ShapeNode and PlaceholderNode pass a required Point, while ScreenNode and VariantGroupNode
  // pass an optional one.
  Node(Identifier identifier, std::optional<Kind> kind,
       std::optional<Point> position);
  // Virtual, so that a derived node is destroyed properly when it is deleted through a Node
  // pointer.
  virtual ~Node();

  // Reads the base keys alone.
  static std::shared_ptr<Node> decode(const Decoder &decoder);
  // Reads a "nodes" array of mixed kinds: every element must be a sound node,
  // but an element without a known kind, or whose kind-specific keys do not
  // decode, is left out.
  static Nodes decodeList(const Decoder &arrayDecoder);
  // Virtual, so that encoding a list of Node pointers writes each element's kind-specific keys
  // through its override.
  virtual void encode(Encoder &encoder) const;

  const Identifier &identifier() const { return m_identifier; }
  void setIdentifier(Identifier value) { m_identifier = std::move(value); }
  const std::optional<Kind> &kind() const { return m_kind; }
  void setKind(std::optional<Kind> value) { m_kind = value; }
  const std::optional<Point> &position() const { return m_position; }
  void setPosition(std::optional<Point> value) { m_position = value; }
  // Set by the flow whose node list holds this node.
  std::shared_ptr<Flow> flow() const { return m_flow.lock(); }
  // Only a weak reference is stored, so flow() returns null once the flow has been destroyed.
  void setFlow(const std::shared_ptr<Flow> &flow) { m_flow = flow; }

protected:
  // Protected helpers for subclasses, so that their decode and encode share one reading and
  // writing of the common part.
  void decodeBaseFields(const Decoder &decoder);
  void encodeBaseFields(Encoder &encoder) const;

private:
  Identifier m_identifier;
  std::optional<Kind> m_kind;
  std::optional<Point> m_position;
  // Weak, so that a node never keeps its flow alive.
  std::weak_ptr<Flow> m_flow;
};

// The flow's own record of a project screen; read only.
class Flow::Screen {
public:
  // The latest version is held by shared_ptr and can be shared with other holders of the same
  // Version.
  Screen(Identifier identifier, std::optional<std::string> name,
         std::shared_ptr<Version> latestVersion,
         std::optional<std::string> variantName);
  ~Screen();

  static std::shared_ptr<Screen> decode(const Decoder &decoder);

  const Identifier &identifier() const { return m_identifier; }
  void setIdentifier(Identifier value) { m_identifier = std::move(value); }
  const std::optional<std::string> &name() const { return m_name; }
  void setName(std::optional<std::string> value) { m_name = std::move(value); }
  const std::shared_ptr<Version> &latestVersion() const {
    return m_latestVersion;
  }
  void setLatestVersion(std::shared_ptr<Version> value) {
    m_latestVersion = std::move(value);
  }
  const std::optional<std::string> &variantName() const {
    return m_variantName;
  }
  void setVariantName(std::optional<std::string> value) {
    m_variantName = std::move(value);
  }

private:
  Identifier m_identifier;
  std::optional<std::string> m_name;
  std::shared_ptr<Version> m_latestVersion;
  std::optional<std::string> m_variantName;
};

// The flow's own record of a variant group of screens; read only.
class Flow::VariantGroup {
public:
  // A missing screen list (nullopt) is kept apart from an empty one.
  VariantGroup(Identifier identifier, std::optional<std::string> name,
               std::optional<std::vector<std::shared_ptr<Screen>>> screens);
  ~VariantGroup();

  static std::shared_ptr<VariantGroup> decode(const Decoder &decoder);

  const Identifier &identifier() const { return m_identifier; }
  void setIdentifier(Identifier value) { m_identifier = std::move(value); }
  const std::optional<std::string> &name() const { return m_name; }
  void setName(std::optional<std::string> value) { m_name = std::move(value); }
  const std::optional<std::vector<std::shared_ptr<Screen>>> &screens() const {
    return m_screens;
  }
  void setScreens(std::optional<std::vector<std::shared_ptr<Screen>>> value) {
    m_screens = std::move(value);
  }

private:
  Identifier m_identifier;
  std::optional<std::string> m_name;
  // nullopt and an empty vector are distinct states, so code that reads this must check for both.
  std::optional<std::vector<std::shared_ptr<Screen>>> m_screens;
};

// The screen record is shared by pointer, so several screen nodes can refer to one Screen.
class Flow::ScreenNode : public Flow::Node {
public:
  ScreenNode(Identifier identifier, std::optional<Point> position,
             std::shared_ptr<Screen> screen);
  ~ScreenNode() override;

  static std::shared_ptr<ScreenNode> decode(const Decoder &decoder);
  // Writes only the screen's identifier under "screen".
  void encode(Encoder &encoder) const override;

  const std::shared_ptr<Screen> &screen() const { return m_screen; }
  void setScreen(std::shared_ptr<Screen> value) { m_screen = std::move(value); }

private:
  std::shared_ptr<Screen> m_screen;
};

class Flow::VariantGroupNode : public Flow::Node {
public:
  // Unlike the group pointer, the default variant is a bare identifier; nothing here checks that
  // it names a screen in the group's list.
  VariantGroupNode(Identifier identifier, std::optional<Point> position,
                   std::shared_ptr<VariantGroup> variantGroup,
                   Identifier defaultVariantIdentifier);
  ~VariantGroupNode() override;

  static std::shared_ptr<VariantGroupNode> decode(const Decoder &decoder);
  void encode(Encoder &encoder) const override;

  const std::shared_ptr<VariantGroup> &variantGroup() const {
    return m_variantGroup;
  }
  void setVariantGroup(std::shared_ptr<VariantGroup> value) {
    m_variantGroup = std::move(value);
  }
  const Identifier &defaultVariantIdentifier() const {
    return m_defaultVariantIdentifier;
  }
  void setDefaultVariantIdentifier(Identifier value) {
    m_defaultVariantIdentifier = std::move(value);
  }

private:
  std::shared_ptr<VariantGroup> m_variantGroup;
  Identifier m_defaultVariantIdentifier;
};

class Flow::LabelNode : public Flow::Node {
public:
  // Here the position is required rather than optional, the width is optional and the text is
  // required.
  LabelNode(Identifier identifier, Point position, std::optional<double> width,
            std::string text);
  ~LabelNode() override;

  static std::shared_ptr<LabelNode> decode(const Decoder &decoder);
  void encode(Encoder &encoder) const override;

  const std::string &text() const { return m_text; }
  void setText(std::string value) { m_text = std::move(value); }
  const std::optional<double> &width() const { return m_width; }
  void setWidth(std::optional<double> value) { m_width = value; }

private:
  std::string m_text;
  std::optional<double> m_width;
};

class Flow::ShapeNode : public Flow::Node {
public:
  // The wire text of each case is the case's own name (see EnumText<ShapeKind> below).
  enum class ShapeKind { rectangle, pill, diamond };

  // Position, size and text are required; the shape kind is optional like Node::kind, and the
  // colour is held by shared_ptr.
  ShapeNode(Identifier identifier, Point position,
            std::optional<ShapeKind> shapeKind, Size size, std::string text,
            std::shared_ptr<Color> color, bool hasFlexibleHeight);
  ~ShapeNode() override;

  static std::shared_ptr<ShapeNode> decode(const Decoder &decoder);
  void encode(Encoder &encoder) const override;

  const std::optional<ShapeKind> &shapeKind() const { return m_shapeKind; }
  void setShapeKind(std::optional<ShapeKind> value) { m_shapeKind = value; }
  const std::string &text() const { return m_text; }
  void setText(std::string value) { m_text = std::move(value); }
  const Size &size() const { return m_size; }
  void setSize(Size value) { m_size = value; }
  const std::shared_ptr<Color> &color() const { return m_color; }
  void setColor(std::shared_ptr<Color> value) { m_color = std::move(value); }
  bool hasFlexibleHeight() const { return m_hasFlexibleHeight; }
  void setHasFlexibleHeight(bool value) { m_hasFlexibleHeight = value; }

private:
  std::optional<ShapeKind> m_shapeKind;
  std::string m_text;
  Size m_size;
  std::shared_ptr<Color> m_color;
  // This field has no default initializer, so it takes its value only from the constructor.
  bool m_hasFlexibleHeight;
};

class Flow::PlaceholderNode : public Flow::Node {
public:
  enum class PlaceholderKind { desktop, mobile };
  // Cases are written as their own names (see EnumText<Template> below).
  enum class Template { basic, image, list, gallery, form, error, loading };

  // Every template, in the order they are offered.
  static std::span<const Template> allTemplates();

  // Position, size and text are required; both the placeholder kind and the template are optional.
  PlaceholderNode(Identifier identifier, Point position,
                  std::optional<PlaceholderKind> placeholderKind, Size size,
                  std::string text, std::optional<Template> templateKind);
  ~PlaceholderNode() override;

  static std::shared_ptr<PlaceholderNode> decode(const Decoder &decoder);
  void encode(Encoder &encoder) const override;

  const std::optional<PlaceholderKind> &placeholderKind() const {
    return m_placeholderKind;
  }
  void setPlaceholderKind(std::optional<PlaceholderKind> value) {
    m_placeholderKind = value;
  }
  const std::string &text() const { return m_text; }
  void setText(std::string value) { m_text = std::move(value); }
  const Size &size() const { return m_size; }
  void setSize(Size value) { m_size = value; }
  // "template" is a keyword here, hence the accessor's name.
  const std::optional<Template> &templateKind() const { return m_template; }
  void setTemplateKind(std::optional<Template> value) { m_template = value; }

private:
  std::optional<PlaceholderKind> m_placeholderKind;
  std::string m_text;
  Size m_size;
  std::optional<Template> m_template;
};

// Each pair ties an enum case to the exact text it is read from and written as. Renaming a class
// therefore changes nothing on the wire, but changing one of these strings does; for example, the
// LabelNode kind stays "TextLabelNode".
template <> struct EnumText<Flow::Node::Kind> {
  static constexpr std::string_view name = "Flow.Node.Kind";
  static constexpr std::pair<Flow::Node::Kind, std::string_view> cases[] = {
      {Flow::Node::Kind::screen, "ScreenNode"},
      {Flow::Node::Kind::variantGroup, "VariantGroupNode"},
      {Flow::Node::Kind::label, "TextLabelNode"},
      {Flow::Node::Kind::shape, "ShapeNode"},
      {Flow::Node::Kind::placeholder, "PlaceholderNode"},
  };
};

// The shape kind text matches the case names one for one.
template <> struct EnumText<Flow::ShapeNode::ShapeKind> {
  static constexpr std::string_view name = "Flow.ShapeNode.ShapeKind";
  static constexpr std::pair<Flow::ShapeNode::ShapeKind, std::string_view>
      cases[] = {
          {Flow::ShapeNode::ShapeKind::rectangle, "rectangle"},
          {Flow::ShapeNode::ShapeKind::pill, "pill"},
          {Flow::ShapeNode::ShapeKind::diamond, "diamond"},
      };
};

// The placeholder kind text matches the case names one for one.
template <> struct EnumText<Flow::PlaceholderNode::PlaceholderKind> {
  static constexpr std::string_view name =
      "Flow.PlaceholderNode.PlaceholderKind";
  static constexpr std::pair<Flow::PlaceholderNode::PlaceholderKind,
                             std::string_view>
      cases[] = {
          {Flow::PlaceholderNode::PlaceholderKind::desktop, "desktop"},
          {Flow::PlaceholderNode::PlaceholderKind::mobile, "mobile"},
      };
};

// The template text matches the case names, listed in the enum's declaration order.
template <> struct EnumText<Flow::PlaceholderNode::Template> {
  static constexpr std::string_view name = "Flow.PlaceholderNode.Template";
  static constexpr std::pair<Flow::PlaceholderNode::Template, std::string_view>
      cases[] = {
          {Flow::PlaceholderNode::Template::basic, "basic"},
          {Flow::PlaceholderNode::Template::image, "image"},
          {Flow::PlaceholderNode::Template::list, "list"},
          {Flow::PlaceholderNode::Template::gallery, "gallery"},
          {Flow::PlaceholderNode::Template::form, "form"},
          {Flow::PlaceholderNode::Template::error, "error"},
          {Flow::PlaceholderNode::Template::loading, "loading"},
      };
};

} // namespace Quendle
