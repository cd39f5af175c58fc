#include <Quendle/Identifier.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>

#include <gtest/gtest.h>

#include <regex>
#include <unordered_set>

using namespace Quendle;

namespace {

TEST(Identifier, LocalIdentifiersAreNewUpperCaseUuids)
{
    const std::regex form(
        "MACOS-[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::unordered_set<Identifier> seen;
    for (int i = 0; i < 100; ++i) {
        const Identifier identifier = Identifier::local();
        EXPECT_EQ(identifier.rawValue.size(), 42u);
        EXPECT_TRUE(std::regex_match(identifier.rawValue, form)) << identifier.rawValue;
        EXPECT_TRUE(identifier.isLocal());
        EXPECT_TRUE(seen.insert(identifier).second);
    }
}

TEST(Identifier, IsLocalWhenItBeginsWithMacos)
{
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
        decodeJson<Identifier>("5");
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
    }
    EXPECT_EQ(encodeJson(Identifier("5f1e")), R"("5f1e")");
}

} // namespace
