#pragma once

#include <Quendle/Geometry.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>

namespace Quendle {

class Decoder;
class Encoder;

// Where in a design document an imported version came from.
class SourceFile
{
public:
    SourceFile(Identifier identifier, std::optional<std::string> name,
        std::optional<Identifier> pageIdentifier, std::optional<std::string> pageName,
        std::optional<Identifier> nodeIdentifier, Point coordinates,
        std::optional<Identifier> shareIdentifier);

    static std::shared_ptr<SourceFile> decode(const Decoder& decoder);
    // Local identifiers are left out so that the service never sees them.
    void encode(Encoder& encoder) const;

    Identifier identifier; // "id", not "_id"
    std::optional<std::string> name;
    std::optional<Identifier> pageIdentifier;
    std::optional<std::string> pageName;
    std::optional<Identifier> nodeIdentifier;
    Point coordinates;
    std::optional<Identifier> shareIdentifier;
};

} // namespace Quendle
