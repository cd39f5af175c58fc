/*
 * Shows the survey panel after a delayed eligibility check and keeps it pinned to the lower right
 * corner of the window's top view. presentIfNeeded waits, asks the service, then calls present.
 * present builds the panel once, moves it onto the current host and watches that host for resizes;
 * topViewDidChange runs present again while a panel exists. The m_isFetching flag and the panel
 * pointer together block new asks until finish clears the panel.
 */
#include "SurveyPresenter.h"

#include <Moxary/Views/Kit/Motion.h>

#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSurvey, "moxary.app.survey")

namespace Moxary {

SurveyPresenter::SurveyPresenter(Sources sources, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources))
{ }

SurveyPresenter::~SurveyPresenter()
{
    delete m_panel;
}

int SurveyPresenter::delayMs(const std::optional<int>& configured)
{
    // The static is initialised from the first call's argument only. Later calls return that value
    // whatever they pass, and 3000 is used when the first call had none.
    static const int delay = configured.value_or(3000);
    return delay;
}

void SurveyPresenter::presentIfNeeded(
    const std::optional<QString>& barrelIdentifier, const QString& triggeringEvent)
{
    if (m_panel || m_isFetching)
        return;
    m_isFetching = true;
    const int delay
        = delayMs(m_sources.configuredDelayMs ? m_sources.configuredDelayMs() : std::nullopt);
    // The timer's context is this presenter, so the callback is dropped if the presenter is
    // destroyed during the wait.
    QTimer::singleShot(Motion::durationMs(delay), this, [this, barrelIdentifier, triggeringEvent] {
        if (!m_sources.fetchCanSurveyBeShown) {
            // Without a fetcher the flag is cleared here, so later asks are not blocked.
            m_isFetching = false;
            return;
        }
        // The answer may arrive after the presenter is gone; the guarded pointer turns it into a
        // no-op.
        QPointer<SurveyPresenter> self(this);
        m_sources.fetchCanSurveyBeShown(
            this, [self, barrelIdentifier, triggeringEvent](std::optional<bool> canBeShown) {
                if (!self)
                    return;
                self->m_isFetching = false;
                if (!canBeShown) {
                    qCCritical(lcSurvey) << "Fetching user survey data failed";
                    return;
                }
                if (!*canBeShown)
                    return;
                const auto destination = self->m_sources.currentDestination
                    ? self->m_sources.currentDestination()
                    : std::nullopt;
                self->present(barrelIdentifier, destination, triggeringEvent);
            });
    });
}

void SurveyPresenter::present(const std::optional<QString>& barrelIdentifier,
    const std::optional<Route::Destination>& destination, const QString& triggeringEvent)
{
    if (!m_panel) {
        m_request = { barrelIdentifier, destination, triggeringEvent };
        m_panel = m_sources.makePanel ? m_sources.makePanel(m_request) : nullptr;
        if (!m_panel)
            return;
    }
    // When the panel already exists, the stored request keeps its identifier and event and only
    // the destination follows. That is why topViewDidChange can pass an empty event.
    m_request.destination = destination;
    QWidget* host = m_sources.topView ? m_sources.topView() : nullptr;
    if (host != m_host) {
        if (m_host)
            m_host->removeEventFilter(this);
        m_host = host;
        if (m_host)
            m_host->installEventFilter(this);
    }
    if (!m_host) {
        m_panel->hide();
        return;
    }
    // Reparenting hides a widget in Qt, so the panel is shown and raised again afterwards.
    m_panel->setParent(m_host);
    place();
    m_panel->show();
    m_panel->raise();
}

void SurveyPresenter::topViewDidChange()
{
    if (!m_panel)
        return;
    present(m_request.barrelIdentifier,
        m_sources.currentDestination ? m_sources.currentDestination() : std::nullopt, QString());
}

void SurveyPresenter::finish()
{
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = nullptr;
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = nullptr;
}

void SurveyPresenter::place()
{
    if (!m_panel || !m_host)
        return;
    const QSize size = m_panel->sizeHint().expandedTo(m_panel->minimumSize());
    // Example: a 1000 by 700 host and a 320 by 200 panel give x = 1000 − 12 − 320 = 668 and y =
    // 700 − 12 − 200 = 488.
    m_panel->setGeometry(m_host->width() - margin - size.width(),
        m_host->height() - margin - size.height(), size.width(), size.height());
}

bool SurveyPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace Moxary
