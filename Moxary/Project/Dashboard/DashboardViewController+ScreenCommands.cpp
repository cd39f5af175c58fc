// The screens' own commands of the screens' menu: the project thumbnail, renaming and deleting
// screens, and the screen-variants card for a selection too small to make variants of.

#include "DashboardViewController.h"

#include "DashboardHintRules.h"
#include "DashboardHintViewController.h"
#include "DashboardHints.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Screens/Project+ScreenActions.h>
#include <Moxary/Controllers/Screens/Screen+CommandTexts.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Alerts/ScreenDeletionConfirmation.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/RenameViewController.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QPointer>

namespace Moxary {

namespace {

// Null when the screen has no latest version or no snapshot; a snapshot without a url also yields
// null through its optional.
std::optional<std::string> snapshotURL(const Quendle::Screen& screen)
{
    const auto& version = screen.latestVersion();
    if (!version || !version->snapshot())
        return std::nullopt;
    return version->snapshot()->url;
}

} // namespace

bool DashboardViewController::canSetSelectedScreenAsThumbnail() const
{
    // The candidate comes from previewScreens, so the command acts on the same item the menu was
    // built for; with no candidate the command is off.
    const auto screen = thumbnailScreen(previewScreens());
    // Two absent addresses are the same; the project's own thumbnail is not offered again.
    return screen && m_project && snapshotURL(*screen) != m_project->thumbnailURL;
}

void DashboardViewController::setSelectedScreenAsThumbnail()
{
    const auto screen = thumbnailScreen(previewScreens());
    const auto url = screen ? snapshotURL(*screen) : std::nullopt;
    // No screen, no snapshot url or no project ends silently; only a failure of the request itself
    // shows an alert.
    if (!screen || !url || !m_project)
        return;
    QPointer<DashboardViewController> guard(this);
    // The alert title is built now from the screen, so it can name the screen whenever the reply
    // arrives.
    const QString failure = thumbnailFailureTitle(*screen);
    auto completion = [guard, failure](const std::optional<Error>& error) {
        if (guard && error && guard->viewIfLoaded())
            showErrorAlert(guard->viewIfLoaded()->window(), failure, *error, guard);
    };
    const QUrl address(QString::fromStdString(*url));
    // An injected setProjectThumbnail service replaces the shared BarrelController call; both
    // receive the same completion.
    if (m_services.setProjectThumbnail)
        m_services.setProjectThumbnail(m_project, address, std::move(completion));
    else
        BarrelController::shared().changeThumbnail(m_project, address, std::move(completion));
}

void DashboardViewController::renameSelectedScreen()
{
    const auto screens = previewScreens();
    // Renaming needs exactly one previewed screen; with none, or with two or more, nothing opens.
    if (screens.size() != 1 || !m_project)
        return;
    const auto screen = screens.front();
    const auto configuration = APIConfigurationController::shared().configuration();
    QPointer<DashboardViewController> guard(this);
    // The name length limit comes from the current API configuration. The callback captures the
    // screen itself, so the rename reaches that screen even if the selection moves while the sheet
    // is open.
    auto* rename = new RenameViewController(QString::fromStdString(screen->name()),
        ScreenCommandText::renameDescription, std::nullopt, int(screenNameLimit(configuration.get())), false,
        [guard, screen](const RenameViewController::Response& response) {
            if (!guard || response.isCancel || !guard->m_project)
                return;
            const QString name = response.name;
            renameScreen(guard->m_project, screen, name.toStdString(),
                [guard, name](const std::optional<Error>& error) {
                    if (guard && error && guard->viewIfLoaded())
                        showErrorAlert(guard->viewIfLoaded()->window(), renameFailureTitle(name), *error, guard);
                },
                ModelActionContext { guard->m_services.sectionClient.data() });
        });
    presentAsSheet(rename);
}

void DashboardViewController::deleteSelectedScreens()
{
    const auto screens = previewScreens();
    if (screens.empty() || !m_project)
        return;
    QPointer<DashboardViewController> guard(this);
    // The parent window is fetched through a callback when it is needed, and the callback returns
    // null once the controller or its view is gone.
    ScreenDeletionConfirmation::run(
        [guard]() -> QWidget* { return guard && guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr; },
        m_project, screens, this, ModelActionContext { m_services.sectionClient.data() });
}

void DashboardViewController::showScreenVariantHint()
{
    if (!m_project)
        return;
    // With no signedInUser service the user is null, and membership is computed for no user.
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    auto* hint = new DashboardHintViewController(DashboardHintViewController::Style::popup, &hints());
    hint->configure(DashboardHintKind::screenVariant(DashboardHintRules::membership(*m_project, user.get()).role));
    // The action opens the article through the injected openURL service when there is one,
    // otherwise through LinkPolicy.
    connect(hint, &DashboardHintViewController::actionRequested, this, [this] {
        const QUrl post(QStringLiteral("https://moxary.app/blog/screen-variants"));
        if (m_services.openURL)
            m_services.openURL(post);
        else
            LinkPolicy::open(post);
    });
    presentAsSheet(hint);
}

} // namespace Moxary
