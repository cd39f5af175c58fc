/*
 * Out-of-line helpers the pushed-change handlers share: an exception barrier around each event,
 * decoding of order entries, a forced re-fetch of a target styleguide, and walks over a barrel's
 * component-section tree. Each walk up the parents stops after a fixed number of steps.
 * ComponentSectionPathIndex takes the barrel's sections once per event and falls back to a linear
 * search when a section's path has changed since then.
 */
#include "PushedChangeSupport.h"

#include "PushEnvironment.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Components/Barrel+ComponentSectionModelUpdates.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Barrel.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Decoder.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <exception>

namespace Moxary::PushedChanges {

void applyGuarded(const PusherEvent& event, const std::function<void()>& apply)
{
    // Only std::exception and its subclasses are caught; the log line names the event, so a partly
    // applied event can be traced.
    try {
        apply();
    } catch (const std::exception& error) {
        Logger::log(Logger::Level::error,
            QStringLiteral("Pushed event %1 was not applied in full: %2")
                .arg(QString::fromStdString(event.name), QString::fromUtf8(error.what())));
    }
}

PlacedIdentifier PlacedIdentifier::decode(const Quendle::Decoder& decoder)
{
    auto identifier = decoder.decode<Quendle::Identifier>("_id");
    return { std::move(identifier), decoder.decode<std::int64_t>("to") };
}

void refetchTargetStyleguide(const PusherEventParameters& parameters,
    const QString& listNotification, const PushEnvironment& environment)
{
    // The re-fetch is all this does, so without a client or a "tstid" there is nothing to do.
    if (!parameters.targetStyleguideIdentifier || !environment.client)
        return;
    const auto found = environment.barrels.barrel(*parameters.targetStyleguideIdentifier);
    if (!found)
        return;
    auto styleguide = std::dynamic_pointer_cast<Quendle::Styleguide>(found->barrel);
    if (!styleguide)
        return;
    // Only a styleguide whose details were fetched before is fetched again; one known only from
    // the list is left alone.
    if (!environment.barrels.detailedIdentifiers().contains(styleguide->identifier))
        return;
    // The center is captured by pointer and the styleguide by shared pointer, so the completion
    // can run after this call has returned.
    NotificationCenter* center = &environment.center;
    environment.barrels.fetchBarrel(styleguide, nullptr, true,
        [styleguide, center, listNotification](const std::optional<Error>& error) {
            // A failed fetch posts nothing, so listeners keep the list they had.
            if (error)
                return;
            ModelChangeNotification::post(*center, listNotification, ChangeType::reload,
                std::nullopt, {}, styleguide.get());
        });
}

SectionPointer componentSectionWithIdentifierPath(
    const std::string& path, const std::vector<SectionPointer>& sections)
{
    for (const auto& section : sections) {
        // Null entries are skipped; when two sections share a path, the earlier one is returned.
        if (section && section->identifierPathComponent() == path)
            return section;
    }
    return nullptr;
}

namespace {

// The model refuses to hang a section below itself, so a walk up the parents ends; the bound
// only keeps a broken graph from holding the main thread.
constexpr int longestParentChain = 4096;

} // namespace

bool isWithin(const Quendle::ComponentSection& candidate, const Quendle::ComponentSection& section)
{
    int steps = 0;
    // The candidate itself is the first step. For a candidate three levels below `section`, the
    // loop checks the candidate, its parent and its grandparent, then matches on the fourth pass.
    for (const Quendle::ComponentSection* current = &candidate;
         current && steps++ < longestParentChain;) {
        // A match by identifier also counts, so a different object standing for the same section
        // is treated as that section.
        if (current == &section || current->identifier() == section.identifier())
            return true;
        const auto parent = current->parent();
        current = parent.get();
    }
    return false;
}

bool isAttached(const Quendle::Barrel& barrel, const Quendle::ComponentSection& section)
{
    int steps = 0;
    const Quendle::ComponentSection* current = &section;
    // At each level, the list that should hold `current` is its parent's sections, or the barrel's
    // top-level list when it has no parent.
    while (current && steps++ < longestParentChain) {
        const auto parent = current->parent();
        const auto& list = parent ? parent->sections() : barrel.componentSections();
        if (!list)
            return false;
        // Membership is checked by address, so a list holding an equal copy does not count as
        // holding this section.
        const bool held = std::any_of(list->cbegin(), list->cend(),
            [current](const SectionPointer& listed) { return listed.get() == current; });
        if (!held)
            return false;
        // A held section with no parent is top-level, which proves the whole chain up to it is
        // attached.
        if (!parent)
            return true;
        current = parent.get();
    }
    return false;
}

ComponentSectionPathIndex::ComponentSectionPathIndex(const Quendle::Barrel& barrel)
    : m_sections(BarrelComponentSections::allComponentSections(barrel))
{
    // emplace keeps the first section for a repeated path, which matches the first-match rule of
    // componentSectionWithIdentifierPath.
    m_byPath.reserve(m_sections.size());
    for (const auto& section : m_sections)
        m_byPath.emplace(section->identifierPathComponent(), section);
}

SectionPointer ComponentSectionPathIndex::section(const std::string& path) const
{
    // An indexed entry is used only while its path still equals the key. If another section has
    // taken that path since, the check fails and the scan finds it.
    if (const auto found = m_byPath.find(path);
        found != m_byPath.end() && found->second->identifierPathComponent() == path)
        return found->second;
    // Moved by an earlier item of the event: its path is no longer the one it was indexed under.
    return componentSectionWithIdentifierPath(path, m_sections);
}

} // namespace Moxary::PushedChanges
