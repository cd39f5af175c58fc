/*
 * Tests annotation, version, commit and asset actions against the Standin test server. SetUp signs
 * in a seeded member and builds a network client and a ModelActionContext, which holds that
 * client, a notification center and QSettings stored in a temporary folder. It gives the project
 * the seeded weather app identifier and one welcome screen holding one saved annotation and one
 * saved version. An action returns false at once when it refuses its input; otherwise it shows its
 * change at once, sends a request, and reports the outcome once through its completion, which
 * record turns into a code, 0 meaning success. Replies scripted to fail make each action undo its
 * own change.
 */
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Controllers/Screens/Screen+AnnotationActions.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Controllers/Screens/Version+Assets.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Controllers/Screens/VersionCollection+VersionActions.h>
#include <Moxary/Foundation/ErrorException.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/Annotation.h>
#include <Quendle/Asset.h>
#include <Quendle/Color.h>
#include <Quendle/Commit.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using namespace Moxary::Testing::BarrelSeed;

namespace {

const std::string welcomeId = "5f1a00000000000000000d01";
const std::string savedAnnotationId = "5f1a00000000000000000k01";
const std::string firstVersionId = "5f1a00000000000000000e11";

std::shared_ptr<Quendle::Annotation> annotation(const std::string& identifier, double y)
{
    // The annotation's text is "Note" and its x is 0.5; only the identifier and y are set by the
    // caller.
    return Quendle::Annotation::create(
        Identifier(identifier), std::nullopt, "Note", 0.5, y, nullptr, {}, {});
}

std::shared_ptr<Quendle::Version> version(const std::string& identifier)
{
    // The version gets an otherwise empty snapshot whose identifier is "snap-" plus the version's
    // identifier.
    auto snapshot = Quendle::Snapshot::make(Identifier("snap-" + identifier), {}, std::nullopt,
        std::nullopt, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    return Quendle::Version::make(Identifier(identifier), snapshot, {});
}

QJsonObject bodyOf(const Standin::RequestRecord& request)
{
    // Parses the body of a recorded request as a JSON object.
    return QJsonDocument::fromJson(request.body).object();
}

// The seeded project's welcome screen with one saved annotation and one saved version, signed in
// as a member.
class AnnotationAndVersionActionsTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // The issued token makes the client's requests run as the seeded member.
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        ASSERT_TRUE(folder.isValid());
        context.client = client.get();
        context.center = &center;
        context.settings = &settings;
        project->identifier = Identifier(weatherAppId);
        Quendle::Project::Map<Quendle::Screen> screens;
        screens.emplace();
        screens->emplace(screen->identifier(), screen);
        project->setScreensByIdentifier(std::move(screens));
        screen->setAnnotations(std::vector { saved });
        screen->setVersions(std::vector { first });
        screen->setLatestVersion(first);
        // Only these four notification names are recorded in posted.
        for (const QString& name : { ScreenNotification::screenAnnotationsDidChange,
                 ScreenNotification::annotationDidChange, AssetNotification::versionAssetsDidChange,
                 AssetNotification::assetDidChange }) {
            center.addObserver(name, nullptr, nullptr,
                [this](const Notification& notification) { posted.push_back(notification); });
        }
        // Requests made during SetUp are removed from the log, so the request checks below see
        // only the test's own requests.
        server.clearRequestLog();
    }

    ActionCompletion record()
    {
        // Stores 0 for success or the error's code, so a test can wait on the number of codes and
        // then read the last one.
        return [this](const std::optional<Error>& error) {
            codes.push_back(error ? error->code() : 0);
        };
    }

    QString screenPath() const
    {
        // Builds "/api/projects/<project>/screens/<screen>", the common start of the annotation
        // and version paths.
        return QStringLiteral("/api/projects/") + QString::fromStdString(weatherAppId) + "/screens/"
            + QString::fromStdString(welcomeId);
    }

    QTemporaryDir folder;
    QSettings settings { folder.filePath("defaults.ini"), QSettings::IniFormat };
    NotificationCenter center;
    ModelActionContext context;
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> screen
        = Quendle::Screen::make(Identifier(welcomeId), "Welcome", "", nullptr, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    std::shared_ptr<Quendle::Annotation> saved = annotation(savedAnnotationId, 0.1);
    std::shared_ptr<Quendle::Version> first = version(firstVersionId);
    std::vector<Notification> posted;
    std::vector<int> codes;
};

} // namespace

TEST_F(AnnotationAndVersionActionsTest, MovesAreShownFirstAndUndoneWhenRefused)
{
    // The new x is visible before any reply arrives.
    ASSERT_TRUE(moveAnnotation(screen, saved, 10, 20, record(), context));
    EXPECT_EQ(saved->x(), 10);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    const auto sent = server.requests("PUT",
        screenPath() + "/annotations/" + QString::fromStdString(savedAnnotationId)
            + "/coordinates");
    ASSERT_EQ(sent.size(), 1);
    // The coordinates are sent as a PUT to the annotation's coordinates path, with a body holding
    // only x and y.
    EXPECT_EQ(bodyOf(sent.front()), (QJsonObject { { "x", 10 }, { "y", 20 } }));

    // The next PUT to the same path is answered with a 500 error.
    server.scriptReply(
        "PUT", sent.front().path, Standin::ScriptedReply::error(500, "Oops", "Broken"), 1);
    posted.clear();
    ASSERT_TRUE(moveAnnotation(screen, saved, 30, 40, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_NE(codes.back(), 0);
    EXPECT_EQ(saved->x(), 10);
    EXPECT_EQ(saved->y(), 20);
    // Two notifications: the change shown at once, then its undo, which is marked as coming from
    // the API.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(ModelChangeNotification::changeSource(posted[1]), ChangeSource::api);

    // Positions that are not numbers never reach the wire; neither do notes not saved yet.
    EXPECT_FALSE(moveAnnotation(screen, saved, std::nan(""), 1, record(), context));
    EXPECT_FALSE(moveAnnotation(screen, saved, 1, INFINITY, record(), context));
    // An annotation with a local identifier is not saved yet, so it cannot be moved on the server.
    EXPECT_FALSE(moveAnnotation(
        screen, annotation(Identifier::local().rawValue, 1), 1, 1, record(), context));
    EXPECT_EQ(saved->x(), 10);
}

TEST_F(AnnotationAndVersionActionsTest, CreationTakesTheServicesIdentifierOrTakesTheNoteAway)
{
    const auto made = annotation(Identifier::local().rawValue, 0.5);
    // The note is added to the screen at once, so the screen holds two notes before the reply
    // arrives.
    ASSERT_TRUE(createAnnotation(screen, made, record(), context));
    EXPECT_EQ(screen->annotations()->size(), 2u);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    // On success the local identifier is replaced by the server's, and the server holds a record
    // under that identifier.
    EXPECT_FALSE(made->identifier().isLocal());
    EXPECT_FALSE(
        server.record("annotation", QString::fromStdString(made->identifier().rawValue)).isEmpty());

    // A 201 reply whose body has no identifier makes the completion report findingFailedCode.
    server.scriptReply("POST", screenPath() + "/annotations",
        Standin::ScriptedReply { 201, "{\"text\": \"x\"}", {}, 0 }, 1);
    const auto refused = annotation(Identifier::local().rawValue, 0.9);
    ASSERT_TRUE(createAnnotation(screen, refused, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes.back(), Error::findingFailedCode);
    // The refused note is taken away again, so the count is back to two.
    EXPECT_EQ(screen->annotations()->size(), 2u);

    // A note placed at a position that is not a number is never encoded.
    const auto nowhere = annotation(Identifier::local().rawValue, std::nan(""));
    EXPECT_FALSE(createAnnotation(screen, nowhere, record(), context));
    EXPECT_EQ(screen->annotations()->size(), 2u);

    // A screen whose project has been dropped sends nothing and does not stop the program.
    const auto orphan = Quendle::Screen::make(Identifier("orphan"), "Orphan", "", nullptr,
        std::nullopt, std::nullopt, std::nullopt,
        std::vector<std::shared_ptr<Quendle::Annotation>> {}, std::nullopt, nullptr, std::nullopt);
    EXPECT_FALSE(
        createAnnotation(orphan, annotation(Identifier::local().rawValue, 1), record(), context));
}

TEST_F(AnnotationAndVersionActionsTest, TextKindAndDeletionUndoTheirOwnChange)
{
    // "Note" is already the text, so nothing is sent.
    EXPECT_FALSE(changeAnnotationText(screen, saved, "Note", record(), context));
    ASSERT_TRUE(changeAnnotationText(screen, saved, "Better", record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(ModelChangeNotification::keyPaths(posted[0]), QStringList { "text" });
    // The update first posts the text change, then an updateDate change after the server accepts
    // it.
    EXPECT_EQ(ModelChangeNotification::keyPaths(posted[1]), QStringList { "updateDate" });

    // With no kind set there is nothing to remove.
    EXPECT_FALSE(removeAnnotationKind(screen, saved, record(), context));
    ASSERT_TRUE(setAnnotationKind(screen, saved, Identifier("kind-1"), record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    const QString type
        = screenPath() + "/annotations/" + QString::fromStdString(savedAnnotationId) + "/type";
    // The next DELETE of the kind is answered with a 500 error.
    server.scriptReply("DELETE", type, Standin::ScriptedReply::error(500, "Oops", "Broken"), 1);
    ASSERT_TRUE(removeAnnotationKind(screen, saved, record(), context));
    // The kind is cleared at once and comes back when the failure arrives.
    EXPECT_FALSE(saved->kindIdentifier());
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    EXPECT_EQ(saved->kindIdentifier(), Identifier("kind-1"));
    // The DELETE for the kind is sent with an empty body.
    EXPECT_TRUE(server.requests("DELETE", type).front().body.isEmpty());

    const auto below = annotation("5f1a00000000000000000k02", 0.9);
    // The saved note is second in the list, at index 1.
    screen->setAnnotations(std::vector { below, saved });
    const QString path = screenPath() + "/annotations/" + QString::fromStdString(savedAnnotationId);
    server.scriptReply("DELETE", path, Standin::ScriptedReply::error(500, "Oops", "Broken"), 1);
    ASSERT_TRUE(deleteAnnotation(screen, saved, record(), context));
    EXPECT_EQ(screen->annotations()->size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 4; }));
    // The undone deletion puts the note back at its old index, not at the end.
    EXPECT_EQ(screen->annotations()->at(1), saved);

    // The screen released before the reply: the caller hears the outcome, nothing is undone.
    server.scriptReply(
        "PUT", path + "/text", Standin::ScriptedReply::error(500, "Oops", "Broken"), 1);
    ASSERT_TRUE(changeAnnotationText(screen, saved, "Lost", record(), context));
    // Both owners are released while the request is still open.
    project.reset();
    screen.reset();
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 5; }));
    EXPECT_NE(codes.back(), 0);
    // With the screen gone there is nothing to undo against, so the text stays "Lost" and only the
    // completion reports the failure.
    EXPECT_EQ(saved->text(), "Lost");
}

TEST_F(AnnotationAndVersionActionsTest, CommitChangesAreRememberedOnlyOnceAccepted)
{
    const auto color = std::make_shared<Quendle::Color>(
        Identifier::local(), std::nullopt, std::nullopt, 255, 0, 0, 1);
    // The color is set on the commit at once.
    ASSERT_TRUE(updateCommitColor(first, color, screen, record(), context));
    EXPECT_EQ(first->commit()->color, color);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    // After success the color is stored in the settings as base64-encoded JSON; its "r" field is
    // checked.
    const QByteArray remembered = QByteArray::fromBase64(
        settings.value(VersionPreferenceKey::lastSelectedCommitColor).toString().toLatin1());
    EXPECT_EQ(QJsonDocument::fromJson(remembered).object().value("r").toInt(), 255);

    const QString versionPath
        = screenPath() + "/versions/" + QString::fromStdString(firstVersionId);
    server.scriptReply("PUT", versionPath + "/commit/message",
        Standin::ScriptedReply::error(500, "Oops", "Broken"), 1);
    ASSERT_TRUE(updateCommitMessage(first, std::string("Refused"), screen, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    // The refused message is undone, so the commit has no message again.
    EXPECT_FALSE(first->commit()->message);

    server.scriptReply(
        "DELETE", versionPath, Standin::ScriptedReply::error(500, "Oops", "Broken"), 1);
    ASSERT_TRUE(deleteVersion(first, screen, record(), context));
    // The version is taken off the screen at once and put back when the DELETE fails.
    EXPECT_TRUE(screen->versions()->empty());
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    ASSERT_EQ(screen->versions()->size(), 1u);
    EXPECT_EQ(screen->versions()->front(), first);

    const auto local = version(Identifier::local().rawValue);
    // A version with a local identifier is refused without a request.
    EXPECT_FALSE(updateCommitColor(local, color, screen, record(), context));
    // A version that is not in the screen's list is refused too.
    EXPECT_FALSE(deleteVersion(version("5f1a00000000000000000e99"), screen, record(), context));
}

TEST_F(AnnotationAndVersionActionsTest, CreatedVersionsTakeTheServicesValues)
{
    const auto made = version(Identifier::local().rawValue);
    // The extra fields go into the request body, so "name" is "Extra", while "Given" is the name
    // given to the screen.
    ASSERT_TRUE(createVersion(screen, made, std::string("Given"), std::string("artboard"),
        { { QStringLiteral("name"), QStringLiteral("Extra") } }, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    // Version creation uses the "/api/v2" form of the screen path.
    const auto sent = server.requests("POST",
        "/api/v2/projects/" + QString::fromStdString(weatherAppId) + "/screens/"
            + QString::fromStdString(welcomeId) + "/versions");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(bodyOf(sent.front()).value("name").toString(), "Extra");
    EXPECT_EQ(bodyOf(sent.front()).value("sourceId").toString(), "artboard");
    EXPECT_FALSE(made->identifier().isLocal());
    // On success the version takes the server's identifier and becomes the screen's latest
    // version.
    EXPECT_EQ(screen->latestVersion(), made);
    EXPECT_EQ(screen->name(), "Given");

    // Without its project the screen cannot name its versions path: the caller hears so.
    const auto orphan
        = Quendle::Screen::make(Identifier("orphan"), "Orphan", "", nullptr, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    EXPECT_FALSE(createVersion(orphan, version(Identifier::local().rawValue), std::nullopt,
        std::nullopt, {}, record(), context));
    // No wait is needed: this failure is reported through the completion before createVersion
    // returns.
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes.back(), Error::findingFailedCode);
}

TEST_F(AnnotationAndVersionActionsTest, AssetListsAndProcessingAlwaysSettle)
{
    // On success the version's assetsURLString ends with "/files/assets-<version
    // identifier>.json".
    ASSERT_TRUE(fetchAssetsURL(first, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    ASSERT_TRUE(first->assetsURLString);
    EXPECT_TRUE(QString::fromStdString(*first->assetsURLString)
                    .endsWith("/files/assets-" + QString::fromStdString(firstVersionId) + ".json"));

    // An error that is not a 403 leaves the stored assets address in place.
    handleAssetsResponse(Error(QStringLiteral("test"), 1), first, record(), context);
    EXPECT_TRUE(first->assetsURLString);
    Error forbidden = NetworkFailure::unacceptableStatus(403);
    // A 403 clears the stored address.
    handleAssetsResponse(forbidden, first, record(), context);
    EXPECT_FALSE(first->assetsURLString);

    auto ready = std::make_shared<Quendle::AssetContent>(
        std::nullopt, 2.0, Quendle::AssetContent::Format::png);
    ready->identifier = Identifier("content-1");
    auto unnamed = std::make_shared<Quendle::AssetContent>(
        std::nullopt, 1.0, Quendle::AssetContent::Format::png);
    const auto asset = Quendle::Asset::make(
        Identifier("asset-1"), "Icon", "Icon", std::nullopt, true, { ready, unnamed }, false);
    // A list of assets is stored in the version's snapshot, marks the optimized assets as fetched,
    // and posts versionAssetsDidChange for the version.
    handleAssetsResponse(std::vector { asset }, first, record(), context);
    EXPECT_TRUE(first->areOptimizedAssetsFetched);
    EXPECT_EQ(first->snapshot()->assets()->size(), 1u);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().name, AssetNotification::versionAssetsDidChange);
    EXPECT_EQ(posted.back().object, first.get());

    // A list for a version that is gone is still announced, without an object.
    std::weak_ptr<Quendle::Version> gone;
    {
        const auto released = version("5f1a00000000000000000e77");
        gone = released;
    }
    // The weak pointer has expired, so the notification is posted with a null object.
    handleAssetsResponse(std::vector { asset }, gone, record(), context);
    EXPECT_EQ(posted.back().name, AssetNotification::versionAssetsDidChange);
    EXPECT_EQ(posted.back().object, nullptr);

    // The content without identifier is skipped, so the whole settles once the other is sent.
    auto whole = processAssetContents({ ready, unnamed }, first, asset, context);
    EXPECT_EQ(ready->status, Quendle::AssetContent::Status::processing);
    ASSERT_TRUE(waitUntil([&] { return whole.isFinished(); }));
    // The future settles without an exception when the content with an identifier was sent
    // successfully.
    EXPECT_NO_THROW(whole.waitForFinished());

    const QString process = screenPath() + "/versions/" + QString::fromStdString(firstVersionId)
        + "/assets/asset-1/contents/content-1/process";
    // The next POST to the process path for "content-1" is answered with a 500 error.
    server.scriptReply("POST", process, Standin::ScriptedReply::error(500, "Oops", "Broken"), 1);
    auto failed = processAssetContents({ ready }, first, asset, context);
    ASSERT_TRUE(waitUntil([&] { return failed.isFinished(); }));
    // The failure comes out of the future as an ErrorException, and the content's status is set to
    // error.
    EXPECT_THROW(failed.waitForFinished(), ErrorException);
    EXPECT_EQ(ready->status, Quendle::AssetContent::Status::error);
}

TEST_F(AnnotationAndVersionActionsTest, SnapshotDocumentsLoadOnlyFromWebAddresses)
{
    std::vector<QString> snapshotChanges;
    // The observer listens only to the first version's versionDidChange and joins each
    // notification's key paths with ",".
    center.addObserver(VersionNotification::versionDidChange, first.get(), nullptr,
        [&](const Notification& notification) {
            snapshotChanges.push_back(ModelChangeNotification::keyPaths(notification)->join(","));
        });
    // A version without a snapshot address cannot fetch one.
    EXPECT_FALSE(fetchSnapshot(first, record(), context));

    // Addresses that are not web addresses are refused before any request, and their completions
    // are never called.
    for (const char* address :
        { "file:///etc/passwd", "ftp://cdn.test/s.json", "not an address" }) {
        first->setSnapshotURL(std::string(address));
        EXPECT_FALSE(fetchSnapshot(first, record(), context)) << address;
    }
    EXPECT_TRUE(codes.empty());

    // The document address is resolved against the test server's API base, so the scripted GET
    // answers it.
    const QUrl document = QUrl(server.apiBase()).resolved(QUrl("/documents/snapshot-e11.json"));
    server.scriptReply("GET", "/documents/snapshot-e11.json",
        Standin::ScriptedReply {
            200, R"({"_id": "s-new", "width": 375, "height": 812, "layers": []})", {}, 0 },
        1);
    first->setSnapshotURL(document.toString().toStdString());
    ASSERT_TRUE(fetchSnapshot(first, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_EQ(first->snapshot()->identifier, Identifier("s-new"));
    // A successful fetch replaces the snapshot and posts exactly one change, for the key
    // "snapshot".
    EXPECT_EQ(snapshotChanges, std::vector<QString> { "snapshot" });
}

TEST_F(AnnotationAndVersionActionsTest, TheRememberedCommitColourReadsBackOrAsNone)
{
    const auto key = VersionPreferenceKey::lastSelectedCommitColor;
    // With nothing stored, no color is read back.
    EXPECT_FALSE(lastSelectedCommitColor(settings));
    for (const QVariant& malformed :
        { QVariant(QStringLiteral("not base64 !")), QVariant(QStringLiteral("e30=")), QVariant(42),
            QVariant(QStringList { "a" }), QVariant(QStringLiteral("#zz")) }) {
        settings.setValue(key, malformed);
        // Each malformed value reads back as no color.
        EXPECT_FALSE(lastSelectedCommitColor(settings)) << malformed.toString().toStdString();
    }
    // A "#"-prefixed hexadecimal string is also read as a color; the check below expects its red
    // to be 255.
    settings.setValue(key, QStringLiteral("#80ff0000"));
    const auto hexadecimal = lastSelectedCommitColor(settings);
    ASSERT_TRUE(hexadecimal);
    EXPECT_EQ(hexadecimal->red(), 255);

    const auto color = std::make_shared<Quendle::Color>(
        Identifier::local(), std::nullopt, std::nullopt, 12, 34, 56, 1);
    // A color accepted by the server is stored, and the value read back has the green that was
    // sent.
    ASSERT_TRUE(updateCommitColor(first, color, screen, record(), context));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    const auto remembered = lastSelectedCommitColor(settings);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->green(), 34);
}
