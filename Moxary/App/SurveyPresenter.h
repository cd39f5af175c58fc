#pragma once

#include <Moxary/Foundation/Routing/Route.h>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace Moxary {

// The main window's side of the satisfaction survey. After a triggering action (a comment, a
// download, an invitation...) a view asks for the survey; after a delay the service is asked
// whether this user may be surveyed now and, when so, the survey panel floats over the lower
// right corner of whatever the window shows, following the user across pages until it is
// finished. While a request runs or the panel is shown, further asks are ignored.
class SurveyPresenter : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        std::optional<QString> barrelIdentifier;
        std::optional<Route::Destination> destination;
        QString triggeringEvent;
    };

    struct Sources
    {
        // "surveyDelayTimeInMilliseconds" of the loaded API configuration; none while not loaded.
        std::function<std::optional<int>()> configuredDelayMs;
        // GET "users/surveys/delighted/info"; answers "canSurveyBeShown", or none on failure.
        std::function<void(QObject* context, std::function<void(std::optional<bool>)> answer)>
            fetchCanSurveyBeShown;
        // The destination of the route on screen, and the view the window shows on top.
        std::function<std::optional<Route::Destination>()> currentDestination;
        std::function<QWidget*()> topView;
        // The panel's content for a request; it calls `finish()` when answered or dismissed.
        std::function<QWidget*(const Request&)> makePanel;
    };

    explicit SurveyPresenter(Sources sources, QObject* parent = nullptr);
    ~SurveyPresenter() override;

    void presentIfNeeded(
        const std::optional<QString>& barrelIdentifier, const QString& triggeringEvent);
    // Shows the panel, or moves the shown one onto the top view with the new destination.
    void present(const std::optional<QString>& barrelIdentifier,
        const std::optional<Route::Destination>& destination, const QString& triggeringEvent);
    // The window's top view changed: a shown panel follows it.
    void topViewDidChange();
    // The panel is answered or dismissed: the next triggering action may ask again.
    void finish();

    bool isFetching() const { return m_isFetching; }
    QWidget* panel() const { return m_panel; }
    const Request& request() const { return m_request; }

    // The delay before asking, worked out once per process at its first use.
    static int delayMs(const std::optional<int>& configured);

    static constexpr int margin = 12;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    Sources m_sources;
    bool m_isFetching = false;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_host;
    Request m_request;
};

} // namespace Moxary
