/*
 * Reads note kinds from keyed objects, where "_id", "name" and "color" are required and
 * "organizationNoteType" defaults to false. Only the color is written back.
 */
#include "NoteKind.h"

#include "Color.h"
#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

NoteKind::NoteKind(Identifier identifier, std::string name, std::shared_ptr<Color> color,
    bool belongsToOrganization)
    : m_identifier(std::move(identifier))
    , m_name(std::move(name))
    , m_color(std::move(color))
    , m_belongsToOrganization(belongsToOrganization)
{ }

NoteKind::~NoteKind() = default;

std::shared_ptr<NoteKind> NoteKind::decode(const Decoder& decoder)
{
    auto identifier = decoder.decode<Identifier>("_id");
    auto name = decoder.decode<std::string>("name");
    auto color = decoder.decode<std::shared_ptr<Color>>("color");
    const bool belongsToOrganization = decoder.decodeIfPresent<bool>("organizationNoteType", false);
    return std::make_shared<NoteKind>(
        std::move(identifier), std::move(name), std::move(color), belongsToOrganization);
}

void NoteKind::encode(Encoder& encoder) const
{
    // Encoding is one-sided: a kind that is decoded and then written again loses every key except
    // "color".
    encoder.encode("color", m_color);
}

} // namespace Quendle
