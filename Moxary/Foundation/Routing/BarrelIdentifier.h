#pragma once

#include <QString>

namespace Moxary {

// Names the barrel a page belongs to: a project or a styleguide, each by its identifier.
struct BarrelIdentifier
{
    enum class Kind {
        project,
        styleguide,
    };

    Kind kind = Kind::project;
    QString identifier;

    static BarrelIdentifier project(const QString& identifier)
    {
        return { Kind::project, identifier };
    }
    static BarrelIdentifier styleguide(const QString& identifier)
    {
        return { Kind::styleguide, identifier };
    }

    bool isProject() const { return kind == Kind::project; }
    bool operator==(const BarrelIdentifier&) const = default;
};

} // namespace Moxary
