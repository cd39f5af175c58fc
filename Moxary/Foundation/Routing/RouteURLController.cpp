/*
 * Keeps a route's web and app links and replaces the web link by its short form through one
 * shortener shared by every controller. The pending request sits in `m_shortURLTask`, which the
 * destructor cancels and `isFetching` reports.
 */
#include "RouteURLController.h"

#include "Route.h"

#include <Moxary/Foundation/CancelableTask.h>

#include <QPointer>

namespace Moxary {

namespace {

RouteURLController::Shortener& installedShortener()
{
    // One shortener for every controller, empty until `setShortener` runs.
    static RouteURLController::Shortener shortener;
    return shortener;
}

} // namespace

void RouteURLController::setShortener(Shortener shortener)
{
    installedShortener() = std::move(shortener);
}

// Needs `m_route` declared before both links, since their initializers read it.
RouteURLController::RouteURLController(std::shared_ptr<Route> route, QObject* parent)
    : QObject(parent)
    , m_route(std::move(route))
    , m_webLink { LinkKind::web, m_route->webURL(false).toString(QUrl::FullyEncoded) }
    , m_appLink { LinkKind::app, m_route->url() }
{ }

RouteURLController::~RouteURLController()
{
    if (m_shortURLTask)
        m_shortURLTask->cancel();
}

void RouteURLController::fetchShortURL(std::function<void()> completion)
{
    const QUrl key = m_route->webURL(false);
    const auto& shortener = installedShortener();
    if (!shortener) {
        if (completion)
            completion();
        return;
    }
    QPointer<RouteURLController> self(this);
    // A synchronous answer arrives before the task is stored; it must not leave a task behind.
    auto answered = std::make_shared<bool>(false);
    // Through the QPointer the callback updates the controller only while it exists; the
    // completion runs either way.
    auto task = shortener(key, [self, completion, answered](std::optional<QUrl> shortURL) {
        *answered = true;
        if (self) {
            self->m_shortURLTask.reset();
            if (shortURL)
                self->m_webLink.url = shortURL->toString(QUrl::FullyEncoded);
        }
        if (completion)
            completion();
    });
    if (!*answered)
        m_shortURLTask = std::move(task);
}

} // namespace Moxary
