// The demo's screens name their latest version as the version list has it: the list runs newest
// first, and its head is the screen's latest version, made by one of the project's members at the
// list's date, so that a screen's summary and its versions tell the same story.
#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

using Testing::send;

class DemoLatestVersionsTest : public Testing::StandinSuite
{
protected:
    static QJsonObject fetch(const QString& path, const QByteArray& token)
    {
        const auto reply = send("GET", server->apiUrl(path), {}, { { QByteArrayLiteral("Moxary-Token"), token } });
        EXPECT_EQ(reply.status, 200) << path.toStdString();
        return QJsonDocument::fromJson(reply.body).object();
    }
};

TEST_F(DemoLatestVersionsTest, EveryScreensLatestVersionHasItsMakerAndDate)
{
    const QByteArray token = server->issueToken(QStringLiteral("5f1a00000000000000000a01"));
    struct Case
    {
        const char* project;
        int screens;
    };
    // Weather App keeps its screens as records; Checkout Flow's come from two seed files.
    const Case cases[] = { { "5f1a00000000000000000c01", 2 }, { "5f1a00000000000000000c02", 3 } };
    for (const Case& test : cases) {
        const QString project = QString::fromLatin1(test.project);
        const QJsonObject details = fetch(QStringLiteral("v6/projects/") + project, token);
        QSet<QString> members;
        for (const QJsonValue& user : details.value(QStringLiteral("users")).toArray())
            members.insert(user[QStringLiteral("user")][QStringLiteral("_id")].toString());
        const QJsonArray screens = details.value(QStringLiteral("screens")).toArray();
        EXPECT_EQ(screens.size(), test.screens) << test.project;
        for (const QJsonValue& screen : screens) {
            const QString screenId = screen[QStringLiteral("_id")].toString();
            const QJsonObject latest = screen[QStringLiteral("latestVersion")].toObject();
            const std::string where = screenId.toStdString();
            const QString creator = latest[QStringLiteral("creator")][QStringLiteral("_id")].toString();
            EXPECT_TRUE(members.contains(creator)) << where << " made by \"" << creator.toStdString() << "\"";
            EXPECT_FALSE(latest[QStringLiteral("creator")][QStringLiteral("fullName")].toString().isEmpty()) << where;
            const QString created = latest[QStringLiteral("created")].toString();
            EXPECT_TRUE(QDateTime::fromString(created, Qt::ISODateWithMs).isValid())
                << where << " created \"" << created.toStdString() << "\"";

            // The list runs newest first, and its head is the version the screen names, as it
            // names it.
            const QJsonArray versions = fetch(
                QStringLiteral("v2/projects/%1/screens/%2/versions").arg(project, screenId), token)
                                            .value(QStringLiteral("versions"))
                                            .toArray();
            ASSERT_FALSE(versions.isEmpty()) << where;
            for (qsizetype index = 1; index < versions.size(); ++index) {
                const QDateTime newer = QDateTime::fromString(
                    versions[index - 1][QStringLiteral("created")].toString(), Qt::ISODateWithMs);
                const QDateTime older
                    = QDateTime::fromString(versions[index][QStringLiteral("created")].toString(), Qt::ISODateWithMs);
                EXPECT_TRUE(newer.isValid() && older.isValid() && newer >= older) << where << " at " << index;
            }
            const QJsonObject newest = versions.first().toObject();
            EXPECT_EQ(newest[QStringLiteral("_id")].toString(), latest[QStringLiteral("_id")].toString()) << where;
            EXPECT_EQ(newest[QStringLiteral("created")].toString(), created) << where;
            EXPECT_EQ(newest[QStringLiteral("creator")][QStringLiteral("_id")].toString(), creator) << where;
        }
    }
}

} // namespace
} // namespace Moxary::Standin
