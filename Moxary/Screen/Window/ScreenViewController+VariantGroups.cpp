/*
 * Acts on the variants of the current screen's variant group, addressed by their position in the
 * group. variantMember turns a position into the project, group, entry and screen, and every
 * action returns without effect when that fails. Removing asks first in an alert, while renaming
 * and moving call the variant group actions directly. Every completion holds a QPointer to the
 * view and reports failures, other than cancellations, through an error alert.
 */
#include "ScreenHints.h"
#include "ScreenViewController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Components/Project+VariantGroupActions.h>
#include <Moxary/Controllers/Screens/Project+ScreenActions.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Kit/Dialogs.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

#include <QPointer>

namespace Moxary {

namespace {

// Wraps a name in curly quotes for alert and error texts.
QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

} // namespace

// Holds strong pointers, so the alert's answer handler, which captures a copy, still finds all
// four however long the user takes to choose.
struct ScreenViewController::VariantMember
{
    std::shared_ptr<Quendle::Project> project;
    std::shared_ptr<Quendle::VariantGroup> group;
    std::shared_ptr<Quendle::VariantGroupScreen> entry;
    std::shared_ptr<Quendle::Screen> screen;
};

// Empty in any of these cases: there is no screen; its barrel is not a Project; it has no variant
// group; the index is outside the group; the entry is null; or the project has no screen map or no
// live screen for the entry. For example, with three variants, indexes 3 and -1 both give nothing.
std::optional<ScreenViewController::VariantMember> ScreenViewController::variantMember(int index) const
{
    if (!m_screen)
        return std::nullopt;
    auto project = std::dynamic_pointer_cast<Quendle::Project>(m_screen->barrel());
    const auto& group = m_screen->variantGroup();
    if (!project || !group || index < 0 || static_cast<std::size_t>(index) >= group->screens.size())
        return std::nullopt;
    const auto& entry = group->screens[static_cast<std::size_t>(index)];
    const auto& screens = project->screensByIdentifier();
    if (!entry || !screens)
        return std::nullopt;
    const auto found = screens->find(entry->identifier);
    if (found == screens->end() || !found->second)
        return std::nullopt;
    return VariantMember { std::move(project), group, entry, found->second };
}

void ScreenViewController::reportVariantFailure(const QString& title, const std::optional<Error>& error)
{
    // Nothing is shown without an error or for a cancelled one. The alert goes on the view's
    // window, or has no parent before the view is loaded.
    if (error && !error->isCancelled())
        showErrorAlert(viewIfLoaded() ? viewIfLoaded()->window() : nullptr, title, *error, this);
}

void ScreenViewController::showVariant(int index)
{
    // The index is checked first, so nothing is signalled or tracked for a missing variant.
    if (!variantMember(index))
        return;
    Q_EMIT variantRequested(index, false);
    // Tracked as a click, not as a keyboard shortcut.
    Tracker::track(QStringLiteral("Toggled between screen variants"),
        { { QStringLiteral("usingKeyboardShortcut"), false } });
    if (m_services.hints)
        m_services.hints->markStepCompleted(QStringLiteral("viewScreenVariant"), true);
}

void ScreenViewController::removeVariant(int index)
{
    const auto member = variantMember(index);
    if (!member)
        return;
    const QString variantName = QString::fromStdString(member->entry->variantName);
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = tr("Remove %1 as variant?").arg(quoted(variantName));
    alert.informativeText = tr("Removing %1 as variant will move it to the project dashboard as an "
                               "individual screen.\n\nYou can also delete the variant entirely. "
                               "Deleted variants cannot be restored.")
                                .arg(quoted(variantName));
    // The answer is the index into these titles: 0 takes the screen out of the group, 2 deletes
    // it, and 1 cancels with no action.
    alert.buttonTitles = { tr("Remove as Variant"), tr("Cancel"), tr("Delete Variant") };
    QPointer<ScreenViewController> guard(this);
    const ModelActionServices services { m_services.context.client, m_services.context.center };
    // The member is copied into the answer handler, along with the services and the context the
    // actions need.
    Dialogs::shared().showAlert(viewIfLoaded() ? viewIfLoaded()->window() : nullptr, alert, this,
        [guard, member = *member, variantName, services, context = m_services.context](int button) {
            if (button == 0) {
                removeVariantGroupScreen(member.project, member.screen, member.group,
                    [guard, variantName](const std::optional<Error>& error) {
                        if (guard)
                            guard->reportVariantFailure(
                                tr("Removing variant %1 failed").arg(quoted(variantName)), error);
                    },
                    services);
            } else if (button == 2) {
                // Deleting takes the screen out of the project. Its name is read when the user
                // answers, for the failure message.
                const QString screenName = QString::fromStdString(member.screen->name());
                deleteScreens(member.project, { member.screen },
                    [guard, screenName](const std::optional<Error>& error) {
                        if (guard)
                            guard->reportVariantFailure(
                                tr("Deleting screen %1 failed").arg(quoted(screenName)), error);
                    },
                    context);
            }
        });
}

void ScreenViewController::renameVariant(int index, const QString& name)
{
    const auto member = variantMember(index);
    // Renaming to the current name sends nothing.
    if (!member || QString::fromStdString(member->entry->variantName) == name)
        return;
    // The failure message names the variant by its old name.
    const QString variantName = QString::fromStdString(member->entry->variantName);
    QPointer<ScreenViewController> guard(this);
    changeVariantName(member->project, member->screen, name.toStdString(), member->group,
        [guard, variantName](const std::optional<Error>& error) {
            if (guard)
                guard->reportVariantFailure(tr("Renaming variant %1 failed").arg(quoted(variantName)), error);
        },
        { m_services.context.client, m_services.context.center });
}

void ScreenViewController::moveVariant(int from, int to)
{
    const auto member = variantMember(from);
    // from is checked by variantMember and to against the group size: with four variants, to = 4
    // is refused.
    if (!member || to < 0 || static_cast<std::size_t>(to) >= member->group->screens.size())
        return;
    const QString variantName = QString::fromStdString(member->entry->variantName);
    QPointer<ScreenViewController> guard(this);
    reorderVariantGroupScreen(member->project, member->screen, to, member->group,
        [guard, variantName](const std::optional<Error>& error) {
            if (guard)
                guard->reportVariantFailure(tr("Moving variant %1 failed").arg(quoted(variantName)), error);
        },
        { m_services.context.client, m_services.context.center });
}

} // namespace Moxary
