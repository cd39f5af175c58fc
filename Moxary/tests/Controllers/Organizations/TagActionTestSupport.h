#pragma once

// A stand-in session as Ada, a member of the seed's "Weather App", with that project's tags
// loaded as the seed holds them.

#include <Moxary/Controllers/Organizations/ModelActionEnvironment.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/Organizations/TagTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Testing {

class TagStandinTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(QStringLiteral("5f1a00000000000000000a01")));
        client = makeClient();
        server.clearRequestLog();
    }

    ModelActionEnvironment environment() { return { *client, center, nullptr }; }

    // Records 0 for success and the error's code otherwise.
    ActionCompletion record()
    {
        return [this](const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); };
    }
    bool waitForCompletions(std::size_t count)
    {
        return waitUntil([&] { return codes.size() >= count; });
    }

    QList<Standin::RequestRecord> sent(const QByteArray& method, const QString& path) const
    {
        return server.requests(method, QStringLiteral("/api/") + path);
    }
    static QJsonObject body(const Standin::RequestRecord& request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }
    void refuse(const QByteArray& method, const QString& path, int times = 1)
    {
        server.scriptReply(method, QStringLiteral("/api/") + path,
            Standin::ScriptedReply::error(500, QStringLiteral("Unavailable"), QStringLiteral("Try again later.")), times);
    }
    QJsonObject stored(const QString& kind, const std::string& identifier) const
    {
        return QJsonDocument::fromJson(server.record(kind, QString::fromStdString(identifier))).object();
    }

    static QString projectPath(const QString& rest)
    {
        return QStringLiteral("projects/") + QString::fromStdString(TagSeed::weatherAppId) + rest;
    }

    // The center outlives the client, whose replies post on it.
    NotificationCenter center;
    std::unique_ptr<NetworkClient> client;
    TagSeed::TagProject seed;
    std::vector<int> codes;
};

} // namespace Moxary::Testing
