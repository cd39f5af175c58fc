/*
 * Decodes a full dot or a Partial, builds one through create, encodes the creation body, and
 * points each comment of the thread back at its dot. Both create and decode construct the dot with
 * make_shared first and wire the comments last, because wiring needs a shared_ptr to the dot.
 * Status texts go through the EnumText table in Dot.h.
 */
#include "Dot.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

std::string_view rawValue(Dot::Status status) { return enumToText(status); }

std::optional<Dot::Status> dotStatusFromRawValue(std::string_view rawValue) {
  return enumFromText<Dot::Status>(rawValue);
}

Dot::Partial Dot::Partial::decode(const Decoder &decoder) {
  Partial partial;
  partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
  partial.creator = decoder.decodeIfPresent<User::Partial>("creator");
  // The creator is accepted under either key; "creator" wins when both are present.
  if (!partial.creator)
    partial.creator = decoder.decodeIfPresent<User::Partial>("createdBy");
  partial.x = decoder.decodeIfPresent<double>("x");
  partial.y = decoder.decodeIfPresent<double>("y");
  // An unknown status text leaves the status empty instead of failing the whole partial.
  partial.status = decoder.decodeLenient<Status>("status");
  partial.name = decoder.decodeIfPresent<std::string>("name");
  // Partial::color is a plain pointer, so an absent key becomes nullptr.
  partial.color =
      decoder.decodeIfPresent<std::shared_ptr<Color>>("color").value_or(
          nullptr);
  partial.comments =
      decoder.decodeIfPresent<std::vector<Comment::Partial>>("comments");
  partial.nodeIdentifier = decoder.decodeIfPresent<Identifier>("node");
  return partial;
}

Dot::Dot(Passkey) {}

Dot::Dot(Passkey, Identifier identifier, std::optional<Status> status,
         std::string name, std::shared_ptr<User> creator, double x, double y,
         std::shared_ptr<Color> color)
    : Note(std::move(identifier), x, y, std::move(creator), std::nullopt),
      m_status(status), m_name(std::move(name)), m_color(std::move(color)) {}

Dot::~Dot() = default;

std::shared_ptr<Dot>
Dot::create(Identifier identifier, std::optional<Status> status,
            std::string name, std::shared_ptr<User> creator, double x, double y,
            std::shared_ptr<Color> color,
            std::vector<std::shared_ptr<Comment>> comments) {
  // The dot must already be owned by a shared_ptr when setComments runs, because wiring calls
  // shared_from_this.
  auto dot = std::make_shared<Dot>(Passkey{}, std::move(identifier), status,
                                   std::move(name), std::move(creator), x, y,
                                   std::move(color));
  dot->setComments(std::move(comments));
  return dot;
}

std::shared_ptr<Dot> Dot::decode(const Decoder &decoder) {
  auto dot = std::make_shared<Dot>(Passkey{});
  // Name, color and comments are required here, while an unknown status is tolerated as absent.
  dot->m_status = decoder.decodeLenient<Status>("status");
  dot->m_name = decoder.decode<std::string>("name");
  dot->m_color = decoder.decode<std::shared_ptr<Color>>("color");
  dot->m_comments =
      decoder.decode<std::vector<std::shared_ptr<Comment>>>("comments");
  // The note fields are read after the dot's own keys; wireComments runs last, once m_comments is
  // filled.
  dot->decodeNoteFields(decoder);
  dot->wireComments();
  return dot;
}

void Dot::encode(Encoder &encoder) const {
  // A null color writes no key; comments go out as an array, even when the thread is empty.
  encoder.encode("color", m_color);
  encoder.encode("comments", m_comments);
  encodeNoteFields(encoder);
}

void Dot::setComments(std::vector<std::shared_ptr<Comment>> comments) {
  m_comments = std::move(comments);
  wireComments();
}

void Dot::wireComments() {
  // shared_from_this needs an owning shared_ptr to exist, which create and decode guarantee; the
  // downcast holds because this object is a Dot.
  const auto self = std::static_pointer_cast<Dot>(shared_from_this());
  for (const auto &comment : m_comments) {
    // Null entries stay in the thread but are skipped.
    if (comment)
      comment->setDot(self);
  }
}

} // namespace Quendle
