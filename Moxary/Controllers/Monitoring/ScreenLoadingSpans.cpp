/*
 * Keeps one screen's navigation transaction in step with its requests: beginNavigation opens the
 * navigation plus a child span for each step already running, taskDidChange opens or finishes one
 * child span as a step starts or stops, and finishIfSettled ends the navigation and any pending
 * deep link once no data step is running.
 */
#include "ScreenLoadingSpans.h"

namespace Moxary {

ScreenLoadingSpans::ScreenLoadingSpans(PerformanceTransactions& transactions)
    : m_transactions(transactions)
{ }

ScreenLoadingSpans::~ScreenLoadingSpans()
{
    // Destruction counts as leaving early, so open spans end as cancelled rather than staying
    // open.
    cancel();
}

void ScreenLoadingSpans::beginNavigation(const QString& screenIdentifier, const QString& screenName)
{
    // Coming back to the same screen keeps its open navigation; the identifiers are stored even
    // when empty, and then nothing is timed.
    if (!m_screenIdentifier.isEmpty() && m_screenIdentifier != screenIdentifier)
        cancel();
    m_screenIdentifier = screenIdentifier;
    m_screenName = screenName;
    if (m_screenIdentifier.isEmpty())
        return;
    m_isStarting = true;
    m_transactions.startScreenTransaction(m_screenIdentifier, m_screenName, Step::navigation);
    // Requests already in flight belong to the new navigation too.
    for (const int step : std::as_const(m_running))
        m_transactions.startScreenTransaction(
            m_screenIdentifier, m_screenName, static_cast<Step>(step));
}

bool ScreenLoadingSpans::holdsNavigation() const
{
    for (const Step step : { Step::detailSnapshot, Step::assetsURL, Step::assets,
             Step::annotations, Step::dots, Step::flowIdentifiers })
        if (isRunning(step))
            return true;
    return false;
}

void ScreenLoadingSpans::taskDidChange(Step step, bool isRunning)
{
    const int key = static_cast<int>(step);
    if (step == Step::navigation || m_running.contains(key) == isRunning)
        return;
    if (isRunning) {
        m_running.insert(key);
        if (!m_screenIdentifier.isEmpty())
            m_transactions.startScreenTransaction(m_screenIdentifier, m_screenName, step);
    } else {
        m_running.remove(key);
        if (!m_screenIdentifier.isEmpty())
            m_transactions.finishScreenTransaction(m_screenIdentifier, step);
    }
    if (!m_isStarting)
        finishIfSettled();
}

void ScreenLoadingSpans::finishIfSettled()
{
    // Clearing the flag first means later task changes check for settling on their own, even when
    // this call returns early.
    m_isStarting = false;
    if (m_screenIdentifier.isEmpty() || holdsNavigation())
        return;
    m_transactions.finishScreenTransaction(m_screenIdentifier, Step::navigation);
    m_transactions.finishDeepLinkTransaction();
}

void ScreenLoadingSpans::cancel()
{
    if (!m_screenIdentifier.isEmpty())
        m_transactions.cancelScreenTransaction(m_screenIdentifier);
}

} // namespace Moxary
