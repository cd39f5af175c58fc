/*
 * Declares Annotation, a Note subclass that holds an optional kind identifier, text and two dates,
 * along with Partial for partial updates. The public constructor takes a private Passkey, so only
 * Annotation's own members can call it. make_shared can still reach it from create and decode.
 * Subclasses build through the protected constructors and code their shared fields with the
 * protected helpers.
 */
#pragma once

#include <Quendle/DateCoding.h>
#include <Quendle/Note.h>
#include <Quendle/User.h>

#include <string>

namespace Quendle {

// A typed text pinned on a screen.
class Annotation : public Note {
  // The explicit default constructor stops a Passkey from being made with bare {}, so the type
  // being private is enough to block outside callers.
  struct Passkey {
    explicit Passkey() = default;
  };

public:
  // The fields a partial update may carry; only decoded.
  struct Partial {
    // Read from "_id". Each field is empty when its key was missing from the update.
    std::optional<Identifier> identifier;
    std::optional<Identifier> kindIdentifier;
    std::optional<std::string> text;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<User::Partial> creator;
    std::optional<Date> createDate;
    std::optional<Date> updateDate;

    // Builds a Partial from whichever keys are present; no key is required.
    static Partial decode(const Decoder &decoder);
  };

  Annotation(Passkey, Identifier identifier,
             std::optional<Identifier> kindIdentifier, std::string text,
             double x, double y, std::shared_ptr<User> creator, Date createDate,
             Date updateDate);
  ~Annotation() override;

  static std::shared_ptr<Annotation>
  create(Identifier identifier, std::optional<Identifier> kindIdentifier,
         std::string text, double x, double y, std::shared_ptr<User> creator,
         Date createDate, Date updateDate);
  static std::shared_ptr<Annotation> decode(const Decoder &decoder);
  // The body that creates the annotation.
  void encode(Encoder &encoder) const override;

  const std::optional<Identifier> &kindIdentifier() const {
    return m_kindIdentifier;
  }
  void setKindIdentifier(std::optional<Identifier> value) {
    m_kindIdentifier = std::move(value);
  }
  const std::string &text() const { return m_text; }
  void setText(std::string value) { m_text = std::move(value); }
  Date createDate() const { return m_createDate; }
  void setCreateDate(Date value) { m_createDate = value; }
  Date updateDate() const { return m_updateDate; }
  void setUpdateDate(Date value) { m_updateDate = value; }

protected:
  // Tag type that picks the constructor which leaves every field at its default.
  struct DecodingTag {};
  explicit Annotation(DecodingTag);
  Annotation(Identifier identifier, std::optional<Identifier> kindIdentifier,
             std::string text, double x, double y,
             std::shared_ptr<User> creator, Date createDate, Date updateDate);

  // Overwrites the kind, text and dates from the decoder, then decodes the Note fields.
  void decodeAnnotationFields(const Decoder &decoder);
  void encodeAnnotationFields(Encoder &encoder) const;

private:
  std::optional<Identifier> m_kindIdentifier;
  std::string m_text;
  // Value-initialised, so an Annotation built by DecodingTag has defined dates before decoding.
  Date m_createDate{};
  Date m_updateDate{};
};

} // namespace Quendle
