#pragma once

#include "PerformanceTransactions.h"

#include <QSet>
#include <QString>

namespace Moxary {

// The loading bookkeeping of one screen view: its navigation transaction, one child span per
// request in flight, and the end of the navigation (and of a pending deep link) once the last
// of the screen's data requests is done. The image and the virtual components are timed but do
// not hold the navigation open. Used from the main thread.
class ScreenLoadingSpans
{
public:
    using Step = PerformanceTransactions::ScreenStep;

    explicit ScreenLoadingSpans(PerformanceTransactions& transactions);
    // Ends what is still open, as a cancelled navigation.
    ~ScreenLoadingSpans();
    ScreenLoadingSpans(const ScreenLoadingSpans&) = delete;
    ScreenLoadingSpans& operator=(const ScreenLoadingSpans&) = delete;

    // Starts the navigation to a screen; a navigation to another screen still open is cancelled.
    // Until `finishIfSettled` the view is still starting its loads, so a load that ends or an
    // image that starts in between does not end the navigation early.
    void beginNavigation(const QString& screenIdentifier, const QString& screenName);
    // A request of that step was started (true) or is over (false); a change that leaves a step
    // as it was times nothing.
    void taskDidChange(Step step, bool isRunning);
    // Finishes the navigation when none of the data requests is running, as after starting the
    // loads of a version that had everything already.
    void finishIfSettled();
    // The screen goes before its loading is done.
    void cancel();

    bool isRunning(Step step) const { return m_running.contains(static_cast<int>(step)); }

private:
    bool holdsNavigation() const;

    PerformanceTransactions& m_transactions;
    QString m_screenIdentifier;
    QString m_screenName;
    QSet<int> m_running;
    bool m_isStarting = false;
};

} // namespace Moxary
