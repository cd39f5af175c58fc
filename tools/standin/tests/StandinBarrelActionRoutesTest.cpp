/*
 * Checks the project actions over the API: pinning a project into a member's focus list, deleting
 * a project or changing its owner or members, and copying. The as helper sends each request with a
 * freshly issued session token for the named user, so every call acts as exactly that user. The
 * tests check the status codes and, after refusals, that the store still holds the project and the
 * focus list is unchanged.
 */
#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

using Testing::send;

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString ben = QStringLiteral("5f1a00000000000000000a02");
const QString workspace = QStringLiteral("5f1a00000000000000000b01");
const QString weatherApp = QStringLiteral("5f1a00000000000000000c01");
const QString designSystem = QStringLiteral("5f1a00000000000000000h01");

// The barrel actions answer only well-formed calls by those allowed to make them, and a refused
// call leaves the store as it was.
class StandinBarrelActionRoutesTest : public Testing::StandinSuite
{
protected:
    // Each call issues a new token for the user, so tests can switch between ada and ben freely.
    Testing::Response as(const QString& user, const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        return send(method, server->apiUrl(path), body, { { QByteArrayLiteral("Moxary-Token"), server->issueToken(user) } });
    }
};

TEST_F(StandinBarrelActionRoutesTest, PinningNamesExactlyOneBarrelOfTheCallersOwnList)
{
    // The focus list of ada in the workspace. Only ada may change it.
    const QString focus = QStringLiteral("organizations/%1/members/%2/focus").arg(workspace, ada);
    // The body must name exactly one project by a text id, under pid or stid. A call by ben on
    // ada's list is answered 404, not 403.
    const struct
    {
        const char* name;
        QString user;
        QByteArray body;
        int status;
    } cases[] = {
        { "no barrel", ada, "{}", 400 },
        { "two barrels", ada, "{\"pid\": \"x\", \"stid\": \"y\"}", 400 },
        { "not text", ada, "{\"pid\": 3}", 400 },
        { "someone else's list", ben, "{\"pid\": \"x\"}", 404 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(as(c.user, "POST", focus, c.body).status, c.status) << c.name;

    // Unpinning weatherApp succeeds. The v2 listing then holds only designSystem, which also shows
    // that the refused calls above pinned nothing.
    EXPECT_EQ(as(ada, "DELETE", focus, "{\"pid\": \"" + weatherApp.toUtf8() + "\"}").status, 204);
    const auto listed = as(ada, "GET", QStringLiteral("v2/") + focus);
    ASSERT_EQ(listed.status, 200);
    const QJsonArray items = listed.json().value(QStringLiteral("focusedBarrels")).toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first()[QStringLiteral("barrel")][QStringLiteral("_id")].toString(), designSystem);
}

TEST_F(StandinBarrelActionRoutesTest, OnlyTheOwnerDeletesOrTransfersAndOnlyAdminsRemoveOthers)
{
    const QString project = QStringLiteral("projects/") + weatherApp;
    // Ben is a member, not the owner, so deleting the project or taking it over is refused with
    // 403.
    EXPECT_EQ(as(ben, "DELETE", project).status, 403);
    EXPECT_EQ(as(ben, "POST", project + QStringLiteral("/users/") + ben + QStringLiteral("/ownership")).status, 403);
    // A plain member removes nobody else; the owner is never removed, nor leaves.
    EXPECT_EQ(as(ben, "DELETE", project + QStringLiteral("/users/") + ada).status, 403);
    EXPECT_EQ(as(ada, "DELETE", project + QStringLiteral("/users/") + ada).status, 403);
    // After the refused calls the project record still exists.
    EXPECT_FALSE(server->record(QStringLiteral("project"), weatherApp).isEmpty());

    // A member may remove himself. After that, ben can no longer see the project and gets 404.
    EXPECT_EQ(as(ben, "DELETE", project + QStringLiteral("/users/") + ben).status, 204);
    EXPECT_EQ(as(ben, "GET", QStringLiteral("v6/") + project).status, 404);
}

TEST_F(StandinBarrelActionRoutesTest, CopiesTakeOnlyBooleanOptionsAndComeRightAfterTheOriginal)
{
    const QString copy = QStringLiteral("v2/projects/%1/copy").arg(weatherApp);
    // An option whose value is not a boolean, or an option that is not known, is refused with 400.
    EXPECT_EQ(as(ada, "POST", copy, "{\"withUsers\": \"yes\"}").status, 400);
    EXPECT_EQ(as(ada, "POST", copy, "{\"withEverything\": true}").status, 400);
    const auto copied = as(ada, "POST", copy, "{\"withUsers\": true}");
    ASSERT_EQ(copied.status, 200);
    // The copy's name is the original's with " Copy" appended. It is placed at index 1 in the
    // order.
    EXPECT_EQ(copied.json().value(QStringLiteral("project"))[QStringLiteral("name")].toString(), QStringLiteral("Weather App Copy"));
    EXPECT_EQ(copied.json().value(QStringLiteral("order"))[QStringLiteral("index")].toInt(), 1);
    // withDots is not an option for copying a style guide, so the call is refused with 400.
    EXPECT_EQ(as(ada, "POST", QStringLiteral("styleguides/%1/copy").arg(designSystem), "{\"withDots\": true}").status, 400);
}

} // namespace
} // namespace Moxary::Standin
