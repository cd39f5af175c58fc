/*
 * Runs the leave, archive or activate, and pin or unpin commands on the represented barrel,
 * reports their results, and builds the archive and pin menu items. Each command checks the
 * signed-in user's permission or the pin state, then starts the matching service with a callback
 * that holds the controller through a QPointer. If the controller is gone when the answer arrives,
 * only a failure is still shown, without a parent window. Answers go to the handlers below: a
 * failure becomes an error alert titled with the step's verb and the barrel's name; a success
 * becomes a toast or an analytics event. The menu items check the same conditions the commands do,
 * and their titles switch between Archive and Activate, or Pin and Unpin, with the current state.
 */
#include "CommandAction.h"
#include "MainWindowController.h"
#include "NavigationController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/Views/Kit/Window.h>
#include <Quendle/Barrel.h>
#include <Quendle/User.h>

#include <QMenu>

namespace Moxary {
namespace {

// "Leaving “Name” failed": the step's verb and the barrel's name as the user knows it.
QString failureTitle(const QString& verb, const Quendle::Barrel& barrel)
{
    // Example: verb "Leaving" and a barrel named "Docs" give "Leaving “Docs” failed".
    return verb + QStringLiteral(" “") + QString::fromStdString(barrel.name)
        + QStringLiteral("” failed");
}

// A failure with the window gone still reaches the user, application-modal.
void showFailure(QWidget* window, const QString& verb, const Quendle::Barrel& barrel,
    const Error& error, QObject* context)
{
    showErrorAlert(window, failureTitle(verb, barrel), error, context);
}

bool isArchived(const Quendle::Barrel& barrel)
{
    return barrel.status == Quendle::Barrel::Status::archived;
}

std::optional<BarrelPinStatus::AvailabilityState> pinState(
    const WindowServices& services, const Quendle::Barrel& barrel)
{
    // Without a pinStatus service there is no state; that matches neither pinned nor canPin, so
    // pinning stays off.
    return services.pinStatus ? services.pinStatus(barrel).state : std::nullopt;
}

} // namespace

void MainWindowController::leaveRepresentedBarrel()
{
    const auto barrel = representedBarrel();
    // leaveBarrel is checked again once the user has answered the alert.
    if (!barrel || !m_services.leaveBarrel)
        return;
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    if (!user)
        return;
    // An owner cannot leave and a stranger has nothing to leave: the item says so by being
    // disabled, so a shortcut that still reaches here stays silent.
    if (!isActionPermitted(MemberAction::leave, user.get(), *barrel))
        return;
    // Button 0 is the first title, "Leave"; "Cancel" or any other answer does nothing.
    Dialogs::Alert alert;
    alert.messageText = tr("Leave “%1”?").arg(QString::fromStdString(barrel->name));
    alert.buttonTitles = { tr("Leave"), tr("Cancel") };
    Dialogs::shared().showAlert(m_window, alert, this, [this, barrel](int button) {
        if (button != 0 || !m_services.leaveBarrel)
            return;
        // The service may answer after this controller is destroyed; the QPointer is then null.
        QPointer<MainWindowController> self = this;
        // The barrel is captured by shared pointer, so the failure title can still name it after
        // the view that showed it is gone.
        m_services.leaveBarrel(barrel, [self, barrel](std::optional<Error> error) {
            if (self)
                self->handleLeaveBarrelResult(error, barrel);
            else if (error)
                showFailure(nullptr, tr("Leaving"), *barrel, *error, nullptr);
        });
    });
}

void MainWindowController::toggleRepresentedBarrelArchived()
{
    const auto barrel = representedBarrel();
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    if (!barrel || !user || !isActionPermitted(MemberAction::archive, user.get(), *barrel))
        return;
    // An archived barrel is activated and a barrel with any other status is archived; the archive
    // permission governs both directions.
    const bool activating = isArchived(*barrel);
    const auto& start = activating ? m_services.activateBarrel : m_services.archiveBarrel;
    if (!start)
        return;
    QPointer<MainWindowController> self = this;
    start(barrel, [self, barrel, activating](std::optional<Error> error) {
        if (self) {
            if (activating)
                self->handleActivateBarrelResult(error, barrel);
            else
                self->handleArchiveBarrelResult(error, barrel);
        } else if (error) {
            showFailure(
                nullptr, activating ? tr("Activating") : tr("Archiving"), *barrel, *error, nullptr);
        }
    });
}

void MainWindowController::toggleRepresentedBarrelPinned()
{
    const auto barrel = representedBarrel();
    if (!barrel || !isSignedIn())
        return;
    const auto state = pinState(m_services, *barrel);
    // A missing state is neither pinned nor canPin and returns below.
    const bool unpinning = state == BarrelPinStatus::AvailabilityState::pinned;
    if (!unpinning && state != BarrelPinStatus::AvailabilityState::canPin)
        return;
    const auto& start = unpinning ? m_services.unpinBarrel : m_services.pinBarrel;
    if (!start)
        return;
    QPointer<MainWindowController> self = this;
    // The toast belongs to the view the command acted on, not to whatever shows when the
    // answer arrives.
    QPointer<ViewController> acting = activeViewController();
    // If the acting view is destroyed before the answer, the QPointer hands the handler a null
    // view and reportPinChange skips the toast.
    start(barrel, [self, barrel, acting, unpinning](std::optional<Error> error) {
        if (self) {
            if (unpinning)
                self->handleUnpinBarrelResult(error, barrel, acting);
            else
                self->handlePinBarrelResult(error, barrel, acting);
        } else if (error) {
            showFailure(
                nullptr, unpinning ? tr("Unpinning") : tr("Pinning"), *barrel, *error, nullptr);
        }
    });
}

void MainWindowController::handleLeaveBarrelResult(
    const std::optional<Error>& error, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    // A null barrel gives nothing to report, not even a failure.
    if (!barrel)
        return;
    if (error) {
        showFailure(m_window, tr("Leaving"), *barrel, *error, this);
        return;
    }
    // The view that acts now: the one that showed the barrel has usually gone with it.
    if (ViewController* active = activeViewController())
        Toast::showFrom(*active,
            QStringLiteral("You've left this ") + classKind(*barrel).singularName(), nullptr, 0,
            300);
}

void MainWindowController::handleArchiveBarrelResult(
    const std::optional<Error>& error, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    reportStatusChange(error, barrel, tr("Archiving"), QStringLiteral("Archived "));
}

void MainWindowController::handleActivateBarrelResult(
    const std::optional<Error>& error, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    reportStatusChange(error, barrel, tr("Activating"), QStringLiteral("Activated "));
}

void MainWindowController::reportStatusChange(const std::optional<Error>& error,
    const std::shared_ptr<Quendle::Barrel>& barrel, const QString& verb, const QString& event)
{
    if (!barrel)
        return;
    if (error) {
        showFailure(m_window, verb, *barrel, *error, this);
        return;
    }
    // The event name is the given prefix plus the kind's singular name, e.g. "Archived " followed
    // by that name, grouped by the barrel's analytics group.
    Tracker::track(event + classKind(*barrel).singularName(), {}, analyticsGroup(*barrel));
}

void MainWindowController::handlePinBarrelResult(const std::optional<Error>& error,
    const std::shared_ptr<Quendle::Barrel>& barrel, ViewController* viewController)
{
    reportPinChange(error, barrel, viewController, tr("Pinning"), QStringLiteral(" pinned "));
}

void MainWindowController::handleUnpinBarrelResult(const std::optional<Error>& error,
    const std::shared_ptr<Quendle::Barrel>& barrel, ViewController* viewController)
{
    reportPinChange(error, barrel, viewController, tr("Unpinning"), QStringLiteral(" unpinned "));
}

void MainWindowController::reportPinChange(const std::optional<Error>& error,
    const std::shared_ptr<Quendle::Barrel>& barrel, ViewController* viewController,
    const QString& verb, const QString& done)
{
    // Same order as reportStatusChange: no barrel, nothing; failure, an alert on this window;
    // success, the toast.
    if (!barrel)
        return;
    if (error) {
        showFailure(m_window, verb, *barrel, *error, this);
        return;
    }
    // The trailing blank is part of the message as the service's other clients show it.
    if (viewController)
        Toast::showFrom(*viewController, classKind(*barrel).capitalizedName() + done,
            viewController->view(), 0, 300);
}

void MainWindowController::buildBarrelStatusCommands(QMenu* menu)
{
    // The represented barrel's own kind name, or, without a barrel, Styleguide or Project by the
    // window's context.
    const auto kindWord = [this] {
        const auto barrel = representedBarrel();
        if (barrel)
            return classKind(*barrel).capitalizedName();
        return isStyleguideContext() ? tr("Styleguide") : tr("Project");
    };
    // "Archive Project" stands until the title rule below first runs.
    CommandAction* archive = addCommand(
        QStringLiteral("archiveBarrel"), tr("Archive Project"), {},
        [this] {
            const auto barrel = representedBarrel();
            const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
            // The check picks the service the command would call, so the item is enabled only when
            // toggleRepresentedBarrelArchived would actually start something.
            const auto& start = barrel && isArchived(*barrel) ? m_services.activateBarrel
                                                              : m_services.archiveBarrel;
            return barrel && user && start
                && isActionPermitted(MemberAction::archive, user.get(), *barrel);
        },
        [this] { toggleRepresentedBarrelArchived(); });
    archive->setTitleRule([this, kindWord]() -> std::optional<QString> {
        const auto barrel = representedBarrel();
        return (barrel && isArchived(*barrel) ? tr("Activate ") : tr("Archive ")) + kindWord();
    });
    menu->addAction(archive);

    CommandAction* pin = addCommand(
        QStringLiteral("pinBarrel"), tr("Pin Project"), {},
        [this] {
            const auto barrel = representedBarrel();
            if (!barrel || !isSignedIn())
                return false;
            const auto state = pinState(m_services, *barrel);
            // Pinned needs unpinBarrel and canPin needs pinBarrel; any other state, or none,
            // disables the item.
            if (state == BarrelPinStatus::AvailabilityState::pinned)
                return bool(m_services.unpinBarrel);
            return state == BarrelPinStatus::AvailabilityState::canPin && m_services.pinBarrel;
        },
        [this] { toggleRepresentedBarrelPinned(); });
    pin->setTitleRule([this, kindWord]() -> std::optional<QString> {
        const auto barrel = representedBarrel();
        const bool pinned
            = barrel && pinState(m_services, *barrel) == BarrelPinStatus::AvailabilityState::pinned;
        return (pinned ? tr("Unpin ") : tr("Pin ")) + kindWord();
    });
    menu->addAction(pin);
}

} // namespace Moxary
