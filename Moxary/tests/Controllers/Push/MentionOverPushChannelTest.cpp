// A comment another member writes on the stand-in reaches the loaded dot over the real push
// channel and tells the signed-in member they were mentioned.

#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/tests/Controllers/Push/ScreenFlowPushTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/Comment.h>
#include <Quendle/Dot.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>

#include <functional>

namespace Moxary::Testing {
namespace {

// Subscribes a raw QWebSocket to the project's private channel as ada, using the channel protocol
// by hand: it opens the socket, reads the socket id from the greeting frame, posts it to the batch
// authorisation URL with ada's token, and sends pusher:subscribe with the returned auth. ben then
// comments on a screen dot through server.addComment and on a board dot through an HTTP action.
// Each frame that arrives is handed to dispatchPusherEvent with the environment of
// PushTestControllers, which holds a project decoded from the server's stored records. The test
// checks that the comment lands on the loaded dot and that exactly one desktop notification routes
// to that dot and highlights that comment.
const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString ben = QStringLiteral("5f1a00000000000000000a02");
const QString projectId = QStringLiteral("5f1a00000000000000000c01");
const QString screenId = QStringLiteral("5f1a00000000000000000d02");
const QString dotId = QStringLiteral("5f1a00000000000000000g01");
const QString boardId = QStringLiteral("5f1a00000000000000000f01");
const QString boardDotId = QStringLiteral("5f1a00000000000000000j01");

class MentionOverPushChannel : public StandinTest
{
protected:
    // Parses the server's stored record for kind and id; text that does not parse, or is not an
    // object, gives an empty object.
    QJsonObject stored(const QString& kind, const QString& id) const
    {
        return QJsonDocument::fromJson(server.record(kind, id)).object();
    }

    // The stand-in's project with one screen and one board and a dot on each, as the application
    // would have loaded them.
    std::shared_ptr<Quendle::Project> loadedProject() const
    {
        // Each dot record is nested under "dots" of its screen or flow, and these under "screens"
        // and "flows" of the project, which is the shape the decoder reads.
        QJsonObject screen = stored(QStringLiteral("screen"), screenId);
        screen.insert(QStringLiteral("dots"), QJsonArray { stored(QStringLiteral("dot"), dotId) });
        QJsonObject board = stored(QStringLiteral("flow"), boardId);
        board.insert(
            QStringLiteral("dots"), QJsonArray { stored(QStringLiteral("flowDot"), boardDotId) });
        QJsonObject project = stored(QStringLiteral("project"), projectId);
        project.insert(QStringLiteral("screens"), QJsonArray { screen });
        project.insert(QStringLiteral("flows"), QJsonArray { board });
        const QByteArray json = QJsonDocument(project).toJson(QJsonDocument::Compact);
        // The document views json's buffer without owning it, so json has to live until decode has
        // returned.
        const Quendle::JsonDocument document(std::string_view(json.constData(), json.size()));
        return document.root().decode<std::shared_ptr<Quendle::Project>>();
    }

    // Connects and subscribes to the project's channel as ada; the frames that follow are kept.
    bool subscribe(QWebSocket& socket, QStringList& frames)
    {
        // Connected before open so the greeting frame is not missed; the socket as context object
        // ends the connection when the socket is destroyed, and frames must outlive it.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
            [&frames](const QString& text) { frames.append(text); });
        // The push key from the server goes in the path, and the protocol version and client name
        // go in the query.
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/app/%2?protocol=7&client=test")
                             .arg(server.port())
                             .arg(QString::fromUtf8(server.pushKey()))));
        // The first frame is the greeting; its data field is itself JSON text, which frameData
        // decodes to read socket_id.
        if (!waitUntil([&] { return !frames.isEmpty(); }))
            return false;
        const QString socketId
            = frameData(frames.takeFirst()).value(QStringLiteral("socket_id")).toString();
        const QString channel = QStringLiteral("private-project@") + projectId;
        QNetworkAccessManager network;
        QNetworkRequest request { QUrl(server.pushBatchAuthUrl()) };
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // The token is issued for ada, so the authorisation is for her.
        request.setRawHeader("Moxary-Token", server.issueToken(ada));
        // channel_name[0] names the first and only channel of this batch.
        QNetworkReply* reply = network.post(request,
            QJsonDocument(QJsonObject { { QStringLiteral("socket_id"), socketId },
                              { QStringLiteral("channel_name[0]"), channel } })
                .toJson());
        if (!waitUntil([&] { return reply->isFinished(); }))
            return false;
        // The reply is keyed by channel name with the auth under data.auth; any missing key yields
        // an empty string.
        const QString auth = QJsonDocument::fromJson(reply->readAll())
                                 .object()
                                 .value(channel)[QStringLiteral("data")][QStringLiteral("auth")]
                                 .toString();
        // The reply was fully read above before being handed to deleteLater.
        reply->deleteLater();
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(
            QJsonObject { { QStringLiteral("event"), QStringLiteral("pusher:subscribe") },
                { QStringLiteral("data"),
                    QJsonObject { { QStringLiteral("channel"), channel },
                        { QStringLiteral("auth"),
                            auth } } } }).toJson(QJsonDocument::Compact)));
        if (!waitUntil([&] { return !frames.isEmpty(); }))
            return false;
        // Only a next frame reporting the subscription succeeded counts; any other frame in its
        // place gives false.
        return frames.takeFirst().contains(QStringLiteral("subscription_succeeded"));
    }

    // Frames carry their data as a JSON string inside the JSON message, so it is parsed twice;
    // either failure yields an empty object.
    static QJsonObject frameData(const QString& frame)
    {
        const QJsonObject message = QJsonDocument::fromJson(frame.toUtf8()).object();
        return QJsonDocument::fromJson(message.value(QStringLiteral("data")).toString().toUtf8())
            .object();
    }
};

TEST_F(MentionOverPushChannel, CommentsNamingTheSignedInMemberArriveOnScreensAndBoards)
{
    const auto project = loadedProject();
    ASSERT_TRUE(project);
    PushTestControllers controllers(project);
    auto& environment = controllers.environment;
    std::vector<std::pair<QString, QVariantMap>> delivered;
    // Deliveries are captured instead of shown, keeping the title and the user info that the route
    // is read from.
    environment.deliverDesktopNotification
        = [&](const QString& title, const QString&, const QVariantMap& userInfo) {
              delivered.emplace_back(title, userInfo);
          };
    // Finds ada among the loaded project's members; making her the signed-in user is what turns
    // "@ada" into a mention of the signed-in member.
    const auto me = std::find_if(project->members().begin(), project->members().end(),
        [](const auto& member) { return member->user->identifier.rawValue == ada.toStdString(); });
    ASSERT_NE(me, project->members().end());
    environment.signedInUser = [user = (*me)->user] { return user; };

    QWebSocket socket;
    QStringList frames;
    ASSERT_TRUE(subscribe(socket, frames));

    // Ben comments on the screen's dot, then on the board's dot.
    const auto commentOnBoard = [&] {
        QNetworkAccessManager network;
        QNetworkRequest request { QUrl(
            server.origin() + QStringLiteral("/control/act/add-flow-comment")) };
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply* reply = network.post(request,
            QJsonDocument(QJsonObject { { QStringLiteral("userId"), ben },
                              { QStringLiteral("dotId"), boardDotId },
                              { QStringLiteral("text"), QStringLiteral("@ada and here?") } })
                .toJson());
        // The result of the wait is not checked here; an empty id is caught by the loop's
        // ASSERT_FALSE.
        waitUntil([&] { return reply->isFinished(); });
        reply->deleteLater();
        return QJsonDocument::fromJson(reply->readAll())
            .object()
            .value(QStringLiteral("_id"))
            .toString();
    };
    // One comment path: act writes the comment and returns its id, destination and dot are what
    // the route must give, and loaded reaches the dot in the loaded project.
    struct Case
    {
        std::function<QString()> act;
        Route::Destination destination;
        QString dot;
        std::function<const Quendle::Dot&()> loaded;
    };
    const Case cases[] = {
        { [&] { return server.addComment(ben, dotId, QStringLiteral("@ada is this right?")); },
            Route::Destination::dot, dotId,
            [&]() -> const Quendle::Dot& {
                // The screen is looked up by its identifier; its first dot is the one the comment
                // targets.
                return *project->screensByIdentifier()
                            ->at(Quendle::Identifier(screenId.toStdString()))
                            ->dots()
                            ->front();
            } },
        { commentOnBoard, Route::Destination::flowDot, boardDotId,
            [&]() -> const Quendle::Dot& { return *project->flows()->front()->dots()->front(); } },
    };
    for (const auto& testCase : cases) {
        // Cleared for each case so that the size check counts only this case's notifications.
        delivered.clear();
        const QString comment = testCase.act();
        ASSERT_FALSE(comment.isEmpty());
        // The comment's push is the next frame after the subscription confirmation.
        ASSERT_TRUE(waitUntil([&] { return !frames.isEmpty(); }));
        const QJsonObject message = QJsonDocument::fromJson(frames.takeFirst().toUtf8()).object();
        // The frame's event name, channel and data text become the event exactly as received.
        const PusherEvent event { message.value(QStringLiteral("event")).toString().toStdString(),
            message.value(QStringLiteral("channel")).toString().toStdString(),
            message.value(QStringLiteral("data")).toString().toStdString() };
        ASSERT_TRUE(dispatchPusherEvent(event, false, nullptr, environment)) << event.name;

        // The new comment is appended last on the loaded dot.
        EXPECT_EQ(testCase.loaded().comments().back()->identifier().rawValue, comment.toStdString())
            << event.name;
        ASSERT_EQ(delivered.size(), 1u) << event.name;
        EXPECT_TRUE(delivered[0].first.endsWith(QStringLiteral(" mentioned you")));
        // The route is rebuilt from the notification's user info, so it has to carry the
        // destination kind, the dot and the highlighted comment.
        const auto route = Route::fromUserNotification(delivered[0].second);
        ASSERT_TRUE(route);
        EXPECT_EQ(route->destination(), testCase.destination);
        EXPECT_EQ(route->dotIdentifier, testCase.dot);
        EXPECT_EQ(route->highlightedCommentIdentifiers, QStringList { comment });
    }
}

} // namespace
} // namespace Moxary::Testing
