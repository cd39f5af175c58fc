/*
 * Changes a project's public flag and its styleguide link on the server. updateIsPublic applies
 * the new value only after the server accepts it. linkStyleguide and unlinkStyleguide change the
 * held link and the styleguide's linked-project list at once and hand sendChange a closure that
 * undoes both. Each returns a Task, or nullptr without calling the completion when its
 * preconditions fail.
 */
#include "BarrelController.h"

#include "BarrelActionRequests.h"

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

namespace Moxary {

using namespace BarrelActionRequests;

namespace {

std::shared_ptr<Quendle::Styleguide::LinkedProject> linkedEntry(const Quendle::Project& project)
{
    // A new entry object is built on every call from the project's identifier, name, update date
    // and kind.
    return std::make_shared<Quendle::Styleguide::LinkedProject>(
        project.identifier, project.name, project.updateDate, project.kind);
}

} // namespace

BarrelController::Task BarrelController::updateIsPublic(
    const std::shared_ptr<Quendle::Project>& project, bool isPublic, Completion completion)
{
    // The project must be held by the controller; otherwise nothing is sent.
    if (!project || !barrel(project->identifier))
        return nullptr;
    auto sent = networkClient().send(
        request("PUT", barrelPath(*project, QStringLiteral("public")),
            NetworkClient::Parameters { { QStringLiteral("public"), isPublic } }),
        &m_replyContext, [this, project, isPublic, completion = std::move(completion)](const std::optional<Error>& error) {
            // The flag changes only on success; on failure it stays and the error goes to the
            // completion.
            if (!error)
                setIsPublic(isPublic, *project);
            if (completion)
                completion(error);
        });
    // The sent request is wrapped in a shared pointer to serve as the returned Task.
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

BarrelController::Task BarrelController::linkStyleguide(const std::shared_ptr<Quendle::Project>& project,
    std::shared_ptr<Quendle::Project::StyleguideLink> link, Completion completion)
{
    if (!project || !link || !barrel(project->identifier))
        return nullptr;
    // The previous link is kept so the undo closure can restore it.
    const auto previous = project->styleguideLink;
    const Quendle::Identifier styleguide = link->styleguideIdentifier;
    setStyleguideLink(link, *project);
    const auto entry = linkedEntry(*project);
    // The same entry object is captured below, so the undo removes exactly the entry added here.
    appendLinkedProject(entry, styleguide);
    return sendChange(request("PUT", barrelPath(*project, QStringLiteral("styleguidelink")),
                          NetworkClient::Parameters { { QStringLiteral("styleguide"),
                              QString::fromStdString(styleguide.rawValue) } }),
        [this, project, previous, link, entry, styleguide] {
            // A link set meanwhile (a push, a later action) stands.
            if (project->styleguideLink == link)
                setStyleguideLink(previous, *project);
            // The entry is removed even when the link was replaced meanwhile.
            removeLinkedProject(entry, styleguide);
        },
        std::move(completion));
}

BarrelController::Task BarrelController::unlinkStyleguide(
    const std::shared_ptr<Quendle::Project>& project, Completion completion)
{
    if (!project)
        return nullptr;
    // Records which styleguide's list lost the entry and where, so the undo can put it back at the
    // same index.
    struct Removed
    {
        Quendle::Identifier styleguide;
        qsizetype position = 0;
    };
    std::optional<Removed> removed;
    // A project with no link changes no list, but the DELETE is still sent.
    if (project->styleguideLink) {
        const Quendle::Identifier styleguide = project->styleguideLink->styleguideIdentifier;
        if (const auto list = m_linkedProjectsByStyleguideIdentifier.find(styleguide);
            list != m_linkedProjectsByStyleguideIdentifier.end()) {
            const auto found = std::find_if(list->second.begin(), list->second.end(),
                [&](const auto& entry) { return entry->identifier == project->identifier; });
            if (found != list->second.end()) {
                const auto entry = *found;
                // removed is set only when removeLinkedProject reports a position.
                if (const auto position = removeLinkedProject(entry, styleguide))
                    removed = Removed { styleguide, *position };
            }
        }
    }
    // The held object may be another one than the project given (a stale copy from a view).
    std::shared_ptr<Quendle::Project> held;
    std::shared_ptr<Quendle::Project::StyleguideLink> previous;
    // Only a held project counts: if the lookup fails or finds no project, the link is not cleared
    // locally and the undo leaves it alone.
    if (const auto lookup = barrel(project->identifier); lookup && classKind(*lookup->barrel).isProject()) {
        held = std::static_pointer_cast<Quendle::Project>(lookup->barrel);
        previous = held->styleguideLink;
        setStyleguideLink(nullptr, *held);
    }
    return sendChange(request("DELETE", barrelPath(*project, QStringLiteral("styleguidelink"))),
        [this, project, removed, held, previous] {
            // The entry put back is rebuilt from the given project, not the object that was
            // removed.
            if (removed)
                insertLinkedProject(linkedEntry(*project), removed->position, removed->styleguide);
            // Only while nothing else has linked the project meanwhile.
            if (held && !held->styleguideLink)
                setStyleguideLink(previous, *held);
        },
        std::move(completion));
}

} // namespace Moxary
