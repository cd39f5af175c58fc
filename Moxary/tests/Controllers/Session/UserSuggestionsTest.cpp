// The style suggestions of a barrel against the stand-in: the reply's downloads, fetched without
// the session's headers, land as the barrel's candidates; failures never fail the loading; a
// dismissal deletes the candidates of its kind.
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Controllers/Session/UserSessionContext.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Moxary;
using Moxary::Standin::ScriptedReply;

namespace {

// The user identifier that signIn uses and that both suggestion paths embed.
const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString projectPath = QStringLiteral(
    "/api/users/5f1a00000000000000000a01/projects/5f1a00000000000000000c01/suggestions");
const QString styleguidePath = QStringLiteral(
    "/api/users/5f1a00000000000000000a01/styleguides/5f1a00000000000000000h01/suggestions");
// Server-relative files. suggestions() makes them absolute with server.origin() before placing
// them in a reply.
const QString colorsFile = QStringLiteral("/files/suggested-colors.json");
const QString textStylesFile = QStringLiteral("/files/suggested-text-styles.json");
// One color and one text style; the tests look for the names "Sky" and "Title".
const QByteArray colorsJson = R"([{"name":"Sky","r":10,"g":20,"b":30,"a":1}])";
const QByteArray textStylesJson
    = R"([{"name":"Title","sourceId":"s-1","fontFace":"Inter","fontSize":24}])";

// A JSON reply with status 200 unless a status is given.
ScriptedReply json(const QByteArray& body, int status = 200)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers = { { "Content-Type", "application/json" } };
    return reply;
}

// Fixture wiring: the client's session context is built over the controller, so the client's
// requests follow its sign-in state. The base URL is the server's, and the project gets the
// identifier in projectPath with empty color and text-style lists.
class UserSuggestionsTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // Installed before the controller is created and removed in TearDown after it is
        // destroyed.
        KeychainController::setStore(std::make_shared<Testing::MemorySecretStore>());
        users = std::make_unique<UserController>();
        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<UserSessionContext>(*users);
        const QUrl base(server.apiBase());
        configuration.apiBaseURL = [base] { return base; };
        client = std::make_unique<NetworkClient>(configuration);
        project->identifier = Quendle::Identifier("5f1a00000000000000000c01");
        project->colors.emplace();
        project->textStyles.emplace();
    }
    void TearDown() override
    {
        // The client, whose session context was built from *users, is destroyed before the
        // controller.
        client.reset();
        users.reset();
        KeychainController::setStore(nullptr);
    }

    void signIn()
    {
        Quendle::User user(Quendle::Identifier(ada.toStdString()), "ada@moxary.test");
        // The signed-in user carries a token the server issued for ada.
        users->setUser(
            std::make_shared<Quendle::SignedInUser>(user, server.issueToken(ada).toStdString()));
    }

    // Each URL is set only when asked for, so suggestions(false, true) encodes a reply naming just
    // the text-styles file.
    QByteArray suggestions(bool colors, bool textStyles) const
    {
        UserController::StyleguideSuggestionResponse response;
        if (colors)
            response.colorsURL = QUrl(server.origin() + colorsFile);
        if (textStyles)
            response.textStylesURL = QUrl(server.origin() + textStylesFile);
        return response.encode();
    }

    // Runs the fetch to its end; whether it reported a cancellation.
    bool fetch(std::shared_ptr<Quendle::Barrel> barrel)
    {
        // An optional, so "not yet called" differs from false. If the wait times out,
        // value_or(true) reports a cancellation and fails callers that expect false.
        std::optional<bool> cancelled;
        users->fetchSuggestions(*client, std::move(barrel), [&](bool c) { cancelled = c; });
        EXPECT_TRUE(Testing::waitUntil([&] { return cancelled.has_value(); }));
        return cancelled.value_or(true);
    }

    std::unique_ptr<UserController> users;
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
};

} // namespace

TEST_F(UserSuggestionsTest, TheDownloadsBecomeTheCandidatesWithoutTheSessionsHeaders)
{
    signIn();
    server.scriptReply("GET", projectPath, json(suggestions(true, true)));
    server.scriptReply("GET", colorsFile, json(colorsJson));
    server.scriptReply("GET", textStylesFile, json(textStylesJson));
    // false means the fetch was not cancelled.
    EXPECT_FALSE(fetch(project));

    ASSERT_TRUE(project->candidateColors);
    ASSERT_EQ(project->candidateColors->size(), 1u);
    EXPECT_EQ(project->candidateColors->front()->name(), "Sky");
    ASSERT_TRUE(project->candidateTextStyles);
    ASSERT_EQ(project->candidateTextStyles->size(), 1u);
    EXPECT_EQ(project->candidateTextStyles->front().name, "Title");

    // One suggestion request and one download per file. No download header may start with
    // "moxary-", in any letter case.
    ASSERT_EQ(server.requests("GET", projectPath).size(), 1);
    for (const QString& file : { colorsFile, textStylesFile }) {
        const auto downloads = server.requests("GET", file);
        ASSERT_EQ(downloads.size(), 1) << file.toStdString();
        for (const auto& [name, value] : downloads.front().headers)
            EXPECT_FALSE(name.toLower().startsWith("moxary-")) << name.toStdString();
    }
}

TEST_F(UserSuggestionsTest, WhatTheReplyLeavesOutIsLeftAlone)
{
    signIn();
    // A candidate set before the fetch. Any reply that names no colors URL must leave this exact
    // object in place.
    const auto kept = std::make_shared<Quendle::Color>(
        Quendle::Identifier("kept"), std::nullopt, "Kept", 1.0, 2.0, 3.0, 1.0);
    project->candidateColors = std::vector { kept };
    // The three replies: an empty object, explicit nulls, and a reply naming only the text-styles
    // URL.
    const QByteArray replies[]
        = { "{}", R"({"colors":null,"textStyles":null})", suggestions(false, true) };
    for (const QByteArray& reply : replies) {
        SCOPED_TRACE(reply.toStdString());
        server.scriptReply("GET", projectPath, json(reply));
        server.scriptReply("GET", textStylesFile, json(textStylesJson));
        EXPECT_FALSE(fetch(project));
        // Nothing that names no colors URL may trigger a colors download.
        EXPECT_TRUE(server.requests("GET", colorsFile).isEmpty());
        ASSERT_TRUE(project->candidateColors);
        EXPECT_EQ(project->candidateColors->front(), kept);
    }
    // Only the third reply names the text-styles file, so three rounds give one download.
    EXPECT_EQ(server.requests("GET", textStylesFile).size(), 1);
}

TEST_F(UserSuggestionsTest, AFailedDownloadFailsTheApplicationButNotTheFetch)
{
    signIn();
    server.scriptReply("GET", projectPath, json(suggestions(true, true)));
    // The colors download fails with 500. Text styles must still be applied, colors stay unset,
    // and the fetch is still not reported as cancelled.
    server.scriptReply("GET", colorsFile, json("{}", 500));
    server.scriptReply("GET", textStylesFile, json(textStylesJson));
    EXPECT_FALSE(fetch(project));
    EXPECT_TRUE(project->candidateTextStyles && project->candidateTextStyles->size() == 1);
    EXPECT_FALSE(project->candidateColors);

    // The same reply applied directly reports the failure, once both downloads have ended.
    server.scriptReply("GET", colorsFile, json("not json"));
    server.scriptReply("GET", textStylesFile, json(textStylesJson));
    // The same reply is decoded and applied directly, so the failure shows in the completion that
    // fetch hides.
    auto response = UserController::StyleguideSuggestionResponse::decode(suggestions(true, true));
    ASSERT_TRUE(response);
    std::optional<std::optional<Error>> outcome;
    users->applySuggestions(
        *client, *response, project, [&](std::optional<Error> e) { outcome = e; });
    ASSERT_TRUE(Testing::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->has_value());
    // Two downloads in all: one from the fetch above and one here, despite the colors failure.
    EXPECT_EQ(server.requests("GET", textStylesFile).size(), 2);

    // The suggestion service itself failing is no failure of the loading either.
    server.scriptReply("GET", projectPath, json("{}", 503));
    EXPECT_FALSE(fetch(project));
}

TEST_F(UserSuggestionsTest, OnlyWebAddressesAreDownloaded)
{
    signIn();
    // The colors JSON is written to a real file, so following a file URL would succeed and fill
    // the candidates.
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("colors.json"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(colorsJson);
    file.close();
    UserController::StyleguideSuggestionResponse response;
    response.colorsURL = QUrl::fromLocalFile(local);
    std::optional<std::optional<Error>> outcome;
    users->applySuggestions(
        *client, response, project, [&](std::optional<Error> e) { outcome = e; });
    ASSERT_TRUE(Testing::waitUntil([&] { return outcome.has_value(); }));
    // The local URL must end in an error, with no candidate colors set.
    EXPECT_TRUE(outcome->has_value());
    EXPECT_FALSE(project->candidateColors) << "a local file became the barrel's candidates";
}

TEST_F(UserSuggestionsTest, NobodySignedInAsksNothing)
{
    // With nobody signed in, the fetch still completes, without cancellation.
    EXPECT_FALSE(fetch(project));
    users->deleteCandidates(*client, *project, UserController::CandidateKind::colors);
    // deleteCandidates takes no completion, so pending events are drained before the log is
    // checked.
    Testing::drainEvents();
    EXPECT_TRUE(server.requests("GET", projectPath).isEmpty());
    // A colors dismissal would go to the suggestion path with "/colors" added.
    EXPECT_TRUE(server.requests("DELETE", projectPath + QStringLiteral("/colors")).isEmpty());
}

TEST_F(UserSuggestionsTest, DismissalsDeleteTheirKindAndARefusalIsLogged)
{
    signIn();
    auto sink = Testing::RecordingLogSink::install();
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    // The identifier matches styleguidePath, so its dismissal reaches that path.
    styleguide->identifier = Quendle::Identifier("5f1a00000000000000000h01");
    struct Case
    {
        std::shared_ptr<Quendle::Barrel> barrel;
        UserController::CandidateKind kind;
        QString path;
        QString refusal;
    };
    // One case per barrel kind. The path is the suggestion path plus the candidate kind's name,
    // and the refusal is the start of the expected log line.
    const Case cases[] = {
        { project, UserController::CandidateKind::colors, projectPath + QStringLiteral("/colors"),
            QStringLiteral("Deleting candidate colors items failed") },
        { styleguide, UserController::CandidateKind::textStyles,
            styleguidePath + QStringLiteral("/textStyles"),
            QStringLiteral("Deleting candidate text styles items failed") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The delete is refused with 500, which must be logged and not surfaced.
        server.scriptReply("DELETE", c.path, json("{}", 500));
        users->deleteCandidates(*client, *c.barrel, c.kind);
        // The test waits first for the request, then for the log line. startsWith is used because
        // the logged line may carry more after the prefix.
        ASSERT_TRUE(
            Testing::waitUntil([&] { return server.requests("DELETE", c.path).size() == 1; }));
        ASSERT_TRUE(Testing::waitUntil([&] {
            const QStringList texts = sink->texts();
            return std::any_of(texts.begin(), texts.end(),
                [&](const QString& line) { return line.startsWith(c.refusal); });
        }));
    }
}
