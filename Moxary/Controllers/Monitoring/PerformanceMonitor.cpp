/*
 * Decides which outside monitoring services run and what reaches them. For each workspace it reads
 * a tracker configuration from an experiment variable, parses it into Trackers, caches it by
 * workspace key and starts the services its sections name. capture then forwards log messages and
 * errors as far as the current workspace's configuration allows. A mutex guards the cache and the
 * current workspace and user, and it is released before any call into a service or the experiments
 * manager.
 */
#include "PerformanceMonitor.h"

#include <Moxary/Controllers/Analytics/ExperimentsManager.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include "MonitoringServices.h"
#include <Moxary/Controllers/Session/UserController.h>

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Error.h>
#include <Quendle/User.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary {

namespace {

// The only transaction kinds a configuration may list; any other string makes the whole
// configuration invalid.
const QStringList transactionKinds { QStringLiteral("deepLinking"), QStringLiteral("lifeCycle"),
    QStringLiteral("network"), QStringLiteral("projectNavigation"),
    QStringLiteral("screenNavigation"), QStringLiteral("userInteraction") };

// Reads one optional field. It returns true and leaves out untouched when the key is absent or
// null, and returns false when the value has the wrong type. For quint64 the number must be whole
// and not negative, so 1500 is read while 1.5 or -1 fail.
template <typename T>
bool readOptional(const QJsonObject& object, const char* key, std::optional<T>& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.isBool())
            return false;
        out = value.toBool();
    } else if constexpr (std::is_same_v<T, quint64>) {
        if (!value.isDouble() || value.toDouble() < 0
            || value.toDouble() != std::floor(value.toDouble()))
            return false;
        out = static_cast<quint64>(value.toDouble());
    } else {
        if (!value.isDouble())
            return false;
        out = value.toDouble();
    }
    return true;
}

// Services that nobody configured: every call does nothing.
class NoTracing final : public TracingService
{
public:
    void start(const Options&) override { }
    void close() override { }
    void setUser(const std::optional<QString>&) override { }
    void captureMessage(const QString&, const Scope&) override { }
    void captureError(const Error&, const Scope&) override { }
};

class NoErrorReporting final : public ErrorReportingService
{
public:
    void start(const Configuration&) override { }
    void setUser(const std::optional<QString>&) override { }
    void notify(const Error&, const Report&) override { }
};

} // namespace

// Any malformed part rejects the whole document rather than dropping just that part. A missing or
// null section only leaves it unset, so "{}" gives Trackers with neither section.
std::optional<PerformanceMonitor::Trackers> PerformanceMonitor::Trackers::fromJSON(
    const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Trackers trackers;
    const QJsonValue sentry = object.value(QStringLiteral("sentry"));
    if (!sentry.isUndefined() && !sentry.isNull()) {
        if (!sentry.isObject())
            return std::nullopt;
        const QJsonObject s = sentry.toObject();
        Sentry result;
        if (!readOptional(s, "tracesSampleRate", result.tracesSampleRate)
            || !readOptional(s, "captureLogs", result.captureLogs)
            || !readOptional(s, "appHangTimeoutInterval", result.appHangTimeoutInterval))
            return std::nullopt;
        const QJsonValue transactions = s.value(QStringLiteral("transactions"));
        if (!transactions.isUndefined() && !transactions.isNull()) {
            if (!transactions.isArray())
                return std::nullopt;
            for (const QJsonValue& kind : transactions.toArray()) {
                if (!kind.isString() || !transactionKinds.contains(kind.toString()))
                    return std::nullopt;
                // A kind listed twice is appended twice.
                result.transactions << kind.toString();
            }
        }
        trackers.sentry = result;
    }
    const QJsonValue bugsnag = object.value(QStringLiteral("bugsnag"));
    if (!bugsnag.isUndefined() && !bugsnag.isNull()) {
        if (!bugsnag.isObject())
            return std::nullopt;
        const QJsonObject b = bugsnag.toObject();
        Bugsnag result;
        if (!readOptional(b, "appHangThresholdMillis", result.appHangThresholdMillis)
            || !readOptional(b, "addNetworkPlugin", result.addNetworkPlugin)
            || !readOptional(b, "notifyErrors", result.notifyErrors))
            return std::nullopt;
        trackers.bugsnag = result;
    }
    return trackers;
}

// Null services are replaced by the do-nothing ones, so both members are never null and no call
// below checks them.
PerformanceMonitor::PerformanceMonitor(
    std::shared_ptr<TracingService> tracing, std::shared_ptr<ErrorReportingService> errorReporting)
    : m_tracing(tracing ? std::move(tracing) : std::make_shared<NoTracing>())
    , m_errorReporting(
          errorReporting ? std::move(errorReporting) : std::make_shared<NoErrorReporting>())
{ }

PerformanceMonitor& PerformanceMonitor::shared()
{
    // Built on first use with no services given, so the shared monitor holds the do-nothing ones.
    static PerformanceMonitor monitor(nullptr, nullptr);
    return monitor;
}

PerformanceMonitor::BuildSettings& PerformanceMonitor::buildSettings()
{
    static BuildSettings settings {
        qEnvironmentVariable("MOXARY_TRACING_DSN",
            QStringLiteral("https://0123456789abcdef0123456789abcdef@tracing.moxary.com/1")),
        qEnvironmentVariable(
            "MOXARY_ERROR_REPORTING_KEY", QStringLiteral("0123456789abcdef0123456789abcdef")),
        ApplicationIdentity::buildConfiguration(),
        ApplicationIdentity::bundleIdentifier() + QLatin1Char('@') + QStringLiteral(MOXARY_VERSION)
            + QStringLiteral(MOXARY_VERSION),
    };
    return settings;
}

QString PerformanceMonitor::workspaceKey(const std::optional<QString>& organizationIdentifier)
{
    // The personal workspace is cached under the key "user".
    return organizationIdentifier.value_or(QStringLiteral("user"));
}

std::optional<PerformanceMonitor::Trackers> PerformanceMonitor::currentTrackers() const
{
    std::lock_guard lock(m_mutex);
    // Nothing is current until startMonitoring runs, and a workspace whose configuration was
    // missing or invalid has no entry; both cases give none.
    if (!m_currentIdentifier)
        return std::nullopt;
    const auto it = m_trackersByIdentifier.constFind(*m_currentIdentifier);
    if (it == m_trackersByIdentifier.cend())
        return std::nullopt;
    return *it;
}

void PerformanceMonitor::startMonitoring(const std::optional<QString>& organizationIdentifier)
{
    const QString key = workspaceKey(organizationIdentifier);
    {
        std::lock_guard lock(m_mutex);
        // Set before loading, so a workspace whose configuration fails still becomes current and
        // currentTrackers then reports none for it.
        m_currentIdentifier = key;
        // An already loaded workspace stops here, so its services are not started a second time.
        if (m_trackersByIdentifier.contains(key))
            return;
    }
    // Looked up with the lock released.
    const auto variable
        = ExperimentsManager::shared().variable(ExperimentsManager::Flag::performanceTracking,
            ExperimentsManager::VariableKey::trackers, key, true);
    if (!variable)
        return;
    // The variable may be a JSON object or a string holding JSON, and both are turned into bytes
    // for fromJSON.
    const QByteArray json = variable->isObject() ? QJsonDocument(variable->toObject()).toJson()
                                                 : variable->toString().toUtf8();
    const auto trackers = Trackers::fromJSON(json);
    if (!trackers)
        return;
    {
        std::lock_guard lock(m_mutex);
        // Only a parsed configuration is cached. A missing variable or a failed parse leaves the
        // workspace without an entry, so a later startMonitoring for it tries again.
        m_trackersByIdentifier.insert(key, *trackers);
    }
    const BuildSettings& settings = buildSettings();
    // Each section present starts its service again for every newly loaded workspace; a missing
    // addNetworkPlugin counts as false.
    if (trackers->bugsnag) {
        m_errorReporting->start(
            { settings.apiKey, settings.environment, trackers->bugsnag->appHangThresholdMillis,
                trackers->bugsnag->addNetworkPlugin.value_or(false) });
    }
    if (trackers->sentry) {
        m_tracing->start({ settings.dsn, settings.environment, trackers->sentry->tracesSampleRate,
            settings.releaseName, trackers->sentry->appHangTimeoutInterval });
    }
}

void PerformanceMonitor::stopMonitoring(const std::optional<QString>& organizationIdentifier)
{
    bool closeTracing = false;
    {
        std::lock_guard lock(m_mutex);
        // A workspace that was never loaded has nothing to stop.
        if (m_trackersByIdentifier.remove(workspaceKey(organizationIdentifier)) == 0)
            return;
        // Tracing closes only once no remaining cached workspace has a sentry section; the
        // error-reporting service keeps running.
        closeTracing = std::none_of(m_trackersByIdentifier.cbegin(), m_trackersByIdentifier.cend(),
            [](const Trackers& trackers) { return trackers.sentry.has_value(); });
    }
    if (closeTracing)
        m_tracing->close();
}

void PerformanceMonitor::setUser(const std::optional<QString>& userIdentifier)
{
    {
        std::lock_guard lock(m_mutex);
        m_userIdentifier = userIdentifier;
    }
    // Both services are called after the lock is released.
    m_errorReporting->setUser(userIdentifier);
    m_tracing->setUser(userIdentifier);
}

void PerformanceMonitor::capture(const QString& message, const std::optional<Error>& error,
    const QString& file, const QString& function, int line)
{
    const auto trackers = currentTrackers();
    if (!trackers)
        return;
    std::optional<QString> user;
    {
        std::lock_guard lock(m_mutex);
        user = m_userIdentifier;
    }
    // Only the last path component is reported, so "/src/App/Main.cpp" becomes "Main.cpp".
    const QString fileName = QFileInfo(file).fileName();
    const QVariantMap extras { { QStringLiteral("file"), fileName },
        { QStringLiteral("function"), function }, { QStringLiteral("line"), line },
        { QStringLiteral("message"), message } };
    const QString environment = buildSettings().environment;
    // An absent captureLogs counts as false, and this flag gates both the plain message and the
    // error capture on the tracing service.
    const bool captureLogs = trackers->sentry && trackers->sentry->captureLogs.value_or(false);
    if (captureLogs)
        m_tracing->captureMessage(message, { environment, extras, {}, std::nullopt });
    // A message without an error goes no further than the tracing service.
    if (!error)
        return;
    // The error-reporting service gets the error only when notifyErrors is true, whatever
    // captureLogs says.
    if (trackers->bugsnag && trackers->bugsnag->notifyErrors.value_or(false)) {
        ErrorReportingService::Report report;
        if (user)
            report.metadata[QStringLiteral("account")].insert(QStringLiteral("id"), *user);
        report.metadata[QStringLiteral("details")] = extras;
        report.severity = QStringLiteral("error");
        report.dropFirstFrame = true;
        m_errorReporting->notify(*error, report);
    }
    if (captureLogs) {
        TracingService::Scope scope { environment, extras, {}, user };
        // The user goes both into the scope's user identifier and into the "error-userId" tag.
        if (user)
            scope.tags.insert(QStringLiteral("error-userId"), *user);
        m_tracing->captureError(*error, scope);
    }
}

void PerformanceMonitor::connectToLoggerAndSession()
{
    // Both handlers hold a raw this, so the monitor must outlive the logger's and the session
    // controller's use of them; the static shared monitor does.
    Logger::setReportCapture(
        [this](const QString& message, const std::optional<Error>& error, const QString& file,
            const QString& function, int line) { capture(message, error, file, function, line); });
    UserController::setMonitoringIdentityHandler([this](const Quendle::User* user) {
        // A null user clears the identifier on both services.
        setUser(user ? std::optional<QString>(QString::fromStdString(user->identifier.rawValue))
                     : std::nullopt);
    });
}

} // namespace Moxary
