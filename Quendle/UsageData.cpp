/*
 * Decodes the usage tree from the top down. UsageData reads its projects, each project reads its
 * optional section and its screens, and each screen reads its snapshot. A project is built by
 * make_shared first and only then given its screens. This order matters because setScreens calls
 * wireScreens, which needs shared_from_this to hand each screen a back-pointer.
 */
#include "UsageData.h"

#include "Decoder.h"
#include "URLCoding.h"

namespace Quendle {

UsageData::Project::Section::Section(Identifier identifier, std::string name)
    : m_identifier(std::move(identifier)), m_name(std::move(name)) {}

std::shared_ptr<UsageData::Project::Section>
UsageData::Project::Section::decode(const Decoder &decoder) {
  auto identifier = decoder.decode<Identifier>("id");
  auto name = decoder.decode<std::string>("name");
  return std::make_shared<Section>(std::move(identifier), std::move(name));
}

UsageData::Project::Snapshot::Snapshot(std::string url, Size size)
    : m_url(std::move(url)), m_size(size) {}

std::shared_ptr<UsageData::Project::Snapshot>
UsageData::Project::Snapshot::decode(const Decoder &decoder) {
  // decodeURL checks the text, so a malformed snapshot address fails the whole decode.
  auto url = decodeURL(decoder, "url");
  const double width = decoder.decode<double>("width");
  const double height = decoder.decode<double>("height");
  return std::make_shared<Snapshot>(std::move(url), Size{width, height});
}

UsageData::Project::Screen::Screen(Identifier identifier,
                                   std::optional<std::string> name,
                                   std::shared_ptr<Snapshot> snapshot)
    : m_identifier(std::move(identifier)), m_name(std::move(name)),
      m_snapshot(std::move(snapshot)) {}

std::shared_ptr<UsageData::Project::Screen>
UsageData::Project::Screen::decode(const Decoder &decoder) {
  auto identifier = decoder.decode<Identifier>("id");
  auto name = decoder.decodeIfPresent<std::string>("name");
  // The snapshot is required, while the name may be missing.
  auto snapshot = decoder.decode<std::shared_ptr<Snapshot>>("snapshot");
  return std::make_shared<Screen>(std::move(identifier), std::move(name),
                                  std::move(snapshot));
}

UsageData::Project::Project(Passkey, Identifier identifier, std::string name,
                            std::shared_ptr<Section> section)
    : m_identifier(std::move(identifier)), m_name(std::move(name)),
      m_section(std::move(section)) {}

std::shared_ptr<UsageData::Project>
UsageData::Project::decode(const Decoder &decoder) {
  auto identifier = decoder.decode<Identifier>("id");
  auto name = decoder.decode<std::string>("name");
  // A missing section becomes a null pointer.
  auto section =
      decoder.decodeIfPresent<std::shared_ptr<Section>>("section").value_or(
          nullptr);
  auto project = std::make_shared<Project>(Passkey{}, std::move(identifier),
                                           std::move(name), std::move(section));
  // Set after construction, because shared_from_this inside wireScreens throws std::bad_weak_ptr
  // unless a shared_ptr already owns the project.
  project->setScreens(decoder.decode<Screens>("screens"));
  return project;
}

void UsageData::Project::setScreens(Screens screens) {
  m_screens = std::move(screens);
  wireScreens();
}

void UsageData::Project::wireScreens() {
  // Taken once and shared by every screen.
  const auto self = shared_from_this();
  for (const auto &screen : m_screens) {
    // Null entries are skipped, not removed.
    if (screen)
      screen->setProject(self);
  }
}

UsageData::UsageData(std::vector<std::shared_ptr<Project>> projects)
    : m_projects(std::move(projects)) {}

// "projects" is required; an empty array gives a UsageData with no projects.
std::shared_ptr<UsageData> UsageData::decode(const Decoder &decoder) {
  return std::make_shared<UsageData>(
      decoder.decode<std::vector<std::shared_ptr<Project>>>("projects"));
}

} // namespace Quendle
