#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <string>

namespace Quendle {

class Color;
class Decoder;
class Encoder;

// A named, coloured type of annotation of a project or an organization.
class NoteKind
{
public:
    NoteKind(Identifier identifier, std::string name, std::shared_ptr<Color> color,
        bool belongsToOrganization);
    ~NoteKind();

    static std::shared_ptr<NoteKind> decode(const Decoder& decoder);
    // Only the colour is sent when a kind is changed.
    void encode(Encoder& encoder) const;

    const Identifier& identifier() const { return m_identifier; }
    void setIdentifier(Identifier value) { m_identifier = std::move(value); }
    const std::string& name() const { return m_name; }
    void setName(std::string value) { m_name = std::move(value); }
    const std::shared_ptr<Color>& color() const { return m_color; }
    void setColor(std::shared_ptr<Color> value) { m_color = std::move(value); }
    bool belongsToOrganization() const { return m_belongsToOrganization; }
    void setBelongsToOrganization(bool value) { m_belongsToOrganization = value; }

private:
    Identifier m_identifier;
    std::string m_name;
    std::shared_ptr<Color> m_color;
    bool m_belongsToOrganization;
};

} // namespace Quendle
