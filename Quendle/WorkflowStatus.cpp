/*
 * Decodes and encodes a workspace's workflow status. The full form reads "_id", "name" and "color"
 * with decode, while Partial reads each key only if present, leaving absent ones empty.
 */
#include "WorkflowStatus.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

WorkflowStatus::Partial WorkflowStatus::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    // A missing color becomes a null pointer rather than an empty optional.
    partial.color = decoder.decodeIfPresent<std::shared_ptr<Color>>("color").value_or(nullptr);
    return partial;
}

WorkflowStatus::WorkflowStatus() = default;

WorkflowStatus::WorkflowStatus(
    Identifier identifier, std::string name, std::shared_ptr<Color> color)
    : identifier(std::move(identifier))
    , name(std::move(name))
    , color(std::move(color))
{ }

WorkflowStatus::~WorkflowStatus() = default;

std::shared_ptr<WorkflowStatus> WorkflowStatus::decode(const Decoder& decoder)
{
    auto status = std::make_shared<WorkflowStatus>();
    status->identifier = decoder.decode<Identifier>("_id");
    status->name = decoder.decode<std::string>("name");
    // The color is read with decode here, unlike in Partial.
    status->color = decoder.decode<std::shared_ptr<Color>>("color");
    return status;
}

void WorkflowStatus::encode(Encoder& encoder) const
{
    // A local identifier is never written, so a status made on this machine encodes only its name
    // and color.
    if (!identifier.isLocal())
        encoder.encode("_id", identifier);
    encoder.encode("name", name);
    encoder.encode("color", color);
}

} // namespace Quendle
