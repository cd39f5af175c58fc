/*
 * Builds and codes Annotation, a Note that also carries an optional kind, text, and creation and
 * update dates. Outside code gets instances through create and decode, which pass the private
 * Passkey to make_shared. The protected constructors and the decodeAnnotationFields and
 * encodeAnnotationFields helpers let subclasses reuse the field handling, and these helpers go on
 * to the Note base's own field coding. Partial reads every field as optional for partial updates.
 */
#include "Annotation.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

// Every key is optional here, so a missing key leaves its optional empty and can be told apart
// from a zero or empty value.
Annotation::Partial Annotation::Partial::decode(const Decoder &decoder) {
  Partial partial;
  partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
  partial.x = decoder.decodeIfPresent<double>("x");
  partial.y = decoder.decodeIfPresent<double>("y");
  partial.creator = decoder.decodeIfPresent<User::Partial>("creator");
  partial.kindIdentifier = decoder.decodeIfPresent<Identifier>("type");
  partial.text = decoder.decodeIfPresent<std::string>("text");
  partial.createDate = decoder.decodeIfPresent<Date>("created");
  partial.updateDate = decoder.decodeIfPresent<Date>("updated");
  return partial;
}

// Leaves every Annotation field at its default and default-constructs the Note base, for code that
// fills the object by decoding afterwards.
Annotation::Annotation(DecodingTag) {}

Annotation::Annotation(Passkey, Identifier identifier,
                       std::optional<Identifier> kindIdentifier,
                       std::string text, double x, double y,
                       std::shared_ptr<User> creator, Date createDate,
                       Date updateDate)
    : Annotation(std::move(identifier), std::move(kindIdentifier),
                 std::move(text), x, y, std::move(creator), createDate,
                 updateDate) {}

// Identifier, position and creator go to the Note base; the kind, text and dates are kept here.
Annotation::Annotation(Identifier identifier,
                       std::optional<Identifier> kindIdentifier,
                       std::string text, double x, double y,
                       std::shared_ptr<User> creator, Date createDate,
                       Date updateDate)
    : Note(std::move(identifier), x, y, std::move(creator), std::nullopt),
      m_kindIdentifier(std::move(kindIdentifier)), m_text(std::move(text)),
      m_createDate(createDate), m_updateDate(updateDate) {}

Annotation::~Annotation() = default;

std::shared_ptr<Annotation>
Annotation::create(Identifier identifier,
                   std::optional<Identifier> kindIdentifier, std::string text,
                   double x, double y, std::shared_ptr<User> creator,
                   Date createDate, Date updateDate) {
  return std::make_shared<Annotation>(
      Passkey{}, std::move(identifier), std::move(kindIdentifier),
      std::move(text), x, y, std::move(creator), createDate, updateDate);
}

std::shared_ptr<Annotation> Annotation::decode(const Decoder &decoder) {
  // The placeholders (empty identifier, position 0,0, null creator, default dates) last only until
  // decodeAnnotationFields overwrites them from the decoder.
  auto annotation = std::make_shared<Annotation>(Passkey{}, Identifier{},
                                                 std::nullopt, std::string{}, 0,
                                                 0, nullptr, Date{}, Date{});
  annotation->decodeAnnotationFields(decoder);
  return annotation;
}

void Annotation::encode(Encoder &encoder) const {
  encodeAnnotationFields(encoder);
}

void Annotation::decodeAnnotationFields(const Decoder &decoder) {
  // "type" may be absent; "text", "created" and "updated" are required. The Note fields are
  // decoded last.
  m_kindIdentifier = decoder.decodeIfPresent<Identifier>("type");
  m_text = decoder.decode<std::string>("text");
  m_createDate = decoder.decode<Date>("created");
  m_updateDate = decoder.decode<Date>("updated");
  decodeNoteFields(decoder);
}

void Annotation::encodeAnnotationFields(Encoder &encoder) const {
  // The kind is written only when it is set and not local. The dates are never written, so the
  // body holds type, text and the Note fields.
  if (m_kindIdentifier && !m_kindIdentifier->isLocal())
    encoder.encode("type", *m_kindIdentifier);
  encoder.encode("text", m_text);
  encodeNoteFields(encoder);
}

} // namespace Quendle
