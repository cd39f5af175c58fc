/*
 * Declares a TextStyle subclass that adds an identifier, a name and an optional source identifier,
 * each with plain accessors. Callers build styles through the full constructor. Decoding goes
 * through the static decode, the only user of the private tag constructor. Partial holds just the
 * fields an update may change.
 */
#pragma once

#include <Quendle/Identifier.h>
#include <Quendle/TextStyle.h>

namespace Quendle {

// A named text style of a project's or styleguide's palette.
class BarrelTextStyle : public TextStyle {
public:
  // The fields a partial update may carry; only decoded.
  struct Partial {
    std::optional<Identifier> identifier;
    std::optional<std::string> name;
    // Null when the update carries no colour.
    std::shared_ptr<Color> color;

    static Partial decode(const Decoder &decoder);
  };

  // Styles made here carry no hyperlink and no variable references; only
  // decoding gives them.
  BarrelTextStyle(
      Identifier identifier, std::string name,
      std::optional<Identifier> sourceIdentifier, std::string fontName,
      double fontSize, std::optional<double> lineHeight,
      std::optional<double> letterSpacing, std::optional<double> listSpacing,
      std::shared_ptr<Color> color, std::optional<Alignment> alignment,
      std::optional<VerticalAlignment> verticalAlignment,
      std::optional<std::map<std::string, double>> fontVariationSettings,
      std::optional<double> paragraphSpacing,
      std::optional<double> paragraphIndent,
      std::optional<TextDecoration> textDecoration,
      std::optional<TextTransform> textTransform);
  ~BarrelTextStyle() override;

  static std::shared_ptr<BarrelTextStyle> decode(const Decoder &decoder);
  // Writes "name", a non-local "sourceId", then TextStyle's fields; never "_id".
  void encode(Encoder &encoder) const override;

  const Identifier &identifier() const { return m_identifier; }
  // Setters store the value as given, with no checks.
  void setIdentifier(Identifier value) { m_identifier = std::move(value); }
  const std::string &name() const { return m_name; }
  void setName(std::string value) { m_name = std::move(value); }
  const std::optional<Identifier> &sourceIdentifier() const {
    return m_sourceIdentifier;
  }
  void setSourceIdentifier(std::optional<Identifier> value) {
    m_sourceIdentifier = std::move(value);
  }

private:
  // Leaves the fields at their defaults for decode to fill; being private, it stops callers from
  // making a half-built style.
  explicit BarrelTextStyle(DecodingTag tag);

  Identifier m_identifier;
  std::string m_name;
  // Empty when "sourceId" was absent.
  std::optional<Identifier> m_sourceIdentifier;
};

} // namespace Quendle
