/*
 * Unit tests for decoding and encoding projects and the records they hold: sections, tags and tag
 * groups, members, screens in variant groups, styleguides, metadata. Table cases separate the
 * fields that fall back to empty without failing a project from those that fail it. They also show
 * how Project::Partial and Styleguide::Partial differ from the full records. A fixture file drives
 * the back-reference wiring checks, and the rewiring tests pin which setters and modify calls
 * rewire children. Encoding tests pin the exact JSON written back for each record.
 */
#include <Quendle/BarrelMember.h>
#include <Quendle/CodingFlags.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Metadata.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Styleguide.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Quendle;

namespace {

// Reads a whole fixture file from the directory named by MOXARY_FIXTURES_DIR. If the file cannot
// be opened, nothing is copied and the result is an empty string.
std::string readFixture(const std::string& name)
{
    std::ifstream file(std::string(MOXARY_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The smallest object both barrel kinds accept, with extra members spliced in.
std::string barrelJson(const std::string& extra = {})
{
    // Holds the four members both barrel kinds require: _id, name, created and users. extra is
    // spliced after users, with a comma only when non-empty, so barrelJson() ends in "users":[]}.
    return R"({"_id":"b1","name":"Barrel","created":"2023-04-05T06:07:08.009Z","users":[])"
        + (extra.empty() ? std::string() : "," + extra) + "}";
}

std::shared_ptr<Project> decodeProject(const std::string& json)
{
    return decodeJson<std::shared_ptr<Project>>(json);
}

// Decodes the fixture afresh on every call, so a test that changes its project cannot affect
// another test.
std::shared_ptr<Project> fixtureProject()
{
    return decodeProject(readFixture("project-with-sections-tags-and-members.json"));
}

// Member with only a user; the other three constructor arguments are empty.
std::shared_ptr<BarrelMember> makeMember(const std::string& identifier)
{
    return std::make_shared<BarrelMember>(
        std::make_shared<User>(Identifier(identifier)), std::nullopt, std::nullopt, std::nullopt);
}

TEST(Project, MissingCollectionsStayAbsentNotEmpty)
{
    // In a minimal barrel, absent collections stay nullopt, description defaults to empty text,
    // updateDate copies createDate, the project kind is normal and the members list is empty.
    const auto project = decodeProject(barrelJson());
    EXPECT_EQ(project->description, "");
    EXPECT_EQ(project->updateDate, project->createDate);
    EXPECT_FALSE(project->sectionsByIdentifier());
    EXPECT_FALSE(project->screensByIdentifier());
    EXPECT_FALSE(project->tagsByIdentifier());
    EXPECT_FALSE(project->tagGroups());
    EXPECT_FALSE(project->variantGroups());
    EXPECT_FALSE(project->componentAnnotations());
    EXPECT_FALSE(project->rootSectionIdentifiers);
    EXPECT_FALSE(project->isPublic);
    EXPECT_TRUE(project->componentUsageStatisticsBySourceIdentifiers.empty());
    EXPECT_TRUE(project->virtualComponentsBySourceIdentifiers.empty());
    EXPECT_EQ(project->projectKind, Project::ProjectKind::normal);
    EXPECT_TRUE(project->members().empty());

    // Empty arrays give present but empty maps, so a project can tell an absent collection from an
    // empty one.
    const auto empty = decodeProject(barrelJson(R"("sections":[],"tags":[])"));
    ASSERT_TRUE(empty->sectionsByIdentifier());
    EXPECT_TRUE(empty->sectionsByIdentifier()->empty());
    ASSERT_TRUE(empty->tagsByIdentifier());
}

TEST(Project, LenientFieldsFallBackWithoutFailingTheProject)
{
    struct Case
    {
        // One case: members spliced into the barrel, then the status, kind, density scale and
        // project kind expected after decoding.
        const char* extra;
        std::optional<Barrel::Status> status;
        std::optional<Barrel::Kind> kind;
        std::optional<double> densityScale;
        Project::ProjectKind projectKind;
    };
    // Row one is all valid, with osx read as macOS. Row two has an unknown status, capitalised
    // iOS, a quoted scale and an unknown kind, and all fall back. Row three has wrong types and
    // nulls. Row four reads lower-case ios, while its link without a styleguide is dropped.
    const Case cases[] = {
        { R"("status":"archived","type":"osx","densityScale":2,"kind":"onboarding")",
            Barrel::Status::archived, Barrel::Kind::macOS, 2.0, Project::ProjectKind::onboarding },
        { R"("status":"deleted","type":"iOS","densityScale":"2","kind":"sample")", std::nullopt,
            std::nullopt, std::nullopt, Project::ProjectKind::normal },
        { R"("status":7,"type":null,"densityScale":null,"kind":"default")", std::nullopt,
            std::nullopt, std::nullopt, Project::ProjectKind::normal },
        { R"("type":"ios","styleguideLink":{"status":"active"})", std::nullopt, Barrel::Kind::iOS,
            std::nullopt, Project::ProjectKind::normal },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.extra);
        const auto project = decodeProject(barrelJson(testCase.extra));
        EXPECT_EQ(project->status, testCase.status);
        EXPECT_EQ(project->kind, testCase.kind);
        EXPECT_EQ(project->densityScale, testCase.densityScale);
        EXPECT_EQ(project->projectKind, testCase.projectKind);
        // No row supplies a styleguide link with its styleguide, so every row expects the link to
        // be absent.
        EXPECT_FALSE(project->styleguideLink);
    }
}

TEST(Project, StrictFieldsFailTheWholeProject)
{
    // In order: users missing, users null, _id missing, name missing, created missing, created
    // unparseable, a user given as a string, and restricted given as a string. Each fails the
    // project.
    const char* const cases[] = {
        R"({"_id":"b1","name":"Barrel","created":"2023-04-05T06:07:08.009Z"})",
        R"({"_id":"b1","name":"Barrel","created":"2023-04-05T06:07:08.009Z","users":null})",
        R"({"name":"Barrel","created":"2023-04-05T06:07:08.009Z","users":[]})",
        R"({"_id":"b1","created":"2023-04-05T06:07:08.009Z","users":[]})",
        R"({"_id":"b1","name":"Barrel","users":[]})",
        R"({"_id":"b1","name":"Barrel","created":"2023-04-05 06:07:08","users":[]})",
        R"({"_id":"b1","name":"B","created":"2023-04-05T06:07:08.009Z","users":[{"user":"u1"}]})",
        R"({"_id":"b1","name":"B","created":"2023-04-05T06:07:08.009Z","users":[{"user":{"_id":"u1"},"restricted":"yes"}]})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeProject(json), DecodingError);
    }
    // Each extra alone breaks a member the project reads strictly, even though the rest of
    // barrelJson is valid.
    const char* const badExtras[] = {
        R"("description":5)",
        R"("public":"yes")",
        R"("thumbnail":"not a url")",
        R"("sections":[{"_id":"s1","name":"No screens"}])",
        R"("tags":[{"_id":"t1"}])",
        R"("tagGroups":[{"_id":"g1","name":"No order"}])",
        R"("metadata":{"storybook":{}})",
        R"("noteTypes":{})",
    };
    for (const char* extra : badExtras) {
        SCOPED_TRACE(extra);
        EXPECT_THROW(decodeProject(barrelJson(extra)), DecodingError);
    }
}

TEST(Project, DecodingWiresSectionsTagsAndMembers)
{
    const auto project = fixtureProject();
    EXPECT_EQ(project->projectKind, Project::ProjectKind::onboarding);
    EXPECT_EQ(project->isPublic, false);

    // The later of two sections with one identifier wins.
    ASSERT_TRUE(project->sectionsByIdentifier());
    // at throws if s1 is absent, which fails the test instead of reading past the map.
    ASSERT_EQ(project->sectionsByIdentifier()->size(), 2u);
    const auto& onboarding = project->sectionsByIdentifier()->at(Identifier("s1"));
    EXPECT_EQ(onboarding->name, "Onboarding");
    for (const auto& [identifier, section] : *project->sectionsByIdentifier())
        EXPECT_EQ(section->project(), project);

    // A tag belongs to the first group listing it; a tag no group lists has none.
    const auto& tags = *project->tagsByIdentifier();
    const auto& groups = *project->tagGroups();
    EXPECT_EQ(tags.at(Identifier("t1"))->tagGroup(), groups[0]);
    EXPECT_EQ(tags.at(Identifier("t2"))->tagGroup(), groups[0]);
    EXPECT_EQ(tags.at(Identifier("t3"))->tagGroup(), nullptr);
    for (const auto& group : groups)
        EXPECT_EQ(group->project(), project);
    EXPECT_EQ(groups[1]->kind, TagGroup::Kind::status);
    EXPECT_EQ(groups[1]->tagsOrderBy, TagGroup::TagsOrderBy::none);

    // Role texts are case-sensitive.
    ASSERT_EQ(project->members().size(), 2u);
    EXPECT_EQ(project->members()[0]->role, BarrelMember::Role::owner);
    EXPECT_EQ(project->members()[1]->role, std::nullopt);
    // Every member's barrel is the same project object, compared by pointer.
    for (const auto& member : project->members())
        EXPECT_EQ(member->barrel(), project);

    // An unknown link status is dropped; the link stays.
    ASSERT_TRUE(project->styleguideLink);
    EXPECT_EQ(project->styleguideLink->styleguideIdentifier, Identifier("sg1"));
    EXPECT_FALSE(project->styleguideLink->status);
    ASSERT_TRUE(project->styleguideLink->ancestorStyleguideIdentifiers);
    EXPECT_TRUE(project->styleguideLink->ancestorStyleguideIdentifiers->empty());
}

TEST(Project, EncodingWritesOnlyTheBarrelsCreateForm)
{
    const auto project = fixtureProject();
    // Only name, type and densityScale are written, with macOS written as osx. Resetting kind and
    // scale drops their keys entirely instead of writing null.
    EXPECT_EQ(encodeJson(*project), R"({"name":"Checkout","type":"osx","densityScale":2})");

    project->kind.reset();
    project->densityScale.reset();
    EXPECT_EQ(encodeJson(*project), R"({"name":"Checkout"})");

    // The style collections are written only for extensions, and only when present.
    EncoderOptions forExtension;
    // The forExtension flag is set in userInfo under the key's raw value. The fixture project has
    // no style collections, so the output is unchanged.
    forExtension.userInfo[CodingUserInfoKey::forExtension().rawValue] = true;
    EXPECT_EQ(encodeJson(*project, forExtension), R"({"name":"Checkout"})");
}

TEST(Project, ChildListsAreRewiredOnAssignmentAndInPlaceChange)
{
    const auto project = decodeProject(barrelJson());
    const auto first = makeMember("u1");
    const auto second = makeMember("u2");
    // setMembers wires every member in the list it is given. second is wired twice, with no
    // visible effect.
    project->setMembers({ first, second });
    project->setMembers({ second });
    // A member that left the list keeps its barrel.
    EXPECT_EQ(first->barrel(), project);

    const auto third = makeMember("u3");
    project->modifyMembers([&](auto& members) { members.push_back(third); });
    EXPECT_EQ(third->barrel(), project);

    // A change abandoned by an error wires nothing.
    const auto fourth = makeMember("u4");
    // The closure throws after pushing, so the change is dropped and fourth never gets a barrel.
    EXPECT_THROW(project->modifyMembers([&](auto& members) {
        members.push_back(fourth);
        throw std::runtime_error("abandoned");
    }),
        std::runtime_error);
    EXPECT_EQ(fourth->barrel(), nullptr);

    const auto section = std::make_shared<Section>(Identifier("s9"), "New", std::nullopt,
        std::vector<Identifier> {}, std::nullopt, std::nullopt);
    // sections.emplace() first turns the absent map into an empty one, so the section can then be
    // inserted into it.
    project->modifySectionsByIdentifier([&](auto& sections) {
        sections.emplace();
        sections->emplace(section->identifier, section);
    });
    EXPECT_EQ(section->project(), project);

    // The back-pointer is weak.
    auto detached = fixtureProject();
    const auto member = detached->members()[0];
    detached.reset();
    EXPECT_EQ(member->barrel(), nullptr);
}

TEST(Project, TagsAreRelinkedOnlyWhenTheTagsAreAssigned)
{
    // Setting tag groups wires each group to the project but leaves the tags' groups as they were.
    // Reassigning the same tag map relinks each tag against the current groups. That moves t2 to
    // onlyStatus and leaves t1, which no group lists, with no group.
    const auto project = fixtureProject();
    const auto tag = project->tagsByIdentifier()->at(Identifier("t2"));
    const auto originalGroup = tag->tagGroup();

    auto onlyStatus = std::make_shared<TagGroup>(Identifier("g3"), "Only", std::nullopt, "c",
        std::nullopt, std::vector<Identifier> { Identifier("t2") }, TagGroup::TagsOrderBy::none);
    project->setTagGroups(std::vector<std::shared_ptr<TagGroup>> { onlyStatus });
    EXPECT_EQ(onlyStatus->project(), project);
    EXPECT_EQ(tag->tagGroup(), originalGroup);

    project->setTagsByIdentifier(project->tagsByIdentifier());
    EXPECT_EQ(tag->tagGroup(), onlyStatus);
    EXPECT_EQ(project->tagsByIdentifier()->at(Identifier("t1"))->tagGroup(), nullptr);
}

std::shared_ptr<Screen> makeScreen(const std::string& identifier)
{
    // Screen with only an identifier and a name; every other argument is empty.
    return Screen::make(Identifier(identifier), "Screen", "", nullptr, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

// Builds a variant group whose members refer to screens by identifier, each labelled variant.
std::shared_ptr<VariantGroup> makeGroup(
    const std::string& identifier, const std::vector<std::string>& screenIdentifiers)
{
    std::vector<std::shared_ptr<VariantGroupScreen>> members;
    for (const auto& screen : screenIdentifiers)
        members.push_back(std::make_shared<VariantGroupScreen>(Identifier(screen), "variant"));
    return std::make_shared<VariantGroup>(Identifier(identifier), "Group", std::move(members));
}

TEST(Project, ScreensJoinTheFirstVariantGroupListingThem)
{
    const auto project = decodeProject(barrelJson());
    const auto first = makeGroup("v1", { "a" });
    // a is listed by both v1 and v2, b only by v2, and c by neither. This lets the test check
    // which group wins a shared screen.
    const auto second = makeGroup("v2", { "b", "a" });

    // Without screens, assigning groups changes nothing.
    project->setVariantGroups(std::vector { first, second });

    const auto a = makeScreen("a");
    const auto b = makeScreen("b");
    const auto c = makeScreen("c");
    // std::in_place makes the optional map present but empty before the screens are added.
    Project::Map<Screen> screens(std::in_place);
    for (const auto& screen : { a, b, c })
        screens->emplace(screen->identifier(), screen);
    project->setScreensByIdentifier(screens);
    EXPECT_EQ(a->barrel(), project);
    // New screens wait for the groups to be assigned again.
    EXPECT_EQ(a->variantGroup(), nullptr);

    // Reassigning the same groups links the screens: a goes to first because v1 lists it before v2
    // does, b goes to second, and c gets no group.
    project->setVariantGroups(project->variantGroups());
    EXPECT_EQ(a->variantGroup(), first);
    EXPECT_EQ(b->variantGroup(), second);
    EXPECT_EQ(c->variantGroup(), nullptr);

    // Clearing the groups with nullopt unlinks screens from them.
    project->setVariantGroups(std::nullopt);
    EXPECT_EQ(a->variantGroup(), nullptr);
}

TEST(ProjectPartial, StrictWhereTheProjectIsLenient)
{
    // An empty object decodes into a partial with every field absent.
    const auto empty = decodeJson<Project::Partial>("{}");
    EXPECT_FALSE(empty.identifier);
    EXPECT_FALSE(empty.isPublic);
    EXPECT_FALSE(empty.members);

    const auto partial = decodeJson<Project::Partial>(
        R"({"_id":"p1","status":"gone","densityScale":"x","public":false,"users":[{"role":"admin","restricted":"no"}]})");
    EXPECT_EQ(partial.identifier, Identifier("p1"));
    EXPECT_FALSE(partial.status);
    EXPECT_FALSE(partial.densityScale);
    EXPECT_EQ(partial.isPublic, false);
    ASSERT_TRUE(partial.members);
    EXPECT_EQ((*partial.members)[0].role, BarrelMember::Role::admin);
    EXPECT_FALSE((*partial.members)[0].isRestricted);

    // A link without its styleguide drops the link from a project but fails a partial.
    const char* link = R"("styleguideLink":{"status":"active"})";
    EXPECT_FALSE(decodeProject(barrelJson(link))->styleguideLink);
    EXPECT_THROW(decodeJson<Project::Partial>(std::string("{") + link + "}"), DecodingError);
}

TEST(Barrel, MemberLimitIsReadLenientlyByBarrelsAndTheirPartials)
{
    struct Case
    {
        const char* key;
        std::optional<std::int64_t> limit;
    };
    // Only a whole number counts: 5 and 0 are read, and 0 stays present. A missing, null, quoted
    // or fractional value gives none. Each case runs through both barrel kinds and both partials.
    const Case cases[] = {
        { R"("maxUserLimit":5)", 5 },
        { R"("maxUserLimit":0)", 0 },
        { "", std::nullopt },
        { R"("maxUserLimit":null)", std::nullopt },
        { R"("maxUserLimit":"5")", std::nullopt },
        { R"("maxUserLimit":2.5)", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string key = c.key;
        EXPECT_EQ(decodeProject(barrelJson(key))->maxMemberCount, c.limit);
        EXPECT_EQ(decodeJson<std::shared_ptr<Styleguide>>(barrelJson(key))->maxMemberCount, c.limit);
        // The partial form wraps just the key in braces, so the empty-key case becomes {}.
        const std::string partial = "{" + key + "}";
        EXPECT_EQ(decodeJson<Project::Partial>(partial).maxMemberCount, c.limit);
        EXPECT_EQ(decodeJson<Styleguide::Partial>(partial).maxMemberCount, c.limit);
    }
    // Never sent back: the service sets the limit.
    auto project = decodeProject(barrelJson(R"("maxUserLimit":5)"));
    EXPECT_EQ(encodeJson(*project).find("maxUserLimit"), std::string::npos);
}

TEST(Styleguide, ParentIsLenientAncestorsAreStrict)
{
    // A null, numeric or absent parent gives no parent identifier, and ancestors default to empty.
    // A string given for ancestors throws.
    for (const char* parent : { R"("parent":null)", R"("parent":5)", R"("other":1)" }) {
        SCOPED_TRACE(parent);
        const auto styleguide = decodeJson<std::shared_ptr<Styleguide>>(barrelJson(parent));
        EXPECT_FALSE(styleguide->parentIdentifier);
        EXPECT_TRUE(styleguide->ancestorIdentifiers.empty());
    }
    EXPECT_THROW(
        decodeJson<std::shared_ptr<Styleguide>>(barrelJson(R"("ancestors":"sg0")")), DecodingError);

    const auto styleguide = decodeJson<std::shared_ptr<Styleguide>>(
        barrelJson(R"("parent":"sg0","ancestors":["sg0","sgRoot"])"));
    EXPECT_EQ(styleguide->parentIdentifier, Identifier("sg0"));
    // Only parent and name are written, never the ancestors. Once the parent is MACOSnew, it too
    // is left out.
    EXPECT_EQ(encodeJson(*styleguide), R"({"parent":"sg0","name":"Barrel"})");
    styleguide->parentIdentifier = Identifier("MACOSnew");
    EXPECT_EQ(encodeJson(*styleguide), R"({"name":"Barrel"})");

    // The partial is strict on the parent's type but forgives an unknown status, and absent
    // ancestors stay absent.
    EXPECT_THROW(decodeJson<Styleguide::Partial>(R"({"parent":5})"), DecodingError);
    const auto partial = decodeJson<Styleguide::Partial>(R"({"_id":"sg1","status":"x"})");
    EXPECT_EQ(partial.identifier, Identifier("sg1"));
    EXPECT_FALSE(partial.status);
    EXPECT_FALSE(partial.ancestorIdentifiers);
}

TEST(Styleguide, LinkedProjectKeepsItsKeys)
{
    const auto linked = decodeJson<std::shared_ptr<Styleguide::LinkedProject>>(
        R"({"_id":"p1","name":"App","updated":"2023-04-05T06:07:08.009Z","type":"android"})");
    EXPECT_EQ(linked->kind, Barrel::Kind::android);
    EXPECT_EQ(encodeJson(*linked),
        R"({"_id":"p1","name":"App","updated":"2023-04-05T06:07:08.009Z","type":"android"})");
    linked->identifier = Identifier::local();
    linked->kind.reset();
    EXPECT_EQ(encodeJson(*linked), R"({"name":"App","updated":"2023-04-05T06:07:08.009Z"})");
    EXPECT_THROW(
        decodeJson<std::shared_ptr<Styleguide::LinkedProject>>(R"({"_id":"p1","name":"A"})"),
        DecodingError);
}

TEST(Section, EncodingLeavesOutWhatTheServiceCannotTake)
{
    // Decoded with service identifiers, every key is written back. A section built with local
    // identifiers for itself and its parent writes only its name and an empty screens list.
    const auto section = decodeJson<std::shared_ptr<Section>>(
        R"({"_id":"s1","name":"N","description":"D","screens":["x"],"order":"a","parent":"s0"})");
    EXPECT_EQ(encodeJson(*section),
        R"({"_id":"s1","name":"N","description":"D","screens":["x"],"order":"a","parent":"s0"})");

    const Section local(
        Identifier::local(), "New", std::nullopt, {}, std::nullopt, Identifier::local());
    EXPECT_EQ(encodeJson(local), R"({"name":"New","screens":[]})");

    // A null parent gives no parent identifier, and no list of child section identifiers is
    // present.
    const auto topLevel = decodeJson<std::shared_ptr<Section>>(
        R"({"_id":"s1","name":"N","screens":[],"parent":null})");
    EXPECT_FALSE(topLevel->parentSectionIdentifier);
    EXPECT_FALSE(topLevel->sectionIdentifiers);
}

TEST(TagGroup, DefaultsAndEncoding)
{
    // The unknown type people gives no kind, and shouldShowOnThumbnails stays absent. Encoding
    // adds an empty tags list and tagsOrderBy none.
    const auto group = decodeJson<std::shared_ptr<TagGroup>>(
        R"({"_id":"g1","name":"G","order":"a","type":"people"})");
    EXPECT_FALSE(group->kind);
    EXPECT_FALSE(group->shouldShowOnThumbnails);
    EXPECT_EQ(encodeJson(*group),
        R"({"_id":"g1","name":"G","order":"a","tags":[],"tagsOrderBy":"none"})");

    // In a partial, the unrecognised tagsOrderBy desc is dropped and an absent order stays absent.
    const auto partial = decodeJson<TagGroup::Partial>(R"({"tagsOrderBy":"desc"})");
    EXPECT_FALSE(partial.tagsOrderBy);
    EXPECT_FALSE(partial.order);

    // A tag with a local identifier writes only its name.
    const Tag tag(Identifier::local(), "Local", std::nullopt, nullptr);
    EXPECT_EQ(encodeJson(tag), R"({"name":"Local"})");
}

TEST(BarrelMember, RolesRankInDeclarationOrder)
{
    // allRoles lists eight roles, from user to king. rank follows that order, so owner ranks below
    // pawn and pawn below knight.
    ASSERT_EQ(allRoles().size(), 8u);
    EXPECT_EQ(allRoles().front(), BarrelMember::Role::user);
    EXPECT_EQ(allRoles().back(), BarrelMember::Role::king);
    EXPECT_LT(rank(BarrelMember::Role::owner), rank(BarrelMember::Role::pawn));
    EXPECT_LT(rank(BarrelMember::Role::pawn), rank(BarrelMember::Role::knight));

    // A member decoded from only a user writes back that user's _id with an empty email.
    const auto member = decodeJson<std::shared_ptr<BarrelMember>>(R"({"user":{"_id":"u1"}})");
    EXPECT_EQ(encodeJson(*member), R"({"user":{"_id":"u1","email":""}})");
}

TEST(Metadata, StorybookIsOptionalButItsURLIsNot)
{
    // Metadata without a storybook encodes as {}, and a null storybook is absent. A storybook
    // object without its url throws.
    EXPECT_EQ(encodeJson(*decodeJson<std::shared_ptr<Metadata>>("{}")), "{}");
    EXPECT_FALSE(decodeJson<std::shared_ptr<Metadata>>(R"({"storybook":null})")->storybook);
    EXPECT_THROW(decodeJson<std::shared_ptr<Metadata>>(R"({"storybook":{}})"), DecodingError);
    const Metadata metadata(Metadata::Storybook { "https://storybook.example.test" });
    EXPECT_EQ(encodeJson(metadata), R"({"storybook":{"url":"https://storybook.example.test"}})");
}

} // namespace
