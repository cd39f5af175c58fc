/*
 * Pins and unpins barrels in the signed-in user's focus list for a workspace. Both calls change
 * the local focus list at once and send a POST or DELETE to the member's focus endpoint. Each
 * gives sendChange a closure that reverses the local change, plus a completion wrapper. The
 * wrapper forwards any error and records an analytics event only on success.
 */
#include "BarrelController.h"

#include "BarrelActionRequests.h"

#include <Moxary/Controllers/Session/UserController.h>
#include <Quendle/SignedInUser.h>

#include <algorithm>

namespace Moxary {

namespace {

// The pinned list lives per workspace member: only a signed-in user's workspace barrels have one.
std::optional<NetworkClient::RequestDescription> focusRequest(
    const Quendle::Barrel& barrel, const std::optional<BarrelSource>& source, const QByteArray& method)
{
    // Returns nullopt when nobody is signed in, the source is unknown, or the source has no
    // workspace identifier, as with personal barrels. Projects send their identifier as "pid",
    // other barrels as "stid".
    const auto& user = UserController::shared().user();
    if (!user || !source || !source->organizationIdentifier())
        return std::nullopt;
    NetworkClient::RequestDescription description;
    description.method = method;
    description.path = QStringLiteral("organizations/") + NetworkClient::pathSegment(source->organizationIdentifier()->rawValue)
        + QStringLiteral("/members/") + NetworkClient::pathSegment(user->user.identifier.rawValue)
        + QStringLiteral("/focus");
    const auto kind = classKind(barrel);
    description.parameters = NetworkClient::Parameters {
        { kind.isProject() ? QStringLiteral("pid") : QStringLiteral("stid"), QString::fromStdString(barrel.identifier.rawValue) }
    };
    return description;
}

// Builds the event name from the verb and the kind's singular name, for example "Pinned " plus the
// project kind's name.
void trackFocusChange(const char* verb, const Quendle::Barrel& barrel)
{
    Tracker::track(QLatin1String(verb) + QLatin1Char(' ') + classKind(barrel).singularName(), {}, analyticsGroup(barrel));
}

} // namespace

BarrelController::Task BarrelController::pinBarrel(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion)
{
    if (!barrel)
        return nullptr;
    const auto barrelSource = source(*barrel);
    const auto description = focusRequest(*barrel, barrelSource, "POST");
    if (!description)
        return nullptr;
    std::shared_ptr<Quendle::Barrel> displaced;
    // At the limit, the first pinned item is removed to make room and remembered so it can be
    // restored.
    if (isFocusLimitReached(*barrelSource)) {
        const auto lists = focusBarrelItemsBySource();
        if (const auto list = lists.find(*barrelSource); list != lists.end() && !list->second.empty()) {
            displaced = list->second.front().barrel;
            removeFocusBarrelItem(displaced, false, false);
        }
    }
    // The lists are read again after any displacement so the new barrel is appended after the
    // remaining items.
    const auto lists = focusBarrelItemsBySource();
    if (const auto list = lists.find(*barrelSource); list != lists.end())
        insertFocusBarrelItem(barrel, static_cast<qsizetype>(list->second.size()), *barrelSource);

    return sendChange(*description,
        [this, barrel, displaced, source = *barrelSource] {
            removeFocusBarrelItem(barrel, false, true);
            if (displaced && !holdsFocusItem(*this, *displaced, source))
                insertFocusBarrelItem(displaced, 0, source);
        },
        [barrel, completion = std::move(completion)](const std::optional<Error>& error) {
            if (completion)
                completion(error);
            if (!error)
                trackFocusChange("Pinned", *barrel);
        });
}

BarrelController::Task BarrelController::unpinBarrel(
    const std::shared_ptr<Quendle::Barrel>& barrel, bool asRemoval, Completion completion)
{
    if (!barrel)
        return nullptr;
    const auto barrelSource = source(*barrel);
    const auto description = focusRequest(*barrel, barrelSource, "DELETE");
    if (!description)
        return nullptr;
    // An unpinned barrel yields no position, so nothing is sent. The position is kept so the
    // reversal restores the same slot.
    const auto position = removeFocusBarrelItem(barrel, asRemoval, true);
    if (!position)
        return nullptr;
    return sendChange(*description,
        [this, barrel, position = *position, source = *barrelSource] {
            if (!holdsFocusItem(*this, *barrel, source))
                insertFocusBarrelItem(barrel, position, source);
        },
        [barrel, completion = std::move(completion)](const std::optional<Error>& error) {
            if (completion)
                completion(error);
            if (!error)
                trackFocusChange("Unpinned", *barrel);
        });
}

} // namespace Moxary
