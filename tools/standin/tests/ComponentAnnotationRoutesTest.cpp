#include "StandinSuite.h"
#include "StandinTestClient.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString cleo = QStringLiteral("5f1a00000000000000000a03");
const QString weatherApp = QStringLiteral("projects/5f1a00000000000000000c01");
const QString touchTarget
    = QStringLiteral("projects/5f1a00000000000000000c01/componentAnnotations/5f1a00000000000000000m01");

class ComponentAnnotationRoutesTest : public Testing::StandinSuite
{
protected:
    // Sends one request and returns only its status. A token is issued afresh for the given user
    // on every call and sent as Moxary-Token, and an empty body object sends no body at all rather
    // than "{}".
    int status(const QByteArray& method, const QString& path, const QJsonObject& body = {},
        const QString& user = ada)
    {
        const QList<QPair<QByteArray, QByteArray>> headers { { "Moxary-Token",
            server->issueToken(user) } };
        return Testing::send(method, server->apiUrl(path),
            body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(), headers)
            .status;
    }
};

TEST_F(ComponentAnnotationRoutesTest, PathsMembersAndBodiesAreCheckedStrictly)
{
    const QJsonObject position { { QStringLiteral("x"), 0.5 }, { QStringLiteral("y"), 0.5 } };
    const QJsonObject text { { QStringLiteral("text"), QStringLiteral("Shorter") } };
    const QJsonObject created { { QStringLiteral("x"), 0.5 }, { QStringLiteral("y"), 0.5 },
        { QStringLiteral("text"), QStringLiteral("New") },
        { QStringLiteral("componentSourceId"), QStringLiteral("5f1a00000000000000000m83") },
        { QStringLiteral("screenId"), QStringLiteral("5f1a00000000000000000d01") } };
    // Copies the valid creation body and changes only the screen, so the 404 expected below can
    // come from nothing but the screen's project.
    QJsonObject elsewhere = created;
    // "Cart" belongs to another project.
    elsewhere.insert(QStringLiteral("screenId"), QStringLiteral("5f1a00000000000000000d03"));
    struct Case
    {
        const char* name;
        QByteArray method;
        QString path;
        QJsonObject body;
        QString user;
        int status;
    };
    // Order matters because the cases share one server: "text" and "position" write the
    // annotation, "deletion" removes it, and the final case expects 404 because of that removal.
    // The text route answers only with its trailing slash, while coordinates answers without one.
    const Case cases[] = {
        { "text without its closing slash", "PUT", touchTarget + "/text", text, ada, 404 },
        { "text", "PUT", touchTarget + "/text/", text, ada, 204 },
        { "text that is no text", "PUT", touchTarget + "/text/",
            QJsonObject { { QStringLiteral("text"), 4 } }, ada, 400 },
        { "half a position", "PUT", touchTarget + "/coordinates",
            QJsonObject { { QStringLiteral("x"), 0.5 } }, ada, 400 },
        { "position", "PUT", touchTarget + "/coordinates", position, ada, 204 },
        { "somebody outside the project", "PUT", touchTarget + "/coordinates", position, cleo,
            404 },
        { "annotation named under another project", "DELETE",
            QStringLiteral("projects/5f1a00000000000000000c02/componentAnnotations/"
                           "5f1a00000000000000000m01"),
            {}, ada, 404 },
        { "creation on a screen of another project", "POST",
            weatherApp + "/componentAnnotations", elsewhere, ada, 404 },
        { "creation", "POST", weatherApp + "/componentAnnotations", created, ada, 201 },
        { "unlink onto a screen of another project", "POST",
            weatherApp
                + "/screens/5f1a00000000000000000d03/componentAnnotations/"
                  "5f1a00000000000000000m02/unlink",
            position, ada, 404 },
        { "unlink without a position", "POST",
            weatherApp
                + "/screens/5f1a00000000000000000d01/componentAnnotations/"
                  "5f1a00000000000000000m02/unlink",
            {}, ada, 400 },
        { "kind removal", "DELETE", touchTarget + "/type", {}, ada, 204 },
        { "deletion", "DELETE", touchTarget, {}, ada, 204 },
        { "deleted annotation", "PUT", touchTarget + "/text/", text, ada, 404 },
    };
    // EXPECT rather than ASSERT lets every case run after a failure, and the streamed name tells
    // which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(status(c.method, c.path, c.body, c.user), c.status) << c.name;
}

} // namespace
} // namespace Moxary::Standin
