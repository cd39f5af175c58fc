/*
 * Checks that the component usage models decode from JSON in the service's form and that the dump
 * and connected components encode back to it. Each test passes a hand-built JSON text to
 * decodeJson, or builds objects directly, then inspects the result or the DecodingError thrown.
 * The shared usedIn fragment supplies one project with one screen, so the stored, virtual and
 * nested detail answers can be checked for how screens link back to their project. Further tests
 * cover the virtual-component dump, connected components whose unknown link kinds and code
 * languages are dropped, and snippet language lookup by raw value and by alias.
 */
#include <Quendle/ComponentUsageStatistics.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/DecodingError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/NormalComponentUsageDetails.h>
#include <Quendle/Snippet.h>
#include <Quendle/UsageData.h>
#include <Quendle/VirtualComponent.h>
#include <Quendle/VirtualComponentDump.h>
#include <Quendle/VirtualComponentUsageDetails.h>
#include <Quendle/VirtualComponentUsageStatistics.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

// A reusable "usedIn" member holding one project, whose section is null, and one unnamed screen.
// The snapshot height 812.5 checks that sizes keep their fraction.
constexpr const char* usedIn
    = R"("usedIn":{"projects":[{"id":"p1","name":"App","section":null,)"
      R"("screens":[{"id":"s1","snapshot":{"url":"https://cdn.test/a.png",)"
      R"("width":375,"height":812.5}}]}]})";

} // namespace

TEST(ComponentUsageStatistics, StoredNeedsIdentifierVirtualDoesNot)
{
    // These shared members carry no "_id". The virtual statistics accept them, while the stored
    // statistics must reject the same text.
    const std::string base
        = R"("sourceId":"src","usedIn":{"projectCount":2,"screenCount":0},"variant":null)";
    const auto virtualStatistics
        = decodeJson<std::shared_ptr<VirtualComponentUsageStatistics>>("{" + base + "}");
    EXPECT_EQ(virtualStatistics->usedIn().screenCount, 0);
    // A null variant and an absent similars both read as empty.
    EXPECT_FALSE(virtualStatistics->variant() || virtualStatistics->similars());
    EXPECT_THROW(
        decodeJson<std::shared_ptr<ComponentUsageStatistics>>("{" + base + "}"), DecodingError);

    // With "_id" added, the similars object must carry its own usedIn. The next check leaves
    // usedIn out and expects the whole decode to fail.
    const auto stored = decodeJson<std::shared_ptr<ComponentUsageStatistics>>(
        R"({"_id":"c1",)" + base + R"(,"similars":{"count":3,"usedIn":{"screenCount":7}}})");
    EXPECT_EQ(stored->identifier(), Identifier("c1"));
    EXPECT_EQ(stored->similars()->usedIn.screenCount, 7);
    EXPECT_THROW(decodeJson<std::shared_ptr<ComponentUsageStatistics>>(
                     R"({"_id":"c1",)" + base + R"(,"similars":{"count":3}})"),
        DecodingError);
    // A projectCount given as text is a type error and is not coerced to a number.
    EXPECT_THROW(decodeJson<std::shared_ptr<VirtualComponentUsageStatistics>>(
                     R"({"sourceId":"s","usedIn":{"projectCount":"2","screenCount":0}})"),
        DecodingError);
}

TEST(ComponentUsageDetails, NestedAnswersDecodeAndWireTheirScreens)
{
    // The similar component is itself a full answer with its own usedIn and an empty
    // similarComponents list, so the details decode recursively.
    const auto details = decodeJson<std::shared_ptr<NormalComponentUsageDetails>>(
        std::string(R"({"_id":"c1","sourceId":"src","name":"Button",)") + usedIn
        + R"(,"similarComponents":[{"_id":"c2","sourceId":"s2","name":"B2",)" + usedIn
        + R"(,"similarComponents":[]}]})");
    // An absent variantComponents reads as empty, while the nested empty similarComponents list
    // stays present but empty.
    EXPECT_FALSE(details->variantComponents());
    ASSERT_EQ(details->similarComponents()->size(), 1u);
    EXPECT_TRUE(details->similarComponents()->at(0)->similarComponents()->empty());

    const auto project = details->usageData()->projects().at(0);
    EXPECT_FALSE(project->section());
    const auto screen = project->screens().at(0);
    EXPECT_FALSE(screen->name());
    // Decoding links each screen back to the project that holds it. Setting the same screens again
    // must keep that link.
    EXPECT_EQ(screen->project(), project);
    EXPECT_EQ(screen->snapshot()->size(), (Size { 375, 812.5 }));
    project->setScreens({ screen });
    EXPECT_EQ(screen->project(), project);

    // This text has a variant but no "_id". The normal details reject it and the virtual details
    // accept it.
    const std::string withoutIdentifier = std::string(R"({"sourceId":"src","name":"V",)") + usedIn
        + R"(,"variant":{"sourceId":"v","values":[{"name":"State","value":"On"}],"components":[]}})";
    EXPECT_THROW(
        decodeJson<std::shared_ptr<NormalComponentUsageDetails>>(withoutIdentifier), DecodingError);
    const auto virtualDetails
        = decodeJson<std::shared_ptr<VirtualComponentUsageDetails>>(withoutIdentifier);
    EXPECT_TRUE(virtualDetails->variant()->components()->empty());
    // The JSON "values" array of the variant is exposed as properties.
    EXPECT_EQ(virtualDetails->variant()->properties().at(0).value, "On");
}

TEST(ComponentUsageDetails, ADeepFailureFailsTheWholeAnswer)
{
    // Each text breaks exactly one nested level: a project keyed by "_id" instead of "id", a
    // project without screens, a screen without a snapshot, a width given as text, a section
    // object in a form that is rejected, and a similar component without usedIn.
    const char* broken[] = {
        R"({"_id":"c","sourceId":"s","name":"n","usedIn":{"projects":[{"_id":"p","name":"P","screens":[]}]}})",
        R"({"_id":"c","sourceId":"s","name":"n","usedIn":{"projects":[{"id":"p","name":"P"}]}})",
        R"({"_id":"c","sourceId":"s","name":"n","usedIn":{"projects":[{"id":"p","name":"P","screens":[{"id":"s"}]}]}})",
        R"({"_id":"c","sourceId":"s","name":"n","usedIn":{"projects":[{"id":"p","name":"P","screens":[{"id":"s","snapshot":{"url":"https://x.test/a","width":"1","height":1}}]}]}})",
        R"({"_id":"c","sourceId":"s","name":"n","usedIn":{"projects":[{"id":"p","name":"P","section":{"_id":"x","name":"S"},"screens":[]}]}})",
        R"({"_id":"c","sourceId":"s","name":"n","usedIn":{"projects":[]},"similarComponents":[{"_id":"d","sourceId":"t","name":"m"}]})",
    };
    // Any one of these nested errors must fail the whole answer with DecodingError. The text is
    // printed when a check fails.
    for (const char* json : broken)
        EXPECT_THROW(decodeJson<std::shared_ptr<NormalComponentUsageDetails>>(json), DecodingError)
            << json;
}

TEST(VirtualComponent, VariantIsOptionalButWholeWhenPresent)
{
    // A null variant is allowed and reads as empty.
    const auto plain = decodeJson<std::shared_ptr<VirtualComponent>>(
        R"({"sourceId":"s","name":"n","variant":null})");
    EXPECT_FALSE(plain->variant());
    const auto withVariant = decodeJson<std::shared_ptr<VirtualComponent>>(
        R"({"sourceId":"s","name":"n","variant":{"sourceId":"v","values":[]}})");
    EXPECT_TRUE(withVariant->variant()->properties().empty());
    // A present variant must be whole: it needs its values, and each value must be text. A missing
    // array or a numeric value fails the whole component.
    for (const char* json :
        { R"({"sourceId":"s","name":"n","variant":{"sourceId":"v"}})",
            R"({"sourceId":"s","name":"n","variant":{"sourceId":"v","values":[{"name":"a","value":1}]}})" })
        EXPECT_THROW(decodeJson<std::shared_ptr<VirtualComponent>>(json), DecodingError) << json;
}

TEST(VirtualComponentDump, EncodesForTheServiceWithoutLocalKeys)
{
    using Dump = VirtualComponentDump;
    // This component has a local identifier, no variant and root layer ids. Its encoding below
    // keeps only the name.
    const auto local = std::make_shared<Dump::Component>(Identifier::local(), "Local", nullptr,
        std::unordered_set<Identifier> { Identifier("layer-1") });
    // This component has a foreign identifier and a variant. Encoding keeps its sourceId and name
    // and writes the variant's values, but not the variant's own identifier.
    const auto foreign = std::make_shared<Dump::Component>(Identifier("sketch-1"), "Button",
        std::make_shared<Dump::Component::Variant>(
            Identifier("MACOS-v"), std::vector<Dump::Component::Variant::Property> {}),
        std::nullopt);
    const Dump dump({ local, foreign });
    const std::string json = encodeJson(dump);
    EXPECT_EQ(json,
        R"({"virtualComponents":[{"name":"Local"},{"sourceId":"sketch-1","name":"Button","variant":{"values":[]}}]})");
    // An empty dump still writes the virtualComponents key with an empty array.
    EXPECT_EQ(encodeJson(Dump({})), R"({"virtualComponents":[]})");

    // Decoding gathers rootLayerSourceIds into a set, so the three listed ids collapse to two
    // distinct ones.
    const auto read = decodeJson<std::shared_ptr<Dump::Component>>(
        R"({"sourceId":"s","name":"n","rootLayerSourceIds":["l1","l1","l2"]})");
    EXPECT_EQ(read->rootLayerSourceIdentifiers()->size(), 2u);
    // The root layer ids are not encoded, so after a round trip they read as absent.
    const auto again = decodeJson<std::shared_ptr<Dump::Component>>(encodeJson(read));
    EXPECT_FALSE(again->rootLayerSourceIdentifiers());
}

TEST(ConnectedComponent, UnknownKindsAndLanguagesAreDroppedNotFatal)
{
    // The three links are one of a known kind, one of an unknown kind, and one with no type that
    // carries metadata.
    const auto component = decodeJson<std::shared_ptr<ConnectedComponent>>(
        R"({"_id":"x","componentId":"MACOS-c","code":{"snippet":"<b/>","lang":"js"},)"
        R"("links":[{"type":"gitlab","url":"https://gitlab.test/r"},{"type":"svn","url":"https://svn.test"},)"
        R"({"url":"https://sb.test","metadata":{"storybook":{"kind":"Button","story":"Primary"}}}]})");
    // On decode, the alias "js" resolves to javaScript.
    EXPECT_EQ(component->code()->language, Snippet::Language::javaScript);
    ASSERT_EQ(component->connections().size(), 3u);
    EXPECT_EQ(component->connections()[0].kind, ConnectedComponent::Connection::Kind::gitlab);
    // A link of unknown kind is kept as a connection with no kind, instead of failing the decode.
    EXPECT_FALSE(component->connections()[1].kind);
    // Encoding writes the language's raw value and omits "_id" and "componentId". It also writes
    // no type for the link whose kind was dropped.
    EXPECT_EQ(encodeJson(component),
        R"({"code":{"snippet":"<b/>","lang":"javascript"},"links":[{"type":"gitlab","url":"https://gitlab.test/r"},)"
        R"({"url":"https://svn.test"},{"url":"https://sb.test","metadata":{"storybook":{"kind":"Button","story":"Primary"}}}]})");

    // An unknown language leaves the code present but with no language.
    const auto unknownLanguage = decodeJson<std::shared_ptr<ConnectedComponent>>(
        R"({"code":{"snippet":"x","lang":"cobol"},"links":[]})");
    EXPECT_FALSE(unknownLanguage->code()->language);
    EXPECT_TRUE(unknownLanguage->connections().empty());

    // Each of these must fail: an object without links, a link without a url, empty metadata, and
    // a url that does not parse.
    for (const char* json : { R"({})", R"({"links":[{"type":"custom"}]})",
             R"({"links":[{"url":"https://x.test","metadata":{}}]})",
             R"({"links":[{"url":"not a url"}]})" })
        EXPECT_THROW(decodeJson<std::shared_ptr<ConnectedComponent>>(json), DecodingError) << json;

    // create returns nothing when every optional argument is empty. It returns a component when
    // only the third argument is set.
    EXPECT_FALSE(ConnectedComponent::create(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, {}));
    EXPECT_TRUE(ConnectedComponent::create(std::nullopt, std::nullopt, std::string("Button*"),
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}));
}

TEST(Snippet, LanguagesResolveByRawValueThenAlias)
{
    struct Row
    {
        const char* name;
        std::optional<Snippet::Language> rawValue;
        std::optional<Snippet::Language> alias;
    };
    // Each row gives the expected result of the raw-value lookup and of the alias lookup.
    // resolveSnippetLanguage must use the raw value first and fall back to the alias. "JSON"
    // resolves through neither.
    const Row rows[] = {
        { "ts", Snippet::Language::typeScript, std::nullopt },
        { "typescript", std::nullopt, Snippet::Language::typeScript },
        { "html", std::nullopt, Snippet::Language::markup },
        { "svg", std::nullopt, Snippet::Language::xml },
        { "mathml", std::nullopt, Snippet::Language::xml },
        { "javascript", Snippet::Language::javaScript, std::nullopt },
        { "JSON", std::nullopt, std::nullopt },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(snippetLanguageFromRawValue(row.name), row.rawValue) << row.name;
        EXPECT_EQ(snippetLanguageFromAlias(row.name), row.alias) << row.name;
        EXPECT_EQ(resolveSnippetLanguage(row.name), row.rawValue ? row.rawValue : row.alias);
    }
    EXPECT_EQ(rawValue(Snippet::Language::cPlusPlus), "cpp");
    // The language table holds exactly 137 cases.
    EXPECT_EQ(std::size(EnumText<Snippet::Language>::cases), 137u);

    // A Snippet decodes from the keys "string" and "language", and accepts only raw values. The
    // alias "js" fails as dataCorrupted, unlike the alias fallback used for ConnectedComponent
    // code.
    const auto snippet = decodeJson<Snippet>(R"({"string":"let a","language":"swift"})");
    EXPECT_EQ(snippet.language, Snippet::Language::swift);
    try {
        decodeJson<Snippet>(R"({"string":"x","language":"js"})");
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    }
}
