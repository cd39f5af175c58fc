/*
 * Decides, for each editing command, whether it is enabled and what its menu title reads, from a
 * snapshot of the acting view's selection and the signed-in state. validate switches on the
 * command. Permissions go through the context's permits callback, via a helper that fails when the
 * barrel or the callback is missing. The leave and delete titles take their noun from kindWord.
 * Commands with no title of their own answer a nullopt title.
 */
#include "EditingCommandRules.h"

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

namespace Moxary {
namespace {

using Rules = EditingCommandRules;

bool permits(const Rules::Context& context, const std::shared_ptr<Quendle::Barrel>& barrel,
    MemberAction action)
{
    // False when there is no barrel or no callback, so a missing permits disables every command
    // that needs it.
    return barrel && context.permits && context.permits(*barrel, action);
}

// "Project" or "Styleguide": of the shown barrel, else of the workspace's list.
QString kindWord(const Rules::Context& context)
{
    // The barrel's dynamic type counts only when signed in; otherwise the workspace flag decides.
    const bool styleguide = context.barrel && context.isSignedIn
        ? dynamic_cast<const Quendle::Styleguide*>(context.barrel.get()) != nullptr
        : context.isStyleguideContext;
    return styleguide ? QStringLiteral("Styleguide") : QStringLiteral("Project");
}

} // namespace

Rules::Answer Rules::validate(Command command, const Context& context)
{
    const auto& screens = context.screens;
    const auto& components = context.components;
    switch (command) {
    case Command::deleteVersionCollection: {
        Answer answer;
        // Titles are worked out before the sign-in check, so a disabled command still reads right:
        // three screens give "Delete Screens", one component gives "Delete Component".
        if (screens)
            answer.title = screens->count > 1 ? QStringLiteral("Delete Screens")
                                              : QStringLiteral("Delete Screen");
        else if (components)
            answer.title = components->count >= 2 ? QStringLiteral("Delete Components")
                                                  : QStringLiteral("Delete Component");
        else
            answer.title = QStringLiteral("Delete Screen");
        if (!context.isSignedIn || context.searchWindowVisible || context.editingText)
            return answer;
        if (screens)
            answer.enabled = permits(context, screens->barrel, MemberAction::manageScreens)
                && screens->count > 0;
        else if (components)
            answer.enabled = permits(context, components->barrel, MemberAction::manageComponents)
                && components->count > 0;
        return answer;
    }
    case Command::renameVersionCollection: {
        Answer answer { false,
            !screens && components ? QStringLiteral("Rename Component")
                                   : QStringLiteral("Rename Screen") };
        if (!context.isSignedIn)
            return answer;
        // Renaming needs exactly one selected item; two selected screens leave it disabled.
        if (screens)
            answer.enabled = permits(context, screens->barrel, MemberAction::manageScreens)
                && screens->count == 1;
        else if (components)
            answer.enabled = permits(context, components->barrel, MemberAction::manageComponents)
                && components->count == 1;
        return answer;
    }
    case Command::setAsThumbnail: {
        const Selection* item = nullptr;
        // Screens win when any are selected; components count only when exactly one is.
        if (screens && screens->count > 0)
            item = &*screens;
        else if (components && components->count == 1)
            item = &*components;
        if (!context.isSignedIn || !item
            || !permits(context, item->barrel, MemberAction::editBarrelSettings))
            return {};
        // Two absent addresses are the same; one absent one differs.
        const std::optional<QString> thumbnail = item->barrel->thumbnailURL
            ? std::optional<QString>(QString::fromStdString(*item->barrel->thumbnailURL))
            : std::nullopt;
        // Enabled only when the first snapshot would change the barrel's thumbnail.
        return { item->firstSnapshotURL != thumbnail, std::nullopt };
    }
    case Command::manageTags: {
        Answer answer;
        // Without the screen role or sign-in the title stays empty.
        if (screens && context.isSignedIn)
            answer.title
                = screens->anyTagged ? QStringLiteral("Manage Tags…") : QStringLiteral("Add Tag…");
        answer.enabled = context.hasWindow && !context.tagWindowOpen && screens
            && context.isSignedIn && permits(context, screens->barrel, MemberAction::manageScreens)
            && screens->count > 0;
        return answer;
    }
    case Command::leaveBarrel:
        return { context.isSignedIn && permits(context, context.barrel, MemberAction::leave),
            QStringLiteral("Leave ") + kindWord(context) };
    case Command::deleteBarrel:
        return { context.isSignedIn && permits(context, context.barrel, MemberAction::deleteBarrel),
            QStringLiteral("Delete ") + kindWord(context) + QStringLiteral("…") };
    case Command::exportColorList:
        // Needs no sign-in, only the barrel's fetched details and colours.
        return { context.barrel && context.isDetailed && context.isDetailed(*context.barrel)
                && context.hasColors && context.hasColors(*context.barrel),
            std::nullopt };
    case Command::importPNGs:
        // Only a barrel whose dynamic type is Quendle::Project takes PNG imports.
        return { context.isSignedIn
                && dynamic_cast<const Quendle::Project*>(context.barrel.get()) != nullptr
                && permits(context, context.barrel, MemberAction::manageScreens),
            std::nullopt };
    }
    // Reached only for a value outside the enumeration; answers disabled with no title.
    return {};
}

} // namespace Moxary
