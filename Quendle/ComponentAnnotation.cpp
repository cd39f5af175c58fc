/*
 * Builds component annotations, which add a component source identifier to the shared annotation
 * fields, and reads and writes them through Decoder and Encoder. A private Passkey keeps
 * construction to create and decode, which both return a shared_ptr. create passes every field to
 * the base at once, while decode starts from a base built with DecodingTag and then reads into it.
 * Partial reads each key only if present, so it can carry a partial update.
 */
#include "ComponentAnnotation.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

ComponentAnnotation::Partial
ComponentAnnotation::Partial::decode(const Decoder &decoder) {
  // Each field stays empty unless its key is present, so a caller can tell which fields the update
  // carries; some service keys differ from the member names, for example "type" for kindIdentifier
  // and "created" for createDate.
  Partial partial;
  partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
  partial.x = decoder.decodeIfPresent<double>("x");
  partial.y = decoder.decodeIfPresent<double>("y");
  partial.creator = decoder.decodeIfPresent<User::Partial>("creator");
  partial.kindIdentifier = decoder.decodeIfPresent<Identifier>("type");
  partial.text = decoder.decodeIfPresent<std::string>("text");
  partial.createDate = decoder.decodeIfPresent<Date>("created");
  partial.updateDate = decoder.decodeIfPresent<Date>("updated");
  partial.componentSourceIdentifier =
      decoder.decodeIfPresent<Identifier>("componentSourceId");
  return partial;
}

ComponentAnnotation::ComponentAnnotation(Passkey) : Annotation(DecodingTag{}) {}

ComponentAnnotation::ComponentAnnotation(
    Passkey, Identifier identifier, std::optional<Identifier> kindIdentifier,
    Identifier componentSourceIdentifier, std::string text, double x, double y,
    std::shared_ptr<User> creator, Date createDate, Date updateDate)
    : Annotation(std::move(identifier), std::move(kindIdentifier),
                 std::move(text), x, y, std::move(creator), createDate,
                 updateDate),
      m_componentSourceIdentifier(std::move(componentSourceIdentifier)) {}

ComponentAnnotation::~ComponentAnnotation() = default;

std::shared_ptr<ComponentAnnotation> ComponentAnnotation::create(
    Identifier identifier, std::optional<Identifier> kindIdentifier,
    Identifier componentSourceIdentifier, std::string text, double x, double y,
    std::shared_ptr<User> creator, Date createDate, Date updateDate) {
  return std::make_shared<ComponentAnnotation>(
      Passkey{}, std::move(identifier), std::move(kindIdentifier),
      std::move(componentSourceIdentifier), std::move(text), x, y,
      std::move(creator), createDate, updateDate);
}

std::shared_ptr<ComponentAnnotation>
ComponentAnnotation::decode(const Decoder &decoder) {
  auto annotation = std::make_shared<ComponentAnnotation>(Passkey{});
  annotation->m_componentSourceIdentifier =
      decoder.decode<Identifier>("componentSourceId");
  // The class's own key is read first, and then the base reads the shared annotation keys from the
  // same object.
  annotation->decodeAnnotationFields(decoder);
  return annotation;
}

void ComponentAnnotation::encode(Encoder &encoder) const {
  // An identifier that isLocal reports as local is left out of the body, so only a non-local
  // componentSourceId is sent.
  if (!m_componentSourceIdentifier.isLocal())
    encoder.encode("componentSourceId", m_componentSourceIdentifier);
  encodeAnnotationFields(encoder);
}

} // namespace Quendle
