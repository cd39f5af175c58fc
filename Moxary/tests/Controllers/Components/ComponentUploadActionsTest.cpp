/*
 * Drives the component upload and version-creation actions against the scripted server, then
 * checks what reaches the model, the notification center and the request log. The fixture decodes
 * the styleguide barrel from the server's own stored record, so the model and the server start out
 * alike. It then clears the request log, so each test sees only its own requests. Every action
 * completion is pushed into outcomes, nothing for success and an error code otherwise, and tests
 * block on the event loop until the expected count arrives before they check anything. Helpers
 * look up sections and components by raw identifier across all of the barrel's sections.
 */
#include <Moxary/Controllers/Components/Barrel+ComponentSectionModelUpdates.h>
#include <Moxary/Controllers/Components/Component+VersionActions.h>
#include <Moxary/Controllers/Components/ComponentNotifications.h>
#include <Moxary/Controllers/Components/ComponentSection+ComponentActions.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/NotificationRecorder.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Styleguide.h>
#include <Quendle/Version.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ComponentActions;
using Quendle::Identifier;

namespace {

// The seed's "Personal Palette": Buttons (Primary, Secondary, Ghost; group Small with Small
// Primary), Inputs (Text Field) and Badges (empty), owned by Ada.
const QString palette = QStringLiteral("5f1a00000000000000000h02");
// Section that every upload test places components into; the version tests also build their
// request path from it.
const std::string buttons = "5f1a00000000000000000p31";
// Component in that section whose versions the version tests create.
const std::string primary = "5f1a00000000000000000p41";

// Version and snapshot both carry local identifiers, so a test can tell that the service's reply
// was adopted when they turn non-local. The optional URL becomes the snapshot's URL, which the
// thumbnail test reads back.
std::shared_ptr<Quendle::Version> localVersion(std::optional<std::string> url = std::nullopt)
{
    auto snapshot = Quendle::Snapshot::make(Identifier::local(), {}, std::move(url), std::nullopt,
        {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    return Quendle::Version::make(Identifier::local(), snapshot, {});
}

// The optional request properties pair an upload key with a position in that upload, e.g. {
// "upload-7", 1 } is the second member of upload "upload-7". A component without them takes part
// in no upload and is sent without a request-id header.
std::shared_ptr<Quendle::Component> localComponent(const std::string& name,
    std::optional<Quendle::VersionCollection::RequestProperties> upload = std::nullopt,
    std::optional<std::string> snapshotURL = std::nullopt)
{
    auto component = Quendle::Component::create(Identifier::local(), name, "",
        localVersion(std::move(snapshotURL)), std::nullopt, std::nullopt, std::nullopt, nullptr,
        std::nullopt);
    component->setRequestProperties(std::move(upload));
    return component;
}

// Returns names in section order; a section whose component list is unset yields an empty vector
// through value_or instead of failing.
std::vector<std::string> namesOf(const Quendle::ComponentSection& section)
{
    std::vector<std::string> names;
    for (const auto& each : section.components().value_or(Quendle::ComponentSection::Components {}))
        names.push_back(each->name());
    return names;
}

class ComponentUploadActionsTest : public Testing::StandinTest
{
protected:
    // The order matters: the client and token exist before any action runs, and the request log is
    // cleared last so that nothing done during setup is counted by later requests or requestLog
    // checks.
    void SetUp() override
    {
        StandinTest::SetUp();
        client = makeClient();
        session->token
            = QString::fromUtf8(server.issueToken(QStringLiteral("5f1a00000000000000000a01")));
        const QByteArray json = server.record(QStringLiteral("styleguide"), palette);
        // Decoded from the same JSON the server keeps, so the server record and this barrel agree
        // on every identifier and name before a test starts.
        barrel = Quendle::decodeJson<std::shared_ptr<Quendle::Styleguide>>(
            std::string_view(json.constData(), std::size_t(json.size())));
        server.clearRequestLog();
    }

    ModelActionEnvironment environment() { return { *client, center, nullptr }; }
    // Unlike environment(), the context also carries the thumbnail hook, so version actions can
    // report picture changes into thumbnails.
    ModelActionContext context()
    {
        ModelActionContext context;
        context.client = client.get();
        context.center = &center;
        context.updateThumbnail = thumbnail();
        return context;
    }
    // Each completion as nothing (success) or the error's code.
    ActionCompletion record()
    {
        // Captures this, so the completion must not outlive the fixture; each call appends exactly
        // one entry.
        return [this](const std::optional<Error>& error) {
            outcomes.push_back(error ? std::optional<int>(error->code()) : std::nullopt);
        };
    }
    // Counts are cumulative: after three completions a test waits for outcomes.size() + 1, which
    // is 4, to see the next one. A false result, which callers assert on, means the wait gave up
    // before that many completions arrived.
    bool waitForCompletions(std::size_t count)
    {
        return Testing::waitUntil([&] { return outcomes.size() >= count; });
    }
    ThumbnailChange thumbnail()
    {
        // Stores the raw barrel pointer so tests can compare it with barrel.get() without keeping
        // the barrel alive.
        return [this](const std::shared_ptr<Quendle::Barrel>& changed, const QUrl& url) {
            thumbnails.push_back({ changed.get(), url.toString().toStdString() });
        };
    }
    std::shared_ptr<Quendle::ComponentSection> find(const std::string& identifier) const
    {
        // Covers every section the barrel holds, not only top-level ones; returns nullptr when no
        // section has that identifier.
        for (const auto& section : BarrelComponentSections::allComponentSections(*barrel)) {
            if (section->identifier().rawValue == identifier)
                return section;
        }
        return nullptr;
    }
    QString path(const QString& rest) const
    {
        return QStringLiteral("/api/styleguides/") + palette + rest;
    }
    // For buttons this yields /api/v2/styleguides/, then palette, then /componentSections/, then
    // buttons, then /components: the path that component creations are posted to.
    QString uploadPath(const std::string& section) const
    {
        return QStringLiteral("/api/v2/styleguides/") + palette
            + QStringLiteral("/componentSections/") + QString::fromStdString(section)
            + QStringLiteral("/components");
    }
    // The component names the stand-in keeps in one top-level section.
    QStringList storedNames(const std::string& section) const
    {
        // Reads the server's stored record rather than the model, so it shows the order in which
        // the service accepted components, which can differ from the model's order.
        const QJsonObject record
            = QJsonDocument::fromJson(server.record(QStringLiteral("styleguide"), palette))
                  .object();
        QStringList names;
        for (const QJsonValue& each : record.value("componentSections").toArray()) {
            if (each["_id"].toString().toStdString() != section)
                continue;
            for (const QJsonValue& component : each["components"].toArray())
                names << component["name"].toString();
        }
        return names;
    }
    std::shared_ptr<Quendle::Component> component(const std::string& identifier) const
    {
        // Searches the components of all sections; returns nullptr when nothing matches.
        for (const auto& each : BarrelComponentSections::allComponents(*barrel)) {
            if (each->identifier().rawValue == identifier)
                return each;
        }
        return nullptr;
    }

    NotificationCenter center;
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Styleguide> barrel;
    // One entry per completion in arrival order: nothing for success, otherwise the error's code.
    std::vector<std::optional<int>> outcomes;
    // One entry per thumbnail change reported by either the creation hook or the context's hook.
    std::vector<std::pair<const Quendle::Barrel*, std::string>> thumbnails;
};

} // namespace

TEST_F(ComponentUploadActionsTest, AnUploadKeepsItsOrderWhateverOrderTheRepliesArriveIn)
{
    const auto section = find(buttons);
    // Three members of one upload at positions 0 to 2, plus one component outside any upload.
    const auto first = localComponent("Upload 0", { { "upload-7", 0 } });
    const auto second = localComponent("Upload 1", { { "upload-7", 1 } });
    const auto third = localComponent("Upload 2", { { "upload-7", 2 } });
    const auto loose = localComponent("Loose");
    // The replies come 2, 0, 1; a component of no upload last.
    for (const auto& each : { third, first, second, loose }) {
        SCOPED_TRACE(each->name());
        ASSERT_TRUE(createComponent(section, each, environment(), record(), thumbnail()));
        // Nothing changes before the service accepted.
        EXPECT_TRUE(each->identifier().isLocal());
        EXPECT_EQ(each->section(), nullptr);
        // Waits for one completion beyond those already recorded, which is this component's.
        ASSERT_TRUE(waitForCompletions(outcomes.size() + 1));
        EXPECT_EQ(outcomes.back(), std::nullopt);
        EXPECT_FALSE(each->identifier().isLocal());
        EXPECT_FALSE(each->latestVersion()->identifier().isLocal());
        EXPECT_FALSE(each->latestVersion()->snapshot()->identifier.isLocal());
    }
    // The model places upload members by position, giving 0, 1, 2 even though 2 arrived first, and
    // appends the component with no upload after them.
    EXPECT_EQ(namesOf(*section),
        (std::vector<std::string> {
            "Primary", "Secondary", "Ghost", "Upload 0", "Upload 1", "Upload 2", "Loose" }));
    // The server keeps arrival order, which shows that the model's order is not copied from the
    // service.
    EXPECT_EQ(storedNames(buttons),
        (QStringList {
            "Primary", "Secondary", "Ghost", "Upload 2", "Upload 0", "Upload 1", "Loose" }));

    const auto requests = server.requests("POST", uploadPath(buttons));
    // One POST per component: the first three carry the shared upload key as a header, and the one
    // without an upload carries none.
    ASSERT_EQ(requests.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(requests.at(i).header("Moxary-Request-Id"), "upload-7");
    EXPECT_FALSE(requests.at(3).hasHeader("Moxary-Request-Id"));
    const QJsonObject body = QJsonDocument::fromJson(requests.at(0).body).object();
    // The first request is the first one sent, Upload 2, and the local identifier is left out of
    // its body.
    EXPECT_EQ(body.value("name").toString(), "Upload 2");
    EXPECT_FALSE(body.contains("_id"));
    // A non-empty styleguide keeps its picture.
    EXPECT_TRUE(thumbnails.empty());
}

TEST_F(ComponentUploadActionsTest, ARefusedOrNamelessCreationLeavesTheComponentOutside)
{
    Standin::ScriptedReply nameless;
    nameless.status = 201;
    // Accepted status, but the body has no _id, which the action reports with findingFailedCode.
    nameless.body = R"({"name": "Upload", "latestVersion": null})";
    Standin::ScriptedReply malformed;
    malformed.status = 201;
    // An _id that is a number rather than a string; the test checks only that some error is
    // reported.
    malformed.body = R"({"_id": 42})";
    struct Case
    {
        const char* name;
        Standin::ScriptedReply reply;
        std::optional<int> code; // nothing: any error
    };
    const Case cases[] = {
        { "refused", Standin::ScriptedReply::error(500, "Unavailable", "Try again later."),
            std::nullopt },
        { "reply without an identifier", nameless, Error::findingFailedCode },
        { "identifier of the wrong type", malformed, std::nullopt },
    };
    const auto section = find(buttons);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that waitForCompletions(1) and outcomes.front() refer to this
        // case alone.
        outcomes.clear();
        // Scripted before each creation so that this case's reply answers the single POST.
        server.scriptReply("POST", uploadPath(buttons), c.reply);
        const auto upload = localComponent("Upload", { { "upload-8", 0 } });
        ASSERT_TRUE(createComponent(section, upload, environment(), record(), thumbnail()));
        ASSERT_TRUE(waitForCompletions(1));
        ASSERT_TRUE(outcomes.front().has_value());
        if (c.code) {
            EXPECT_EQ(*outcomes.front(), *c.code);
        }
        // In all three cases the component keeps its local identifier and gets no section, and the
        // section still holds only the three decoded names.
        EXPECT_TRUE(upload->identifier().isLocal());
        EXPECT_EQ(upload->section(), nullptr);
        EXPECT_EQ(
            namesOf(*section), (std::vector<std::string> { "Primary", "Secondary", "Ghost" }));
    }
}

TEST_F(ComponentUploadActionsTest, ASentCreationCompletesAfterItsSectionWentAway)
{
    // Holds the reply back long enough for the barrel to be released before the answer is handled.
    server.scriptReply("POST", uploadPath(buttons), Standin::ScriptedReply::stall(300));
    const auto upload = localComponent("Upload", { { "upload-9", 0 } });
    ASSERT_TRUE(createComponent(find(buttons), upload, environment(), record(), thumbnail()));
    // Signing out drops the loaded barrel while the import still waits for the reply.
    barrel.reset();
    ASSERT_TRUE(waitForCompletions(1));
    // The reply arrives with nowhere to place the component, so the completion reports
    // findingFailedCode and the component stays without a section.
    EXPECT_EQ(outcomes, (std::vector<std::optional<int>> { Error::findingFailedCode }));
    EXPECT_EQ(upload->section(), nullptr);
}

TEST_F(ComponentUploadActionsTest, NothingIsSentForASectionWithoutBarrel)
{
    // A section created with a null barrel.
    const auto orphan = Quendle::ComponentSection::create(Identifier("5f1a00000000000000000p99"),
        "Orphan", std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // createComponent refuses synchronously: it returns false and sends no request. Unlike a
    // failed reply, the completion is never called, so outcomes stays empty.
    EXPECT_FALSE(
        createComponent(orphan, localComponent("Upload"), environment(), record(), thumbnail()));
    EXPECT_TRUE(server.requestLog().isEmpty());
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(ComponentUploadActionsTest, TheFirstComponentOfAnEmptyStyleguideBecomesItsPicture)
{
    // Emptying every section and dropping the thumbnail URL makes the styleguide count as empty.
    for (const auto& section : BarrelComponentSections::allComponentSections(*barrel))
        section->setComponents(Quendle::ComponentSection::Components {});
    barrel->thumbnailURL.reset();
    const auto section = find(buttons);
    // This first component carries a snapshot URL; its accepted creation should be reported as the
    // barrel's new picture.
    ASSERT_TRUE(createComponent(section,
        localComponent("First", std::nullopt, "https://cdn.example.com/first.png"), environment(),
        record(), thumbnail()));
    ASSERT_TRUE(waitForCompletions(1));
    // Sent after the first was placed: the styleguide is no longer empty.
    ASSERT_TRUE(createComponent(section,
        localComponent("Second", std::nullopt, "https://cdn.example.com/second.png"), environment(),
        record(), thumbnail()));
    ASSERT_TRUE(waitForCompletions(2));
    // Both creations succeed, yet only the first reported a thumbnail change, for this barrel and
    // with the first snapshot's URL.
    EXPECT_EQ(outcomes, (std::vector<std::optional<int>> { std::nullopt, std::nullopt }));
    EXPECT_EQ(thumbnails,
        (std::vector<std::pair<const Quendle::Barrel*, std::string>> {
            { barrel.get(), "https://cdn.example.com/first.png" } }));
}

TEST_F(ComponentUploadActionsTest, ANewVersionSetsItsVariantOnlyOnceAccepted)
{
    struct Case
    {
        const char* name;
        bool withVariant;
        bool refused;
    };
    // The cases run in sequence on the same component; only the first one ends up applying a
    // variant.
    const Case cases[] = {
        { "with a variant", true, false },
        { "without a variant", false, false },
        { "refused", true, true },
    };
    // Version creation is posted on the v1 path, under the section and the component.
    const QString versions = path(QStringLiteral("/componentSections/")
        + QString::fromStdString(buttons) + QStringLiteral("/components/")
        + QString::fromStdString(primary) + QStringLiteral("/versions"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        server.clearRequestLog();
        // before is captured again in each case because an earlier case may have changed the
        // variant.
        const auto target = component(primary);
        const auto before = target->variant();
        // Records only componentDidChange posts, and only for the duration of this case.
        Testing::NotificationRecorder recorder(
            center, { ComponentNotification::componentDidChange });
        std::shared_ptr<Quendle::Component::Variant> variant;
        // A variant with one property; its identifier and value reappear in the request body
        // checked below.
        if (c.withVariant)
            variant = Quendle::Component::Variant::create(
                { std::make_shared<Quendle::Component::Variant::Property>(
                    Identifier("5f1a00000000000000000q01"), "Size", "Large") });
        if (c.refused)
            server.scriptReply("POST", versions,
                Standin::ScriptedReply::error(500, "Unavailable", "Try again later."));
        const auto version = localVersion();
        ASSERT_TRUE(createComponentVersion(target, version, std::string("Hover"),
            std::string("artboard-1"), variant, record(), context()));
        // The call returns before any reply arrives, and neither the variant nor any notification
        // has changed yet.
        EXPECT_EQ(target->variant(), before);
        EXPECT_TRUE(recorder.posted.empty());
        ASSERT_TRUE(waitForCompletions(1));

        EXPECT_EQ(outcomes.front().has_value(), c.refused);
        // The variant is set only when one was given and the service accepted the version; in the
        // refused case, for example, applied is false and the variant stays as it was.
        const bool applied = c.withVariant && !c.refused;
        EXPECT_EQ(target->variant(), applied ? variant : before);
        // The version list announces its own changes; the variant is announced once, here.
        std::vector<const void*> variantChanges;
        // Keeps only notifications whose key paths are exactly the variant key path, so changes
        // posted for the version list are ignored.
        for (const auto& notification : recorder.posted) {
            if (ModelChangeNotification::keyPaths(notification)
                == QStringList { ComponentKeyPath::variant })
                variantChanges.push_back(notification.object);
        }
        EXPECT_EQ(variantChanges,
            applied ? std::vector<const void*> { target.get() } : std::vector<const void*> {});
        const auto sent = server.requests("POST", versions);
        // Exactly one POST per case, refused or not, because the log is cleared at the top of the
        // loop.
        ASSERT_EQ(sent.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(sent.front().body).object();
        EXPECT_EQ(body.value("name").toString(), "Hover");
        EXPECT_EQ(body.value("sourceId").toString(), "artboard-1");
        // A variant is sent as values, one object per property holding propertyId and value;
        // without a variant the key is absent.
        if (c.withVariant)
            EXPECT_EQ(body.value("variant").toObject().value("values").toArray(),
                (QJsonArray { QJsonObject {
                    { "propertyId", "5f1a00000000000000000q01" }, { "value", "Large" } } }));
        else
            EXPECT_FALSE(body.contains("variant"));
        // The version takes the service's identifier only when the creation is accepted.
        if (!c.refused) {
            EXPECT_FALSE(version->identifier().isLocal());
        }
    }
}

TEST_F(ComponentUploadActionsTest, ASentVersionCompletesAfterItsComponentWentAway)
{
    const QString versions = path(QStringLiteral("/componentSections/")
        + QString::fromStdString(buttons) + QStringLiteral("/components/")
        + QString::fromStdString(primary) + QStringLiteral("/versions"));
    // The stalled reply lets the component and the barrel be released while the request is still
    // pending.
    server.scriptReply("POST", versions, Standin::ScriptedReply::stall(300));
    auto target = component(primary);
    auto variant = Quendle::Component::Variant::create({});
    ASSERT_TRUE(createComponentVersion(
        target, localVersion(), std::nullopt, std::nullopt, variant, record(), context()));
    // Drops the test's references before the reply arrives; the completion still comes and reports
    // success.
    target.reset();
    barrel.reset();
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(outcomes, (std::vector<std::optional<int>> { std::nullopt }));
}

TEST_F(ComponentUploadActionsTest, AVersionOfAComponentOutsideEverySectionIsNotSent)
{
    // Its section (or the barrel caches) went away: the upload ends with an error, the program
    // goes on.
    const auto detached = localComponent("Detached");
    // createComponentVersion returns false without sending anything. Unlike createComponent with
    // an orphan section, it still calls the completion once, with an error, before returning.
    EXPECT_FALSE(createComponentVersion(detached, localVersion(), std::nullopt, std::nullopt,
        Quendle::Component::Variant::create({}), record(), context()));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes.front().has_value());
    // The variant that was passed is not applied.
    EXPECT_EQ(detached->variant(), nullptr);
    EXPECT_TRUE(server.requestLog().isEmpty());
}
