/*
 * Decodes comments and their partial updates, reading author, creation date and update date under
 * either of two key names, and encodes a comment as its note alone.
 */
#include "Comment.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

namespace {

// Replies and push events name some fields differently; the second key counts
// only when the first holds nothing.
template <class T>
std::optional<T> decodeEither(const Decoder &decoder, std::string_view key,
                              std::string_view alternativeKey) {
  // The first key wins whenever it yields a value; the alternative key is then not read at all.
  if (auto value = decoder.decodeIfPresent<T>(key))
    return value;
  return decoder.decodeIfPresent<T>(alternativeKey);
}

} // namespace

Comment::Partial Comment::Partial::decode(const Decoder &decoder) {
  Partial partial;
  partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
  partial.note = decoder.decodeIfPresent<std::string>("note");
  partial.author = decodeEither<User::Partial>(decoder, "author", "createdBy");
  partial.createDate = decodeEither<Date>(decoder, "created", "createdAt");
  partial.updateDate = decodeEither<Date>(decoder, "updated", "updatedAt");
  return partial;
}

Comment::Comment(Identifier identifier, std::string note,
                 std::shared_ptr<User> author, Date createDate, Date updateDate)
    : m_identifier(std::move(identifier)), m_note(std::move(note)),
      m_author(std::move(author)), m_createDate(createDate),
      m_updateDate(updateDate) {}

Comment::~Comment() = default;

std::shared_ptr<Comment> Comment::decode(const Decoder &decoder) {
  auto identifier = decoder.decode<Identifier>("_id");
  auto note = decoder.decode<std::string>("note");
  auto author =
      decodeEither<std::shared_ptr<User>>(decoder, "author", "createdBy");
  // Unlike decodeEither, the second date key is read with decode, so a comment must carry one of
  // "created" and "createdAt", and one of "updated" and "updatedAt".
  auto createDate = decoder.decodeIfPresent<Date>("created");
  if (!createDate)
    createDate = decoder.decode<Date>("createdAt");
  auto updateDate = decoder.decodeIfPresent<Date>("updated");
  if (!updateDate)
    updateDate = decoder.decode<Date>("updatedAt");
  // An author found under neither key becomes a null pointer. Both dates hold values here, set by
  // the reads above.
  return std::make_shared<Comment>(std::move(identifier), std::move(note),
                                   author.value_or(nullptr), *createDate,
                                   *updateDate);
}

void Comment::encode(Encoder &encoder) const { encoder.encode("note", m_note); }

} // namespace Quendle
