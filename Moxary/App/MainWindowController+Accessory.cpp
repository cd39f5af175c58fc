/*
 * Wires the window's accessory bar to the controller: search and import clicks, a profile badge
 * refreshed on user and sign-in notifications, and the notification badge and import state, each
 * read from the window's services. The import button toggles a popover: a click while the import
 * popover shows closes it, otherwise a new popover holding a freshly made import view opens under
 * the button. Every service is optional; a missing one leaves its control empty or unchanged.
 */
#include "AccessoryView.h"
#include "MainWindowController.h"

#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Controls/ImportButton.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Quendle/User.h>

namespace Moxary {

void MainWindowController::connectAccessory()
{
    connect(m_accessory, &AccessoryView::searchClicked, this, &MainWindowController::showSearch);
    // A search field that opens nothing would only invite clicks.
    m_accessory->searchButtonContainerView()->setVisible(bool(m_services.makeSearchWindow));
    connect(m_accessory, &AccessoryView::importClicked, this,
        &MainWindowController::importButtonClicked);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // User changes and sign-in changes both lead to the same badge refresh.
    for (const char* name : { UserController::userDidChangeNotification,
             UserController::authenticationDidChangeNotification }) {
        center.addObserver(QLatin1String(name), nullptr, this,
            [this](const Notification&) { updateProfileBadge(); });
    }
    updateProfileBadge();
    updateNotificationBadge();
    updateImportButton();
}

void MainWindowController::importButtonClicked()
{
    // Only a visible popover opened with an import view counts as showing import; any other
    // popover is replaced by the import one.
    const bool showsImport = m_popover && m_popover->isVisible() && m_importView;
    if (showsImport) {
        m_popover->close();
        return;
    }
    showImportPopover();
}

void MainWindowController::showImportPopover()
{
    // The same test keeps a direct call from stacking a second import popover.
    if (m_popover && m_popover->isVisible() && m_importView)
        return;
    QWidget* content = m_services.makeImportView ? m_services.makeImportView() : nullptr;
    if (!content)
        return;
    // A popover with other content is closed first; with WA_DeleteOnClose set below, closing also
    // frees it.
    if (m_popover)
        m_popover->close();
    auto* popover = new Popover(m_window);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(content);
    m_popover = popover;
    m_importView = content;
    popover->showFor(m_accessory->importButton(), Qt::BottomEdge);
}

void MainWindowController::updateProfileBadge()
{
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    // Without a status the badge stays as it was.
    if (!user || !user->status)
        return;
    m_accessory->setUserStatus(user->status);
}

void MainWindowController::updateNotificationBadge()
{
    const auto workspace = m_services.workspaceSource ? m_services.workspaceSource() : std::nullopt;
    m_accessory->setNotificationBadge(
        m_services.notificationBadge ? m_services.notificationBadge(workspace) : std::nullopt);
}

void MainWindowController::updateImportButton()
{
    m_accessory->setImportState(
        m_services.importState ? m_services.importState() : AccessoryView::ImportState {});
}

} // namespace Moxary
