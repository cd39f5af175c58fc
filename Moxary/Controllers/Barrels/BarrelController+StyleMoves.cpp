/*
 * Moves styleguide structure and content between barrels and styleguides optimistically. It covers
 * reparenting or unparenting a styleguide, and moving colors, text styles or a top-level component
 * section from a source barrel into a target styleguide. Each operation changes the model and
 * posts notifications first, then sends a request; on error the local change is reversed.
 * Reparenting and section moves go through sendChange. The color and text-style moves call the
 * network client directly because they also need a success branch, which clears matching entries
 * from the preferences controller. The anonymous helpers find, remove and insert top-level
 * sections, and post insert or remove notifications that carry the section's address.
 */
#include "BarrelController.h"

#include "Barrel+Preferences.h"
#include "Barrel+StyleActions.h"
#include "BarrelActionRequests.h"
#include "BarrelNotification.h"

#include <Moxary/Controllers/Styles/Barrel+ColorModelUpdates.h>
#include <Moxary/Controllers/Styles/Barrel+TextStyleModelUpdates.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Styleguide.h>

#include <algorithm>

namespace Moxary {

using namespace BarrelActionRequests;

namespace {

// Produces barrelPath(source, "<what>/styleguides/<target segment>"). For example, "colors" gives
// <kind>/<source id>/colors/styleguides/<target id>.
QString movePath(const Quendle::Barrel& source, const QString& what, const Quendle::Barrel& target)
{
    return barrelPath(source, what + QStringLiteral("/styleguides/")
            + NetworkClient::pathSegment(target.identifier.rawValue));
}

// Searches only the barrel's top-level sections, matching by identifier. It returns nullopt when
// the list is absent or nothing matches.
std::optional<qsizetype> topLevelPosition(const Quendle::Barrel& barrel, const Quendle::Identifier& identifier)
{
    const auto& sections = barrel.componentSections();
    if (!sections)
        return std::nullopt;
    const auto found = std::find_if(sections->begin(), sections->end(),
        [&](const auto& section) { return section->identifier() == identifier; });
    if (found == sections->end())
        return std::nullopt;
    return static_cast<qsizetype>(found - sections->begin());
}

// Top-level component sections only: a moved section always travels at the top of a barrel.
void removeTopLevelSection(Quendle::Barrel& barrel, const Quendle::ComponentSection& section, NotificationCenter& center)
{
    // The match is by object address, not identifier. A notification is posted only when something
    // was actually erased, and it reports the index the section had.
    std::optional<qsizetype> removedAt;
    barrel.modifyComponentSections([&](auto& sections) {
        if (!sections)
            return;
        const auto found = std::find_if(
            sections->begin(), sections->end(), [&](const auto& held) { return held.get() == &section; });
        if (found == sections->end())
            return;
        removedAt = static_cast<qsizetype>(found - sections->begin());
        sections->erase(found);
    });
    if (removedAt)
        ModelChangeNotification::post(center, BarrelNotification::componentSectionsDidChange, ChangeType::remove,
            *removedAt, QVariant::fromValue(static_cast<const void*>(&section)), &barrel);
}

void insertTopLevelSection(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::ComponentSection>& section,
    qsizetype position, NotificationCenter& center)
{
    // A missing list is created empty first, so an insert always happens and is always posted.
    qsizetype at = 0;
    barrel.modifyComponentSections([&](auto& sections) {
        if (!sections)
            sections.emplace();
        // An out-of-range position is clamped. For example, position 7 in a list of 3 inserts at
        // index 3, at the end.
        at = std::clamp<qsizetype>(position, 0, static_cast<qsizetype>(sections->size()));
        sections->insert(sections->begin() + at, section);
    });
    ModelChangeNotification::post(center, BarrelNotification::componentSectionsDidChange, ChangeType::insert, at,
        QVariant::fromValue(static_cast<const void*>(section.get())), &barrel);
}

} // namespace

BarrelController::Task BarrelController::updateParent(const std::shared_ptr<Quendle::Styleguide>& styleguide,
    const std::shared_ptr<Quendle::Styleguide>& parent, Completion completion)
{
    // Only the styleguide being moved must be loaded; the parent is not checked against the loaded
    // barrels.
    if (!styleguide || !parent || !barrel(styleguide->identifier))
        return nullptr;
    const auto previousParent = styleguide->parentIdentifier;
    const auto previousAncestors = styleguide->ancestorIdentifiers;
    // The new chain is the parent's ancestors followed by the parent itself. For example, a parent
    // P with ancestors [A] gives [A, P].
    auto ancestors = parent->ancestorIdentifiers;
    ancestors.push_back(parent->identifier);
    attachStyleguide(*styleguide, parent->identifier, ancestors);
    return sendChange(request("PUT", barrelPath(*styleguide, QStringLiteral("parent")),
                          NetworkClient::Parameters {
                              { QStringLiteral("parent"), QString::fromStdString(parent->identifier.rawValue) } }),
        [this, styleguide, previousParent, previousAncestors] {
            // The rollback reattaches the saved parent and ancestors without checking what the
            // styleguide holds at that moment.
            attachStyleguide(*styleguide, previousParent, previousAncestors);
        },
        std::move(completion));
}

BarrelController::Task BarrelController::removeParent(
    const std::shared_ptr<Quendle::Styleguide>& styleguide, Completion completion)
{
    // Only a styleguide that currently has a parent can be detached. No loaded check is made here.
    if (!styleguide || !styleguide->parentIdentifier)
        return nullptr;
    const auto previousParent = styleguide->parentIdentifier;
    const auto previousAncestors = styleguide->ancestorIdentifiers;
    detachStyleguideFromParent(*styleguide);
    return sendChange(request("DELETE", barrelPath(*styleguide, QStringLiteral("parent"))),
        [this, styleguide, previousParent, previousAncestors] {
            attachStyleguide(*styleguide, previousParent, previousAncestors);
        },
        std::move(completion));
}

BarrelController::Task BarrelController::moveColorsToStyleguide(const std::shared_ptr<Quendle::Barrel>& source,
    const std::shared_ptr<Quendle::Styleguide>& target, Completion completion)
{
    // The source must have a colors list, even an empty one, and both the source and the target
    // must be loaded.
    if (!source || !target || !source->colors || !barrel(target->identifier) || !barrel(source->identifier))
        return nullptr;
    // This copies the list of shared_ptrs, so the rollback can pick out the very same color
    // objects in both the target and the source.
    const auto moved = *source->colors;
    transferColors(moved, *target, *source, *m_center);
    auto sent = networkClient().send(request("PUT", movePath(*source, QStringLiteral("colors"), *target)),
        &m_replyContext, [this, source, target, moved, completion = std::move(completion)](const std::optional<Error>& error) {
            if (error) {
                // Back the other way: the target gives up exactly these objects, and the source
                // takes back those it no longer holds.
                if (source->colors) {
                    // The rollback runs only if the source still has a colors list. Moved colors
                    // the source no longer holds are appended at the end of its list.
                    BarrelColors::removeColors(*target, moved, true, *m_center);
                    std::vector<std::shared_ptr<Quendle::BarrelColor>> missing;
                    for (const auto& color : moved) {
                        if (std::find(source->colors->begin(), source->colors->end(), color) == source->colors->end())
                            missing.push_back(color);
                    }
                    if (!missing.empty())
                        BarrelColors::insertColors(*source, missing, source->colors->size(), *m_center);
                }
            } else {
                // On success, each moved color is rebuilt as a new Color with a local identifier
                // and the same source identifier, name and channels. These are handed to the
                // preferences controller for the source's preferences barrel.
                QList<std::shared_ptr<Quendle::Color>> processed;
                for (const auto& color : moved)
                    processed.append(std::make_shared<Quendle::Color>(Quendle::Identifier::local(),
                        color->sourceIdentifier(), color->name(), color->red(), color->green(), color->blue(),
                        color->alpha()));
                BarrelPreferencesController::shared().removeProcessedColors(processed, preferencesBarrel(*source));
            }
            // The completion runs after the rollback or the preferences cleanup, whichever
            // applied.
            if (completion)
                completion(error);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

BarrelController::Task BarrelController::moveTextStylesToStyleguide(const std::shared_ptr<Quendle::Barrel>& source,
    const std::shared_ptr<Quendle::Styleguide>& target, Completion completion)
{
    if (!source || !target || !source->textStyles || !barrel(target->identifier) || !barrel(source->identifier))
        return nullptr;
    const auto moved = *source->textStyles;
    // The copies the target received are told apart from what it held before by identity, so a
    // refusal takes back exactly those and never a style of the target's own that looks alike.
    std::vector<std::shared_ptr<Quendle::BarrelTextStyle>> appended;
    // If the target has no text-style list, nothing changes locally, but the request is still
    // sent. transferred tells the reply handler which case occurred.
    const bool transferred = target->textStyles.has_value();
    if (transferred) {
        const auto before = *target->textStyles;
        transferTextStyles(moved, *target, *source, *m_center);
        for (const auto& style : *target->textStyles) {
            if (std::find(before.begin(), before.end(), style) == before.end())
                appended.push_back(style);
        }
    }
    auto sent = networkClient().send(request("PUT", movePath(*source, QStringLiteral("textstyles"), *target)),
        &m_replyContext,
        [this, source, target, moved, appended, transferred, completion = std::move(completion)](
            const std::optional<Error>& error) {
            if (error && transferred) {
                // The target loses only the entries found new after the transfer, and then a
                // reload is posted with no index. All moved styles are appended at the end of the
                // source's list.
                if (target->textStyles && !appended.empty()) {
                    auto& styles = *target->textStyles;
                    std::erase_if(styles, [&](const auto& style) {
                        return std::find(appended.begin(), appended.end(), style) != appended.end();
                    });
                    ModelChangeNotification::post(*m_center, BarrelNotification::textStylesDidChange,
                        ChangeType::reload, std::nullopt, {}, target.get());
                }
                if (source->textStyles)
                    BarrelTextStyles::insertTextStyles(*source, moved, source->textStyles->size(), *m_center);
            } else if (!error) {
                // Moved styles that have no source identifier are left out of the list passed to
                // preferences.
                QStringList identifiers;
                for (const auto& style : moved) {
                    if (style->sourceIdentifier())
                        identifiers.append(QString::fromStdString(style->sourceIdentifier()->rawValue));
                }
                BarrelPreferencesController::shared().removeProcessedTextStyleSourceIdentifiers(
                    identifiers, preferencesBarrel(*source));
            }
            if (completion)
                completion(error);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

BarrelController::Task BarrelController::moveComponentSectionToStyleguide(
    const std::shared_ptr<Quendle::ComponentSection>& section, const std::shared_ptr<Quendle::Barrel>& source,
    const std::shared_ptr<Quendle::Styleguide>& target, Completion completion)
{
    if (!section || !source || !target || !barrel(target->identifier) || !barrel(source->identifier))
        return nullptr;
    // A section that is not top-level in the source yields no task and sends nothing.
    const auto position = topLevelPosition(*source, section->identifier());
    if (!position)
        return nullptr;
    // The object the source holds under that identifier is the one that travels.
    const auto held = (*source->componentSections())[static_cast<std::size_t>(*position)];
    // The section is moved locally only when the target already has a section list. The request is
    // sent either way, and moved tells the rollback whether there is anything to undo.
    const bool moved = target->componentSections().has_value();
    if (moved) {
        removeTopLevelSection(*source, *held, *m_center);
        // Inserting at the target's current size appends the section at the end.
        insertTopLevelSection(*target, held, static_cast<qsizetype>(target->componentSections()->size()), *m_center);
    }
    return sendChange(request("PUT", movePath(*source, QStringLiteral("componentsections"), *target),
                          NetworkClient::Parameters { { QStringLiteral("componentSections"),
                              QVariantList { QString::fromStdString(section->identifier().rawValue) } } }),
        [this, held, source, target, moved, position] {
            // The rollback is skipped if nothing moved or the source has lost its list. Otherwise
            // the section returns to its original index, which insertTopLevelSection clamps if the
            // list has shrunk.
            if (!moved || !source->componentSections())
                return;
            removeTopLevelSection(*target, *held, *m_center);
            insertTopLevelSection(*source, held, *position, *m_center);
        },
        std::move(completion));
}

} // namespace Moxary
