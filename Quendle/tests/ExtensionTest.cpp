/*
 * Tests how extension listings, manifests and options decode from JSON through decodeJson. Each
 * case checks either the decoded fields or the kind of DecodingError that bad input raises.
 * failureOf runs a body and returns the kind of any DecodingError it throws, or nullopt on
 * success. This lets a table row state its expected failure next to its input. Exceptions of other
 * types pass through failureOf uncaught and fail the test.
 */
#include <Quendle/Extension.h>
#include <Quendle/JsonDocument.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

// Only DecodingError is caught. Its kind is returned so a row can compare it directly with an
// optional expected kind.
std::optional<DecodingError::Kind> failureOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const DecodingError& error) {
        return error.kind();
    }
    return std::nullopt;
}

TEST(Extension, DecodesTheListingAndRequiresDefault)
{
    const std::string base
        = R"("_id": "e1", "name": "React", "manifestURL": "https://x.example/manifest.json", "packageName": "react")";
    // With default false and users empty, description is absent from the listing and decodes as an
    // empty optional.
    const auto extension = decodeJson<std::shared_ptr<Extension>>(
        "{" + base + R"(, "default": false, "users": []})");
    EXPECT_FALSE(extension->isDefault);
    EXPECT_TRUE(extension->users.empty());
    EXPECT_FALSE(extension->description);
    // Each tail breaks the listing in one way: default missing, default null, or users missing.
    // Each must throw, so default has to be a non-null value and users has to be present.
    for (const char* tail :
        { R"(, "users": []})", R"(, "default": null, "users": []})", R"(, "default": true})" })
        EXPECT_TRUE(failureOf([&] { decodeJson<std::shared_ptr<Extension>>("{" + base + tail); }))
            << tail;
}

TEST(Extension, ManifestKeepsAbsentAndEmptyOptionsApart)
{
    const auto manifest = decodeJson<std::shared_ptr<ExtensionManifest>>(
        R"({"name": "n", "version": "1.0", "moduleURL": "main.js", "author": {}})");
    EXPECT_EQ(manifest->moduleURL, "main.js");
    ASSERT_TRUE(manifest->author);
    EXPECT_FALSE(manifest->author->name);
    EXPECT_FALSE(manifest->options);
    // A null author decodes as no author. An option whose type, slider, is not recognised is kept
    // in the list with no kind.
    const auto withOptions = decodeJson<std::shared_ptr<ExtensionManifest>>(
        R"({"name": "n", "version": "1", "moduleURL": "m.js", "author": null,
            "options": [{"id": "o", "name": "O", "type": "slider", "default": 3}]})");
    EXPECT_FALSE(withOptions->author);
    ASSERT_EQ(withOptions->options->size(), 1u);
    EXPECT_FALSE((*withOptions->options)[0]->kind);
    // The picker's default matches none of its empty choices, so the option fails with
    // dataCorrupted and the whole manifest fails with it.
    EXPECT_EQ(failureOf([] {
        decodeJson<std::shared_ptr<ExtensionManifest>>(
            R"({"name": "n", "version": "1", "moduleURL": "m.js",
            "options": [{"id": "o", "name": "O", "type": "picker", "default": "z", "options": []}]})");
    }),
        DecodingError::Kind::dataCorrupted);
}

TEST(Extension, OptionKindsAndTheirDefaults)
{
    struct Row
    {
        const char* json;
        std::optional<DecodingError::Kind> failure;
        std::function<void(const ExtensionOption&)> check;
    };
    const auto noKind = [](const ExtensionOption& option) { EXPECT_FALSE(option.kind); };
    // In these rows, a type that is missing, null or cased differently gives an option with no
    // kind instead of failing. A recognised type requires a default of the matching JSON type. A
    // picker also needs an options list whose choices all have a value, and its default must match
    // one choice's value, not its name.
    const Row rows[] = {
        { R"({"id": "o", "name": "O"})", {}, noKind },
        { R"({"id": "o", "name": "O", "type": null, "default": 1})", {}, noKind },
        { R"({"id": "o", "name": "O", "type": "Switch", "default": 1})", {}, noKind },
        { R"({"_id": "o", "name": "O"})", DecodingError::Kind::keyNotFound, {} },
        { R"({"id": "o", "name": "O", "type": "switch"})", DecodingError::Kind::keyNotFound, {} },
        { R"({"id": "o", "name": "O", "type": "switch", "default": "yes"})",
            DecodingError::Kind::typeMismatch, {} },
        { R"({"id": "o", "name": "O", "type": "switch", "default": true})", {},
            [](const ExtensionOption& option) {
                EXPECT_TRUE(std::get<ExtensionOption::Switch>(*option.kind).defaultValue);
            } },
        { R"({"id": "o", "name": "O", "type": "text", "default": ""})", {},
            [](const ExtensionOption& option) {
                EXPECT_EQ(std::get<ExtensionOption::Text>(*option.kind).defaultValue, "");
            } },
        { R"({"id": "o", "name": "O", "type": "picker", "default": "b",
              "options": [{"name": "A", "value": "a"}, {"name": "B", "value": "b"}, {"name": "B2", "value": "b"}]})",
            {},
            [](const ExtensionOption& option) {
                // Two choices share the value b. All three choices are kept, and the first match,
                // named B, becomes the default option.
                const auto& picker = std::get<ExtensionOption::Picker>(*option.kind);
                EXPECT_EQ(picker.options.size(), 3u);
                EXPECT_EQ(picker.defaultOption.name, "B");
            } },
        // "é" precomposed in the default, decomposed in the choice.
        { "{\"id\": \"o\", \"name\": \"O\", \"type\": \"picker\", \"default\": \"caf\u00e9\","
          "\"options\": [{\"name\": \"C\", \"value\": \"cafe\u0301\"}]}",
            {},
            [](const ExtensionOption& option) {
                // The match does not compare bytes directly, so the two spellings still select
                // choice C.
                EXPECT_EQ(std::get<ExtensionOption::Picker>(*option.kind).defaultOption.name, "C");
            } },
        { R"({"id": "o", "name": "O", "type": "picker", "default": "A", "options": [{"name": "A", "value": "a"}]})",
            DecodingError::Kind::dataCorrupted, {} },
        { R"({"id": "o", "name": "O", "type": "picker", "default": "a"})",
            DecodingError::Kind::keyNotFound, {} },
        { R"({"id": "o", "name": "O", "type": "picker", "default": "a", "options": [{"name": "A"}]})",
            DecodingError::Kind::keyNotFound, {} },
    };
    for (const Row& row : rows) {
        // option stays null when decoding throws, so check runs only for rows that decoded, and
        // failing rows leave check empty.
        std::shared_ptr<ExtensionOption> option;
        EXPECT_EQ(
            failureOf([&] { option = decodeJson<std::shared_ptr<ExtensionOption>>(row.json); }),
            row.failure)
            << row.json;
        if (option && row.check)
            row.check(*option);
    }
}

} // namespace
