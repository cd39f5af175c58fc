/*
 * Declares the read model of where something is used: a list of projects, each with an optional
 * section and a list of screens. Each screen carries a thumbnail snapshot. Projects own their
 * screens through shared pointers, and each screen points back to its project weakly, so there is
 * no ownership cycle. The back-pointers stay right only if the list is changed through setScreens
 * or modifyScreens, which rewire it after every change.
 */
#pragma once

#include <Quendle/Geometry.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Decoder;

// Where a component is used: projects, their sections and the screens showing
// it. Only decoded.
class UsageData {
public:
  // Derives from enable_shared_from_this so that wireScreens can hand screens a pointer to this
  // project.
  class Project : public std::enable_shared_from_this<Project> {
    // Private, so the public constructor that make_shared needs can only be called from Project's
    // own members.
    struct Passkey {
      explicit Passkey() = default;
    };

  public:
    class Section {
    public:
      Section(Identifier identifier, std::string name);

      static std::shared_ptr<Section> decode(const Decoder &decoder);

      const Identifier &identifier() const { return m_identifier; }
      void setIdentifier(Identifier value) { m_identifier = std::move(value); }
      const std::string &name() const { return m_name; }
      void setName(std::string value) { m_name = std::move(value); }

    private:
      Identifier m_identifier;
      std::string m_name;
    };

    // The thumbnail of a screen.
    class Snapshot {
    public:
      Snapshot(std::string url, Size size);

      static std::shared_ptr<Snapshot> decode(const Decoder &decoder);

      const std::string &url() const { return m_url; }
      void setURL(std::string value) { m_url = std::move(value); }
      const Size &size() const { return m_size; }
      void setSize(Size value) { m_size = value; }

    private:
      std::string m_url;
      // Built from the "width" and "height" keys.
      Size m_size;
    };

    class Screen {
    public:
      Screen(Identifier identifier, std::optional<std::string> name,
             std::shared_ptr<Snapshot> snapshot);

      static std::shared_ptr<Screen> decode(const Decoder &decoder);

      const Identifier &identifier() const { return m_identifier; }
      void setIdentifier(Identifier value) { m_identifier = std::move(value); }
      const std::optional<std::string> &name() const { return m_name; }
      void setName(std::optional<std::string> value) {
        m_name = std::move(value);
      }
      const std::shared_ptr<Snapshot> &snapshot() const { return m_snapshot; }
      void setSnapshot(std::shared_ptr<Snapshot> value) {
        m_snapshot = std::move(value);
      }
      // Set by the project whose screen list holds this screen.
      std::shared_ptr<Project> project() const { return m_project.lock(); }
      // Stores a weak pointer. project() gives null once the project is destroyed, or if it was
      // never set.
      void setProject(const std::shared_ptr<Project> &project) {
        m_project = project;
      }

    private:
      Identifier m_identifier;
      std::optional<std::string> m_name;
      std::shared_ptr<Snapshot> m_snapshot;
      std::weak_ptr<Project> m_project;
    };

    using Screens = std::vector<std::shared_ptr<Screen>>;

    Project(Passkey, Identifier identifier, std::string name,
            std::shared_ptr<Section> section);

    static std::shared_ptr<Project> decode(const Decoder &decoder);

    const Identifier &identifier() const { return m_identifier; }
    void setIdentifier(Identifier value) { m_identifier = std::move(value); }
    const std::string &name() const { return m_name; }
    void setName(std::string value) { m_name = std::move(value); }
    const std::shared_ptr<Section> &section() const { return m_section; }
    void setSection(std::shared_ptr<Section> value) {
      m_section = std::move(value);
    }
    // Storing or changing the list points every screen in it back to this
    // project.
    const Screens &screens() const { return m_screens; }
    void setScreens(Screens screens);
    // change gets the list itself to edit, and afterwards every screen still in it is pointed back
    // here. A screen that change removes keeps its old back-pointer. If change throws, no rewiring
    // happens.
    template <typename Change> void modifyScreens(Change &&change) {
      change(m_screens);
      wireScreens();
    }

  private:
    void wireScreens();

    Identifier m_identifier;
    std::string m_name;
    std::shared_ptr<Section> m_section;
    Screens m_screens;
  };

  // Takes the list as it is; projects do not point back to a UsageData.
  explicit UsageData(std::vector<std::shared_ptr<Project>> projects);

  static std::shared_ptr<UsageData> decode(const Decoder &decoder);

  const std::vector<std::shared_ptr<Project>> &projects() const {
    return m_projects;
  }
  void setProjects(std::vector<std::shared_ptr<Project>> value) {
    m_projects = std::move(value);
  }

private:
  std::vector<std::shared_ptr<Project>> m_projects;
};

} // namespace Quendle
