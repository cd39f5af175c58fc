/*
 * Checks Identifier and its text storage, IdentifierText. Identifier::local makes upper-case
 * version 4 UUIDs behind a "MACOS-" prefix. isLocal is a case-sensitive test of that prefix. An
 * identifier codes as a single JSON string. Sample texts on both sides of the in-object capacity
 * show that IdentifierText keeps content and terminator through copies, moves and assignments.
 * They also show that it orders and hashes exactly as std::string and reads like one.
 */
#include <Quendle/Identifier.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace Quendle;

namespace {

TEST(Identifier, LocalIdentifiersAreNewUpperCaseUuids)
{
    // The third group must start with version digit 4 and the fourth with a variant digit from 8
    // to B; 6 prefix characters plus 36 UUID characters give the 42 checked below.
    const std::regex form(
        "MACOS-[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::unordered_set<Identifier> seen;
    for (int i = 0; i < 100; ++i) {
        const Identifier identifier = Identifier::local();
        EXPECT_EQ(identifier.rawValue.size(), 42u);
        EXPECT_TRUE(std::regex_match(identifier.rawValue.begin(), identifier.rawValue.end(), form)) << identifier.rawValue;
        EXPECT_TRUE(identifier.isLocal());
        // A hundred calls must give a hundred distinct values; the set hashes through
        // std::hash<Identifier>.
        EXPECT_TRUE(seen.insert(identifier).second);
    }
}

TEST(Identifier, IsLocalWhenItBeginsWithMacos)
{
    // "MACOS" with nothing after it still counts, while lower case or a leading space does not.
    const std::pair<const char*, bool> rows[] = {
        { "MACOS-1", true },
        { "MACOSX", true },
        { "MACOS", true },
        { "macos-1", false },
        { " MACOS-1", false },
        { "5f1e0c", false },
        { "", false },
    };
    for (const auto& [text, local] : rows)
        EXPECT_EQ(Identifier(text).isLocal(), local) << text;
}

TEST(Identifier, CodesAsOneJsonString)
{
    EXPECT_EQ(decodeJson<Identifier>(R"("")").rawValue, "");
    EXPECT_EQ(decodeJson<Identifier>(R"("5f1e")"), Identifier("5f1e"));
    try {
        // A bare number is not a string, so decoding fails with typeMismatch; FAIL is reached only
        // if nothing throws.
        decodeJson<Identifier>("5");
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
    }
    EXPECT_EQ(encodeJson(Identifier("5f1e")), R"("5f1e")");
}

// Texts on both sides of the in-object limit (39 bytes): empty, the service's 24 hexadecimal
// digits, a UUID, the local form, longer ones, and UTF-8 beyond ASCII.
const std::vector<std::string>& sampleTexts()
{
    // Includes texts of exactly inlineCapacity and one byte more, a 300-byte one, multi-byte
    // UTF-8, high bytes, and an embedded NUL kept by the length-taking constructor.
    static const std::vector<std::string> texts {
        "",
        "5f1e0c3a9b7d4e2f1a0b9c8d",
        "8A3E5B1C-2D4F-4E6A-9B7C-0D1E2F3A4B5C",
        std::string(IdentifierText::inlineCapacity, 'x'),
        std::string(IdentifierText::inlineCapacity + 1, 'x'),
        "MACOS-8A3E5B1C-2D4F-4E6A-9B7C-0D1E2F3A4B5C",
        std::string(300, 'q'),
        "\xC3\xA9t\xC3\xA9-\xE6\x97\xA5\xE6\x9C\xAC-\xF0\x9F\x98\x80",
        std::string(20, '\xFF') + std::string(20, '\x80'),
        std::string("a\0b", 3),
    };
    return texts;
}

TEST(IdentifierText, KeepsEveryTextThroughCopiesMovesAndAssignments)
{
    for (const std::string& text : sampleTexts()) {
        const IdentifierText kept(text);
        EXPECT_EQ(kept.size(), text.size()) << text;
        EXPECT_EQ(std::string(kept), text);
        // The terminator sits at size() even when the text itself holds a NUL.
        EXPECT_EQ(kept.c_str()[text.size()], '\0') << text;
        EXPECT_EQ(kept.empty(), text.empty());

        IdentifierText copy(kept);
        IdentifierText moved(std::move(copy));
        EXPECT_EQ(moved, kept);
        // The moved-from object must be left empty.
        EXPECT_TRUE(copy.empty());
        // This starts longer than the in-object room, so assigning a short text has to replace
        // outside storage.
        IdentifierText assigned("something else entirely, longer than the in-object room");
        assigned = kept;
        EXPECT_EQ(assigned.view(), text);
        assigned = std::move(moved);
        EXPECT_EQ(assigned.view(), text);
        // Assigning a part of itself.
        if (!text.empty()) {
            // The view points into assigned's own buffer, so the assignment must copy it before it
            // overwrites or frees that buffer.
            assigned = assigned.view().substr(1);
            EXPECT_EQ(assigned.view(), text.substr(1));
        }
        EXPECT_EQ(Identifier(text).rawValue, text);
    }
}

TEST(IdentifierText, OrdersAndHashesAsTheSameStdString)
{
    const auto& texts = sampleTexts();
    for (const std::string& left : texts) {
        // Hashes must equal std::hash<std::string> of the same bytes, for both the text and the
        // identifier.
        EXPECT_EQ(std::hash<IdentifierText>()(IdentifierText(left)), std::hash<std::string>()(left));
        EXPECT_EQ(std::hash<Identifier>()(Identifier(left)), std::hash<std::string>()(left));
        for (const std::string& right : texts) {
            const Identifier a(left);
            const Identifier b(right);
            EXPECT_EQ(a == b, left == right) << left << " / " << right;
            EXPECT_EQ(a < b, left < right) << left << " / " << right;
            // Comparison also works directly against a std::string on the right.
            EXPECT_EQ(a.rawValue < right, left < right) << left << " / " << right;
            EXPECT_EQ(a.rawValue.compare(right) < 0, left.compare(right) < 0);
        }
    }
    // Sorting identifiers gives the order of their texts (bytes compared as unsigned, so UTF-8
    // sorts after ASCII).
    std::vector<Identifier> identifiers;
    for (const std::string& text : texts)
        identifiers.emplace_back(text);
    std::vector<std::string> sortedTexts = texts;
    // Both vectors sort independently; equal element order shows operator< agrees with std::string
    // ordering.
    std::sort(identifiers.begin(), identifiers.end());
    std::sort(sortedTexts.begin(), sortedTexts.end());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(identifiers[i].rawValue, sortedTexts[i]);
}

TEST(IdentifierText, ReadsLikeAStdString)
{
    const IdentifierText text("MACOS-8A3E5B1C-2D4F-4E6A-9B7C-0D1E2F3A4B5C");
    EXPECT_TRUE(text.starts_with("MACOS-"));
    // In the 42-character text the first hyphen follows "MACOS" at index 5, and the last follows
    // "9B7C" at index 29.
    EXPECT_EQ(text.find('-'), 5u);
    EXPECT_EQ(text.rfind('-'), 29u);
    EXPECT_EQ(text.substr(6, 8), "8A3E5B1C");
    // 43 is past the size of 42, so substr throws as std::string::substr does.
    EXPECT_THROW((void)text.substr(43), std::out_of_range);
    // Concatenation works with a C string on either side and with a single char.
    EXPECT_EQ(text + "/x", std::string(text) + "/x");
    EXPECT_EQ("x/" + text, "x/" + std::string(text));
    EXPECT_EQ(IdentifierText("a") + '/', "a/");
    std::string appended = "id:";
    appended += text;
    EXPECT_EQ(appended, "id:" + std::string(text));
}

} // namespace
