/*
 * Answers read-only questions about a snapshot by walking up from it to its version, that
 * version's collection and the collection's barrel; `barrelOf` is the one path all the queries
 * share. Links are kept when they lead back or to a screen of the project. Variable references are
 * narrowed to a single distinct variable. The barrel's platform kind is mapped to the unit its
 * measurements use.
 */
#include "Snapshot+Queries.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Quendle/Destination.h>
#include <Quendle/Link.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Variable.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <algorithm>

namespace Moxary {

namespace {

// A missing version, collection or barrel at any step gives null.
std::shared_ptr<Quendle::Barrel> barrelOf(const Quendle::Snapshot& snapshot)
{
    const auto version = snapshot.version();
    const auto collection = version ? version->collection() : nullptr;
    return collection ? collection->barrel() : nullptr;
}

bool leadsSomewhere(const Quendle::Link& link, const Quendle::Project& project)
{
    if (!link.destination || !link.destination->kind)
        return false;
    // Any destination kind other than a screen counts as leading somewhere.
    const auto* screenDestination = std::get_if<Quendle::Destination::Screen>(&*link.destination->kind);
    if (!screenDestination)
        return true; // back to the previous screen
    // A project without a screen map lets no screen link resolve.
    const auto& screens = project.screensByIdentifier();
    if (!screens)
        return false;
    return std::any_of(screens->begin(), screens->end(), [&](const auto& entry) {
        const auto& screen = *entry.second;
        // When the link carries a source identifier, only that identifier is compared and the name
        // is never tried. A screen without a source identifier then never matches.
        if (screenDestination->sourceIdentifier)
            return screen.sourceIdentifier() && *screen.sourceIdentifier() == *screenDestination->sourceIdentifier;
        return screen.name() == screenDestination->name;
    });
}

} // namespace

std::optional<std::vector<std::shared_ptr<Quendle::Link>>> resolvableLinks(const Quendle::Snapshot& snapshot)
{
    if (!snapshot.links)
        return std::nullopt;
    const auto barrel = barrelOf(snapshot);
    if (!barrel)
        return std::nullopt;
    // Only a project barrel gets links; any other class of barrel gives nothing.
    const auto* project = BarrelClassKind::of(*barrel).project();
    if (!project)
        return std::nullopt;
    std::vector<std::shared_ptr<Quendle::Link>> kept;
    for (const auto& link : *snapshot.links) {
        // Null entries are dropped. A snapshot whose links all lead nowhere gives an empty list,
        // not nothing.
        if (link && leadsSomewhere(*link, *project))
            kept.push_back(link);
    }
    return kept;
}

std::optional<BoundVariable> boundVariable(const Quendle::Snapshot& snapshot,
    const std::optional<std::vector<std::shared_ptr<Quendle::VariableReference>>>& references,
    const std::vector<Quendle::VariableReference::Property>& properties)
{
    const auto& variables = snapshot.variables();
    if (!variables || !references)
        return std::nullopt;
    // Example with properties {width, height}: A (width → v1), B (height → v1) and C (colour →
    // v2). C is skipped and B repeats v1, so one distinct reference, A, remains. Adding D (width →
    // v2) would make two, and nothing is returned.
    std::vector<std::shared_ptr<Quendle::VariableReference>> distinct;
    for (const auto& reference : *references) {
        // References without a property, or with a property that is not asked for, are ignored.
        if (!reference || !reference->property()
            || std::find(properties.begin(), properties.end(), *reference->property()) == properties.end())
            continue;
        const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const auto& kept) {
            return kept->variableSourceIdentifier() == reference->variableSourceIdentifier();
        });
        if (!seen)
            distinct.push_back(reference);
    }
    if (distinct.size() != 1)
        return std::nullopt;
    const auto& reference = distinct.front();
    // The first non-null variable whose source identifier matches is taken.
    const auto found = std::find_if(variables->begin(), variables->end(), [&](const auto& variable) {
        return variable && variable->sourceIdentifier() == reference->variableSourceIdentifier();
    });
    if (found == variables->end())
        return std::nullopt;
    // The pair holds the variable and the first reference found for it.
    return BoundVariable { *found, reference };
}

QString measurementUnit(std::optional<Quendle::Barrel::Kind> kind)
{
    if (!kind)
        return QStringLiteral("px");
    switch (*kind) {
    case Quendle::Barrel::Kind::android:
        return QStringLiteral("dp");
    case Quendle::Barrel::Kind::iOS:
    case Quendle::Barrel::Kind::macOS:
        return QStringLiteral("pt");
    // Web and base fall through to the "px" after the switch.
    case Quendle::Barrel::Kind::web:
    case Quendle::Barrel::Kind::base:
        break;
    }
    return QStringLiteral("px");
}

QString measurementUnit(const Quendle::Snapshot* snapshot)
{
    const auto barrel = snapshot ? barrelOf(*snapshot) : nullptr;
    // A null snapshot, or one whose barrel cannot be reached, goes through the no-kind path and
    // gives "px".
    return measurementUnit(barrel ? barrel->kind : std::nullopt);
}

} // namespace Moxary
