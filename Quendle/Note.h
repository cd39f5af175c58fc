#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>

namespace Quendle {

class Decoder;
class Encoder;
class Flow;
class Screen;
class User;

// What every note pinned on a screen or a flow board has. Only its subclasses
// are made.
class Note : public std::enable_shared_from_this<Note> {
public:
  virtual ~Note();

  // Writes the request body that creates the note on the service.
  virtual void encode(Encoder &encoder) const;

  const Identifier &identifier() const { return m_identifier; }
  void setIdentifier(Identifier value) { m_identifier = std::move(value); }
  double x() const { return m_x; }
  void setX(double value) { m_x = value; }
  double y() const { return m_y; }
  void setY(double value) { m_y = value; }
  const std::shared_ptr<User> &creator() const { return m_creator; }
  void setCreator(std::shared_ptr<User> value) { m_creator = std::move(value); }
  const std::optional<Identifier> &nodeIdentifier() const {
    return m_nodeIdentifier;
  }
  void setNodeIdentifier(std::optional<Identifier> value) {
    m_nodeIdentifier = std::move(value);
  }

  // Set by the screen or flow whose list holds the note.
  std::shared_ptr<Screen> screen() const { return m_screen.lock(); }
  void setScreen(const std::shared_ptr<Screen> &screen) { m_screen = screen; }
  std::shared_ptr<Flow> flow() const { return m_flow.lock(); }
  void setFlow(const std::shared_ptr<Flow> &flow) { m_flow = flow; }

protected:
  // For subclasses that fill the note's fields by decoding.
  Note();
  Note(Identifier identifier, double x, double y, std::shared_ptr<User> creator,
       std::optional<Identifier> nodeIdentifier);

  // Reads the note's keys from the subclass's object, after the subclass has
  // read its own.
  void decodeNoteFields(const Decoder &decoder);
  void encodeNoteFields(Encoder &encoder) const;

private:
  Identifier m_identifier;
  double m_x;
  double m_y;
  std::shared_ptr<User> m_creator;
  std::optional<Identifier> m_nodeIdentifier;
  std::weak_ptr<Screen> m_screen;
  std::weak_ptr<Flow> m_flow;
};

} // namespace Quendle
