#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

namespace Moxary {

class Error;
class PerformanceMonitor;
class TracingService;
class TracingSpan;

// The performance transactions of deep links, view loading, project and screen navigation and
// user interactions; each kind is recorded only while the current tracker configuration lists it.
// Used from the main thread.
class PerformanceTransactions
{
public:
    PerformanceTransactions(PerformanceMonitor& monitor, std::shared_ptr<TracingService> tracing);
    // The app's transactions, recorded with the shared monitor's client.
    static PerformanceTransactions& shared();

    enum class ScreenStep {
        navigation = 0,
        annotations,
        assets,
        assetsURL,
        detailSnapshot,
        dots,
        flowIdentifiers,
        retrieveImage,
        virtualComponents,
    };

    // A route's destination name and the identifiers it carries, by their tag names
    // ("barrelIdentifier", "screenIdentifier", ...), in the route's order.
    struct Route
    {
        QString destination;
        QList<QPair<QString, QString>> identifiers;
    };

    void startDeepLinkTransaction(const Route& route);
    void viewControllerDidLoad(const QString& className, const void* controller);
    void viewControllerDidLayout(const QString& className, const void* controller);
    // Replaces the open project navigation, if any; the project's dashboard ends it once its
    // content is loaded.
    void startProjectNavigationTransaction(const QString& projectIdentifier);
    // Finishes and forgets the open project navigation, if any.
    void finishProjectNavigationTransaction();
    void startScreenTransaction(
        const QString& screenIdentifier, const QString& screenName, ScreenStep step);
    void finishScreenTransaction(const QString& screenIdentifier, ScreenStep step);
    // Ends the screen's navigation and every loading span still open under it, for a screen
    // that goes before its loading is done; its next visit is timed afresh.
    void cancelScreenTransaction(const QString& screenIdentifier);
    // Finishes and forgets the pending deep-link transaction, if any.
    void finishDeepLinkTransaction();
    std::shared_ptr<TracingSpan> startUserInteractionTransaction(const QString& name);
    static void finishTransaction(int status, const Error* error, TracingSpan& span);

    std::shared_ptr<TracingSpan> deeplinkTransaction;
    std::shared_ptr<TracingSpan> projectNavigationTransaction;

    static bool isMeasuredViewController(const QString& className);

private:
    bool isListed(const char* kind) const;
    static QString stepKey(const QString& screenIdentifier, ScreenStep step);

    PerformanceMonitor& m_monitor;
    std::shared_ptr<TracingService> m_tracing;
    QHash<QString, std::shared_ptr<TracingSpan>> m_lifeCycle;
    QHash<QString, std::shared_ptr<TracingSpan>> m_screens;
};

} // namespace Moxary
