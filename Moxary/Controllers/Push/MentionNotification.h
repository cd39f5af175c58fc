#pragma once

#include <Quendle/Identifier.h>

#include <optional>

namespace Quendle {
class Comment;
class Project;
} // namespace Quendle

namespace Moxary {

struct PushEnvironment;
struct PusherEventParameters;

// The desktop notification that tells the signed-in user a pushed comment mentions them: titled
// "<who> mentioned you", the note with the user's own mentions written as their name, and a click
// that opens the dot with the comment highlighted.
class MentionNotification
{
public:
    // Where the dot stands: a screen ("sid") or a flow board ("flid").
    enum class Place { screen, flow };

    // Delivers the notification when the comment mentions the signed-in member of the project.
    // The dot is the given one, else the event's "did"; the one who wrote is the event's "uid".
    static void deliverIfMentioned(const Quendle::Comment& comment, Place place,
        const std::optional<Quendle::Identifier>& dotIdentifier,
        const PusherEventParameters& parameters, const Quendle::Project& project,
        const PushEnvironment& environment);
};

} // namespace Moxary
