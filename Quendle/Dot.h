/*
 * Declares Dot, a Note that adds a status, a name, a color and a comment thread, along with
 * Partial, which carries the fields of an update as optionals. Construction goes through create or
 * decode, which both return a shared_ptr and point every comment back at the dot. Passkey keeps
 * the public constructors from being called outside Dot's own members. EnumText gives Status its
 * JSON texts.
 */
#pragma once

#include <Quendle/Comment.h>
#include <Quendle/EnumText.h>
#include <Quendle/Note.h>

#include <string>
#include <string_view>
#include <vector>

namespace Quendle {

class Color;

// A discussion pin with a thread of comments, on a screen or a flow board.
class Dot : public Note {
  // Only Dot's members can name this type, so the public constructors that make_shared needs
  // cannot be called from outside; the explicit constructor also blocks building a Passkey from
  // {}.
  struct Passkey {
    explicit Passkey() = default;
  };

public:
  enum class Status { open, resolved };

  // The fields a partial update may carry; only decoded.
  struct Partial {
    std::optional<Identifier> identifier;
    std::optional<Status> status;
    std::optional<std::string> name;
    // Filled from "creator" or, failing that, from "createdBy".
    std::optional<User::Partial> creator;
    std::optional<double> x;
    std::optional<double> y;
    // A null pointer, not an optional, stands for an absent color.
    std::shared_ptr<Color> color;
    std::optional<std::vector<Comment::Partial>> comments;
    // Read from the "node" key.
    std::optional<Identifier> nodeIdentifier;

    static Partial decode(const Decoder &decoder);
  };

  explicit Dot(Passkey);
  Dot(Passkey, Identifier identifier, std::optional<Status> status,
      std::string name, std::shared_ptr<User> creator, double x, double y,
      std::shared_ptr<Color> color);
  ~Dot() override;

  // Sets the comments after construction, so each one is pointed back at the new dot.
  static std::shared_ptr<Dot>
  create(Identifier identifier, std::optional<Status> status, std::string name,
         std::shared_ptr<User> creator, double x, double y,
         std::shared_ptr<Color> color,
         std::vector<std::shared_ptr<Comment>> comments);
  // Unlike Partial::decode, this requires the name, color and comments keys.
  static std::shared_ptr<Dot> decode(const Decoder &decoder);
  // The body that creates a dot with its first comment.
  void encode(Encoder &encoder) const override;

  const std::optional<Status> &status() const { return m_status; }
  void setStatus(std::optional<Status> value) { m_status = value; }
  const std::string &name() const { return m_name; }
  void setName(std::string value) { m_name = std::move(value); }
  const std::shared_ptr<Color> &color() const { return m_color; }
  void setColor(std::shared_ptr<Color> value) { m_color = std::move(value); }

  // Storing or changing the thread points every comment in it back to this dot.
  const std::vector<std::shared_ptr<Comment>> &comments() const {
    return m_comments;
  }
  void setComments(std::vector<std::shared_ptr<Comment>> comments);
  // Change receives m_comments by reference and may edit it in place; the rewiring afterwards
  // points any added comment at this dot.
  template <typename Change> void modifyComments(Change &&change) {
    change(m_comments);
    wireComments();
  }

private:
  // Calls Comment::setDot on each non-null comment, so this dot must already be owned by a
  // shared_ptr.
  void wireComments();

  std::optional<Status> m_status;
  std::string m_name;
  std::shared_ptr<Color> m_color;
  std::vector<std::shared_ptr<Comment>> m_comments;
};

// "Dot.Status" is the name that error messages use for this enumeration.
template <> struct EnumText<Dot::Status> {
  static constexpr std::string_view name = "Dot.Status";
  static constexpr std::pair<Dot::Status, std::string_view> cases[] = {
      {Dot::Status::open, "open"},
      {Dot::Status::resolved, "resolved"},
  };
};

std::string_view rawValue(Dot::Status status);
std::optional<Dot::Status> dotStatusFromRawValue(std::string_view rawValue);

} // namespace Quendle
