/*
 * Keeps one push connection subscribed to the channels the signed-in user needs: the user's own
 * channel plus one for each listed project, styleguide and organization. Channels are authorised
 * in batches through PusherAuthorizer before PushClient subscribes them. They wait in
 * m_channelsToSubscribeByName until the first loading has finished and a connected socket exists,
 * and they sit in m_inFlight while a batch for them is pending. m_batchGeneration voids the
 * batches of an earlier connection or of a disconnect. Model-change notifications recompute one
 * kind of channel, and incoming events go to dispatchPusherEvent, with Pusher protocol events only
 * logged. The connectivity banner is shown on authorisation or subscription failures and
 * unexpected disconnects, and hidden on any new connection attempt.
 */
#include "PusherController.h"

#include "PushEnvironment.h"
#include "PusherController+Dispatch.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QPointer>

namespace Moxary {

namespace {

// A function-local static, so that configureShared can set it before shared() is first called;
// once the controller exists, changing it has no effect.
std::function<PusherController::Configuration()>& sharedFactory()
{
    static std::function<PusherController::Configuration()> factory;
    return factory;
}

void warn(const QString& message)
{
    Logger::log(Logger::Level::warning, message);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Built on the first call, from the factory's configuration or from a default one when no factory
// was set.
PusherController& PusherController::shared()
{
    // Never released: it lives as long as the process.
    static auto* controller = [] {
        auto& factory = sharedFactory();
        Configuration configuration = factory ? factory() : Configuration {};
        return new PusherController(std::move(configuration));
    }();
    return *controller;
}

void PusherController::configureShared(std::function<Configuration()> makeConfiguration)
{
    sharedFactory() = std::move(makeConfiguration);
}

// Any dependency left out of the configuration falls back to its shared instance.
PusherController::PusherController(Configuration configuration, QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
{
    if (!m_configuration.barrels)
        m_configuration.barrels = &BarrelController::shared();
    if (!m_configuration.organizations)
        m_configuration.organizations = &OrganizationController::shared();
    if (!m_configuration.center)
        m_configuration.center = &NotificationCenter::defaultCenter();
    if (!m_configuration.environment)
        m_configuration.environment = &PushEnvironment::shared();

    auto authorizerConfiguration = m_configuration.authorizer;
    // Reads m_client when called, not when created, and gives none while m_client is still null
    // during construction.
    authorizerConfiguration.currentSocketId = [this]() -> std::optional<QString> {
        return m_client ? m_client->socketId() : std::nullopt;
    };
    m_authorizer = std::make_unique<PusherAuthorizer>(std::move(authorizerConfiguration));
    m_client = std::make_unique<PushClient>(m_configuration.client);
    m_client->setAuthorizer([this](const QString& socketId, const QString& channelName,
                                PushClient::Completion completion) {
        m_authorizer->authorize(socketId, channelName, std::move(completion));
    });
    QObject::connect(m_client.get(), &PushClient::connectionStateChanged, this,
        &PusherController::connectionStateDidChange);
    QObject::connect(m_client.get(), &PushClient::subscriptionFailed, this,
        &PusherController::subscriptionDidFail);

    // Answered from the confirmed subscriptions only, so channels that are postponed or in flight
    // count as not subscribed.
    m_configuration.environment->isChannelSubscribed = [this](const std::string& name) {
        return m_subscribed.contains(QString::fromStdString(name));
    };

    m_observers = std::make_unique<NotificationObserverCollection>(*m_configuration.center);
    // A change to one list recomputes only that kind of channel; both styleguide notifications
    // recompute styleguide channels.
    m_observers->addObservers({ BarrelController::projectsDidChangeNotification }, nullptr, this,
        [this](const Notification&) { recompute(PusherChannel::Kind::project); });
    m_observers->addObservers({ BarrelController::styleguidesDidChangeNotification,
                                  BarrelController::observedStyleguidesDidChangeNotification },
        nullptr, this, [this](const Notification&) { recompute(PusherChannel::Kind::styleguide); });
    m_observers->addObservers({ OrganizationController::organizationsDidChangeNotification }, nullptr,
        this, [this](const Notification&) { recompute(PusherChannel::Kind::organization); });
    m_observers->addObservers({ BarrelNotification::membersDidChange }, nullptr, this,
        [this](const Notification& notification) {
            // Membership changes matter only when the changed member is the signed-in user, whose
            // barrels may then have changed.
            const auto userIdentifier = m_configuration.signedInUserIdentifier
                ? m_configuration.signedInUserIdentifier()
                : std::nullopt;
            if (!userIdentifier)
                return;
            // The member is passed in userInfo as a const void pointer under the child key.
            const auto* member = static_cast<const Quendle::BarrelMember*>(
                notification.userInfo.value(QLatin1String(ModelChangeNotification::childKey))
                    .value<const void*>());
            if (!member || !member->user || member->user->identifier.rawValue != *userIdentifier)
                return;
            recomputeBarrels();
        });
}

// The observers go first, so no notification reaches a controller that is being destroyed. The
// environment's callback is cleared because it captures this.
PusherController::~PusherController()
{
    m_observers.reset();
    m_configuration.environment->isChannelSubscribed = {};
    m_client->unbindAll();
    m_client->disconnect();
}

void PusherController::setInitialConnectionCompleted(bool completed)
{
    m_isInitialConnectionCompleted = completed;
    warn(QStringLiteral("Pusher initial connection set to “") + boolText(completed) + QStringLiteral("”"));
}

// Channels held back during the first loading are sent now.
void PusherController::initialLoadingDidFinish()
{
    setInitialConnectionCompleted(true);
    flushPostponed();
}

// Needs a signed-in user identifier, which is captured for the whole connection. Subscribing
// before the first loading has finished only postpones the channels.
void PusherController::connect()
{
    const auto userIdentifier
        = m_configuration.signedInUserIdentifier ? m_configuration.signedInUserIdentifier() : std::nullopt;
    if (!userIdentifier) {
        Logger::log(Logger::Level::error, QStringLiteral("Connecting to Pusher without a user failed"));
        return;
    }
    // A second call must not bind a second callback: every event would be applied twice.
    if (m_isConnected)
        return;
    m_isConnected = true;
    m_client->connect();
    subscribeChannels(channels(*userIdentifier));
    QPointer<PusherController> self(this);
    // The callback holds a QPointer, so events that arrive after the controller is gone are
    // dropped.
    m_client->bind([self, userIdentifier = *userIdentifier](const PushClientEvent& event) {
        if (self)
            self->handlePusherEvent(event, userIdentifier);
    });
}

void PusherController::disconnect()
{
    // Cleared first, so that the disconnected state this causes shows no banner.
    m_isConnected = false;
    // Pending batch completions see a different generation and drop their results.
    ++m_batchGeneration;
    m_client->unsubscribeAll();
    m_channelsToSubscribeByName.clear();
    m_subscribed.clear();
    m_inFlight.clear();
    m_authorizer->resetAuthenticationSecrets();
    m_client->unbindAll();
    m_client->disconnect();
    m_previousSocketIdentifier.reset();
    setInitialConnectionCompleted(false);
}

// Channels are keyed by name; a later insert with the same name replaces the earlier one.
PusherController::ChannelsByName PusherController::channels(const std::string& userIdentifier) const
{
    ChannelsByName result;
    const auto add = [&result](const PusherChannel& channel) { result.insert(channel.name, channel); };
    add(PusherChannel::make(PusherChannel::Kind::user, userIdentifier));
    if (const auto projects = m_configuration.barrels->allProjects()) {
        for (const auto& project : *projects) {
            if (project)
                add(PusherChannel::of(*project));
        }
    }
    if (const auto styleguides = m_configuration.barrels->allStyleguides()) {
        for (const auto& styleguide : *styleguides) {
            if (styleguide)
                add(PusherChannel::of(*styleguide));
        }
    }
    if (const auto& organizations = m_configuration.organizations->organizations()) {
        for (const auto& organization : *organizations) {
            if (organization)
                add(PusherChannel::of(*organization));
        }
    }
    return result;
}

PusherController::ChannelChanges PusherController::channelChanges(
    const std::optional<std::vector<PusherChannel>>& wanted, PusherChannel::Kind kind) const
{
    ChannelChanges changes;
    // A mark-and-sweep over the subscriptions. Each wanted channel that is already subscribed is
    // stamped with this pass's mark, and any subscription of this kind left unstamped is to be
    // dropped. For example, with p1, p2 and s1 subscribed and projects [p2, p3] wanted, p3 is to
    // be subscribed, p1 is to be unsubscribed and s1 is left alone. With no wanted list at all,
    // every subscription of the kind goes.
    const quint64 mark = ++m_recomputation;
    if (wanted) {
        for (const PusherChannel& channel : *wanted) {
            const auto found = m_subscribed.constFind(channel.name);
            if (found == m_subscribed.cend())
                changes.toSubscribe.push_back(channel);
            else
                found->recomputation = mark;
        }
    }
    for (auto it = m_subscribed.cbegin(); it != m_subscribed.cend(); ++it) {
        if (it->channel.kind == kind && it->recomputation != mark)
            changes.toUnsubscribe.push_back(it->channel);
    }
    return changes;
}

// Does nothing while disconnected. The user channel is never recomputed.
void PusherController::recompute(PusherChannel::Kind kind)
{
    if (!m_isConnected)
        return;
    switch (kind) {
    case PusherChannel::Kind::project:
        applyChanges(channelChanges(m_configuration.barrels->allProjects(), kind));
        return;
    case PusherChannel::Kind::styleguide:
        applyChanges(channelChanges(m_configuration.barrels->allStyleguides(), kind));
        return;
    case PusherChannel::Kind::organization:
        applyChanges(channelChanges(m_configuration.organizations->organizations(), kind));
        return;
    case PusherChannel::Kind::user:
        return;
    }
}

// Both barrel kinds go into one applyChanges call, so their new channels share a single
// authorisation batch.
void PusherController::recomputeBarrels()
{
    if (!m_isConnected)
        return;
    auto changes = channelChanges(m_configuration.barrels->allProjects(), PusherChannel::Kind::project);
    auto styleguides
        = channelChanges(m_configuration.barrels->allStyleguides(), PusherChannel::Kind::styleguide);
    changes.toSubscribe.insert(changes.toSubscribe.end(), styleguides.toSubscribe.begin(), styleguides.toSubscribe.end());
    changes.toUnsubscribe.insert(
        changes.toUnsubscribe.end(), styleguides.toUnsubscribe.begin(), styleguides.toUnsubscribe.end());
    applyChanges(std::move(changes));
}

// Subscriptions are requested before unsubscriptions are made.
void PusherController::applyChanges(ChannelChanges changes)
{
    ChannelsByName toSubscribe;
    for (PusherChannel& channel : changes.toSubscribe)
        toSubscribe.insert(channel.name, std::move(channel));
    subscribeChannels(std::move(toSubscribe));
    unsubscribeChannels(changes.toUnsubscribe);
}

// Merged into the waiting set, where a channel with the same name replaces the one already there.
void PusherController::postpone(const ChannelsByName& channels)
{
    for (auto it = channels.cbegin(); it != channels.cend(); ++it)
        m_channelsToSubscribeByName.insert(it.key(), it.value());
    if (!m_channelsToSubscribeByName.isEmpty())
        warn(QStringLiteral("Postponed pusher subscribe for [%1] channels").arg(m_channelsToSubscribeByName.size()));
}

void PusherController::subscribeChannels(ChannelsByName channels)
{
    const auto socketId = m_client->socketId();
    // An empty map goes through postpone as well, which adds nothing. Channels are sent only after
    // the first loading, on a connected socket that has an identifier.
    if (channels.isEmpty() || !m_isInitialConnectionCompleted
        || m_client->state() != PushConnectionState::connected || !socketId) {
        postpone(channels);
        return;
    }
    warn(QStringLiteral("Subscribing to [%1] Pusher channels").arg(channels.size()));
    m_authorizer->requestBatchAuthorization(*socketId, channels.keys(), startBatch(channels));
}

// Marks the channels as in flight and counts the batch. The completion keeps its own copy of the
// channels and the generation at the time of sending.
PusherAuthorizer::BatchCompletion PusherController::startBatch(const ChannelsByName& channels)
{
    for (auto it = channels.cbegin(); it != channels.cend(); ++it)
        m_inFlight.insert(it.key(), it.value());
    ++m_pendingBatches;
    const quint64 generation = m_batchGeneration;
    QPointer<PusherController> self(this);
    return [self, generation, channels](PusherAuthorizer::Result result) {
        if (!self)
            return;
        // The pending count drops for every completion, stale or not.
        --self->m_pendingBatches;
        // A newer connection took these channels into its own batch.
        if (generation != self->m_batchGeneration)
            return;
        for (auto it = channels.cbegin(); it != channels.cend(); ++it)
            self->m_inFlight.remove(it.key());
        // The result is either the list of authorised names or an Error.
        if (const auto* names = std::get_if<QStringList>(&result)) {
            self->subscribeAuthorized(*names, channels);
            warn(QStringLiteral("Authorization for [%1] Pusher channels succeeded").arg(names->size()));
            return;
        }
        // They wait for the next chance: the next connection, or the end of the first loading.
        self->postpone(channels);
        const Error& error = std::get<Error>(result);
        // A stale-socket failure leaves the channels postponed without logging or showing the
        // banner.
        if (PusherAuthorizer::isStaleSocketError(error))
            return;
        Logger::log(Logger::Level::error, QStringLiteral("Authorization for Pusher channels failed"), error);
        self->showConnectivityBanner();
    };
}

// Names the batch did not ask for are ignored; each subscribed channel is stored with the handle
// subscribe returns.
void PusherController::subscribeAuthorized(const QStringList& names, const ChannelsByName& batch)
{
    for (const QString& name : names) {
        const auto found = batch.constFind(name);
        if (found == batch.cend())
            continue;
        m_subscribed.insert(name, Subscribed { *found, m_client->subscribe(name) });
    }
}

// The channels leave the client and the subscribed set together.
void PusherController::unsubscribeChannels(const std::vector<PusherChannel>& channels)
{
    if (channels.empty())
        return;
    warn(QStringLiteral("Unsubscribed from %1 Pusher channels").arg(channels.size()));
    for (const PusherChannel& channel : channels) {
        m_client->unsubscribe(channel.name);
        m_subscribed.remove(channel.name);
    }
}

// The waiting set is emptied before subscribing, and subscribeChannels puts the channels back if
// the connection is still not ready.
void PusherController::flushPostponed()
{
    subscribeChannels(std::exchange(m_channelsToSubscribeByName, {}));
}

void PusherController::connectionStateDidChange(PushConnectionState previous, PushConnectionState current)
{
    warn(QStringLiteral("Pusher changed state from [%1] to [%2] with [%3] subscribed channels and [%4] channels to subscribe")
             .arg(pushConnectionStateName(previous), pushConnectionStateName(current))
             .arg(m_subscribed.size())
             .arg(m_channelsToSubscribeByName.size()));
    switch (current) {
    case PushConnectionState::connected: {
        const auto socketId = m_client->socketId();
        // Batches of a former connection are void: their channels join this connection's one.
        ++m_batchGeneration;
        for (auto it = m_inFlight.cbegin(); it != m_inFlight.cend(); ++it)
            m_channelsToSubscribeByName.insert(it.key(), it.value());
        m_inFlight.clear();
        // Renewal is needed only when a second socket differs from the previous one. For example,
        // a first connection has no previous identifier, so it just flushes, while a move from
        // socket "1.1" to "2.2" renews.
        const bool renew = m_previousSocketIdentifier && socketId && *m_previousSocketIdentifier != *socketId;
        m_previousSocketIdentifier = socketId;
        if (renew && m_authorizer->storedSecretCount() > 0) {
            // One request renews the subscribed channels' signatures and authorises the waiting
            // ones, so that a new connection costs one batch.
            ChannelsByName waiting;
            // Before the first loading has finished, the waiting channels stay postponed, and only
            // the stored secrets are renewed.
            if (m_isInitialConnectionCompleted)
                waiting = std::exchange(m_channelsToSubscribeByName, {});
            const bool sent = m_authorizer->refreshAuthenticationSecrets(*socketId, waiting.keys(), startBatch(waiting));
            if (!sent) {
                // Nothing was asked for; the completion never runs.
                --m_pendingBatches;
                // Undoes what startBatch did, since its completion will not run.
                for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
                    m_inFlight.remove(it.key());
                postpone(waiting);
            }
        } else {
            flushPostponed();
        }
        // Any connection clears the banner.
        hideConnectivityBanner();
        return;
    }
    case PushConnectionState::disconnected:
        // Our own disconnect() is no connectivity problem.
        if (!m_isConnected)
            return;
        showConnectivityBanner();
        Logger::log(Logger::Level::error, QStringLiteral("Pusher disconnected"));
        return;
    // Transitional states hide the banner too.
    case PushConnectionState::connecting:
    case PushConnectionState::disconnecting:
    case PushConnectionState::reconnecting:
        hideConnectivityBanner();
        return;
    }
}

// Only a channel in the subscribed set is requeued; the error is logged in every case.
void PusherController::subscriptionDidFail(
    const QString& channelName, const std::optional<QString>& data, const QString& error)
{
    QString message = QStringLiteral("Subscribing to Pusher channel “") + channelName + QStringLiteral("” failed");
    if (data)
        message += QStringLiteral(" with data ") + Logger::sanitizedText(*data) + QStringLiteral(")");
    Logger::log(Logger::Level::error, message, error);
    const auto found = m_subscribed.constFind(channelName);
    if (found == m_subscribed.cend())
        return;
    // Out of the subscribed set, so that the next connection tries it again.
    const PusherChannel channel = found->channel;
    m_subscribed.erase(found);
    m_client->unsubscribe(channelName);
    m_channelsToSubscribeByName.insert(channel.name, channel);
    showConnectivityBanner();
}

// The mayShow check can veto the banner, and m_isBannerShown stops repeated show calls.
void PusherController::showConnectivityBanner()
{
    const auto& banner = m_configuration.banner;
    if (banner.mayShow && !banner.mayShow())
        return;
    if (m_isBannerShown)
        return;
    m_isBannerShown = true;
    if (banner.show)
        banner.show();
}

void PusherController::hideConnectivityBanner()
{
    if (!m_isBannerShown)
        return;
    m_isBannerShown = false;
    if (m_configuration.banner.hide)
        m_configuration.banner.hide();
}

// Unlike hideConnectivityBanner, this calls hide even when the banner is not marked as shown, and
// then records the dismissal.
void PusherController::dismissConnectivityBanner()
{
    m_isBannerShown = false;
    if (m_configuration.banner.hide)
        m_configuration.banner.hide();
    if (m_configuration.banner.rememberDismissal)
        m_configuration.banner.rememberDismissal();
}

// Events without data are ignored entirely, protocol events included. Events that
// dispatchPusherEvent handles end here.
void PusherController::handlePusherEvent(const PushClientEvent& clientEvent, const std::string& userIdentifier)
{
    if (!clientEvent.data)
        return;
    PusherEvent event;
    event.name = clientEvent.name.toStdString();
    event.channelName = clientEvent.channelName.value_or(QString()).toStdString();
    event.data = clientEvent.data->toStdString();
    const bool isOwnChannel = isOwnPusherChannel(event.channelName, userIdentifier);
    if (dispatchPusherEvent(event, isOwnChannel, this, *m_configuration.environment))
        return;

    const QString channelName = clientEvent.channelName.value_or(QString());
    static const QString prefix = QStringLiteral("pusher:");
    // Unhandled names without the "pusher:" prefix are only warned about.
    if (!clientEvent.name.startsWith(prefix)) {
        warn(QStringLiteral("Ignoring Pusher event “") + Logger::sanitizedText(clientEvent.name) + QStringLiteral("”"));
        return;
    }
    const QString protocolName = clientEvent.name.mid(prefix.size());
    // Successful subscriptions need nothing further here; subscription errors are logged, and any
    // other protocol event is logged at debug level.
    if (protocolName == QLatin1String("subscription_succeeded"))
        return;
    if (protocolName == QLatin1String("subscription_error")) {
        Logger::log(Logger::Level::error,
            QStringLiteral("Subscribing to Pusher “") + channelName + QStringLiteral("” channel failed with data ")
                + Logger::sanitizedText(*clientEvent.data));
        return;
    }
    Logger::log(Logger::Level::debug,
        QStringLiteral("Ignoring Pusher “") + channelName + QStringLiteral("” channel event “")
            + Logger::sanitizedText(clientEvent.name) + QStringLiteral("” with data ")
            + Logger::sanitizedText(*clientEvent.data));
}

} // namespace Moxary
