#pragma once

#include <Quendle/DateCoding.h>
#include <Quendle/Identifier.h>
#include <Quendle/User.h>

#include <memory>
#include <optional>
#include <string>

namespace Quendle {

class Decoder;
class Dot;
class Encoder;

// One message in the thread of a dot.
class Comment {
public:
  // The fields a partial update may carry; only decoded. The second key of each
  // pair is read only when the first leaves the field empty.
  struct Partial {
    std::optional<Identifier> identifier;
    std::optional<std::string> note;
    std::optional<User::Partial> author;
    std::optional<Date> createDate;
    std::optional<Date> updateDate;

    static Partial decode(const Decoder &decoder);
  };

  Comment(Identifier identifier, std::string note, std::shared_ptr<User> author,
          Date createDate, Date updateDate);
  ~Comment();

  static std::shared_ptr<Comment> decode(const Decoder &decoder);
  // Only the text travels: it is the form a comment takes inside the body that
  // creates a dot.
  void encode(Encoder &encoder) const;

  const Identifier &identifier() const { return m_identifier; }
  void setIdentifier(Identifier value) { m_identifier = std::move(value); }
  const std::string &note() const { return m_note; }
  void setNote(std::string value) { m_note = std::move(value); }
  const std::shared_ptr<User> &author() const { return m_author; }
  void setAuthor(std::shared_ptr<User> value) { m_author = std::move(value); }
  Date createDate() const { return m_createDate; }
  void setCreateDate(Date value) { m_createDate = value; }
  Date updateDate() const { return m_updateDate; }
  void setUpdateDate(Date value) { m_updateDate = value; }
  // Set by the dot whose thread holds the comment.
  std::shared_ptr<Dot> dot() const { return m_dot.lock(); }
  void setDot(const std::shared_ptr<Dot> &dot) { m_dot = dot; }

private:
  Identifier m_identifier;
  std::string m_note;
  std::shared_ptr<User> m_author;
  Date m_createDate;
  Date m_updateDate;
  std::weak_ptr<Dot> m_dot;
};

} // namespace Quendle
