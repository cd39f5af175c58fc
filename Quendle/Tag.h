#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>

namespace Quendle {

class Color;
class Decoder;
class Encoder;
class TagGroup;

// A named, optionally coloured label on a project's screens.
class Tag
{
public:
    struct Partial
    {
        std::optional<Identifier> identifier;
        std::optional<std::string> name;
        std::optional<std::string> order;
        std::shared_ptr<Color> color;

        static Partial decode(const Decoder& decoder);
    };

    Tag();
    Tag(Identifier identifier, std::string name, std::optional<std::string> order,
        std::shared_ptr<Color> color);
    ~Tag();

    static std::shared_ptr<Tag> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // The first of the project's tag groups that lists this tag; set by the project.
    std::shared_ptr<TagGroup> tagGroup() const { return m_tagGroup.lock(); }
    void setTagGroup(const std::shared_ptr<TagGroup>& tagGroup) { m_tagGroup = tagGroup; }

    Identifier identifier; // "_id"
    std::string name;
    std::optional<std::string> order; // the service's ordering key
    std::shared_ptr<Color> color;

private:
    std::weak_ptr<TagGroup> m_tagGroup;
};

} // namespace Quendle
