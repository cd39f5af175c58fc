#include "ProjectsViewController.h"

#include <Moxary/Controllers/Analytics/Tracker+EventOperations.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Kit/Toast.h>

#include <QApplication>
#include <QClipboard>

namespace Moxary {

namespace {

QUrl longWebLink(const Quendle::Barrel& barrel)
{
    return Route::project(QString::fromStdString(barrel.identifier.rawValue))->webURL(false);
}

} // namespace

// The short link is asked for as the menu opens so that choosing "Copy … Web Link" a moment later
// finds it ready; the answer is kept in the process-wide table even if this list is gone by then.
void ProjectsViewController::barrelItemWillShowMenu(BarrelItem*, const Quendle::Barrel& barrel)
{
    const QUrl link = longWebLink(barrel);
    if (ShortLinks::shortenedURLs().contains(link))
        return;
    NetworkClient& client = m_services.client ? *m_services.client : NetworkClient::shared();
    ShortLinks::shortened(link, client, this, [](std::optional<QUrl>, std::optional<Error>) { });
}

void ProjectsViewController::copyCardLink(const Quendle::Barrel& barrel, bool isAppURI)
{
    QString text;
    if (isAppURI) {
        text = Route::project(QString::fromStdString(barrel.identifier.rawValue))->url();
    } else {
        // Until the short link is known there is nothing to copy: the long link is not what the
        // card hands out, and copying it silently would be copying something else.
        const QUrl shortLink = ShortLinks::shortenedURLs().value(longWebLink(barrel));
        if (shortLink.isEmpty()) {
            QApplication::beep();
            return;
        }
        text = shortLink.toString(QUrl::FullyEncoded);
    }
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(text);
    Toast::showFrom(*this, QStringLiteral("Copied to clipboard"));

    const auto selected = selectedProjects();
    if (selected.empty() || !selected.front())
        return;
    if (m_services.track) {
        m_services.track(isAppURI ? QStringLiteral("Copied app URI") : QStringLiteral("Copied web link"),
            { { QStringLiteral("Target"), QStringLiteral("Project") },
                { QStringLiteral("Source"), QStringLiteral("Workspace") } });
        return;
    }
    TrackerEvents::trackCopiedLink(isAppURI, TrackerValues::CopiedLinkTarget::project,
        TrackerValues::CopiedLinkSource::workspace, {}, analyticsGroup(*selected.front()));
}

} // namespace Moxary
