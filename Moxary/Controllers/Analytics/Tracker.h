#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace Moxary {

class AnalyticsClient;

// Product analytics: events with the workspace, project or styleguide groups they are about, the
// signed-in user's role in them and the super properties of the client; some events also go to
// the support chat through the API. Debug builds send no events.
class Tracker
{
public:
    enum class Target {
        mixpanel,
        intercom,
    };

    // What an event is about, as the model knows it when the event is tracked.
    struct GroupSource
    {
        enum class Kind {
            project,
            styleguide,
            organization,
        };
        Kind kind = Kind::project;
        QString identifier;
        // The workspace of a project or styleguide, when it is known.
        std::optional<QString> organizationIdentifier;
        // The signed-in user's role in it ("owner", "queen", ...), when the user is a member.
        std::optional<QString> userRole;
    };

    using Properties = QVariantMap;

    static void track(const QString& event, const Properties& properties = {},
        const std::optional<GroupSource>& groupSource = std::nullopt,
        Target target = Target::mixpanel);
    static void trackToTargets(const QString& event, const Properties& properties,
        const std::optional<GroupSource>& groupSource, const std::set<Target>& targets);

    struct User
    {
        QString identifier;
        // Absent when the user has no privacy preferences.
        std::optional<bool> trackingOptedOut;
    };
    static void identify(const User& user);
    static void reset();
    static void updateTrackingConsent(const User& user);

    static QVariantMap superProperties();
    static QMap<QString, QString> groups(const std::optional<GroupSource>& groupSource);
    static Properties addUserRole(const std::optional<QString>& role, Properties properties);

    // Posted by a view that logs a page's "Visited app" event itself, with that page's view
    // controller as object; "logsNow" true asks the page to send its event at once.
    static constexpr const char* shouldLogVisitedAppEventNotification
        = "ShouldLogVisitedAppEventNotification";
    static constexpr const char* logsVisitedAppEventNowKey = "logsNow";

    // Seams: the analytics client, the support-chat sender and the build's switch.
    static void setClient(std::shared_ptr<AnalyticsClient> client);
    using IntercomSender
        = std::function<void(const QString& name, const std::optional<QVariantMap>& metadata)>;
    static void setIntercomSender(IntercomSender sender);
    static void setAfterIdentify(std::function<void()> hook);
    static void setSendsEvents(bool sendsEvents);
    // Whether events leave at all (not in debug builds); support-chat reports sent past the
    // tracker follow the same switch.
    static bool sendsEvents();
};

} // namespace Moxary
