/*
 * Tests the Decoder layer over JsonDocument. It covers how each read mode maps missing keys, nulls
 * and wrong types to a value, to nothing, or to a DecodingError kind. It also covers strict scalar
 * and enumeration conversion, all-or-nothing arrays with coding paths in errors, and key lookups
 * that resume after the last key found and share what they learn across sibling objects. Later
 * tests check that a parsed document no longer needs the caller's text or the thread's parser.
 * They also check that KeyedMembers gives exactly what keyed lookups give. The local Item, Node,
 * Base/Derived and Record types supply the decode functions the Decoder calls for nested values.
 */
#include <Quendle/Decoder.h>
#include <Quendle/JsonDocument.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

using namespace Quendle;

namespace {

// Decoded by exact text match through the EnumText specialization below.
enum class Shade { light, dark };

struct Item
{
    std::string name;
    int count = 0;

    // Both keys are required, so a missing or mistyped member throws out of the whole Item.
    static Item decode(const Decoder& decoder)
    {
        return Item { decoder.decode<std::string>("name"), decoder.decode<int>("count") };
    }
};

struct Node
{
    std::vector<Node> children;

    static Node decode(const Decoder& decoder)
    {
        // A missing or null "children" gives an empty list, so the leaf {} decodes. Each child
        // recurses through this function, which the depth test relies on.
        return Node { decoder.decodeIfPresent<std::vector<Node>>("children", {}) };
    }
};

class Base
{
public:
    virtual ~Base() = default;
    // Base and Derived share decodeFields, so a subclass reads the base keys and its own keys from
    // one object.
    static std::shared_ptr<Base> decode(const Decoder& decoder)
    {
        auto base = std::make_shared<Base>();
        base->decodeFields(decoder);
        return base;
    }
    std::string id;

protected:
    void decodeFields(const Decoder& decoder) { id = decoder.decode<std::string>("_id"); }
};

class Derived : public Base
{
public:
    static std::shared_ptr<Derived> decode(const Decoder& decoder)
    {
        auto derived = std::make_shared<Derived>();
        derived->decodeFields(decoder);
        derived->title = decoder.decode<std::string>("title");
        return derived;
    }
    std::string title;
};

// Returns the kind of DecodingError that body throws, or nothing when body returns normally. Other
// exceptions propagate.
std::optional<DecodingError::Kind> failureOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const DecodingError& error) {
        return error.kind();
    }
    return std::nullopt;
}

} // namespace

// The Decoder reads a Shade by matching one of these texts exactly. "Dark" and "x" match none of
// them.
template <> struct Quendle::EnumText<Shade>
{
    static constexpr std::string_view name = "Shade";
    static constexpr std::pair<Shade, std::string_view> cases[] = {
        { Shade::light, "light" },
        { Shade::dark, "dark" },
    };
};

namespace {

// One row per (JSON under "v", read mode): the value read, or the error kind raised.
enum class Mode { required, ifPresent, ifPresentDefault, lenient, lenientDefault };

// When failure is set, the read must raise that kind and expected is ignored.
struct ReadModeCase
{
    const char* json;
    Mode mode;
    std::optional<int> expected; // value read (a default is 7)
    std::optional<DecodingError::Kind> failure;
};

class ReadModes : public testing::TestWithParam<ReadModeCase>
{
};

TEST_P(ReadModes, GiveTheValueTheDefaultOrTheError)
{
    const ReadModeCase& row = GetParam();
    JsonDocument document(row.json);
    const Decoder decoder = document.root();
    std::optional<int> value;
    // Each mode maps to one Decoder call. The default-taking modes pass 7, so a default can be
    // told apart from a decoded value.
    const auto failure = failureOf([&] {
        switch (row.mode) {
        case Mode::required:
            value = decoder.decode<int>("v");
            break;
        case Mode::ifPresent:
            value = decoder.decodeIfPresent<int>("v");
            break;
        case Mode::ifPresentDefault:
            value = decoder.decodeIfPresent<int>("v", 7);
            break;
        case Mode::lenient:
            value = decoder.decodeLenient<int>("v");
            break;
        case Mode::lenientDefault:
            value = decoder.decodeLenient<int>("v", 7);
            break;
        }
    });
    EXPECT_EQ(failure, row.failure) << row.json;
    if (!row.failure) {
        EXPECT_EQ(value, row.expected) << row.json;
    }
}

// CTest names each case by its mode and document.
void PrintTo(const ReadModeCase& row, std::ostream* out)
{
    // Indexed by the Mode value, so this order must match the enumeration's.
    static const char* const modes[]
        = { "required", "ifPresent", "ifPresentDefault", "lenient", "lenientDefault" };
    *out << modes[int(row.mode)] << " " << row.json;
}

using K = DecodingError::Kind;
// required throws keyNotFound for an absent key, valueNotFound for null, typeMismatch for text and
// dataCorrupted for a fraction. ifPresent gives nothing for absent or null but still throws on a
// wrong type. lenient turns text or the out-of-range 1e30 into nothing or the default. A top-level
// array has no keys, so ifPresent throws typeMismatch while lenientDefault gives 7.
INSTANTIATE_TEST_SUITE_P(Decoder, ReadModes,
    testing::Values(ReadModeCase { R"({"v": 3})", Mode::required, 3, {} },
        ReadModeCase { R"({})", Mode::required, {}, K::keyNotFound },
        ReadModeCase { R"({"v": null})", Mode::required, {}, K::valueNotFound },
        ReadModeCase { R"({"v": "3"})", Mode::required, {}, K::typeMismatch },
        ReadModeCase { R"({"v": 3.5})", Mode::required, {}, K::dataCorrupted },
        ReadModeCase { R"({"v": 3})", Mode::ifPresent, 3, {} },
        ReadModeCase { R"({})", Mode::ifPresent, std::nullopt, {} },
        ReadModeCase { R"({"v": null})", Mode::ifPresent, std::nullopt, {} },
        ReadModeCase { R"({"v": "3"})", Mode::ifPresent, {}, K::typeMismatch },
        ReadModeCase { R"({})", Mode::ifPresentDefault, 7, {} },
        ReadModeCase { R"({"v": null})", Mode::ifPresentDefault, 7, {} },
        ReadModeCase { R"({"v": true})", Mode::ifPresentDefault, {}, K::typeMismatch },
        ReadModeCase { R"({"v": 3})", Mode::lenient, 3, {} },
        ReadModeCase { R"({"v": "3"})", Mode::lenient, std::nullopt, {} },
        ReadModeCase { R"({"v": 1e30})", Mode::lenient, std::nullopt, {} },
        ReadModeCase { R"({})", Mode::lenientDefault, 7, {} },
        ReadModeCase { R"({"v": [3]})", Mode::lenientDefault, 7, {} },
        ReadModeCase { R"([])", Mode::lenientDefault, 7, {} },
        ReadModeCase { R"([])", Mode::ifPresent, {}, K::typeMismatch }));

TEST(Decoder, KeepsStrictnessForBooleansIntegersAndEnumerations)
{
    struct Row
    {
        const char* json;
        std::function<void(const Decoder&)> read;
        std::optional<DecodingError::Kind> failure;
    };
    // Booleans accept only true and false. Integers accept a whole-valued 3.0 but reject a
    // fraction and values outside the target type: 300 in uint8, −1 in unsigned, 2^64−1 in int64.
    // A double accepts an integer. Enumerations need an exact case text, and only decodeLenient
    // falls back to its default.
    const Row rows[] = {
        { R"({"v": true})", [](const Decoder& d) { EXPECT_TRUE(d.decode<bool>("v")); }, {} },
        { R"({"v": 1})", [](const Decoder& d) { d.decode<bool>("v"); }, K::typeMismatch },
        { R"({"v": "true"})", [](const Decoder& d) { d.decode<bool>("v"); }, K::typeMismatch },
        { R"({"v": 3.0})", [](const Decoder& d) { EXPECT_EQ(d.decode<int>("v"), 3); }, {} },
        { R"({"v": 2.5})", [](const Decoder& d) { d.decode<long>("v"); }, K::dataCorrupted },
        { R"({"v": 300})", [](const Decoder& d) { d.decode<std::uint8_t>("v"); },
            K::dataCorrupted },
        { R"({"v": -1})", [](const Decoder& d) { d.decode<unsigned>("v"); }, K::dataCorrupted },
        { R"({"v": 18446744073709551615})",
            [](const Decoder& d) { EXPECT_EQ(d.decode<std::uint64_t>("v"), UINT64_MAX); }, {} },
        { R"({"v": 18446744073709551615})", [](const Decoder& d) { d.decode<std::int64_t>("v"); },
            K::dataCorrupted },
        { R"({"v": 2})", [](const Decoder& d) { EXPECT_EQ(d.decode<double>("v"), 2.0); }, {} },
        { R"({"v": 2})", [](const Decoder& d) { d.decode<std::string>("v"); }, K::typeMismatch },
        { R"({"v": "dark"})",
            [](const Decoder& d) { EXPECT_EQ(d.decode<Shade>("v"), Shade::dark); }, {} },
        { R"({"v": "Dark"})", [](const Decoder& d) { d.decode<Shade>("v"); }, K::dataCorrupted },
        { R"({"v": "Dark"})",
            [](const Decoder& d) {
                EXPECT_EQ(d.decodeLenient<Shade>("v", Shade::light), Shade::light);
            },
            {} },
        { R"({"v": "x"})", [](const Decoder& d) { d.decode<Shade>("v"); }, K::dataCorrupted },
    };
    for (const Row& row : rows) {
        JsonDocument document(row.json);
        // Each row gets its own document, so lookups in one row cannot affect another.
        EXPECT_EQ(failureOf([&] { row.read(document.root()); }), row.failure) << row.json;
    }
}

TEST(Decoder, ArraysDecodeAllOrNothingAndLenientSwallowsNestedErrors)
{
    // The second item's count is text, so decoding "items" strictly must fail as a whole.
    const std::string json = R"({"items": [{"name": "a", "count": 1}, {"name": "b", "count": "2"}],
                                 "good": [{"name": "c", "count": 3}]})";
    JsonDocument document(json);
    const Decoder root = document.root();

    try {
        root.decode<std::vector<Item>>("items");
        FAIL() << "a malformed element must fail the array";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), K::typeMismatch);
        // The path names the array index and then the key of the failing member.
        EXPECT_EQ(error.codingPathText(), "items[1].count");
    }
    // Lenient reading of the whole array swallows the nested error and gives nothing rather than a
    // partial list.
    EXPECT_EQ(root.decodeLenient<std::vector<Item>>("items"), std::nullopt);
    const auto good = root.decode<std::vector<Item>>("good");
    ASSERT_EQ(good.size(), 1u);
    EXPECT_EQ(good[0].name, "c");
}

struct Record
{
    std::string name;
    std::optional<int> size;

    static Record decode(const Decoder& decoder)
    {
        // size is read leniently, so a malformed size becomes empty while a non-text name still
        // throws.
        return Record { decoder.decode<std::string>("name"), decoder.decodeLenient<int>("size") };
    }
};

// Records whose "size" is all malformed (tolerated), in an array under a page.
std::string pagesOfRecords(std::size_t count, std::size_t badNameAt)
{
    // Every record's size is the text "big". The record at badNameAt gets a numeric name, which
    // the strict name read rejects.
    std::string json = R"({"pages": [{"title": "one", "records": [)";
    for (std::size_t i = 0; i < count; ++i) {
        // A comma goes before every record except the first.
        json += i ? "," : "";
        json += i == badNameAt ? R"({"name": 5)" : R"({"name": "r)" + std::to_string(i) + '"';
        json += R"(, "size": "big"})";
    }
    json += "]}]}";
    return json;
}

// The coding path is read off the levels on the way down, so every tolerated error among many
// siblings costs its depth and no scan of the siblings before it.
TEST(Decoder, CodingPathsOfManySiblingErrorsNeedNoSiblingScan)
{
    // With 20000 siblings, each carrying a tolerated size error, any per-error scan of earlier
    // siblings would show in the counter.
    constexpr std::size_t count = 20000;
    JsonDocument document(pagesOfRecords(count, 7777));
    const Decoder page = document.root().nestedUnkeyed("pages").next();

    // codingPathSiblingSteps counts the sibling steps taken to build coding paths. The failing
    // decode must add none.
    const std::size_t stepsBefore = detail::codingPathSiblingSteps();
    try {
        page.decode<std::vector<Record>>("records");
        FAIL() << "a record without a text name must fail the array";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), K::typeMismatch);
        EXPECT_EQ(error.codingPathText(), "pages[0].records[7777].name");
    }
    EXPECT_EQ(detail::codingPathSiblingSteps(), stepsBefore);

    // A decoder kept and used after its level moved on still names the right element.
    UnkeyedDecoder records = page.nestedUnkeyed("records");
    // kept is taken before five more next() calls move the level on. Its error must still name
    // element 0, and this time the counter is expected to grow.
    const Decoder kept = records.next();
    for (int i = 0; i < 5; ++i)
        records.next().decodeLenient<int>("size");
    try {
        kept.decode<int>("size");
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.codingPathText(), "pages[0].records[0].size");
    }
    EXPECT_GT(detail::codingPathSiblingSteps(), stepsBefore);
}

TEST(Decoder, ErrorsCarryThePathButNeverTheValue)
{
    // The values carry a marker word, so the checks can confirm that error text never includes
    // them.
    JsonDocument document(R"({"user": {"token": "secret-token-text", "kind": "secret-kind"}})");
    const Decoder user = document.root().nested("user");
    try {
        user.decode<int>("token");
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.codingPathText(), "user.token");
        EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
    }
    try {
        user.decode<Shade>("kind");
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
    }
    try {
        user.decode<std::string>("missing");
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), K::keyNotFound);
        EXPECT_EQ(error.codingPathText(), "user.missing");
    }
    // singleValueDecodingError builds a dataCorrupted error from the type name and text the caller
    // supplies. That text does appear in the debug description.
    const DecodingError single = user.nested("token").singleValueDecodingError("Identifier", "abc");
    EXPECT_EQ(single.kind(), K::dataCorrupted);
    EXPECT_EQ(single.debugDescription(), "Decoding Identifier from \u201Cabc\u201D failed.");
}

TEST(Decoder, SubclassAndBaseReadOneObject)
{
    JsonDocument document(R"({"list": [{"_id": "a1", "title": "Home"}]})");
    // Each element decodes through Derived::decode, which fills both the base member and the
    // derived member.
    const auto list = document.root().decode<std::vector<std::shared_ptr<Derived>>>("list");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->id, "a1");
    EXPECT_EQ(list[0]->title, "Home");
}

TEST(Decoder, ReadsStringKeyedMapsAndUnkeyedArrays)
{
    JsonDocument document(R"({"byId": {"b": [1, 2], "a": []}, "list": [1, "two"]})");
    const Decoder root = document.root();
    // Object keys become Identifier map keys, and an empty array stays an empty vector.
    const auto byId = root.decode<std::map<Identifier, std::vector<int>>>("byId");
    EXPECT_EQ(byId.at(Identifier("b")), (std::vector<int> { 1, 2 }));
    EXPECT_TRUE(byId.at(Identifier("a")).empty());
    // allKeys keeps the document's order, so b comes before a.
    EXPECT_EQ(root.nested("byId").allKeys(), (std::vector<std::string_view> { "b", "a" }));

    UnkeyedDecoder list = root.nestedUnkeyed("list");
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(list.decodeNext<int>(), 1);
    EXPECT_EQ(list.decodeNext<std::string>(), "two");
    EXPECT_TRUE(list.isAtEnd());
    // Reading past the end of the array raises valueNotFound.
    EXPECT_EQ(failureOf([&] { list.next(); }), K::valueNotFound);
}

// Lookups resume after the last key found; every order must still find every key of its own
// object and nothing of a sibling's.
TEST(Decoder, FindsKeysInAnyOrderOfLookup)
{
    // The orders cover forward, reversed and repeated lookups. They also include "z", which
    // belongs only to the nested "b" and so must read as absent at the root, and the null "d".
    JsonDocument document(
        R"({"a": 1, "b": {"a": 10, "z": 11}, "c": 3, "d": null, "e": 5, "f": {"a": 20}})");
    const Decoder root = document.root();
    const std::vector<std::vector<std::pair<std::string, std::optional<int>>>> orders {
        { { "a", 1 }, { "c", 3 }, { "e", 5 } },
        { { "e", 5 }, { "c", 3 }, { "a", 1 } },
        { { "c", 3 }, { "a", 1 }, { "e", 5 }, { "c", 3 }, { "c", 3 } },
        { { "e", 5 }, { "z", std::nullopt }, { "a", 1 }, { "d", std::nullopt }, { "e", 5 } },
    };
    for (const auto& order : orders) {
        // Each order starts from a fresh copy of root.
        const Decoder copy = root;
        for (const auto& [key, expected] : order)
            EXPECT_EQ(copy.decodeIfPresent<int>(key), expected) << key;
    }

    // A nested object's lookups start over in that object, whatever its parent read last.
    const Decoder b = root.nested("b");
    EXPECT_EQ(b.decode<int>("z"), 11);
    EXPECT_EQ(b.decode<int>("a"), 10);
    EXPECT_FALSE(b.contains("c"));
    const Decoder f = root.nested("f");
    EXPECT_FALSE(f.contains("z"));
    EXPECT_EQ(f.decode<int>("a"), 20);
    EXPECT_EQ(failureOf([&] { f.decode<int>("b"); }), K::keyNotFound);

    // Many keys share the bits of the key summary; each is still told apart.
    std::string wide = "{";
    // The 300 keys k0 through k299 are read back every seventh from the end. The near misses after
    // the loop (a number past the end, a negative, a prefix, the empty key, another case, a
    // leading zero) must all be absent.
    for (int i = 0; i < 300; ++i)
        wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    wide += "}";
    JsonDocument wideDocument(wide);
    const Decoder wideRoot = wideDocument.root();
    for (int i = 299; i >= 0; i -= 7)
        EXPECT_EQ(wideRoot.decode<int>("k" + std::to_string(i)), i);
    for (const char* absent : { "k300", "k-1", "k", "", "K1", "k01" })
        EXPECT_FALSE(wideRoot.contains(absent)) << absent;
}

// Objects at one nesting level share what lookups learn about their keys; a decoder coming back
// to its object after a sibling's lookups must still read its own keys, including keys whose
// lengths and first, middle and last characters agree.
TEST(Decoder, SiblingObjectsLookedUpInTurnKeepTheirOwnKeys)
{
    // "axbyd" and "azbxd" agree with "azbwd" in length and in first, middle and last characters.
    // "azbwd" appears in both non-empty objects with different values.
    JsonDocument document(R"([{"axbyd": 1, "azbwd": 2, "": 3}, {"azbwd": 20, "n": 21}, {}])");
    UnkeyedDecoder list = document.root().unkeyed();
    const Decoder first = list.next();
    const Decoder second = list.next();
    const Decoder empty = list.next();
    // Two rounds interleave lookups across the siblings, so whatever the first round learns is
    // relied on in the second.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(first.decode<int>("azbwd"), 2);
        EXPECT_EQ(second.decode<int>("azbwd"), 20);
        EXPECT_FALSE(empty.contains("azbwd"));
        EXPECT_EQ(first.decode<int>("axbyd"), 1);
        EXPECT_FALSE(second.contains("axbyd"));
        EXPECT_EQ(first.decode<int>(""), 3);
        EXPECT_FALSE(second.contains(""));
        EXPECT_EQ(second.decode<int>("n"), 21);
        EXPECT_FALSE(first.contains("n"));
        EXPECT_FALSE(first.contains("azbxd"));
    }
    try {
        second.decode<int>("axbyd");
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), K::keyNotFound);
        // For an element of a root array, the path starts with the bracketed index.
        EXPECT_EQ(error.codingPathText(), "[1].axbyd");
    }
}

TEST(Decoder, BoundsNestingDepthWithAClearError)
{
    // Wraps an empty object in the given number of {"children": [ ... ]} layers.
    const auto nestedNodes = [](int levels) {
        std::string json;
        for (int i = 0; i < levels; ++i)
            json += R"({"children": [)";
        json += "{}";
        for (int i = 0; i < levels; ++i)
            json += "]}";
        return json;
    };
    // 280 levels of a tree (two JSON levels each) decode.
    Node deep = decodeJson<Node>(nestedNodes(280));
    // Follows the first child down, counting the tree levels that were decoded.
    int levels = 0;
    for (const Node* node = &deep; !node->children.empty(); node = &node->children.front())
        ++levels;
    EXPECT_EQ(levels, 280);

    // 400 and 5000 tree levels exceed the nesting bound and must fail as dataCorrupted.
    for (int tooDeep : { 400, 5000 }) {
        try {
            decodeJson<Node>(nestedNodes(tooDeep));
            FAIL() << tooDeep;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), K::dataCorrupted);
        }
    }
}

TEST(Decoder, RejectsInvalidJson)
{
    // Empty text, an unclosed object or array, a missing value, trailing text and a truncated
    // literal all fail when the document is constructed.
    for (const char* json : { "", "{", R"({"a": })", "[1, 2", "{\"a\": 1} x", "nul" })
        EXPECT_EQ(failureOf([&] { JsonDocument document(json); }), K::dataCorrupted) << json;
}

TEST(Decoder, FlagIsOnOnlyForBooleanTrue)
{
    struct Row
    {
        std::optional<std::any> value;
        bool on;
    };
    // Each row stores one value, or none, under "fromImportSource" in userInfo. Only the boolean
    // true must turn the flag on, whether read through isFromImportSource or through flag with the
    // matching key.
    const Row rows[] = {
        { std::any(true), true },
        { std::any(false), false },
        { std::any(std::string("true")), false },
        { std::any(1), false },
        { std::nullopt, false },
    };
    for (const Row& row : rows) {
        DecoderOptions options;
        if (row.value)
            options.userInfo["fromImportSource"] = *row.value;
        JsonDocument document("{}", options);
        EXPECT_EQ(document.root().isFromImportSource(), row.on);
        EXPECT_EQ(document.root().flag(CodingUserInfoKey::fromImportSource()), row.on);
    }
}

TEST(Decoder, ReadsDatesThroughTheCallersStrategy)
{
    const auto seconds = [](Date date) {
        return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    };
    // The default strategy parses the application text form. 2001-01-01T00:00:10Z is 978307210
    // seconds after the Unix epoch.
    EXPECT_EQ(seconds(decodeJson<Date>(R"("2001-01-01T00:00:10.000Z")")), 978307210);
    // With deferredToDate, a number counts seconds from 2001-01-01, so 10 gives the same instant.
    DecoderOptions reference { {}, DateDecodingStrategy::deferredToDate() };
    EXPECT_EQ(seconds(decodeJson<Date>("10", reference)), 978307210);
    // A date without its time part fails under the default strategy.
    EXPECT_EQ(failureOf([] { decodeJson<Date>(R"("2001-01-01")"); }), K::dataCorrupted);
    // Under deferredToDate, each of these numbers of seconds must fail as dataCorrupted.
    for (const char* number : { "1e300", "1e10", "-1e10" })
        EXPECT_EQ(failureOf([&] { decodeJson<Date>(number, reference); }), K::dataCorrupted)
            << number;
}

} // namespace

TEST(Decoder, TextReadInPlaceIsNotNeededOnceParsed)
{
    const std::string text = R"({"name": "Home", "tags": ["a", "bb"], "count": 12})";
    const struct
    {
        std::size_t readableSize; // past the text: the padding, or too little for it
    } cases[] = { { text.size() + JsonDocument::padding }, { text.size() + 3 }, { text.size() } };
    for (const auto& row : cases) {
        auto buffer = std::make_unique<char[]>(std::max(row.readableSize, text.size()));
        std::memcpy(buffer.get(), text.data(), text.size());
        // The text view and the readable size are passed separately, so the parser can tell
        // whether it may read in place.
        JsonDocument document(std::string_view(buffer.get(), text.size()), row.readableSize);
        // Whatever the parse kept must not point into the caller's buffer.
        std::memset(buffer.get(), 'x', text.size());
        // All reads below run after the buffer has been freed.
        buffer.reset();
        const Decoder root = document.root();
        EXPECT_EQ(root.decode<std::string>("name"), "Home") << row.readableSize;
        EXPECT_EQ(root.decode<std::vector<std::string>>("tags"),
            (std::vector<std::string> { "a", "bb" }));
        EXPECT_EQ(root.decode<int>("count"), 12);
    }
}

// Text in a std::string is parsed where it lies when its spare capacity allows; what lies past
// the text must not change the result.
TEST(Decoder, TextInAStringReadsTheSameWhateverItsSpareCapacityHolds)
{
    const std::string text = R"({"name": "Home", "count": 12})";
    for (const std::size_t spare : { std::size_t(0), std::size_t(200) }) {
        // The string is first filled with quote characters over text plus spare, then assigned the
        // text, so its spare capacity may still hold quotes. The string and a fresh copy of it
        // must decode the same.
        std::string held(text.size() + spare, '"');
        held.assign(text);
        EXPECT_EQ(decodeJson<Item>(held).name, "Home") << spare;
        EXPECT_EQ(decodeJson<Item>(std::string(held)).name, "Home") << spare;

        // The unterminated object may be followed by leftover closing braces in spare capacity,
        // and those must not complete it.
        std::string invalid(text.size() + spare, '}');
        invalid.assign(R"({"name": "Home", "count": 12)");
        EXPECT_EQ(failureOf([&] { decodeJson<Item>(invalid); }), K::dataCorrupted) << spare;
    }
}

// A document larger than the parser a thread keeps: the parser is handed back right after the
// parse, so everything read afterwards, error paths included, must come from the parse tree.
TEST(Decoder, AHugeDocumentIsReadAfterItsParserIsGone)
{
    // 18000 items, each with a 1000-character pad, push the text past 17 million bytes.
    constexpr int count = 18000;
    const std::string padding(1000, 'p');
    std::string json = "[";
    for (int i = 0; i < count; ++i) {
        json += i ? "," : "";
        json += R"({"pad": ")" + padding + R"(", "name": "item-)" + std::to_string(i)
            + R"(", "count": )" + (i == count - 1 ? std::string(R"("many")") : std::to_string(i))
            + "}";
    }
    json += "]";
    ASSERT_GT(json.size(), std::size_t(17) * 1000 * 1000);

    JsonDocument document(json);
    // Overwriting the source text right after parsing checks that later reads never go back to it.
    json.assign(json.size(), 'x');
    UnkeyedDecoder items = document.root().unkeyed();
    // Every item but the last decodes; the last one has its count as text.
    for (int i = 0; i < count - 1; ++i) {
        const Item item = items.decodeNext<Item>();
        ASSERT_EQ(item.name, "item-" + std::to_string(i));
        ASSERT_EQ(item.count, i);
    }
    try {
        items.decodeNext<Item>();
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), K::typeMismatch);
        EXPECT_EQ(error.codingPathText(), "[" + std::to_string(count - 1) + "].count");
    }

    // The next document on this thread parses as usual.
    EXPECT_EQ(decodeJson<Item>(R"({"name": "small", "count": 1})").name, "small");
}

namespace {

// What one read gave: the value, nothing, or the error's kind, text and coding path.
template <class Read> std::string outcomeOf(Read&& read)
{
    try {
        // A value prints as its number and nothing prints as "none". An error prints its kind
        // number, message and path keys, so two runs can be compared as strings.
        const std::optional<int> value = read();
        return value ? std::to_string(*value) : "none";
    } catch (const DecodingError& error) {
        std::string text = std::to_string(int(error.kind())) + " " + error.what() + " at";
        for (const CodingKey& key : error.codingPath())
            text += " " + key.stringValue;
        return text;
    }
}

// Every read mode of every listed key in turn, then a plain lookup of "x" (which resumes after
// the key found last), either key by key or through one pass over the members.
std::vector<std::string> readAllModes(const Decoder& object, bool onePass)
{
    // The keys include ones absent from most documents, the empty key, and the look-alike pair
    // from the sibling test.
    static constexpr KeyedMembers::Keys keys { "a", "b", "axbyd", "azbwd", "", "n" };
    // KeyedMembers collects the listed keys from object, and its reads then address a key by its
    // slot in keys.
    const KeyedMembers fields(object, keys);
    std::vector<std::string> outcomes;
    // Modes 0 to 3 are required, if present, if present with default 7, and lenient.
    for (int mode = 0; mode < 4; ++mode) {
        for (std::size_t slot = 0; slot < keys.size(); ++slot) {
            const std::string_view key = keys[slot];
            outcomes.push_back(outcomeOf([&]() -> std::optional<int> {
                switch (mode) {
                case 0:
                    return onePass ? fields.decode<int>(slot) : object.decode<int>(key);
                case 1:
                    return onePass ? fields.decodeIfPresent<int>(slot)
                                   : object.decodeIfPresent<int>(key);
                case 2:
                    return onePass ? fields.decodeIfPresent<int>(slot, 7)
                                   : object.decodeIfPresent<int>(key, 7);
                default:
                    return onePass ? fields.decodeLenient<int>(slot)
                                   : object.decodeLenient<int>(key);
                }
            }));
        }
        // This result depends on where lookups resume, so it must come out the same after either
        // way of reading.
        outcomes.push_back(outcomeOf([&] { return object.decodeIfPresent<int>("x"); }));
    }
    return outcomes;
}

} // namespace

// Reading many keys in one pass must give exactly what the keyed lookups give: values, nulls,
// defaults, swallowed and raised errors with their texts and paths, repeated keys (whose reads
// depend on the order of lookups) and lookups made after it.
TEST(Decoder, OnePassOverTheMembersReadsLikeKeyedLookups)
{
    // The documents cover an empty object, nulls and wrong types, the look-alike keys, duplicate
    // "x" and "a" keys whose values depend on lookup order, an object inside an array, and roots
    // that are not objects.
    const char* const documents[] = {
        R"({})",
        R"({"a": 1, "b": 2, "n": 3})",
        R"({"n": null, "b": "2", "a": 1.5, "x": 4})",
        R"({"axbyd": 1, "azbwd": 2, "": 3, "z": {"a": 9}})",
        R"({"x": 1, "b": 2, "x": 3, "a": 4})",
        R"({"a": 1, "x": 2, "a": 3, "b": 4, "x": 5})",
        R"({"list": [{"a": {"deep": 1}, "b": []}]})",
        R"([1, 2])",
        R"("text")",
    };
    for (const char* json : documents) {
        // Two separate documents keep the keyed lookups and the one-pass reads from sharing lookup
        // state.
        JsonDocument keyByKey(json);
        JsonDocument onePass(json);
        const auto read = [](const JsonDocument& document, bool inOnePass) {
            const Decoder root = document.root();
            // The document with a list is read at its first element instead of at the root.
            if (root.type() == JsonType::object && root.contains("list"))
                return readAllModes(root.nestedUnkeyed("list").next(), inOnePass);
            return readAllModes(root, inOnePass);
        };
        // Every outcome string must match in order, errors and their paths included.
        EXPECT_EQ(read(onePass, true), read(keyByKey, false)) << json;
    }
}
