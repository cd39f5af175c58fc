/*
 * Exercises the component-section actions against a scripted test server. Each check looks at the
 * local change the action makes before its request, the JSON body it sends, the tree the server
 * stores afterwards, and the rollback when a reply is refused. The fixture reloads the palette
 * from the server's record before each scenario. Every completion pushes its error code into
 * `codes`, and waitForCompletion spins the event loop until a code appears. An action that finds
 * nothing to do returns false and sends no request, so several tests assert false before scripting
 * anything.
 */
#include <Moxary/Controllers/Components/Barrel+ComponentSectionActions.h>
#include <Moxary/Controllers/Components/Barrel+ComponentSectionModelUpdates.h>
#include <Moxary/Controllers/Components/ComponentSection+ComponentActions.h>
#include <Moxary/Controllers/Components/ComponentSection+VariantActions.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ComponentSectionActions;
using Quendle::Identifier;
using Section = std::shared_ptr<Quendle::ComponentSection>;

namespace {

// The seed's "Personal Palette": Buttons (Primary, Secondary, Ghost; group Small with Small
// Primary), Inputs (Text Field) and Badges (empty), owned by Ada.
const QString palette = QStringLiteral("5f1a00000000000000000h02");
// Identifiers of the palette's sections, with small nested under buttons; lookups compare these
// against each object's raw identifier.
const std::string buttons = "5f1a00000000000000000p31";
const std::string small = "5f1a00000000000000000p32";
const std::string inputs = "5f1a00000000000000000p33";
const std::string badges = "5f1a00000000000000000p34";
// Identifiers of two components that start out in buttons, first and third in its list.
const std::string primary = "5f1a00000000000000000p41";
const std::string ghost = "5f1a00000000000000000p43";

// Flattens a pointer to a list of shared objects into their raw identifiers. A null pointer yields
// an empty vector, so an absent list and an empty list compare alike.
std::vector<std::string> identifiers(const auto& list)
{
    std::vector<std::string> result;
    if (list) {
        for (const auto& each : *list)
            result.push_back(each->identifier().rawValue);
    }
    return result;
}

// Fixture shared by the action tests; `barrel` is the decoded palette the actions mutate, and
// `codes` collects one entry per completion.
class ComponentSectionActionsTest : public Testing::StandinTest
{
protected:
    // Order matters: the base setup comes first, then the client is made, and only then can load()
    // read the record and issue a token.
    void SetUp() override
    {
        StandinTest::SetUp();
        client = makeClient();
        load();
    }

    // Signs Ada in on a freshly seeded stand-in and loads the palette as it is stored.
    void load()
    {
        session->token
            = QString::fromUtf8(server.issueToken(QStringLiteral("5f1a00000000000000000a01")));
        // Cleared so a completion left from an earlier scenario cannot satisfy the next
        // waitForCompletion.
        codes.clear();
        const QByteArray json = server.record(QStringLiteral("styleguide"), palette);
        barrel = Quendle::decodeJson<std::shared_ptr<Quendle::Styleguide>>(
            std::string_view(json.constData(), std::size_t(json.size())));
        // The log is cleared after the record is read, so sentBody only sees requests made by the
        // action under test.
        server.clearRequestLog();
    }

    // Every action runs on the fixture's one client and notification center; the third member is
    // left null.
    ModelActionEnvironment environment() { return { *client, center, nullptr }; }
    // Appends 0 on success or the error's code on failure, so `codes == {0}` means exactly one
    // successful completion.
    ActionCompletion record()
    {
        return [this](const std::optional<Error>& error) {
            codes.push_back(error ? error->code() : 0);
        };
    }
    // Returns true as soon as any code is recorded; tests clear `codes` before a second action so
    // the old entry does not end the wait at once.
    bool waitForCompletion()
    {
        return Testing::waitUntil([&] { return !codes.empty(); });
    }

    // Searches every section, nested groups included, so find(small) works. It returns null once a
    // section is removed, which the delete test relies on.
    Section find(const std::string& identifier) const
    {
        for (const auto& section : BarrelComponentSections::allComponentSections(*barrel)) {
            if (section->identifier().rawValue == identifier)
                return section;
        }
        return nullptr;
    }
    // Same search over every component in the barrel; returns null when no component has that
    // identifier.
    std::shared_ptr<Quendle::Component> component(const std::string& identifier) const
    {
        for (const auto& each : BarrelComponentSections::allComponents(*barrel)) {
            if (each->identifier().rawValue == identifier)
                return each;
        }
        return nullptr;
    }
    // For example, "/componentSections" becomes "/api/styleguides/" + palette +
    // "/componentSections".
    QString path(const QString& rest) const
    {
        return QStringLiteral("/api/styleguides/") + palette + rest;
    }
    // Parses the first logged request for this method and path. If none was logged it returns an
    // empty object, so a comparison against an expected body fails when nothing was sent.
    QJsonObject sentBody(const QByteArray& method, const QString& rest) const
    {
        const auto requests = server.requests(method, path(rest));
        return requests.isEmpty() ? QJsonObject {}
                                  : QJsonDocument::fromJson(requests.front().body).object();
    }
    // Scripts a 500 reply for this method and path, so the next matching request completes with an
    // error and the action must roll back.
    void refuse(const QByteArray& method, const QString& rest)
    {
        server.scriptReply(method, path(rest),
            Standin::ScriptedReply::error(
                500, QStringLiteral("Unavailable"), QStringLiteral("Try again later.")));
    }
    // The stored tree, as the stand-in keeps it: each section's chain with its component names.
    QStringList storedTree() const
    {
        QStringList result;
        const QJsonObject record
            = QJsonDocument::fromJson(server.record(QStringLiteral("styleguide"), palette))
                  .object();
        // A std::function is needed because the lambda calls itself. Each nesting level adds two
        // spaces, and a section without components renders as "Badges: ".
        std::function<void(const QJsonArray&, const QString&)> walk
            = [&](const QJsonArray& sections, const QString& prefix) {
                  for (const QJsonValue& value : sections) {
                      const QJsonObject section = value.toObject();
                      QStringList names;
                      for (const QJsonValue& component : section.value("components").toArray())
                          names << component.toObject().value("name").toString();
                      result << prefix + section.value("name").toString() + ": " + names.join(", ");
                      walk(section.value("componentSections").toArray(), prefix + "  ");
                  }
              };
        walk(record.value("componentSections").toArray(), QString());
        return result;
    }

    // Fixture state shared by every helper; the client is created in SetUp, and barrel is replaced
    // on each load().
    NotificationCenter center;
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Styleguide> barrel;
    std::vector<int> codes;
};

} // namespace

TEST_F(ComponentSectionActionsTest, ANewSectionTakesItsComponentsAndTheServicesIdentifier)
{
    // A component with a local identifier, which the service has never stored, placed last in
    // buttons.
    const auto local = Quendle::Component::create(Identifier::local(), "Draft", "", nullptr,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    find(buttons)->setComponents(std::vector {
        component(primary), component("5f1a00000000000000000p42"), component(ghost), local });
    const auto section = Quendle::ComponentSection::create(Identifier::local(), "Untitled Section",
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // The new section goes to top-level index 1, taking Primary from buttons along with the local
    // draft.
    ASSERT_TRUE(createComponentSection(
        barrel, section, { component(primary), local }, nullptr, 1, environment(), record()));
    // Both move at once; only the one the service knows is named in the request.
    EXPECT_EQ(identifiers(section->components()),
        (std::vector<std::string> { primary, local->identifier().rawValue }));
    EXPECT_EQ(identifiers(find(buttons)->components()),
        (std::vector<std::string> { "5f1a00000000000000000p42", ghost }));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(codes, std::vector<int> { 0 });
    // Only Primary appears in the body, as a source section (csid) plus component (coid) pair. The
    // section has no _id yet because its identifier is still local.
    const QJsonObject body = sentBody("POST", "/componentSections");
    EXPECT_EQ(body.value("name").toString(), "Untitled Section");
    EXPECT_FALSE(body.contains("_id"));
    EXPECT_EQ(body.value("index").toInt(), 1);
    EXPECT_EQ(body.value("components").toArray(),
        (QJsonArray { QJsonObject { { "csid", QString::fromStdString(buttons) },
            { "coid", QString::fromStdString(primary) } } }));
    // After the reply, the section carries the service's identifier and an empty, non-null
    // subsection list.
    EXPECT_FALSE(section->identifier().isLocal());
    ASSERT_TRUE(section->sections());
    EXPECT_TRUE(section->sections()->empty());
    // Index 1 among top-level sections puts the new section after Buttons and its Small group, and
    // before Inputs.
    EXPECT_EQ(storedTree(),
        (QStringList { "Buttons: Secondary, Ghost", "  Small: Small Primary",
            "Untitled Section: Primary", "Inputs: Text Field", "Badges: " }));
}

TEST_F(ComponentSectionActionsTest, ARefusedOrNamelessCreationPutsEveryComponentBack)
{
    // The refused case accepts any non-zero code, so its `code` is 0; the second case must report
    // exactly findingFailedCode.
    struct Case
    {
        const char* name;
        std::optional<Standin::ScriptedReply> reply;
        int code;
    };
    // A 201 reply whose body carries no identifier for the new section, which the action treats as
    // a failure.
    Standin::ScriptedReply nameless;
    nameless.status = 201;
    nameless.body = R"({"variantSections": []})";
    const Case cases[] = {
        { "refused", Standin::ScriptedReply::error(500, "Unavailable", "Try again later."), 0 },
        { "reply without an identifier", nameless, Error::findingFailedCode },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are reset each round so the second case starts from the seeded tree, not from the
        // first case's leftovers.
        server.reset();
        load();
        server.scriptReply("POST",
            path(QStringLiteral("/componentSections/") + QString::fromStdString(buttons)
                + "/componentSections"),
            *c.reply);
        const auto group = Quendle::ComponentSection::create(Identifier::local(), "Untitled Group",
            std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        // One component from each of two sections.
        ASSERT_TRUE(createComponentSection(barrel, group,
            { component(ghost), component("5f1a00000000000000000p45") }, find(buttons), 0,
            environment(), record()));
        // The group is inserted at index 0 of buttons' subsections immediately, before any reply
        // arrives.
        EXPECT_EQ(identifiers(find(buttons)->sections()).front(), group->identifier().rawValue);
        ASSERT_TRUE(waitForCompletion());
        if (c.code)
            EXPECT_EQ(codes, std::vector<int> { c.code });
        else
            EXPECT_NE(codes.front(), 0);
        // After either failure the group is gone, and both components are back in their own
        // sections at their old positions.
        EXPECT_EQ(identifiers(find(buttons)->sections()), std::vector<std::string> { small });
        EXPECT_EQ(identifiers(find(buttons)->components()),
            (std::vector<std::string> { primary, "5f1a00000000000000000p42", ghost }));
        EXPECT_EQ(identifiers(find(inputs)->components()),
            std::vector<std::string> { "5f1a00000000000000000p45" });
    }
}

TEST_F(ComponentSectionActionsTest, RenamingSendsOnlyAChangeAndARefusalRestoresTheName)
{
    // Renaming to the current name returns false and sends nothing.
    EXPECT_FALSE(renameComponentSection(barrel, find(inputs), "Inputs", environment(), record()));
    // The path for a group names its chain, parent then child, separated by a slash.
    refuse("PUT",
        QStringLiteral("/componentSections/") + QString::fromStdString(buttons) + "/"
            + QString::fromStdString(small));
    ASSERT_TRUE(renameComponentSection(barrel, find(small), "Tiny", environment(), record()));
    EXPECT_EQ(find(small)->name(), "Tiny");
    ASSERT_TRUE(waitForCompletion());
    EXPECT_NE(codes.front(), 0);
    // The refusal restores the old name in place of the optimistic "Tiny".
    EXPECT_EQ(find(small)->name(), "Small");
    codes.clear();
    ASSERT_TRUE(editComponentSectionDescription(
        barrel, find(inputs), "Fields to type in", environment(), record()));
    ASSERT_TRUE(waitForCompletion());
    // The description edit sends only the changed field, with no name or other members in the
    // body.
    EXPECT_EQ(
        sentBody("PUT", QStringLiteral("/componentSections/") + QString::fromStdString(inputs)),
        (QJsonObject { { "description", "Fields to type in" } }));
}

TEST_F(ComponentSectionActionsTest, DeletingMergesIntoTheParentOrTheFirstSection)
{
    // `csid` is the deleted section's chain, `tcsid` is the merge target, and `stored` is the tree
    // the server keeps afterwards. Merged components are appended after the target's own.
    struct Case
    {
        const char* name;
        std::string section;
        QString csid;
        QString tcsid;
        bool flatten;
        QStringList stored;
    };
    const QString b = QString::fromStdString(buttons);
    const QString i = QString::fromStdString(inputs);
    // A group merges into its parent, a later top-level section merges into the first, and the
    // first merges into the next. Buttons' group components follow it into Inputs flattened.
    const Case cases[] = {
        { "a group", small, b + "/" + QString::fromStdString(small), b, true,
            { "Buttons: Primary, Secondary, Ghost, Small Primary", "Inputs: Text Field",
                "Badges: " } },
        { "a later top-level section", inputs, i, b, true,
            { "Buttons: Primary, Secondary, Ghost, Text Field", "  Small: Small Primary",
                "Badges: " } },
        // The first section goes into the next one instead of into itself.
        { "the first section", buttons, b, i, true,
            { "Inputs: Text Field, Primary, Secondary, Ghost, Small Primary", "Badges: " } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.reset();
        load();
        ASSERT_TRUE(deleteComponentSection(barrel, find(c.section), environment(), record()));
        // The section leaves the model at once, before the merge reply.
        EXPECT_FALSE(find(c.section));
        ASSERT_TRUE(waitForCompletion());
        EXPECT_EQ(codes, std::vector<int> { 0 });
        EXPECT_EQ(sentBody("PUT", "/componentSections/merge"),
            (QJsonObject { { "componentSections",
                QJsonArray { QJsonObject {
                    { "csid", c.csid }, { "tcsid", c.tcsid }, { "flatten", c.flatten } } } } }));
        EXPECT_EQ(storedTree(), c.stored);
    }

    // A refusal puts the section back where it was.
    server.reset();
    load();
    refuse("PUT", "/componentSections/merge");
    ASSERT_TRUE(deleteComponentSection(barrel, find(inputs), environment(), record()));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(identifiers(barrel->componentSections()),
        (std::vector<std::string> { buttons, inputs, badges }));
    EXPECT_EQ(identifiers(find(inputs)->components()),
        std::vector<std::string> { "5f1a00000000000000000p45" });
    EXPECT_EQ(identifiers(find(buttons)->components()).size(), 3u);
}

TEST_F(ComponentSectionActionsTest, MovingComponentsSendsOnlyTheMovableOnesAndARefusalRestoresThem)
{
    // A local component between two stored ones. Ghost gets a size value so the test can see the
    // variant dropped and then restored.
    const auto local = Quendle::Component::create(Identifier::local(), "Draft", "", nullptr,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    find(buttons)->setComponents(std::vector { component(primary), local, component(ghost) });
    component(ghost)->setVariant(Quendle::Component::Variant::create(
        { std::make_shared<Quendle::Component::Variant::Property>(
            Identifier("size"), std::nullopt, "S") }));
    // Moves three components into the empty badges section at index 2.
    MoveComponentsOperation operation { { component(primary), local, component(ghost) }, 2,
        find(badges) };
    ASSERT_TRUE(
        moveComponents(barrel, { operation }, { Identifier(inputs) }, environment(), record()));
    // Only the two stored components land in badges; the local draft does not.
    EXPECT_EQ(
        identifiers(find(badges)->components()), (std::vector<std::string> { primary, ghost }));
    EXPECT_FALSE(component(ghost)->variant()) << "no variant where it went";
    ASSERT_TRUE(waitForCompletion());
    // Two entries are sent, one per stored component, with their own `to` indexes. The second
    // names its source and target sections and sets recalculateSourceVariant.
    const QJsonArray sent
        = sentBody("PUT", "/componentsections/components/order").value("components").toArray();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).toObject().value("to").toInt(), 2);
    EXPECT_EQ(sent.at(1).toObject().value("to").toInt(), 4);
    EXPECT_EQ(sent.at(1).toObject().value("csid").toString(), QString::fromStdString(buttons));
    EXPECT_EQ(sent.at(1).toObject().value("tcsid").toString(), QString::fromStdString(badges));
    EXPECT_TRUE(sent.at(1).toObject().value("recalculateSourceVariant").toBool());
    EXPECT_EQ(storedTree().last(), "Badges: Primary, Ghost");

    // Refused: back in place, with the variant it had.
    server.reset();
    load();
    component(ghost)->setVariant(Quendle::Component::Variant::create(
        { std::make_shared<Quendle::Component::Variant::Property>(
            Identifier("size"), std::nullopt, "S") }));
    refuse("PUT", "/componentsections/components/order");
    // The pointer is kept so the test can check that the same object gets its variant back, not
    // just a matching one.
    const auto ghostComponent = component(ghost);
    ASSERT_TRUE(moveComponents(barrel, { { { ghostComponent }, 0, find(inputs) } },
        { Identifier(buttons) }, environment(), record()));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_NE(codes.front(), 0);
    // After the refusal, ghost is third in buttons again and inputs holds only its own component.
    EXPECT_EQ(identifiers(find(buttons)->components()),
        (std::vector<std::string> { primary, "5f1a00000000000000000p42", ghost }));
    ASSERT_TRUE(ghostComponent->variant());
    EXPECT_EQ(identifiers(find(inputs)->components()),
        std::vector<std::string> { "5f1a00000000000000000p45" });
    // In this move the recalculateSourceVariant flag is not set on the sent entry.
    EXPECT_FALSE(sentBody("PUT", "/componentsections/components/order")
                     .value("components")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("recalculateSourceVariant")
                     .toBool());
}

TEST_F(ComponentSectionActionsTest, MovingASectionNamesItsChainAndNeverIntoItself)
{
    ASSERT_TRUE(
        moveComponentSection(barrel, find(small), 0, find(inputs), environment(), record()));
    ASSERT_TRUE(waitForCompletion());
    // csid names the moved group's whole chain joined by a slash; tcsid names the new parent.
    EXPECT_EQ(sentBody("PUT", "/componentSections/order"),
        (QJsonObject { { "componentSections",
            QJsonArray { QJsonObject { { "csid", QString::fromStdString(buttons + "/" + small) },
                { "to", 0 }, { "tcsid", QString::fromStdString(inputs) } } } } }));
    EXPECT_EQ(storedTree(),
        (QStringList { "Buttons: Primary, Secondary, Ghost", "Inputs: Text Field",
            "  Small: Small Primary", "Badges: " }));
    // Into its own group: refused before anything is sent.
    EXPECT_FALSE(
        moveComponentSection(barrel, find(inputs), 0, find(small), environment(), record()));

    // A refused move puts it back under its old parent.
    codes.clear();
    refuse("PUT", "/componentSections/order");
    // A null parent moves badges to the top level at index 0; it shows first at once and returns
    // to last after the refusal.
    ASSERT_TRUE(moveComponentSection(barrel, find(badges), 0, nullptr, environment(), record()));
    EXPECT_EQ(identifiers(barrel->componentSections()).front(), badges);
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(identifiers(barrel->componentSections()),
        (std::vector<std::string> { buttons, inputs, badges }));
}

TEST_F(
    ComponentSectionActionsTest, VariantSectionsAreSetGroupedAndUnsetWithTheirValuesBackOnARefusal)
{
    const auto section = find(buttons);
    // Turns buttons into a variant section; the request body is empty.
    ASSERT_TRUE(setVariantSection(barrel, section, environment(), record()));
    ASSERT_TRUE(waitForCompletion());
    ASSERT_TRUE(section->variant());
    const auto property = section->variant()->properties().front()->identifier();
    ASSERT_TRUE(component(primary)->variant());
    // Each component gets a value for the new property; Primary's value equals its name.
    EXPECT_EQ(component(primary)->variant()->properties().front()->value(), "Primary");
    EXPECT_TRUE(server
                    .requests("POST",
                        path("/componentSections/" + QString::fromStdString(buttons) + "/variant"))
                    .front()
                    .body.isEmpty());

    // A group is not a variant section: nothing to unset, nothing sent.
    EXPECT_FALSE(unsetVariantSection(barrel, find(small), environment(), record()));

    // Refused: the section and every component get their values back.
    codes.clear();
    refuse("DELETE", "/componentSections/" + QString::fromStdString(buttons) + "/variant");
    ASSERT_TRUE(unsetVariantSection(barrel, section, environment(), record()));
    // Unsetting clears the section's variant and every component's value at once; the refusal puts
    // both back.
    EXPECT_FALSE(section->variant());
    EXPECT_FALSE(component(primary)->variant());
    ASSERT_TRUE(waitForCompletion());
    EXPECT_NE(codes.front(), 0);
    EXPECT_TRUE(section->variant());
    ASSERT_TRUE(component(primary)->variant());

    // Grouping by the property builds one group per value, of the loaded components.
    codes.clear();
    // Kept so the check below compares object identity: grouping reuses the loaded component
    // rather than a copy.
    const auto primaryComponent = component(primary);
    ASSERT_TRUE(createVariantGroups(barrel, section, property, environment(), record()));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(codes, std::vector<int> { 0 });
    // One group per distinct value among buttons' three components, the first named after
    // Primary's value.
    ASSERT_EQ(section->sections()->size(), 3u);
    EXPECT_EQ(section->sections()->front()->name(), "Primary");
    EXPECT_EQ(section->sections()->front()->components()->front(), primaryComponent);
}

TEST_F(ComponentSectionActionsTest, ComponentRenamesAndVariantValuesAreUndoneExactlyWhenRefused)
{
    using namespace Moxary::ComponentActions;
    const auto section = find(buttons);
    // Same-name rename returns false and sends nothing; the refused rename below returns to
    // "Primary".
    EXPECT_FALSE(renameComponent(section, component(primary), "Primary", environment(), record()));
    refuse("PUT",
        "/componentSections/" + QString::fromStdString(buttons) + "/components/"
            + QString::fromStdString(primary));
    ASSERT_TRUE(renameComponent(section, component(primary), "Main", environment(), record()));
    EXPECT_EQ(component(primary)->name(), "Main");
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(component(primary)->name(), "Primary");

    // The property offers A, B and C; Primary has A, Secondary B, Ghost nothing.
    section->setVariant(Quendle::ComponentSection::Variant::create(
        { std::make_shared<Quendle::ComponentSection::Variant::Property>(
            Identifier("style"), "Style", std::vector<std::string> { "A", "B", "C" }) }));
    const auto valued = [](const std::string& value) {
        return Quendle::Component::Variant::create(
            { std::make_shared<Quendle::Component::Variant::Property>(
                Identifier("style"), std::nullopt, value) });
    };
    component(primary)->setVariant(valued("A"));
    component("5f1a00000000000000000p42")->setVariant(valued("B"));
    // Re-reads the section's property values on each call, since actions replace the list.
    const auto values = [&] { return section->variant()->properties().front()->values(); };

    codes.clear();
    // Secondary and Ghost become D; Text Field is in another section and stays out.
    ASSERT_TRUE(setVariantPropertyValue(section,
        { component("5f1a00000000000000000p42"), component("5f1a00000000000000000p45"),
            component(ghost) },
        "style", "D", environment(), record()));
    // The value list is recomputed from the values held: Primary keeps A, and Secondary and Ghost
    // now hold D. B is no longer held and C never was, so the list becomes {A, D}.
    EXPECT_EQ(values(), (std::vector<std::string> { "A", "D" }));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(codes, std::vector<int> { 0 });
    EXPECT_EQ(sentBody("PUT",
                  "/componentSections/" + QString::fromStdString(buttons)
                      + "/components/variant/properties/style"),
        (QJsonObject {
            { "components",
                QJsonArray { "5f1a00000000000000000p42", QString::fromStdString(ghost) } },
            { "value", "D" } }));

    codes.clear();
    refuse("PUT",
        "/componentSections/" + QString::fromStdString(buttons)
            + "/components/variant/properties/style");
    // With Primary set to D too, every component holds D, so the list shrinks to {D} until the
    // refusal brings back A.
    ASSERT_TRUE(setVariantPropertyValue(
        section, { component(primary) }, "style", "D", environment(), record()));
    EXPECT_EQ(values(), (std::vector<std::string> { "D" }));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(values(), (std::vector<std::string> { "A", "D" }));
    EXPECT_EQ(component(primary)->variant()->properties().front()->value(), "A");
}

TEST(ComponentUsageHeadersTest, TheViewingBarrelIsNamedUnlessItIsTheComponentsOwn)
{
    using ComponentActions::usageDetailsHeaders;
    // A project linked to "sg" counts as viewing it, while one linked to "other" does not.
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    styleguide->identifier = Identifier("sg");
    auto other = std::make_shared<Quendle::Styleguide>();
    other->identifier = Identifier("other");
    auto linked = std::make_shared<Quendle::Project>();
    linked->identifier = Identifier("p1");
    linked->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(
        Identifier("sg"), std::nullopt, std::nullopt);
    auto elsewhere = std::make_shared<Quendle::Project>();
    elsewhere->identifier = Identifier("p2");
    elsewhere->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(
        Identifier("other"), std::nullopt, std::nullopt);
    using Headers = NetworkClient::Headers;
    // No headers when the viewer is the component's own styleguide. A linked project adds only its
    // id, a project linked elsewhere adds its id and its styleguide's id, and another styleguide
    // adds only its id.
    EXPECT_EQ(usageDetailsHeaders(*styleguide, *styleguide), Headers {});
    EXPECT_EQ(
        usageDetailsHeaders(*styleguide, *linked), (Headers { { "Moxary-Project-Id", "p1" } }));
    EXPECT_EQ(usageDetailsHeaders(*styleguide, *elsewhere),
        (Headers { { "Moxary-Project-Id", "p2" }, { "Moxary-Styleguide-Id", "other" } }));
    EXPECT_EQ(usageDetailsHeaders(*styleguide, *other),
        (Headers { { "Moxary-Styleguide-Id", "other" } }));
}

TEST_F(ComponentSectionActionsTest,
    DeletingComponentsListsAGroupsUnderItsParentAndARefusalPutsThemBack)
{
    const auto smallPrimary = component("5f1a00000000000000000p44");
    // Deletes two components of buttons and one of its Small group in one call.
    ASSERT_TRUE(deleteComponents(
        barrel, { component(primary), smallPrimary, component(ghost) }, environment(), record()));
    EXPECT_EQ(identifiers(find(buttons)->components()),
        std::vector<std::string> { "5f1a00000000000000000p42" });
    EXPECT_TRUE(find(small)->components()->empty());
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(codes, std::vector<int> { 0 });
    const QJsonArray items
        = sentBody("DELETE", "/componentsections/components").value("components").toArray();
    // Small's component is listed under buttons' csid, so one entry carries all three coids.
    ASSERT_EQ(items.size(), 1) << "the group's component is listed under its parent";
    EXPECT_EQ(items.at(0).toObject().value("csid").toString(), QString::fromStdString(buttons));
    EXPECT_EQ(items.at(0).toObject().value("coids").toArray().size(), 3);
    EXPECT_EQ(storedTree().mid(0, 2), (QStringList { "Buttons: Secondary", "  Small: " }));

    // Reset and reload give a fresh tree for the refused deletion, which must put ghost back
    // third.
    server.reset();
    load();
    refuse("DELETE", "/componentsections/components");
    ASSERT_TRUE(deleteComponents(barrel, { component(ghost) }, environment(), record()));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_NE(codes.front(), 0);
    EXPECT_EQ(identifiers(find(buttons)->components()),
        (std::vector<std::string> { primary, "5f1a00000000000000000p42", ghost }));
}

TEST_F(ComponentSectionActionsTest, VariantPropertiesMoveAsOneBlockAndComeBackWhenRefused)
{
    using namespace Moxary::VariantActions;
    const auto section = find(buttons);
    // Creates the first property, named "Variant", which names() shows as "A".
    ASSERT_TRUE(
        ComponentSectionActions::setVariantSection(barrel, section, environment(), record()));
    ASSERT_TRUE(waitForCompletion());
    // Four more properties, added through the service: A (the worked-out one), B, C, D, E.
    for (const char* name : { "B", "C", "D", "E" }) {
        codes.clear();
        const auto property = std::make_shared<Quendle::ComponentSection::Variant::Property>(
            Identifier::local(), name, std::vector<std::string> { "x" });
        ASSERT_TRUE(createVariantProperty(section, property, environment(), record()));
        // Before the reply, the list holds only stored properties. When creating "C", for example,
        // it holds 1 + ('C' - 'B') = 2 entries, A and B.
        EXPECT_EQ(section->variant()->properties().size(), std::size_t(1 + (name[0] - 'B')))
            << "joins only when stored";
        ASSERT_TRUE(waitForCompletion());
        EXPECT_FALSE(property->identifier().isLocal());
    }
    const auto names = [&] {
        std::string result;
        for (const auto& property : section->variant()->properties())
            result += property->name() == "Variant" ? "A" : property->name();
        return result;
    };
    ASSERT_EQ(names(), "ABCDE");
    const auto& list = section->variant()->properties();
    const auto b = list[1];
    const auto d = list[3];

    codes.clear();
    refuse("POST",
        "/componentSections/" + QString::fromStdString(buttons) + "/variant/properties/order");
    // Moving B and D as one block to index 1 places them at 1 and 2, turning ABCDE into ABDCE
    // until the refusal restores it.
    ASSERT_TRUE(moveVariantProperties(section, { b, d }, 1, environment(), record()));
    EXPECT_EQ(names(), "ABDCE");
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(names(), "ABCDE");
    const QJsonArray sent = sentBody("POST",
        "/componentSections/" + QString::fromStdString(buttons) + "/variant/properties/order")
                                .value("properties")
                                .toArray();
    ASSERT_EQ(sent.size(), 2);
    // The second sent entry targets index 2, directly after the first one moved.
    EXPECT_EQ(sent.at(1).toObject().value("to").toInt(), 2);

    // A refused deletion puts the property back at its place; a local one is never sent.
    codes.clear();
    refuse("DELETE",
        "/componentSections/" + QString::fromStdString(buttons) + "/variant/properties/"
            + QString::fromStdString(d->identifier().rawValue));
    // D is removed at once and returns to index 3 after the refusal.
    ASSERT_TRUE(deleteVariantProperty(section, d, environment(), record()));
    EXPECT_EQ(names(), "ABCE");
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(names(), "ABCDE");
    // A property with a local identifier has never been stored, so renaming it returns false.
    const auto local = std::make_shared<Quendle::ComponentSection::Variant::Property>(
        Identifier::local(), "Z", std::vector<std::string> {});
    EXPECT_FALSE(renameVariantProperty(section, local, "Y", environment(), record()));
}
