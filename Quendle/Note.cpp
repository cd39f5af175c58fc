/*
 * Holds the decode and encode steps shared by all notes. Subclasses call decodeNoteFields for the
 * common keys. encode writes only the position and the attached node, never the identifier or the
 * creator.
 */
#include "Note.h"

#include "Decoder.h"
#include "Encoder.h"
#include "User.h"

namespace Quendle {

// Zeroes the position so the coordinates are defined before decodeNoteFields sets them.
Note::Note() : m_x(0), m_y(0) {}

Note::Note(Identifier identifier, double x, double y,
           std::shared_ptr<User> creator,
           std::optional<Identifier> nodeIdentifier)
    : m_identifier(std::move(identifier)), m_x(x), m_y(y),
      m_creator(std::move(creator)),
      m_nodeIdentifier(std::move(nodeIdentifier)) {}

Note::~Note() = default;

void Note::encode(Encoder &encoder) const { encodeNoteFields(encoder); }

void Note::decodeNoteFields(const Decoder &decoder) {
  m_identifier = decoder.decode<Identifier>("_id");
  // Older replies name the creator "createdBy"; it is read only when "creator"
  // holds nothing.
  m_creator =
      decoder.decodeIfPresent<std::shared_ptr<User>>("creator").value_or(
          nullptr);
  if (!m_creator)
    m_creator = decoder.decodeIfPresent<std::shared_ptr<User>>("createdBy")
                    .value_or(nullptr);
  m_x = decoder.decode<double>("x");
  m_y = decoder.decode<double>("y");
  m_nodeIdentifier = decoder.decodeIfPresent<Identifier>("node");
}

void Note::encodeNoteFields(Encoder &encoder) const {
  encoder.encode("x", m_x);
  encoder.encode("y", m_y);
  // A node identifier that reports itself local is not written, so the body then holds only "x"
  // and "y".
  if (m_nodeIdentifier && !m_nodeIdentifier->isLocal())
    encoder.encode("node", *m_nodeIdentifier);
}

} // namespace Quendle
