/*
 * Checks that the API refuses invalid bodies, wrong paths and requests on resources the caller
 * cannot reach, each with its expected status, and that none of them changes the stored project or
 * styleguide. Each case gets a token issued for its user and is sent with the JSON content type;
 * the two records are read before and after the whole loop.
 */
#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

using Testing::send;

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString ben = QStringLiteral("5f1a00000000000000000a02");
const QString weatherApp = QStringLiteral("5f1a00000000000000000c01");
const QString brandCore = QStringLiteral("5f1a00000000000000000h03");
const QString brandWeb = QStringLiteral("5f1a00000000000000000h04");

using BarrelStyleRoutesTest = Testing::StandinSuite;

// Bodies the service refuses, and barrels a caller does not belong to, change nothing.
TEST_F(BarrelStyleRoutesTest, RefusedWritesLeaveTheStoreAlone)
{
    // One request: a label for failure messages, the user whose token it carries, method, path
    // under the API base, body and expected HTTP status.
    struct Case
    {
        const char* name;
        QString user;
        QByteArray method;
        QString path;
        QByteArray body;
        int status;
    };
    const Case cases[] = {
        { "public flag as text", ada, "PUT", "projects/" + weatherApp + "/public", R"({"public": "yes"})", 400 },
        { "a styleguide as its own ancestor", ada, "PUT", "styleguides/" + brandCore + "/parent",
            ("{\"parent\": \"" + brandWeb + "\"}").toUtf8(), 409 },
        { "an unknown role", ada, "PUT", "projects/" + weatherApp + "/users/" + ben + "/role", R"({"role": "emperor"})",
            400 },
        { "REM preferences without a font size", ada, "PUT", "projects/" + weatherApp + "/rempreferences/",
            R"({"useForFontSizes": true, "useForMeasurements": true})", 400 },
        { "REM path without its trailing slash", ada, "PUT", "projects/" + weatherApp + "/rempreferences",
            R"({"useForFontSizes": true, "useForMeasurements": true, "remRootFontSize": 16})", 404 },
        { "colours moved with a body", ada, "PUT", "projects/" + weatherApp + "/colors/styleguides/" + brandCore,
            R"({"colors": []})", 400 },
        { "credentials for other actions", ada, "POST", "export/credentials", R"({"actions": ["DeleteObject"]})", 400 },
        { "credentials for a barrel of someone else's", ben, "POST", "export/credentials",
            ("{\"actions\": [\"GetObject\", \"PutObject\"], \"styleguides\": [\"" + brandCore + "\"]}").toUtf8(), 404 },
        { "design tokens of someone else's styleguide", ben, "GET", "styleguides/" + brandCore + "/designTokens", {},
            404 },
    };
    // Snapshots taken before any request, compared once after all cases, so a change made by any
    // case fails the test.
    const QByteArray projectBefore = server->record(QStringLiteral("project"), weatherApp);
    const QByteArray styleguideBefore = server->record(QStringLiteral("styleguide"), brandCore);
    for (const Case& test : cases) {
        // A fresh token is issued for each case's user, so one run can mix callers.
        const QByteArray token = server->issueToken(test.user);
        const auto reply = send(test.method, server->apiUrl(test.path), test.body,
            { { QByteArrayLiteral("Moxary-Token"), token }, { QByteArrayLiteral("Content-Type"), "application/json" } });
        // The case name is streamed into the failure message to show which request got the wrong
        // status.
        EXPECT_EQ(reply.status, test.status) << test.name;
    }
    EXPECT_EQ(server->record(QStringLiteral("project"), weatherApp), projectBefore);
    EXPECT_EQ(server->record(QStringLiteral("styleguide"), brandCore), styleguideBefore);
}

} // namespace
} // namespace Moxary::Standin
