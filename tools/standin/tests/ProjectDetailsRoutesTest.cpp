#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

using Testing::send;

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString ben = QStringLiteral("5f1a00000000000000000a02");

using ProjectDetailsRoutesTest = Testing::StandinSuite;

// Accepts screens given either as bare id strings or as objects with an _id; any other value
// yields an empty id.
QStringList idsOf(const QJsonArray& values)
{
    QStringList ids;
    for (const QJsonValue& value : values)
        ids.append(value.isString() ? value.toString() : value.toObject().value(QStringLiteral("_id")).toString());
    return ids;
}

// The details answer a project with its screens, whether the seed keeps them inline or as
// screen records of their own, and every screen a section names is among them.
TEST_F(ProjectDetailsRoutesTest, DetailsCarryTheProjectsScreens)
{
    struct Case
    {
        const char* name;
        QString user;
        QString project;
        QStringList screens;
    };
    // Expected ids are listed in sorted order because the reply's ids are sorted before being
    // compared.
    const Case cases[] = {
        { "screens kept as records", ada, QStringLiteral("5f1a00000000000000000c01"),
            { QStringLiteral("5f1a00000000000000000d01"), QStringLiteral("5f1a00000000000000000d02") } },
        { "records from two seed files", ada, QStringLiteral("5f1a00000000000000000c02"),
            { QStringLiteral("5f1a00000000000000000d03"), QStringLiteral("5f1a00000000000000000d41"),
                QStringLiteral("5f1a00000000000000000d42") } },
        { "a project without screens", ada, QStringLiteral("5f1a00000000000000000c03"), {} },
    };
    const QString route = QStringLiteral("v6/projects/");
    for (const Case& test : cases) {
        const auto reply = send("GET", server->apiUrl(route + test.project), {},
            { { QByteArrayLiteral("Moxary-Token"), server->issueToken(test.user) } });
        ASSERT_EQ(reply.status, 200) << test.name;
        const QJsonObject project = QJsonDocument::fromJson(reply.body).object();
        ASSERT_TRUE(project.value(QStringLiteral("screens")).isArray()) << test.name;
        const QJsonArray screens = project.value(QStringLiteral("screens")).toArray();
        QStringList ids = idsOf(screens);
        ids.sort();
        EXPECT_EQ(ids, test.screens) << test.name;
        for (const QJsonValue& screen : screens) {
            // A screen without latestVersion or snapshot yields an empty object here, so its url
            // is empty and the check fails.
            const QJsonObject snapshot = screen.toObject()
                                             .value(QStringLiteral("latestVersion"))
                                             .toObject()
                                             .value(QStringLiteral("snapshot"))
                                             .toObject();
            EXPECT_TRUE(snapshot.value(QStringLiteral("url")).toString().startsWith(QStringLiteral("http://")))
                << test.name;
        }
        // Every screen a section names, as a bare id or an object, must be one the project's
        // screens list holds.
        const QSet<QString> known(ids.cbegin(), ids.cend());
        for (const QJsonValue& section : project.value(QStringLiteral("sections")).toArray()) {
            for (const QString& id : idsOf(section.toObject().value(QStringLiteral("screens")).toArray()))
                EXPECT_TRUE(known.contains(id)) << test.name << " names " << id.toStdString();
        }
    }
}

// A project whose record holds its screens answers exactly those, and the stored record itself
// is not rewritten by answering.
TEST_F(ProjectDetailsRoutesTest, InlineScreensAreAnsweredAsStored)
{
    const QString travelPlanner = QStringLiteral("5f1a0000000000000000dc01");
    const QString weatherApp = QStringLiteral("5f1a00000000000000000c01");
    // Keeps the stored bytes of Weather App's record before any request, to compare after reading
    // its details.
    const QByteArray weatherBefore = server->record(QStringLiteral("project"), weatherApp);
    const QJsonArray stored = QJsonDocument::fromJson(server->record(QStringLiteral("project"), travelPlanner))
                                  .object()
                                  .value(QStringLiteral("screens"))
                                  .toArray();
    // A non-empty stored list keeps the equality below from passing on two empty arrays.
    ASSERT_FALSE(stored.isEmpty());
    const auto reply = send("GET", server->apiUrl("v6/projects/" + travelPlanner), {},
        { { QByteArrayLiteral("Moxary-Token"), server->issueToken(ben) } });
    ASSERT_EQ(reply.status, 200);
    // The reply's screens must equal the stored array exactly, member for member and in order.
    EXPECT_EQ(QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("screens")).toArray(), stored);

    ASSERT_EQ(send("GET", server->apiUrl("v6/projects/" + weatherApp), {},
                  { { QByteArrayLiteral("Moxary-Token"), server->issueToken(ada) } })
                  .status,
        200);
    // Answering the details for a project whose screens are separate records must leave that
    // project's stored bytes unchanged.
    EXPECT_EQ(server->record(QStringLiteral("project"), weatherApp), weatherBefore);
}

// A version's asset list, reached through its address, names files the stand-in serves: every
// content has an address on this run's origin whose reply is a file of the content's format.
TEST_F(ProjectDetailsRoutesTest, SeededAssetContentsPointAtServedFiles)
{
    // The assets route answers with the address of the list rather than the list itself; the list
    // is then fetched from that address without a token.
    const auto address = send("GET",
        server->apiUrl(QStringLiteral("v2/projects/5f1a00000000000000000c02/screens/5f1a00000000000000000d41/"
                                      "versions/5f1a00000000000000000e42/assets")),
        {}, { { QByteArrayLiteral("Moxary-Token"), server->issueToken(ada) } });
    ASSERT_EQ(address.status, 200);
    const auto list = send("GET", address.json().value(QStringLiteral("url")).toString());
    ASSERT_EQ(list.status, 200);
    const QJsonArray assets = QJsonDocument::fromJson(list.body).array();
    ASSERT_FALSE(assets.isEmpty());
    int contents = 0;
    for (const QJsonValue& asset : assets) {
        for (const QJsonValue& value : asset.toObject().value(QStringLiteral("contents")).toArray()) {
            const QJsonObject content = value.toObject();
            const QString url = content.value(QStringLiteral("url")).toString();
            const QString format = content.value(QStringLiteral("format")).toString();
            // Every content address must lie under /files/ on this server's own origin.
            ASSERT_TRUE(url.startsWith(server->origin() + QStringLiteral("/files/"))) << url.toStdString();
            const auto file = send("GET", url);
            EXPECT_EQ(file.status, 200) << url.toStdString();
            // PNG files must begin with the PNG signature and SVG files with an svg tag; any other
            // format fails the test.
            if (format == QStringLiteral("png"))
                EXPECT_EQ(file.body.left(4), QByteArrayLiteral("\x89PNG")) << url.toStdString();
            else if (format == QStringLiteral("svg"))
                EXPECT_TRUE(file.body.startsWith("<svg")) << url.toStdString();
            else
                ADD_FAILURE() << "unexpected format " << format.toStdString();
            ++contents;
        }
    }
    // Three contents are expected across all the assets of this version.
    EXPECT_EQ(contents, 3);
}

} // namespace
} // namespace Moxary::Standin
