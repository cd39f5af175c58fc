/*
 * Covers the controller's design-token actions against the StandinTest server: fetching token text
 * with or without linked styleguides, downloading the token archive into a chosen folder, and
 * fetching export credentials for a set of barrels. It also tests DesignTokenFileName directly.
 * That type takes the archive's name from a Content-Disposition header, or otherwise builds one
 * from the barrel's name and a date. Completions push one code each into codes, so waitForAnswers
 * can block on their count. For a barrel absent from the controller's lists, the calls return
 * false and send nothing.
 */
#include "BarrelActionTestSupport.h"

#include <Moxary/Controllers/Barrels/DesignTokenFileName.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using namespace Moxary::Testing::BarrelSeed;
using Quendle::Identifier;

namespace {

class BarrelDesignTokensTest : public BarrelActionTest
{
protected:
    // Builds the download endpoint path for the seeded project, with an optional suffix.
    QString downloadPath(const std::string& tail = {}) const
    {
        return apiPath("projects/" + weatherAppId + "/designTokens/download" + tail);
    }
    // Every file below the temporary root, relative to it.
    QStringList filesBelowRoot() const
    {
        QStringList found;
        QDir dir(root.path());
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (info.isDir()) {
                for (const QString& name : QDir(info.filePath()).entryList(QDir::Files))
                    found.append(info.fileName() + QLatin1Char('/') + name);
            } else {
                found.append(info.fileName());
            }
        }
        found.sort();
        return found;
    }

    QTemporaryDir root;
    // Only a path; nothing here creates the folder, yet the download tests find their file inside
    // it.
    QString folder() const { return root.filePath(QStringLiteral("chosen")); }
    std::vector<std::optional<QString>> texts;
};

TEST_F(BarrelDesignTokensTest, TheLinkedFlagAddsExactlyItsQuery)
{
    const auto record = [this](const std::optional<QString>& text, const std::optional<Error>& error) {
        texts.push_back(text);
        codes.push_back(error ? error->code() : 0);
    };
    // Both calls return true at once because the project is in the lists; the answers arrive
    // later.
    ASSERT_TRUE(controller.fetchDesignTokens(project, false, record));
    ASSERT_TRUE(controller.fetchDesignTokens(project, true, record));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0 }));
    const auto requests = server.requests("GET", apiPath("projects/" + weatherAppId + "/designTokens"));
    ASSERT_EQ(requests.size(), 2);
    // Without the flag the query stays empty rather than carrying a false value.
    EXPECT_EQ(requests[0].query, "");
    EXPECT_EQ(requests[1].query, "includeLinkedStyleguides=true");
    ASSERT_TRUE(texts[1]);
    EXPECT_TRUE(texts[1]->contains("includesLinkedStyleguides"));
}

TEST_F(BarrelDesignTokensTest, TextThatIsNotUTF8IsAnError)
{
    // The status is 200 but the body begins with bytes that are not valid UTF-8, so decoding fails
    // rather than the request.
    server.scriptReply("GET", apiPath("projects/" + weatherAppId + "/designTokens"),
        Standin::ScriptedReply { 200, QByteArray("\xff\xfe tokens", 9), {}, 0 });
    std::optional<Error> failure;
    controller.fetchDesignTokens(project, false, [&](const std::optional<QString>& text, const std::optional<Error>& error) {
        EXPECT_FALSE(text);
        failure = error;
        codes.push_back(0);
    });
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_TRUE(failure);
    // Code -1 together with this message marks the decoding failure, not a network one.
    EXPECT_EQ(failure->code(), -1);
    EXPECT_EQ(failure->localizedDescription(), "Encoding design tokens response failed.");
}

TEST_F(BarrelDesignTokensTest, NothingIsSentForABarrelNoListHolds)
{
    const auto stray = summary<Quendle::Project>("stray");
    EXPECT_FALSE(controller.fetchDesignTokens(stray, false, [&](auto, auto) { codes.push_back(0); }));
    EXPECT_FALSE(controller.downloadDesignTokens(stray, false, folder(), recordInto(codes)));
    // drainEvents lets any queued completion run, so an empty codes really means none was called.
    drainEvents();
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

TEST_F(BarrelDesignTokensTest, TheArchiveLandsInTheChosenFolderUnderTheSuggestedName)
{
    ASSERT_TRUE(controller.downloadDesignTokens(project, true, folder(), recordInto(codes)));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_EQ(filesBelowRoot(), QStringList { "chosen/design-tokens.zip" });
    // The linked flag travels on the download request too.
    EXPECT_EQ(server.requests("GET", downloadPath()).front().query, "includeLinkedStyleguides=true");
}

TEST_F(BarrelDesignTokensTest, SuggestedNamesThatLeaveTheFolderGiveWayToTheBarrelsName)
{
    project->name = "Weather/App";
    // The slash in the barrel's name becomes an underscore, and today's date is printed as
    // M-dd-yyyy, with the month unpadded and the day padded.
    const QString fallback = QStringLiteral("chosen/Weather_App_designTokens_")
        + QDate::currentDate().toString(QStringLiteral("M-dd-yyyy")) + QStringLiteral(".zip");
    // Each header either points outside the folder, through parent steps, an absolute path or
    // backslashes, or gives nothing usable: dot-dot, an empty name, a tab, or no filename at all.
    // Every one must fall back.
    const QByteArray hostile[] = {
        "attachment; filename=\"../escaped.zip\"",
        "attachment; filename=\"/tmp/escaped.zip\"",
        "attachment; filename=\"..\"",
        "attachment; filename=\"\"",
        "attachment; filename*=UTF-8''..%2Fescaped.zip",
        "attachment; filename=\"a\\\\..\\\\b.zip\"",
        "attachment; filename*=UTF-8''tab%09.zip",
        "attachment",
    };
    for (const QByteArray& header : hostile) {
        server.scriptReply("GET", downloadPath(),
            Standin::ScriptedReply { 200, "zip", { { "Content-Disposition", header } }, 0 });
        controller.downloadDesignTokens(project, false, folder(), recordInto(codes));
        // One more answer per header; codes keeps growing across the loop.
        ASSERT_TRUE(waitForAnswers(codes.size() + 1)) << header.toStdString();
        EXPECT_EQ(codes.back(), 0) << header.toStdString();
        // A second download on the same day replaces the first.
        EXPECT_EQ(filesBelowRoot(), QStringList { fallback }) << header.toStdString();
    }
}

TEST(DesignTokenFileNameTest, OnlyPlainFileNamesAreTaken)
{
    struct Case
    {
        QByteArray header;
        std::optional<QString> name;
    };
    // A quoted or bare filename is taken, and a UTF-8 filename* wins over a plain filename and is
    // percent-decoded. Any other charset, a lone dot, a slash, a backslash, a control character or
    // an empty header gives no name.
    const Case cases[] = {
        { "attachment; filename=\"tokens.zip\"", QStringLiteral("tokens.zip") },
        { "attachment; filename=tokens.zip; size=3", QStringLiteral("tokens.zip") },
        { "attachment; filename*=UTF-8''Gr%C3%BC%C3%9Fe.zip; filename=\"plain.zip\"", QStringLiteral("Grüße.zip") },
        { "attachment; filename*=ISO-8859-1''x.zip", std::nullopt },
        { "attachment; filename=\".\"", std::nullopt },
        { "attachment; filename=\"a/b.zip\"", std::nullopt },
        { "attachment; filename=\"a\\\\b.zip\"", std::nullopt },
        { "attachment; filename=\"tab\there.zip\"", std::nullopt },
        { "attachment; filename*=UTF-8''nul%00.zip", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& test : cases)
        EXPECT_EQ(DesignTokenFileName::fromContentDisposition(test.header), test.name) << test.header.toStdString();
    // The date prints as the month without padding and the day with two digits.
    EXPECT_EQ(DesignTokenFileName::fallback("Shop", QDate(2024, 3, 5)), "Shop_designTokens_3-05-2024.zip");
    // Dots in the barrel's name are kept; only separators and control characters are replaced, as
    // the next case shows.
    EXPECT_EQ(DesignTokenFileName::fallback("..", QDate(2024, 12, 25)), ".._designTokens_12-25-2024.zip");
    // The backslash and the control character each become an underscore, so the name part reads
    // a_b_ before _designTokens_.
    EXPECT_EQ(DesignTokenFileName::fallback("a\\b\x01", QDate(2024, 3, 5)), "a_b__designTokens_3-05-2024.zip");
}

TEST_F(BarrelDesignTokensTest, CredentialsNameEachBarrelOnceAndNeedNoneLoaded)
{
    std::vector<std::optional<S3Credentials>> answers;
    // Records the credentials, or nothing, beside a code.
    const auto record = [&](const std::optional<S3Credentials>& credentials, const std::optional<Error>& error) {
        answers.push_back(credentials);
        codes.push_back(error ? error->code() : 0);
    };
    // A second object carrying the same identifier as project.
    auto copy = summary<Quendle::Project>(weatherAppId);
    // project and copy share one identifier, so the body lists it once.
    ASSERT_TRUE(controller.fetchExportCredentials({ project, copy, designSystem }, record));
    // An empty barrel list is still sent and answered.
    ASSERT_TRUE(controller.fetchExportCredentials({}, record));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0 }));
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->accessKey, "STANDINKEY");
    EXPECT_EQ(answers[0]->sessionToken, "standin-session");
    ASSERT_TRUE(answers[0]->expireDate);
    EXPECT_EQ(answers[0]->expireDate->date().year(), 2030);

    const auto requests = server.requests("POST", apiPath("export/credentials"));
    ASSERT_EQ(requests.size(), 2);
    const QJsonObject first = bodyOf(requests[0]);
    // Both actions are requested, and projects and styleguides go in separate arrays.
    EXPECT_EQ(first.value("actions").toArray(), (QJsonArray { "GetObject", "PutObject" }));
    EXPECT_EQ(first.value("projects").toArray(), QJsonArray { QString::fromStdString(weatherAppId) });
    EXPECT_EQ(first.value("styleguides").toArray(), QJsonArray { QString::fromStdString(designSystemId) });
    // With no barrels, the body carries only the actions and no empty arrays.
    EXPECT_EQ(bodyOf(requests[1]).keys(), QStringList { "actions" });

    server.scriptReply("POST", apiPath("export/credentials"),
        Standin::ScriptedReply { 200, R"({"accessKeyId": 3, "secretAccessKey": "s"})", {}, 0 });
    controller.fetchExportCredentials({ project }, record);
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_NE(codes.back(), 0);
    EXPECT_FALSE(answers.back());
}

} // namespace
