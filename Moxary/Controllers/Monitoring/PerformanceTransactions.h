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
    void startProjectNavigationTransaction(const QString& projectIdentifier);
    void startScreenTransaction(
        const QString& screenIdentifier, const QString& screenName, ScreenStep step);
    void finishScreenTransaction(const QString& screenIdentifier, ScreenStep step);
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
