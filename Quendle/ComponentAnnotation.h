#pragma once

#include <Quendle/Annotation.h>

namespace Quendle {

class Project;

// An annotation that belongs to a component, held by the project rather than by
// one screen.
class ComponentAnnotation : public Annotation {
  struct Passkey {
    explicit Passkey() = default;
  };

public:
  // The fields a partial update may carry; only decoded.
  struct Partial {
    std::optional<Identifier> identifier;
    std::optional<Identifier> kindIdentifier;
    std::optional<Identifier> componentSourceIdentifier;
    std::optional<std::string> text;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<User::Partial> creator;
    std::optional<Date> createDate;
    std::optional<Date> updateDate;

    static Partial decode(const Decoder &decoder);
  };

  ComponentAnnotation(Passkey, Identifier identifier,
                      std::optional<Identifier> kindIdentifier,
                      Identifier componentSourceIdentifier, std::string text,
                      double x, double y, std::shared_ptr<User> creator,
                      Date createDate, Date updateDate);
  explicit ComponentAnnotation(Passkey);
  ~ComponentAnnotation() override;

  static std::shared_ptr<ComponentAnnotation>
  create(Identifier identifier, std::optional<Identifier> kindIdentifier,
         Identifier componentSourceIdentifier, std::string text, double x,
         double y, std::shared_ptr<User> creator, Date createDate,
         Date updateDate);
  static std::shared_ptr<ComponentAnnotation> decode(const Decoder &decoder);
  // The body that creates the component annotation.
  void encode(Encoder &encoder) const override;

  const Identifier &componentSourceIdentifier() const {
    return m_componentSourceIdentifier;
  }
  void setComponentSourceIdentifier(Identifier value) {
    m_componentSourceIdentifier = std::move(value);
  }
  // Set by the project whose component annotations hold this one.
  std::shared_ptr<Project> project() const { return m_project.lock(); }
  void setProject(const std::shared_ptr<Project> &project) {
    m_project = project;
  }

private:
  Identifier m_componentSourceIdentifier;
  std::weak_ptr<Project> m_project;
};

} // namespace Quendle
