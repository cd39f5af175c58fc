#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace Moxary {

class CancelableTask;
class Route;

// The two links of one route for the views that show or copy them: the app link (the route's app
// URI) and the web link, which becomes the service's short link once one is known. The shortening
// itself is the API client's; start-up installs it with `setShortener`.
class RouteURLController : public QObject
{
    Q_OBJECT
public:
    enum class LinkKind {
        web,
        app,
    };
    struct Link
    {
        LinkKind kind;
        // The link's text (an app URI keeps its host's letter case as text).
        std::optional<QString> url;
    };

    // Asks for the short link of `longLink`; calls `done` with it, or with nothing on failure,
    // once, also when the request is cancelled. Answers at once (returning no task) when the link
    // was shortened before.
    using Shortener = std::function<std::shared_ptr<CancelableTask>(
        const QUrl& longLink, std::function<void(std::optional<QUrl>)> done)>;
    static void setShortener(Shortener shortener);

    explicit RouteURLController(std::shared_ptr<Route> route, QObject* parent = nullptr);
    // Cancels a request in flight.
    ~RouteURLController() override;

    const std::shared_ptr<Route>& route() const { return m_route; }
    Link webLink() const { return m_webLink; }
    Link appLink() const { return m_appLink; }
    bool isFetching() const { return m_shortURLTask != nullptr; }

    // Replaces the web link by the short link when one comes; errors leave the long link. The
    // completion runs in every case, also when this controller is gone by then.
    void fetchShortURL(std::function<void()> completion = {});

private:
    std::shared_ptr<Route> m_route;
    Link m_webLink;
    Link m_appLink;
    std::shared_ptr<CancelableTask> m_shortURLTask;
};

} // namespace Moxary
