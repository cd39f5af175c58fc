/*
 * Converts channel kinds to their lowercase names and back, and builds channel values named
 * "private-" + kind name + "@" + identifier; for example, a project with identifier "abc" gives
 * "private-project@abc". Three overloads take the identifier from the project, styleguide or
 * organization model.
 */
#include "PusherChannel.h"

#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

namespace Moxary {

QString PusherChannel::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::user:
        return QStringLiteral("user");
    case Kind::project:
        return QStringLiteral("project");
    case Kind::styleguide:
        return QStringLiteral("styleguide");
    case Kind::organization:
        return QStringLiteral("organization");
    }
    // Reached only for a value outside the four enumerators, which gives an empty string.
    return {};
}

std::optional<PusherChannel::Kind> PusherChannel::kindFromRawValue(const QString& rawValue)
{
    // The comparison is exact, so "Project" or "project " gives none.
    for (const Kind kind : { Kind::user, Kind::project, Kind::styleguide, Kind::organization }) {
        if (PusherChannel::rawValue(kind) == rawValue)
            return kind;
    }
    return std::nullopt;
}

QString PusherChannel::nameOf(Kind kind, const std::string& identifier)
{
    // The identifier goes in unchanged; an "@" inside it stays in the name.
    return QStringLiteral("private-") + rawValue(kind) + QLatin1Char('@') + QString::fromStdString(identifier);
}

PusherChannel PusherChannel::make(Kind kind, const std::string& identifier)
{
    // The name is computed once here. Changing kind or identifier on the value later does not
    // update it, and equality and hashing read only the name.
    return PusherChannel { kind, identifier, nameOf(kind, identifier) };
}

PusherChannel PusherChannel::of(const Quendle::Project& project)
{
    return make(Kind::project, project.identifier.rawValue);
}

PusherChannel PusherChannel::of(const Quendle::Styleguide& styleguide)
{
    return make(Kind::styleguide, styleguide.identifier.rawValue);
}

PusherChannel PusherChannel::of(const Quendle::Organization& organization)
{
    return make(Kind::organization, organization.identifier.rawValue);
}

} // namespace Moxary
