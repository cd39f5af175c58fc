/*
 * Declares the channel value together with a qHash overload, so it can key QHash and QSet.
 * Equality and hashing both use only the name, so kind and identifier take no part in them.
 */
#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <string>

namespace Quendle {
class Organization;
class Project;
class Styleguide;
} // namespace Quendle

namespace Moxary {

// A private push channel, "private-" + kind + "@" + identifier. Two channels are the same when
// their names are.
struct PusherChannel
{
    enum class Kind { user, project, styleguide, organization };

    // A default-constructed channel has this kind and an empty name, so all such channels compare
    // equal.
    Kind kind = Kind::user;
    std::string identifier;
    QString name;

    static PusherChannel make(Kind kind, const std::string& identifier);
    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(const QString& rawValue);
    static QString nameOf(Kind kind, const std::string& identifier);

    static PusherChannel of(const Quendle::Project& project);
    static PusherChannel of(const Quendle::Styleguide& styleguide);
    static PusherChannel of(const Quendle::Organization& organization);

    // Two channels built from the same kind and identifier compare equal, because make gives them
    // the same name.
    bool operator==(const PusherChannel& other) const { return name == other.name; }
};

// Must stay in step with operator==: hashing only the name puts equal channels in the same bucket.
inline size_t qHash(const PusherChannel& channel, size_t seed = 0)
{
    return qHash(channel.name, seed);
}

} // namespace Moxary
