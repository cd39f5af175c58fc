#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>

namespace Quendle {

class Color;
class Decoder;
class Encoder;

// One of a workspace's workflow statuses, which its projects and styleguides can carry.
class WorkflowStatus
{
public:
    struct Partial
    {
        std::optional<Identifier> identifier;
        std::optional<std::string> name;
        std::shared_ptr<Color> color;

        static Partial decode(const Decoder& decoder);
    };

    WorkflowStatus();
    WorkflowStatus(Identifier identifier, std::string name, std::shared_ptr<Color> color);
    ~WorkflowStatus();

    static std::shared_ptr<WorkflowStatus> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    Identifier identifier; // "_id"
    std::string name;
    std::shared_ptr<Color> color;
};

} // namespace Quendle
