/*
 * Keeps one process-wide, mutex-guarded record of the analytics client, the support-chat sender,
 * an after-identify hook and the send switch, and routes events through it. Setters replace those
 * pieces under the lock. The sending paths copy what they need under the lock and call out only
 * after releasing it, so a callback that calls a setter cannot deadlock on the mutex. Events go
 * either to the support-chat sender or to the analytics client, with group identifiers and the
 * user role added. Identify sets tracking consent, registers super properties, identifies the user
 * and then runs the hook.
 */
#include "Tracker.h"

#include "AnalyticsClient.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <QOperatingSystemVersion>
#include <QSysInfo>
#include <QVersionNumber>

#include <mutex>

namespace Moxary {

namespace {

// The single shared record; every read and write of its fields goes through its mutex.
struct TrackerState
{
    std::mutex mutex;
    std::shared_ptr<AnalyticsClient> client;
    Tracker::IntercomSender intercom;
    std::function<void()> afterIdentify;
    // Starts from the build type, so debug builds stay silent unless setSendsEvents turns sending
    // on.
    bool sendsEvents = ApplicationIdentity::isReleaseBuild();
};

TrackerState& state()
{
    // A function-local static is built on first use with thread-safe initialization, so a setter
    // called early still finds it ready.
    static TrackerState trackerState;
    return trackerState;
}

// Copies the shared_ptr under the lock, so the caller keeps the client alive even if setClient
// replaces it meanwhile.
std::shared_ptr<AnalyticsClient> client()
{
    std::lock_guard lock(state().mutex);
    return state().client;
}

} // namespace

void Tracker::setClient(std::shared_ptr<AnalyticsClient> client)
{
    std::lock_guard lock(state().mutex);
    state().client = std::move(client);
}

void Tracker::setIntercomSender(IntercomSender sender)
{
    std::lock_guard lock(state().mutex);
    state().intercom = std::move(sender);
}

void Tracker::setAfterIdentify(std::function<void()> hook)
{
    std::lock_guard lock(state().mutex);
    state().afterIdentify = std::move(hook);
}

void Tracker::setSendsEvents(bool sendsEvents)
{
    std::lock_guard lock(state().mutex);
    state().sendsEvents = sendsEvents;
}

bool Tracker::sendsEvents()
{
    std::lock_guard lock(state().mutex);
    return state().sendsEvents;
}

void Tracker::track(const QString& event, const Properties& properties,
    const std::optional<GroupSource>& groupSource, Target target)
{
    // The sender and switch are copied out under the lock and used outside it, because the sender
    // may run arbitrary code.
    IntercomSender intercom;
    bool sendsEvents = false;
    {
        std::lock_guard lock(state().mutex);
        intercom = state().intercom;
        sendsEvents = state().sendsEvents;
    }
    // With sending off, neither target gets anything.
    if (!sendsEvents)
        return;
    // Support-chat events carry no groups or role. An empty property map goes as no metadata at
    // all rather than as an empty map.
    if (target == Target::intercom) {
        if (intercom)
            intercom(event,
                properties.isEmpty() ? std::nullopt : std::optional<QVariantMap>(properties));
        return;
    }
    // With no client set, the event is dropped silently.
    const auto analytics = client();
    if (!analytics)
        return;
    // The role comes only from the group source. For example, a source with userRole "owner" adds
    // "User Role": "owner" to a copy of the properties.
    const std::optional<QString> role = groupSource ? groupSource->userRole : std::nullopt;
    analytics->track(event, addUserRole(role, properties), groups(groupSource));
}

void Tracker::trackToTargets(const QString& event, const Properties& properties,
    const std::optional<GroupSource>& groupSource, const std::set<Target>& targets)
{
    // std::set orders the targets and holds each once, so each target gets the event at most once
    // per call, mixpanel before intercom.
    for (const Target target : targets)
        track(event, properties, groupSource, target);
}

// Takes the properties by value, so the caller's map is untouched. Any existing "User Role" entry
// is overwritten.
Tracker::Properties Tracker::addUserRole(const std::optional<QString>& role, Properties properties)
{
    if (role)
        properties.insert(QStringLiteral("User Role"), *role);
    return properties;
}

// For example, project "p1" in workspace "w1" gives {workspace_id: w1, project_id: p1}.
// Organization "w1" gives {workspace_id: w1}. No source gives an empty map.
QMap<QString, QString> Tracker::groups(const std::optional<GroupSource>& groupSource)
{
    QMap<QString, QString> result;
    if (!groupSource)
        return result;
    switch (groupSource->kind) {
    case GroupSource::Kind::organization:
        result.insert(QStringLiteral("workspace_id"), groupSource->identifier);
        break;
    case GroupSource::Kind::project:
    case GroupSource::Kind::styleguide:
        // A project or styleguide whose workspace is unknown gets only its own id.
        if (groupSource->organizationIdentifier)
            result.insert(QStringLiteral("workspace_id"), *groupSource->organizationIdentifier);
        result.insert(groupSource->kind == GroupSource::Kind::project
                ? QStringLiteral("project_id")
                : QStringLiteral("styleguide_id"),
            groupSource->identifier);
        break;
    }
    return result;
}

QVariantMap Tracker::superProperties()
{
    // Computed once per process. Version "14.2.1" gives "14.2", and a version with no minor part
    // gives 0 for it ("14" gives "14.0").
    static const QString osShortVersion = [] {
        const QVersionNumber version = QVersionNumber::fromString(QSysInfo::productVersion());
        return QStringLiteral("%1.%2").arg(version.majorVersion()).arg(version.minorVersion());
    }();
    return QVariantMap {
        { QStringLiteral("Client"), ApplicationIdentity::clientPlatformName() },
        { QStringLiteral("Client Version"), QStringLiteral(MOXARY_VERSION) },
        { QStringLiteral("Client Build Version"), QStringLiteral(MOXARY_VERSION) },
        { QStringLiteral("OS Short Version"), osShortVersion },
    };
}

void Tracker::updateTrackingConsent(const User& user)
{
    const auto analytics = client();
    if (!analytics)
        return;
    // An absent preference counts as opted in.
    if (user.trackingOptedOut.value_or(false))
        analytics->optOutTracking();
    else
        analytics->optInTracking();
}

void Tracker::identify(const User& user)
{
    // Consent reaches the client before the super properties and the identity do.
    updateTrackingConsent(user);
    if (const auto analytics = client()) {
        analytics->registerSuperProperties(superProperties());
        analytics->identify(user.identifier);
    }
    // The hook is copied out under the lock and called after release. It runs even when no client
    // is set.
    std::function<void()> hook;
    {
        std::lock_guard lock(state().mutex);
        hook = state().afterIdentify;
    }
    if (hook)
        hook();
}

void Tracker::reset()
{
    if (const auto analytics = client()) {
        // Super properties are registered again right after the client's reset, so they are in
        // place for the events that follow, whatever reset cleared.
        analytics->reset();
        analytics->registerSuperProperties(superProperties());
    }
}

} // namespace Moxary
