#pragma once

// A stand-in started for push tests, with blocking calls of its push controls that keep the event
// loop (and so the clients under test) running while they wait.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <Quendle/Project.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

#include <memory>

namespace Moxary::Testing {

// The user that the rig signs in as and that memberships are granted to.
inline const QString pushTestUser = QStringLiteral("5f1a00000000000000000a01");

class PushHubControls
{
public:
    explicit PushHubControls(Standin::StandinServer& server)
        : m_server(server)
    { }

    // Sends one control request to the origin plus "/control/" plus `path`, with a JSON body or
    // none when `body` is null. It blocks until the reply finishes and expects a status below 300.
    // It returns the parsed reply, which is a null document when the reply is not JSON.
    QJsonDocument call(const QByteArray& method, const QString& path, const QJsonDocument& body = {})
    {
        QNetworkRequest request(QUrl(m_server.origin() + QStringLiteral("/control/") + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* reply = m_network.sendCustomRequest(
            request, method, body.isNull() ? QByteArray() : body.toJson(QJsonDocument::Compact));
        const bool finished = waitUntil([reply] { return reply->isFinished(); });
        EXPECT_TRUE(finished) << "control call " << path.toStdString() << " never finished";
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The streamed `readAll` only runs when the check fails. So a successful reply's body is
        // still unread for the parse below.
        EXPECT_LT(status, 300) << path.toStdString() << ": " << reply->readAll().toStdString();
        const QJsonDocument result = QJsonDocument::fromJson(reply->readAll());
        // The reply belongs to the manager and is freed later by the event loop, after its body
        // has been read.
        reply->deleteLater();
        return result;
    }

    void drop(int code) { call("POST", QStringLiteral("push/drop"), QJsonDocument(QJsonObject { { QStringLiteral("code"), code } })); }
    void refuse(int code) { call("POST", QStringLiteral("push/refuse"), QJsonDocument(QJsonObject { { QStringLiteral("code"), code } })); }
    void mutePongs(bool muted) { call("POST", QStringLiteral("push/pongs"), QJsonDocument(QJsonObject { { QStringLiteral("muted"), muted } })); }
    // By default the event's data is `{"body":{}}`. The hub receives a one-element array holding
    // channel, event and data.
    void trigger(const QString& channel, const QString& event, const QJsonObject& data = { { QStringLiteral("body"), QJsonObject() } })
    {
        call("POST", QStringLiteral("push/trigger"),
            QJsonDocument(QJsonArray { QJsonObject { { QStringLiteral("channel"), channel },
                { QStringLiteral("event"), event }, { QStringLiteral("data"), data } } }));
    }
    // Grants the user project memberships for each of the given identifiers.
    void addMemberships(const QString& userId, const QStringList& projectIds)
    {
        call("POST", QStringLiteral("push/members"),
            QJsonDocument(QJsonObject { { QStringLiteral("userId"), userId }, { QStringLiteral("kind"), QStringLiteral("project") },
                { QStringLiteral("ids"), QJsonArray::fromStringList(projectIds) } }));
    }
    QJsonObject state() { return call("GET", QStringLiteral("push/state")).object(); }
    // "{ms} accepted {id}" / "{ms} refused {code}", oldest first.
    QStringList connections() { return state().value(QStringLiteral("connections")).toVariant().toStringList(); }
    // Keeps the third word of each "accepted" line. `QStringList::value` returns an empty string
    // for missing parts, so a short line is skipped rather than read past its end.
    QStringList acceptedSocketIds()
    {
        QStringList ids;
        for (const QString& line : connections()) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.value(1) == QLatin1String("accepted"))
                ids << parts.value(2);
        }
        return ids;
    }

private:
    Standin::StandinServer& m_server;
    QNetworkAccessManager m_network;
};

// The activity timeout defaults to 120 seconds unless a test asks for another.
inline Standin::StandinSettings pushStandinSettings(int activityTimeoutSeconds = 120)
{
    Standin::StandinSettings settings;
    settings.activityTimeoutSeconds = activityTimeoutSeconds;
    // Batches of hundreds of channels stay whole in the request log.
    settings.loggedBodyMaxBytes = 256 * 1024;
    return settings;
}

// Points the client at the server's port and push key without TLS. Reconnects start at 50 ms and
// are capped at 10'000 ms, and a missing pong is waited for 300 ms.
inline PushClient::Options pushClientOptions(const Standin::StandinServer& server)
{
    PushClient::Options options;
    options.key = QString::fromUtf8(server.pushKey());
    options.host = QStringLiteral("127.0.0.1");
    options.port = server.port();
    options.useTLS = false;
    options.reconnectBaseMilliseconds = 50;
    options.reconnectCapMilliseconds = 10'000;
    options.pongTimeoutMilliseconds = 300;
    return options;
}

// A push controller over controllers of its own, signed in as the seed's first user, whose
// banner only records what it was told.
struct PushControllerRig
{
    explicit PushControllerRig(Standin::StandinServer& server)
        : session(std::make_shared<FakeSessionContext>())
    {
        // One issued token serves both the session for API calls and the authorizer for batch
        // channel authorization.
        const QString token = QString::fromUtf8(server.issueToken(pushTestUser));
        session->token = token;
        NetworkClient::Configuration network;
        network.session = session;
        const QUrl base(server.apiBase());
        network.apiBaseURL = [base] { return base; };
        network.releaseBuild = false;
        client = std::make_unique<NetworkClient>(network);
        barrels = std::make_unique<BarrelController>(&center);
        organizations = std::make_unique<OrganizationController>(&center);
        // The environment holds references to `barrels`, `organizations` and `center`. As it is
        // declared after them, it is destroyed before them, and the controller, declared last,
        // goes first.
        environment = std::make_unique<PushEnvironment>(PushEnvironment { *barrels, *organizations, center, client.get() });

        PusherController::Configuration configuration;
        configuration.client = pushClientOptions(server);
        const QUrl batchURL(server.pushBatchAuthUrl());
        configuration.authorizer.batchURL = [batchURL] { return batchURL; };
        configuration.authorizer.token = [token]() -> std::optional<QString> { return token; };
        // Captures `this`, so the controller's error mapping goes through this rig's network
        // client.
        configuration.authorizer.mapError = [this](const auto& body, const auto& response, const auto& failure) {
            return client->mapError(body, response, failure);
        };
        configuration.barrels = barrels.get();
        configuration.organizations = organizations.get();
        configuration.center = &center;
        configuration.environment = environment.get();
        configuration.signedInUserIdentifier = []() -> std::optional<std::string> { return pushTestUser.toStdString(); };
        // The banner only counts how often it was shown and hidden.
        configuration.banner.show = [this] { ++bannerShows; };
        configuration.banner.hide = [this] { ++bannerHides; };
        controller = std::make_unique<PusherController>(std::move(configuration));
    }

    // Installs bare projects that carry only their identifiers, as the personal source's whole
    // list.
    void loadProjects(const QStringList& identifiers)
    {
        BarrelController::ProjectList projects;
        for (const QString& identifier : identifiers) {
            auto project = std::make_shared<Quendle::Project>();
            project->identifier = Quendle::Identifier(identifier.toStdString());
            projects.push_back(project);
        }
        barrels->setProjectsBySource({ { BarrelSource::personal(), projects } });
        // As a list fetch announces it.
        center.post(BarrelController::projectsDidChangeNotification);
    }

    std::shared_ptr<FakeSessionContext> session;
    std::unique_ptr<NetworkClient> client;
    NotificationCenter center;
    std::unique_ptr<BarrelController> barrels;
    std::unique_ptr<OrganizationController> organizations;
    std::unique_ptr<PushEnvironment> environment;
    std::unique_ptr<PusherController> controller;
    int bannerShows = 0;
    int bannerHides = 0;
};

// Project identifiers the seed does not hold, in the service's form.
inline QStringList syntheticProjectIds(int count)
{
    QStringList ids;
    for (int index = 0; index < count; ++index)
        ids << QStringLiteral("7e57%1").arg(index, 20, 10, QLatin1Char('0'));
    return ids;
}

} // namespace Moxary::Testing
