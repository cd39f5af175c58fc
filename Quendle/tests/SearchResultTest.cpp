/*
 * Tests decoding of search results, where each hit names its kind in a "type" string and carries a
 * kind-specific "document" and a "highlight" of matched text. One fixture holds a hit of every
 * kind, checked by position. A table of single bad hits shows that any one of them fails the whole
 * result with a specific DecodingError kind. The last test feeds Item::decodeDocumentKind the
 * keyed form it reads.
 */
#include <Quendle/Color.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/SearchResult.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Quendle;
using Item = SearchResult::Item;

namespace {

std::string fixture(const char* name)
{
    // Reads the named file from the directory given by MOXARY_FIXTURES_DIR. If the file cannot be
    // opened, the returned text is empty.
    std::ifstream file(std::string(MOXARY_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SearchResult, DecodesEveryKindOfHitByItsType)
{
    const auto result
        = decodeJson<std::shared_ptr<SearchResult>>(fixture("search-result-every-kind.json"));
    EXPECT_EQ(result->total(), 57);
    const auto& items = result->items();
    ASSERT_EQ(items.size(), 14u);
    // The fixture lists one hit per kind in enumeration order. For each of the first 13 hits, both
    // the kind's numeric value and the variant alternative index must equal the position, so any
    // mismatch between kinds and alternatives shows up here.
    for (std::size_t index = 0; index < 13; ++index) {
        ASSERT_TRUE(items[index]->kind()) << index;
        EXPECT_EQ(static_cast<std::size_t>(*items[index]->kind()), index);
        ASSERT_TRUE(items[index]->documentKind());
        EXPECT_EQ(items[index]->documentKind()->index(), index);
    }
    // The last hit's type maps to no kind. It still decodes, with no kind and no document, and its
    // highlight is kept.
    EXPECT_FALSE(items[13]->kind());
    EXPECT_FALSE(items[13]->documentKind());
    EXPECT_EQ(items[13]->highlight()->nameMatches(), std::vector<std::string> { "x" });

    const auto& annotation = std::get<Item::Annotation>(*items[0]->documentKind());
    EXPECT_EQ(annotation.screen.name, "Login");
    // Item::document reaches the fields common to every document kind. Here the creation date is
    // set and the update date is absent.
    EXPECT_TRUE(Item::document(*items[0]->documentKind()).createDate);
    EXPECT_FALSE(Item::document(*items[0]->documentKind()).updateDate);

    const auto& color = std::get<Item::Color>(*items[1]->documentKind());
    // Channels are kept exactly as given, with no scaling or clamping: 12.5 and 300 come back
    // unchanged.
    EXPECT_EQ(color.red, 255.0);
    EXPECT_EQ(color.green, 12.5);
    EXPECT_EQ(color.blue, 300.0);
    EXPECT_FALSE(color.project);
    EXPECT_EQ(color.styleguide->name, "Kit");

    EXPECT_EQ(
        std::get<Item::ComponentSection>(*items[3]->documentKind()).parentSection->name, "Root");
    const auto& dot = std::get<Item::DotComment>(*items[4]->documentKind()).dot;
    ASSERT_TRUE(dot.color);
    EXPECT_EQ(dot.color->green(), 2.0);

    const auto& group = std::get<Item::FlowGroup>(*items[6]->documentKind());
    EXPECT_TRUE(group.identifier.isLocal());
    EXPECT_EQ(group.flow.name, "Onboarding");
    // An empty description match list stays present, which is distinct from the absent name
    // matches.
    EXPECT_EQ(items[7]->highlight()->descriptionMatches(), std::vector<std::string>());
    EXPECT_FALSE(items[7]->highlight()->nameMatches());

    const auto& project = std::get<Item::Project>(*items[8]->documentKind());
    EXPECT_FALSE(project.name);
    // The project nests a section whose own parent section is read too, two levels down.
    EXPECT_EQ(project.kind, Barrel::Kind::macOS);
    EXPECT_EQ(project.section->parentSection->identifier, Identifier("x0"));

    const auto& screen = std::get<Item::Screen>(*items[10]->documentKind());
    EXPECT_EQ(screen.latestVersionIdentifier, Identifier("v9"));
    EXPECT_EQ(screen.project.name, "");
    EXPECT_EQ(screen.variant->group.name, "Theme");
    // Highlight fragments keep their markup verbatim.
    EXPECT_EQ(
        items[10]->highlight()->variantNameMatches(), std::vector<std::string> { "<em>Dark</em>" });
    EXPECT_FALSE(items[10]->highlight()->variantGroupMatches());

    // A case name rather than the JSON text is no kind, and never fails the hit.
    EXPECT_FALSE(std::get<Item::Styleguide>(*items[11]->documentKind()).kind);
    const auto& style = std::get<Item::TextStyle>(*items[12]->documentKind());
    EXPECT_TRUE(style.project && style.styleguide);
}

TEST(SearchResult, FailsTheWholeResultForABadHit)
{
    struct Row
    {
        const char* item;
        DecodingError::Kind failure;
    };
    // Each row pairs one malformed hit with the DecodingError kind it must raise. Missing keys
    // give keyNotFound, explicit nulls give valueNotFound, wrong JSON types give typeMismatch, and
    // an unparsable date gives dataCorrupted. Search documents key identifiers as "id", so "_id"
    // alone counts as a missing identifier.
    const Row rows[] = {
        { R"({"type": "flows", "highlight": {}})", DecodingError::Kind::keyNotFound },
        { R"({"type": "flows", "highlight": {}, "document": null})",
            DecodingError::Kind::valueNotFound },
        { R"({"type": "flows", "document": {}})", DecodingError::Kind::keyNotFound },
        { R"({"type": "x", "highlight": {"name": "one"}})", DecodingError::Kind::typeMismatch },
        { R"({"type": "screens", "highlight": {}, "document": {"id": "s", "project": {"id": "p", "name": "n"}}})",
            DecodingError::Kind::keyNotFound },
        { R"({"type": "screens", "highlight": {}, "document": {"id": "s", "latestVersionId": "v", "project": "p"}})",
            DecodingError::Kind::typeMismatch },
        { R"({"type": "screens", "highlight": {}, "document": {"id": "s", "latestVersionId": "v",
              "project": {"id": "p", "name": "n"}, "variant": {"name": "v", "group": {}}}})",
            DecodingError::Kind::keyNotFound },
        { R"({"type": "projects", "highlight": {}, "document": {"_id": "p"}})",
            DecodingError::Kind::keyNotFound },
        { R"({"type": "project_sections", "highlight": {}, "document": {"id": "x", "name": "n", "project": {"id": "p"}}})",
            DecodingError::Kind::keyNotFound },
        { R"({"type": "annotations", "highlight": {}, "document": {"id": "a", "text": "t",
              "screen": {"id": "s", "name": "n"}, "project": null}})",
            DecodingError::Kind::valueNotFound },
        { R"({"type": "colors", "highlight": {}, "document": {"id": "c", "name": "n", "r": 1, "g": "2", "b": 3, "a": 1}})",
            DecodingError::Kind::typeMismatch },
        { R"({"type": "dot_comments", "highlight": {}, "document": {"id": "d", "note": "n", "dot": {"id": "x"},
              "screen": {"id": "s", "name": "n"}, "project": {"id": "p", "name": "n"}}})",
            DecodingError::Kind::keyNotFound },
        { R"({"type": "flow_groups", "highlight": {}, "document": {"id": 5, "name": "n",
              "project": {"id": "p", "name": "n"}, "flow": {"id": "f", "name": "n"}}})",
            DecodingError::Kind::typeMismatch },
        { R"({"type": "components", "highlight": {}, "document": {"id": "k", "name": "n", "created": "yesterday"}})",
            DecodingError::Kind::dataCorrupted },
    };
    for (const Row& row : rows) {
        // The lone hit is wrapped in a full result with total 1, so each failure shows that one
        // bad hit fails the entire result.
        const std::string json = std::string(R"({"total": 1, "results": [)") + row.item + "]}";
        try {
            decodeJson<std::shared_ptr<SearchResult>>(json);
            // ADD_FAILURE records the miss but lets the loop continue, so every row gets reported.
            ADD_FAILURE() << row.item;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), row.failure) << row.item << "\n" << error.what();
        }
    }
}

TEST(SearchResult, DecodesTheOneKeyFormOfADocument)
{
    const auto decodeKind = [](const char* json) {
        JsonDocument document(json);
        return Item::decodeDocumentKind(document.root());
    };
    const auto kind = decodeKind(
        R"({"flow": {"_0": {"id": "f", "name": "n", "project": {"id": "p", "name": "n"}}}, "other": 1})");
    EXPECT_EQ(std::get<Item::Flow>(kind).identifier, Identifier("f"));
    // An object with no case key and one with two case keys both raise the same typeMismatch with
    // a fixed message.
    for (const char* json : { "{}", R"({"flow": {}, "screen": {}})" }) {
        try {
            decodeKind(json);
            ADD_FAILURE() << json;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
            EXPECT_EQ(error.debugDescription(), "Invalid number of keys found, expected one.");
        }
    }
}

} // namespace
