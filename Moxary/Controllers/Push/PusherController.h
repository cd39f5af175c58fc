#pragma once

#include <Moxary/Controllers/Push/PushClient.h>
#include <Moxary/Controllers/Push/PusherAuthorizer.h>
#include <Moxary/Controllers/Push/PusherChannel.h>

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Moxary {

class BarrelController;
class NotificationCenter;
class NotificationObserverCollection;
class OrganizationController;
struct PushEnvironment;

// The application's one connection to the push service for the signed-in user: the private
// channels that user must hear (the own channel and one per loaded project, styleguide and
// workspace), authorised in batches, kept in step with what is loaded, and every event handed to
// the dispatcher. Subscriptions wait until the connection is up and the workspace's first loading
// has ended. GUI thread only.
class PusherController : public QObject
{
    Q_OBJECT

public:
    // Where the connectivity banner goes; the application draws it.
    struct ConnectivityBanner
    {
        // Whether the hint behind the banner may still be shown (the user did not dismiss it).
        std::function<bool()> mayShow;
        std::function<void()> show;
        std::function<void()> hide;
        // The user closed the banner: do not show it again.
        std::function<void()> rememberDismissal;
    };

    struct Configuration
    {
        PushClient::Options client;
        PusherAuthorizer::Configuration authorizer;
        BarrelController* barrels = nullptr;
        OrganizationController* organizations = nullptr;
        NotificationCenter* center = nullptr;
        // What the handlers act on; its `isChannelSubscribed` is filled in here.
        PushEnvironment* environment = nullptr;
        // The signed-in user's identifier; none when nobody is signed in.
        std::function<std::optional<std::string>()> signedInUserIdentifier;
        ConnectivityBanner banner;
    };

    using ChannelsByName = QHash<QString, PusherChannel>;
    struct ChannelChanges
    {
        std::vector<PusherChannel> toUnsubscribe;
        std::vector<PusherChannel> toSubscribe;
    };

    explicit PusherController(Configuration configuration, QObject* parent = nullptr);
    ~PusherController() override;

    // The process's instance, made on first use with the configuration given to configureShared.
    static PusherController& shared();
    static void configureShared(std::function<Configuration()> makeConfiguration);

    // Connects for the signed-in user and subscribes the user's channels (postponed until they
    // can be). Calling it again while connected changes nothing.
    void connect();
    // Drops every channel, the stored authorisations, the event callback and the connection.
    void disconnect();

    ChannelsByName channels(const std::string& userIdentifier) const;
    template <class Objects> ChannelChanges channelChanges(const std::optional<Objects>& objects, PusherChannel::Kind kind) const
    {
        if (!objects)
            return channelChanges(std::optional<std::vector<PusherChannel>>(), kind);
        std::vector<PusherChannel> wanted;
        wanted.reserve(objects->size());
        for (const auto& object : *objects) {
            if (object)
                wanted.push_back(PusherChannel::of(*object));
        }
        return channelChanges(std::optional<std::vector<PusherChannel>>(std::move(wanted)), kind);
    }
    ChannelChanges channelChanges(const std::optional<std::vector<PusherChannel>>& wanted, PusherChannel::Kind kind) const;
    void subscribeChannels(ChannelsByName channels);
    void unsubscribeChannels(const std::vector<PusherChannel>& channels);

    bool isInitialConnectionCompleted() const { return m_isInitialConnectionCompleted; }
    void setInitialConnectionCompleted(bool completed);
    // The workspace's loading has ended: subscriptions may go out once connected.
    void initialLoadingDidFinish();

    void showConnectivityBanner();
    void hideConnectivityBanner();
    void dismissConnectivityBanner();
    bool isShowingConnectivityBanner() const { return m_isBannerShown; }

    // One event of the connection, with the identifier of the user connect() captured.
    void handlePusherEvent(const PushClientEvent& event, const std::string& userIdentifier);

    PushClient& client() const { return *m_client; }
    PusherAuthorizer& authorizer() const { return *m_authorizer; }
    std::optional<QString> socketIdentifier() const { return m_client->socketId(); }
    const ChannelsByName& channelsToSubscribe() const { return m_channelsToSubscribeByName; }
    bool isSubscribed(const QString& channelName) const { return m_subscribed.contains(channelName); }
    qsizetype subscribedChannelCount() const { return m_subscribed.size(); }
    // Batches sent and not answered yet.
    int pendingBatchCount() const { return m_pendingBatches; }

private:
    void connectionStateDidChange(PushConnectionState previous, PushConnectionState current);
    void subscriptionDidFail(const QString& channelName, const std::optional<QString>& data, const QString& error);
    void recompute(PusherChannel::Kind kind);
    void recomputeBarrels();
    void applyChanges(ChannelChanges changes);
    void flushPostponed();
    // Notes the batch's channels as in flight and gives the completion that settles them.
    PusherAuthorizer::BatchCompletion startBatch(const ChannelsByName& channels);
    void subscribeAuthorized(const QStringList& names, const ChannelsByName& batch);
    void postpone(const ChannelsByName& channels);

    Configuration m_configuration;
    std::unique_ptr<PusherAuthorizer> m_authorizer;
    std::unique_ptr<PushClient> m_client;
    std::unique_ptr<NotificationObserverCollection> m_observers;
    std::optional<QString> m_previousSocketIdentifier;
    bool m_isInitialConnectionCompleted = false;
    ChannelsByName m_channelsToSubscribeByName;
    struct Subscribed
    {
        PusherChannel channel;
        std::shared_ptr<PushClientChannel> clientChannel;
        // Marks the entries a recomputation found wanted, without a set of the wanted names.
        mutable quint64 recomputation = 0;
    };
    QHash<QString, Subscribed> m_subscribed;
    // Channels of batches not answered yet; a new connection takes them into its own batch.
    ChannelsByName m_inFlight;
    quint64 m_batchGeneration = 0;
    mutable quint64 m_recomputation = 0;
    bool m_isBannerShown = false;
    bool m_isConnected = false;
    int m_pendingBatches = 0;
};

} // namespace Moxary
