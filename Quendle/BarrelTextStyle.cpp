/*
 * Builds, decodes and encodes named text styles layered on TextStyle. The public constructor
 * forwards the formatting values and passes std::nullopt for the two trailing base arguments.
 * decode instead starts from a private tag-built object, sets identity, name and source, then lets
 * TextStyle::decodeFields read the formatting keys from the same object. encode writes the name, a
 * non-local source identifier and the base fields, never "_id".
 */
#include "BarrelTextStyle.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

BarrelTextStyle::Partial
BarrelTextStyle::Partial::decode(const Decoder &decoder) {
  Partial partial;
  partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
  partial.name = decoder.decodeIfPresent<std::string>("name");
  // A missing colour becomes a null pointer.
  partial.color =
      decoder.decodeIfPresent<std::shared_ptr<Color>>("color").value_or(
          nullptr);
  return partial;
}

BarrelTextStyle::BarrelTextStyle(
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
    std::optional<TextTransform> textTransform)
    : TextStyle(std::move(fontName), fontSize, lineHeight, letterSpacing,
                listSpacing, std::move(color), alignment, verticalAlignment,
                std::move(fontVariationSettings), paragraphSpacing,
                paragraphIndent, textDecoration, textTransform, std::nullopt,
                std::nullopt),
      m_identifier(std::move(identifier)), m_name(std::move(name)),
      m_sourceIdentifier(std::move(sourceIdentifier)) {}

BarrelTextStyle::BarrelTextStyle(DecodingTag tag) : TextStyle(tag) {}

BarrelTextStyle::~BarrelTextStyle() = default;

std::shared_ptr<BarrelTextStyle>
BarrelTextStyle::decode(const Decoder &decoder) {
  // Built with new because the tag constructor is private, which make_shared cannot reach.
  auto style =
      std::shared_ptr<BarrelTextStyle>(new BarrelTextStyle(DecodingTag{}));
  style->m_identifier = decoder.decode<Identifier>("_id");
  style->m_name = decoder.decode<std::string>("name");
  style->m_sourceIdentifier = decoder.decodeIfPresent<Identifier>("sourceId");
  // The base formatting keys sit in the same object as "_id" and "name".
  style->decodeFields(decoder);
  return style;
}

void BarrelTextStyle::encode(Encoder &encoder) const {
  encoder.encode("name", m_name);
  // A source identifier that reports isLocal is not sent, and an absent one writes no key.
  if (m_sourceIdentifier && !m_sourceIdentifier->isLocal())
    encoder.encode("sourceId", *m_sourceIdentifier);
  encodeFields(encoder);
}

} // namespace Quendle
