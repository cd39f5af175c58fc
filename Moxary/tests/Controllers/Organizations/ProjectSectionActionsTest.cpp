/*
 * Checks the project section actions and the Storybook connected-component actions against the
 * Standin server. Each action applies its change to the in-memory project at once and sends one
 * request. On a refused reply it puts the project back as it was. So tests check state both before
 * and after waiting for the completion code, then the body the server received and, where it
 * matters, the project record the server stored. SetUp gives one client to the BarrelController,
 * the ProjectSectionContext and the StorybookActionContext. The recorder listens for section,
 * project-section, barrel and metadata notifications, and every test starts from a fresh
 * `weather()` project.
 */
#include "SectionTestSupport.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Organizations/Barrel+StorybookActions.h>
#include <Moxary/Controllers/Organizations/Project+SectionActions.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <Quendle/ConnectedComponent.h>
#include <Quendle/Metadata.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Version.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

using Strings = std::vector<std::string>;
using SectionPointer = std::shared_ptr<Quendle::Section>;

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const std::string weatherApp = "5f1a00000000000000000c01";
const std::string checkoutFlow = "5f1a00000000000000000c02";
const std::string onboarding = "5f1a00000000000000000c11";
const std::string forecast = "5f1a00000000000000000c12";
const std::string hourly = "5f1a00000000000000000c14";
const std::string welcomeScreen = "5f1a00000000000000000d01";
const std::string dailyScreen = "5f1a00000000000000000d02";
const QString weatherPath = QStringLiteral("/api/v2/projects/5f1a00000000000000000c01/sections");

// Captures codes by reference, so the vector must outlive every request given this callback. 0
// marks success and anything else is an error's code.
auto recordInto(std::vector<int>& codes)
{
    return [&codes](const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); };
}

// A version, identified by the identifier plus "v", is made only when a snapshot URL is given.
std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier, std::optional<std::string> snapshot = {})
{
    auto version = snapshot ? Quendle::Version::make(id(identifier + "v"), nullptr, Quendle::Date {}, {}, {}, snapshot)
                            : nullptr;
    return Quendle::Screen::make(id(identifier), identifier, "", version, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, nullptr, std::nullopt);
}

// Screens are listed by identifier only, and a given parent becomes the section's parent
// identifier.
SectionPointer makeSection(const std::string& identifier, std::vector<std::string> screens,
    std::optional<std::string> parent = std::nullopt)
{
    std::vector<Quendle::Identifier> listed;
    for (const auto& screen : screens)
        listed.push_back(id(screen));
    return std::make_shared<Quendle::Section>(id(identifier), identifier, std::nullopt, std::move(listed), std::nullopt,
        parent ? std::optional(id(*parent)) : std::nullopt);
}

// The demo project as its dashboard holds it: Onboarding (welcome), Forecast (daily) with the
// sub-section Hourly.
std::shared_ptr<Quendle::Project> weather()
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = id(weatherApp);
    Quendle::Project::Map<Quendle::Screen> screens;
    screens.emplace();
    // The third screen belongs to the project but to no section.
    for (const auto& screen : { welcomeScreen, dailyScreen, std::string("5f1a00000000000000000d09") })
        screens->emplace(id(screen), makeScreen(screen, "https://images.test/" + screen + ".png"));
    project->setScreensByIdentifier(std::move(screens));
    Quendle::Project::Map<Quendle::Section> sections;
    sections.emplace();
    for (const auto& section :
        { makeSection(onboarding, { welcomeScreen }), makeSection(forecast, { dailyScreen }), makeSection(hourly, {}, forecast) })
        sections->emplace(section->identifier, section);
    project->setSectionsByIdentifier(std::move(sections));
    // Only onboarding and forecast are roots. Hourly names forecast as parent and is listed among
    // forecast's children, so the tree is linked both ways.
    project->rootSectionIdentifiers = std::vector { id(onboarding), id(forecast) };
    project->sectionsByIdentifier()->at(id(forecast))->sectionIdentifiers = std::vector { id(hourly) };
    return project;
}

class ProjectSectionActionsTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        context.client = client.get();
        context.barrels = &barrels;
        storybook.client = client.get();
        barrels.setNetworkClient(client.get());
    }

    SectionPointer section(const std::string& identifier) const
    {
        // at() throws for a section that is not in the map, such as one an action has removed.
        return project->sectionsByIdentifier()->at(id(identifier));
    }

    QJsonObject body(const QByteArray& method, const QString& path) const
    {
        // Returns the body of the last matching request, or an empty object when none was sent.
        const auto sent = server.requests(method, path);
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.back().body).object();
    }

    QJsonArray storedSections(const std::string& project) const
    {
        // Reads the sections of the project record the server stored, which shows what the service
        // kept.
        return QJsonDocument::fromJson(server.record(QStringLiteral("project"), QString::fromStdString(project)))
            .object()[QStringLiteral("sections")]
            .toArray();
    }

    void failNext(const QByteArray& method, const QString& path)
    {
        // Scripts a 500 reply for that method and path, which the actions treat as a refusal.
        server.scriptReply(method, path, Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Broken")));
    }

    NotificationCenter center;
    BarrelController barrels { &center };
    std::unique_ptr<NetworkClient> client;
    ProjectSectionContext context { center };
    StorybookActionContext storybook { center };
    SectionNotificationRecorder recorder { center,
        { ScreenNotification::sectionDidChange, BarrelController::projectSectionsDidChangeNotification,
            BarrelNotification::didChange, BarrelNotification::metadataDidChange } };
    std::shared_ptr<Quendle::Project> project = weather();
};

TEST_F(ProjectSectionActionsTest, ARefusedCreatePutsEveryScreenBackEvenFromALocalSection)
{
    // A section still waiting for its own identifier holds the third screen.
    auto pending = makeSection(Quendle::Identifier::local().rawValue, { "5f1a00000000000000000d09" });
    // This local section sits at index 2 and holds the third screen.
    insertSection(*project, pending, 2, false, false, context);
    // The fresh section claims screens from forecast, from the pending section and from
    // onboarding.
    auto fresh = makeSection(Quendle::Identifier::local().rawValue, { dailyScreen, "5f1a00000000000000000d09", welcomeScreen });
    failNext("POST", weatherPath);
    std::vector<int> codes;
    // Creating moves every claimed screen out of its section at once, so onboarding is already
    // empty before the reply.
    createSection(project, fresh, 0, context, [&](const auto&, const auto& error) { codes.push_back(error ? 1 : 0); });
    EXPECT_TRUE(section(onboarding)->screenIdentifiers.empty());
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 1);
    // After the refusal the fresh section is gone, and each screen is back in the section it came
    // from, the local one included.
    EXPECT_FALSE(project->sectionsByIdentifier()->contains(fresh->identifier));
    EXPECT_EQ(texts(section(onboarding)->screenIdentifiers), (Strings { welcomeScreen }));
    EXPECT_EQ(texts(section(forecast)->screenIdentifiers), (Strings { dailyScreen }));
    EXPECT_EQ(texts(pending->screenIdentifiers), (Strings { "5f1a00000000000000000d09" }));
    const auto sent = body("POST", weatherPath);
    EXPECT_EQ(sent[QStringLiteral("index")].toInt(), 0);
    // A local identifier is not sent. The body carries index 0 and all three screens.
    EXPECT_FALSE(sent.contains(QStringLiteral("_id")));
    EXPECT_EQ(sent[QStringLiteral("screens")].toArray().size(), 3);
}

TEST_F(ProjectSectionActionsTest, ACreatedSectionTakesTheServiceIdentifierInTheTree)
{
    // A local section to be created under forecast.
    auto fresh = makeSection(Quendle::Identifier::local().rawValue, {}, forecast);
    std::optional<Quendle::Identifier> given;
    // Index 5 is past forecast's single child, so the new section ends up last among its children.
    createSection(project, fresh, 5, context, [&](const auto& identifier, const auto& error) {
        EXPECT_FALSE(error);
        given = identifier;
    });
    ASSERT_TRUE(waitUntil([&] { return given.has_value(); }));
    // The fresh object itself takes the identifier the service returned, and both the parent's
    // child list and the map use it.
    EXPECT_EQ(fresh->identifier, *given);
    EXPECT_EQ(section(forecast)->sectionIdentifiers->back(), *given);
    EXPECT_TRUE(project->sectionsByIdentifier()->contains(*given));
    // The parent is sent, and the stored project then has four sections.
    EXPECT_EQ(body("POST", weatherPath)[QStringLiteral("parent")].toString(), QString::fromStdString(forecast));
    EXPECT_EQ(storedSections(weatherApp).size(), 4);
}

TEST_F(ProjectSectionActionsTest, RenamingSendsOneKeyAndAnUnchangedNameNothing)
{
    std::vector<int> codes;
    // An unchanged name returns false and sends nothing, so codes stays empty until the rename
    // below.
    EXPECT_FALSE(updateSection(project, section(onboarding), section(onboarding)->name, context, recordInto(codes)));
    updateSection(project, section(onboarding), "Welcome", context, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    const QString path = QStringLiteral("/api/projects/5f1a00000000000000000c01/sections/") + QString::fromStdString(onboarding);
    // The PUT carries only the name key, and the server stores the new name.
    EXPECT_EQ(body("PUT", path), (QJsonObject { { QStringLiteral("name"), QStringLiteral("Welcome") } }));
    EXPECT_EQ(storedSections(weatherApp)[0][QStringLiteral("name")].toString(), QStringLiteral("Welcome"));

    // A refused description comes back, and the notification says who changed it.
    failNext("PUT", path);
    updateSectionDescription(project, section(onboarding), "First run", context, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_FALSE(section(onboarding)->description);
    EXPECT_EQ(recorder.all.back().source, ChangeSource::api);

    // An identifier is one path segment however it reads.
    auto odd = makeSection("a/b", {});
    // The section is added only locally, so the service does not know it.
    insertSection(*project, odd, 0, false, false, context);
    updateSection(project, odd, "Odd", context, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 3; }));
    // The slash in the identifier is sent as %2F rather than splitting the path.
    EXPECT_TRUE(server.requestLog().back().encodedPath.endsWith(QStringLiteral("/sections/a%2Fb")));
    EXPECT_EQ(odd->name, "a/b"); // the service knew no such section
}

TEST_F(ProjectSectionActionsTest, MovingASectionSendsItsNewPlaceAndNeverBelowItself)
{
    std::vector<int> codes;
    // Onboarding is already first at the root, so this is no move and returns false.
    EXPECT_FALSE(moveSection(project, section(onboarding), 0, std::nullopt, context, recordInto(codes)));
    // A section cannot go below its own child or below itself. Both calls return false, and no
    // request is sent for any of the three.
    EXPECT_FALSE(moveSection(project, section(forecast), 0, id(hourly), context, recordInto(codes)));
    EXPECT_FALSE(moveSection(project, section(forecast), 0, id(forecast), context, recordInto(codes)));
    EXPECT_TRUE(server.requestLog().isEmpty());

    failNext("PUT", weatherPath + QStringLiteral("/order"));
    // The move applies at once: onboarding becomes forecast's first child and leaves the root
    // list.
    moveSection(project, section(onboarding), 0, id(forecast), context, recordInto(codes));
    EXPECT_EQ(texts(*section(forecast)->sectionIdentifiers), (Strings { onboarding, hourly }));
    EXPECT_EQ(texts(*project->rootSectionIdentifiers), (Strings { forecast }));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    // After the refusal onboarding is back in its old root place, with no parent.
    EXPECT_EQ(texts(*project->rootSectionIdentifiers), (Strings { onboarding, forecast }));
    EXPECT_EQ(texts(*section(forecast)->sectionIdentifiers), (Strings { hourly }));
    EXPECT_FALSE(section(onboarding)->parentSectionIdentifier);
    // The body names the moved sections, the target index under "to" and the new parent.
    EXPECT_EQ(body("PUT", weatherPath + QStringLiteral("/order")),
        (QJsonObject { { QStringLiteral("sections"), QJsonArray { QString::fromStdString(onboarding) } },
            { QStringLiteral("to"), 0 }, { QStringLiteral("parent"), QString::fromStdString(forecast) } }));

    // The same index under another parent is a move.
    moveSection(project, section(hourly), 0, std::nullopt, context, recordInto(codes));
    // After the restore, hourly sits at index 0 under forecast, and moving it to root index 0
    // succeeds and puts it first.
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_EQ(texts(*project->rootSectionIdentifiers), (Strings { hourly, onboarding, forecast }));
}

TEST_F(ProjectSectionActionsTest, ARefusedScreenMoveTakesTheScreensBackWhereTheyWere)
{
    const auto& screens = *project->screensByIdentifier();
    std::vector<int> codes;
    // The third screen belongs to no section, and this move returns false.
    EXPECT_FALSE(moveScreens(project, { screens.at(id("5f1a00000000000000000d09")) }, 0, section(hourly), context,
        recordInto(codes)));
    const QString path = QStringLiteral("/api/v3/projects/5f1a00000000000000000c01/sections/") + QString::fromStdString(hourly)
        + QStringLiteral("/screens");
    failNext("PUT", path);
    // Both screens land in hourly before the reply.
    moveScreens(project, { screens.at(id(welcomeScreen)), screens.at(id(dailyScreen)) }, 0, section(hourly), context,
        recordInto(codes));
    EXPECT_EQ(section(hourly)->screenIdentifiers.size(), 2u);
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    // After the refusal hourly is empty again, and each screen is back in its old section.
    EXPECT_TRUE(section(hourly)->screenIdentifiers.empty());
    EXPECT_EQ(texts(section(onboarding)->screenIdentifiers), (Strings { welcomeScreen }));
    EXPECT_EQ(texts(section(forecast)->screenIdentifiers), (Strings { dailyScreen }));
    const auto sent = body("PUT", path);
    // The body lists both screens and the target index.
    EXPECT_EQ(sent[QStringLiteral("items")].toArray().size(), 2);
    EXPECT_EQ(sent[QStringLiteral("index")].toInt(), 0);
}

TEST_F(ProjectSectionActionsTest, ARefusedDeleteBringsBackTheWholeSubtreeAndItsScreens)
{
    const auto forecastSection = section(forecast);
    const auto hourlySection = section(hourly);
    // Gives hourly the third screen, so the subtree holds screens at two levels.
    hourlySection->screenIdentifiers = { id("5f1a00000000000000000d09") };
    const QString path = weatherPath + QStringLiteral("/") + QString::fromStdString(forecast);
    failNext("DELETE", path);
    std::vector<int> codes;
    // Deleting forecast drops it and hourly at once and hands their screens, daily and the third,
    // to onboarding.
    deleteSection(project, forecastSection, context, recordInto(codes));
    EXPECT_EQ(project->sectionsByIdentifier()->size(), 1u);
    EXPECT_EQ(section(onboarding)->screenIdentifiers.size(), 3u); // handed to the section before
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    // After the refusal both sections, the root order and every screen list are restored, and the
    // DELETE carried no body.
    EXPECT_EQ(project->sectionsByIdentifier()->size(), 3u);
    EXPECT_EQ(texts(*project->rootSectionIdentifiers), (Strings { onboarding, forecast }));
    EXPECT_EQ(texts(section(onboarding)->screenIdentifiers), (Strings { welcomeScreen }));
    EXPECT_EQ(texts(forecastSection->screenIdentifiers), (Strings { dailyScreen }));
    EXPECT_EQ(texts(hourlySection->screenIdentifiers), (Strings { "5f1a00000000000000000d09" }));
    EXPECT_TRUE(server.requests("DELETE", path).back().body.isEmpty());

    // This delete succeeds, and the stored project keeps one section.
    deleteSection(project, forecastSection, context, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_EQ(storedSections(weatherApp).size(), 1);
}

TEST_F(ProjectSectionActionsTest, ATransferWhoseSourceWentAwayStillAnswersOnce)
{
    auto target = std::make_shared<Quendle::Project>();
    target->identifier = id(checkoutFlow);
    // The 204 reply is delayed by 200 ms, long enough for the test to drop the project first.
    server.scriptReply("POST", weatherPath + QStringLiteral("/") + QString::fromStdString(forecast) + QStringLiteral("/transfer"),
        Standin::ScriptedReply { .status = 204, .body = {}, .headers = {}, .delayMilliseconds = 200 });
    std::vector<int> codes;
    transferSection(project, section(forecast), target, context, recordInto(codes));
    // Drops the test's reference to the source project while the transfer is in flight.
    project.reset();
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    // The completion still comes, with an error code.
    EXPECT_NE(codes.back(), 0);
    // A predicate that never holds makes waitUntil use up its whole 300 timeout, past the reply
    // delay, so a second answer would show up in codes.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(ProjectSectionActionsTest, ATransferIntoAnEmptyProjectMovesScreensAndSetsItsThumbnail)
{
    auto target = std::make_shared<Quendle::Project>();
    target->identifier = id(checkoutFlow);
    // The target starts with empty section and screen maps and an empty root list.
    target->setSectionsByIdentifier(Quendle::Project::Map<Quendle::Section>(std::in_place));
    target->setScreensByIdentifier(Quendle::Project::Map<Quendle::Screen>(std::in_place));
    target->rootSectionIdentifiers = std::vector<Quendle::Identifier> {};
    // Adds the target to the personal project list held by barrels.
    auto lists = barrels.projectsBySource();
    lists[BarrelSource::personal()].push_back(target);
    barrels.setProjectsBySource(std::move(lists));

    std::vector<int> codes;
    const auto moved = section(forecast);
    transferSection(project, moved, target, context, recordInto(codes));
    // The section leaves the source project as soon as the transfer is sent.
    EXPECT_FALSE(project->sectionsByIdentifier()->contains(id(forecast)));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.back(), 0);
    // On success forecast becomes a root of the target. Its child hourly and its daily screen come
    // with it, and the screen leaves the source project.
    EXPECT_EQ(texts(*target->rootSectionIdentifiers), (Strings { forecast }));
    EXPECT_TRUE(target->sectionsByIdentifier()->contains(id(hourly)));
    EXPECT_TRUE(target->screensByIdentifier()->contains(id(dailyScreen)));
    EXPECT_FALSE(project->screensByIdentifier()->contains(id(dailyScreen)));
    EXPECT_EQ(texts(moved->screenIdentifiers), (Strings { dailyScreen }));
    // The body names the target project under targetPid.
    EXPECT_EQ(body("POST", weatherPath + QStringLiteral("/") + QString::fromStdString(forecast) + QStringLiteral("/transfer")),
        (QJsonObject { { QStringLiteral("targetPid"), QString::fromStdString(checkoutFlow) } }));
    // The target's thumbnail request may arrive after the completion, so the test waits for it on
    // its own. It carries the moved daily screen's snapshot URL.
    ASSERT_TRUE(waitUntil([&] {
        return !server.requests("PUT", QStringLiteral("/api/projects/5f1a00000000000000000c02/thumbnail")).isEmpty();
    }));
    EXPECT_EQ(body("PUT", QStringLiteral("/api/projects/5f1a00000000000000000c02/thumbnail"))[QStringLiteral("thumbnail")]
                  .toString(),
        QStringLiteral("https://images.test/5f1a00000000000000000d02.png"));
}

std::shared_ptr<Quendle::ConnectedComponent> storyComponent(
    std::optional<std::string> identifier, const std::string& component, const std::string& story)
{
    // A Storybook connection whose URL and metadata name the story. A nullopt identifier marks a
    // component the service has not created yet.
    Quendle::ConnectedComponent::Connection connection;
    connection.kind = Quendle::ConnectedComponent::Connection::Kind::storybook;
    connection.url = "https://storybook.test/?path=" + story;
    connection.metadata = Quendle::ConnectedComponent::Connection::Metadata { { "story", story } };
    return Quendle::ConnectedComponent::create(identifier ? std::optional(id(*identifier)) : std::nullopt,
        id(component), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, { connection });
}

TEST_F(ProjectSectionActionsTest, BulkConnectedComponentChangesTakeTheServiceIdentifiersOrComeBack)
{
    const QString bulk = QStringLiteral("/api/v3/projects/5f1a00000000000000000c01/connectedcomponents/items/bulk");
    // kept and stale carry service identifiers and are in the project.
    auto kept = storyComponent("5f1a0000000000000000cc01", "k1", "Kept");
    auto stale = storyComponent("5f1a0000000000000000cc02", "k2", "Stale");
    project->setConnectedComponents(std::vector { kept, stale });
    // first and twin have equal content and no identifier. local has a local identifier and is not
    // in the project list.
    auto first = storyComponent(std::nullopt, "k3", "Button");
    auto twin = storyComponent(std::nullopt, "k3", "Button");
    auto local = storyComponent(Quendle::Identifier::local().rawValue, "k4", "Local");

    failNext("POST", bulk);
    std::vector<int> codes;
    // Adds first and removes stale and local at once, leaving kept and first.
    updateConnectedComponents(project, { first }, { stale, local }, storybook, recordInto(codes));
    EXPECT_EQ(project->connectedComponents()->size(), 2u); // kept and first
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(*project->connectedComponents(), (std::vector { kept, stale })); // the removed one at the end
    // The bulk body holds a create for first and, by _id, a delete for stale.
    const auto items = body("POST", bulk)[QStringLiteral("items")].toArray();
    ASSERT_EQ(items.size(), 2); // the local component is not the service's to delete
    EXPECT_EQ(items[0][QStringLiteral("operation")].toString(), QStringLiteral("create"));
    EXPECT_EQ(items[1][QStringLiteral("_id")].toString(), QStringLiteral("5f1a0000000000000000cc02"));

    // first and twin are created together. Each gets its own identifier, so equal content does not
    // merge them.
    updateConnectedComponents(project, { first, twin }, {}, storybook, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes.back(), 0);
    ASSERT_TRUE(first->identifier());
    ASSERT_TRUE(twin->identifier());
    EXPECT_NE(*first->identifier(), *twin->identifier());
}

TEST_F(ProjectSectionActionsTest, ARefusedRemovalOfConnectedComponentsPutsThemBackInPlace)
{
    const QString path = QStringLiteral("/api/v3/projects/5f1a00000000000000000c01/connectedcomponents");
    auto a = storyComponent("5f1a0000000000000000cc01", "k1", "A");
    auto b = storyComponent("5f1a0000000000000000cc02", "k2", "B");
    project->setConnectedComponents(std::vector { a, b });
    auto metadata = std::make_shared<Quendle::Metadata>(Quendle::Metadata::Storybook { "https://storybook.test/" });

    std::vector<int> codes;
    // The metadata PUT sends an empty items array along with the Storybook URL under metadata.
    updateConnectedComponentsMetadata(project, metadata, storybook, recordInto(codes));
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(body("PUT", path), (QJsonObject { { QStringLiteral("items"), QJsonArray() },
                                     { QStringLiteral("metadata"),
                                         QJsonObject { { QStringLiteral("storybook"),
                                             QJsonObject { { QStringLiteral("url"), QStringLiteral("https://storybook.test/") } } } } } }));

    failNext("DELETE", path);
    // Clearing applies at once: the metadata is dropped and the component list is emptied before
    // the reply.
    deleteConnectedComponents(project, storybook, recordInto(codes));
    EXPECT_FALSE(project->metadata);
    EXPECT_TRUE(project->connectedComponents()->empty());
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }));
    // After the refusal the same metadata object and both components are back in their old order,
    // and the DELETE carried no body.
    EXPECT_EQ(project->metadata, metadata);
    EXPECT_EQ(*project->connectedComponents(), (std::vector { a, b }));
    EXPECT_TRUE(server.requests("DELETE", path).back().body.isEmpty());
}

} // namespace
