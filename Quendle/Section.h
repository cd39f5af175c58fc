#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Decoder;
class Encoder;
class Project;

// A group of a project's screens. Sections nest through their parent identifiers.
class Section
{
public:
    // An update of a section's name and description.
    struct Partial
    {
        std::optional<Identifier> identifier;
        std::optional<std::string> name;
        std::optional<std::string> description;

        static Partial decode(const Decoder& decoder);
    };

    Section() = default;
    Section(Identifier identifier, std::string name, std::optional<std::string> description,
        std::vector<Identifier> screenIdentifiers, std::optional<std::string> order,
        std::optional<Identifier> parentSectionIdentifier);

    static std::shared_ptr<Section> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // Set by the project whose sections hold this one.
    std::shared_ptr<Project> project() const { return m_project.lock(); }
    void setProject(const std::shared_ptr<Project>& project) { m_project = project; }

    Identifier identifier; // "_id"; a local identifier is never sent
    std::string name;
    std::optional<std::string> description;
    std::vector<Identifier> screenIdentifiers; // "screens", in display order
    std::optional<std::string> order; // sort key among siblings, compared as strings
    std::optional<Identifier> parentSectionIdentifier; // "parent"; absent at the top level
    // The child sections in display order; filled by the application, never coded.
    std::optional<std::vector<Identifier>> sectionIdentifiers;

private:
    std::weak_ptr<Project> m_project;
};

} // namespace Quendle
