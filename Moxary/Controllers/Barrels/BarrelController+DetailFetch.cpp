/*
 * Fetches the detailed form of a project or styleguide and folds it into the object the controller
 * already holds. fetchBarrel and fetchStyleguide both queue the caller's completion in
 * m_detailRequests under the identifier. They answer at once when the barrel is unknown or already
 * detailed, and otherwise go through startDetailRequest, which builds the request and hands the
 * decoded reply to a merge step. m_detailedIdentifiers records which identifiers have been merged,
 * so later calls that are not forced skip the network. While a request for an identifier is
 * registered, further callers only add their completion to the queue.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"
#include "BarrelRequests.h"
#include "Project+Additions.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

namespace Moxary {

namespace {

// Posted after a project's tag data has been merged, with the held project as the notification's
// object.
const QString thumbnailTagsDidChangeNotification
    = QStringLiteral("ProjectTagGroupShownOnThumbnailDidChange");

// Copies what a detail reply adds to the summary every list holds. Absent lists keep the held
// ones; members and REM preferences are always the reply's.
void mergeBarrel(Quendle::Barrel& held, const Quendle::Barrel& fetched)
{
    held.setMembers(fetched.members());
    held.remPreferences = fetched.remPreferences;
    // Each optional part is tested for presence, so a present but empty list in the reply still
    // replaces the held one.
    if (fetched.colors)
        held.colors = fetched.colors;
    if (fetched.textStyles)
        held.textStyles = fetched.textStyles;
    if (fetched.spacingSections())
        held.setSpacingSections(fetched.spacingSections());
    if (fetched.integration)
        held.integration = fetched.integration;
}

// Merges the project-only parts first and then the parts every barrel has, through mergeBarrel.
void mergeProject(Quendle::Project& held, const Quendle::Project& fetched, NotificationCenter& center)
{
    if (fetched.componentAnnotations())
        held.setComponentAnnotations(fetched.componentAnnotations());
    if (fetched.isPublic)
        held.isPublic = fetched.isPublic;
    if (fetched.noteKinds)
        held.noteKinds = fetched.noteKinds;
    if (fetched.sectionsByIdentifier())
        held.setSectionsByIdentifier(fetched.sectionsByIdentifier());
    // Runs whether or not sections came in, so the tree is always rebuilt from whatever sections
    // the held project has after the merge.
    rebuildSectionTree(held);
    if (fetched.screensByIdentifier())
        held.setScreensByIdentifier(fetched.screensByIdentifier());
    if (fetched.styleguideLink)
        held.styleguideLink = fetched.styleguideLink;
    if (fetched.variantGroups())
        held.setVariantGroups(fetched.variantGroups());
    if (fetched.tagGroups())
        held.setTagGroups(fetched.tagGroups());
    if (fetched.tagsByIdentifier())
        held.setTagsByIdentifier(fetched.tagsByIdentifier());
    // Posted before mergeBarrel runs and whether or not tags came in, so observers see the new
    // tags while members and colors still hold the old values.
    center.post(thumbnailTagsDidChangeNotification, &held);
    mergeBarrel(held, fetched);
}

// Styleguide counterpart of mergeProject: component sections first, then the shared barrel parts.
void mergeStyleguide(Quendle::Styleguide& held, const Quendle::Styleguide& fetched)
{
    if (fetched.componentSections())
        held.setComponentSections(fetched.componentSections());
    mergeBarrel(held, fetched);
}

} // namespace

// Every request in these methods goes through here, using the injected client when one is set and
// the shared client otherwise.
NetworkClient& BarrelController::networkClient() const
{
    return m_client ? *m_client : NetworkClient::shared();
}

void BarrelController::fetchBarrel(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::Barrel>& contextBarrel, bool force, Completion completion)
{
    if (!barrel)
        return;
    const Quendle::Identifier identifier = barrel->identifier;
    // Queued before any check, so each answer below, which goes to every caller waiting on the
    // identifier, also reaches this caller.
    if (completion)
        m_detailRequests.blocks[identifier].push_back(std::move(completion));
    // A barrel the controller does not hold fails all waiting callers with
    // barrelNotAvailableError.
    if (!this->barrel(identifier)) {
        answerWaiting(m_detailRequests, identifier, [&] { return barrelNotAvailableError(*barrel); });
        return;
    }
    // force bypasses only this check; a forced call still joins a request that is already running.
    if (!force && m_detailedIdentifiers.contains(identifier)) {
        answerWaiting(m_detailRequests, identifier, [] { return std::nullopt; });
        return;
    }
    // The running request answers the completion just queued.
    if (m_detailRequests.tasks.contains(identifier))
        return;
    // The kind is decided once and captured, so the casts in the merge match the type that
    // startDetailRequest decodes for the same flag.
    const bool isProject = classKind(*barrel).isProject();
    startDetailRequest(identifier, isProject, contextBarrel,
        [this, barrel, identifier, isProject](auto fetched, auto waiting) {
            if (isProject) {
                mergeProject(static_cast<Quendle::Project&>(*barrel),
                    static_cast<const Quendle::Project&>(*fetched), *m_center);
            } else {
                mergeStyleguide(static_cast<Quendle::Styleguide&>(*barrel),
                    static_cast<const Quendle::Styleguide&>(*fetched));
            }
            // mergeBarrel has just replaced the members, so sorted-member data held for this
            // identifier is dropped.
            dropSortedMembers(identifier);
            m_detailedIdentifiers.insert(identifier);
            answer(waiting, std::nullopt);
        });
}

// Unlike fetchBarrel, this works from an identifier alone, has no force flag and does not require
// a held barrel; the reply is added as an observed styleguide rather than merged.
void BarrelController::fetchStyleguide(const Quendle::Identifier& identifier,
    const std::shared_ptr<Quendle::Barrel>& contextBarrel, Completion completion)
{
    if (completion)
        m_detailRequests.blocks[identifier].push_back(std::move(completion));
    if (m_detailedIdentifiers.contains(identifier)) {
        answerWaiting(m_detailRequests, identifier, [] { return std::nullopt; });
        return;
    }
    if (m_detailRequests.tasks.contains(identifier))
        return;
    startDetailRequest(identifier, false, contextBarrel, [this, identifier](auto fetched, auto waiting) {
        addObservedStyleguide(std::static_pointer_cast<Quendle::Styleguide>(fetched));
        m_detailedIdentifiers.insert(identifier);
        answer(waiting, std::nullopt);
    });
}

void BarrelController::startDetailRequest(const Quendle::Identifier& identifier, bool isProject,
    const std::shared_ptr<Quendle::Barrel>& contextBarrel,
    std::function<void(std::shared_ptr<Quendle::Barrel>, std::vector<Completion>)> merge)
{
    NetworkClient::RequestDescription description;
    // For a project identifier abc this gives "v6/projects/abc", and for a styleguide
    // "styleguides/abc", with pathSegment applied to the identifier.
    description.path = (isProject ? QStringLiteral("v6/projects/") : QStringLiteral("styleguides/"))
        + NetworkClient::pathSegment(identifier.rawValue);
    description.loggerInfo = { { QLatin1String(isProject ? Logger::UserInfoKey::projectID
                                                         : Logger::UserInfoKey::styleguideID),
        QString::fromStdString(identifier.rawValue) } };
    // A context barrel adds one header, named by its kind, that carries its identifier.
    if (contextBarrel) {
        description.headers.append({ classKind(*contextBarrel).headerName().toLatin1(),
            QByteArray::fromStdString(contextBarrel->identifier.rawValue) });
    }
    const QString kindWord = isProject ? QStringLiteral("project") : QStringLiteral("styleguide");
    auto handle = [this, identifier, kindWord, merge = std::move(merge)](auto result, auto waiting) {
        // On error the waiting callers are answered before any decoding failure is reported, and
        // the merge is skipped, so the identifier stays undetailed and the next call tries again.
        if (auto* error = std::get_if<Error>(&result)) {
            answer(waiting, *error);
            if (NetworkFailure::decodingError(*error))
                reportDecodingFailure(kindWord, identifier, *error);
            return;
        }
        merge(std::get<0>(result), std::move(waiting));
    };
    // The decoded type and type name follow isProject, which keeps them in step with the casts in
    // fetchBarrel's merge.
    if (isProject) {
        sendRegistered<Quendle::Project>(m_detailRequests, identifier, description,
            QStringLiteral("Project"), std::move(handle));
    } else {
        sendRegistered<Quendle::Styleguide>(m_detailRequests, identifier, description,
            QStringLiteral("Styleguide"), std::move(handle));
    }
}

void BarrelController::reportDecodingFailure(
    const QString& kindWord, const Quendle::Identifier& identifier, const Error& error)
{
    // The description of the decoding error is used when there is one, otherwise that of the error
    // itself; the event is named, for example, "Failed to decode project".
    const auto decoding = NetworkFailure::decodingError(error);
    const QVariantMap metadata { { QStringLiteral("Identifier"), QString::fromStdString(identifier.rawValue) },
        { QStringLiteral("Error"), decoding ? decoding->description() : error.description() } };
    const QString name = QStringLiteral("Failed to decode ") + kindWord;
    // An injected sender takes precedence and is called even when Tracker does not send events.
    if (m_supportEventSender) {
        m_supportEventSender(name, metadata);
        return;
    }
    if (!Tracker::sendsEvents())
        return;
    UserController::shared().sendIntercomEvent(networkClient(), name, metadata);
}

} // namespace Moxary
