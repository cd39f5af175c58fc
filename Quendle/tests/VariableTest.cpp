/*
 * Exercises Variable, its per-mode Value and its Reference through JSON. A Value picks one of four
 * payload kinds from its type key, a Variable carries a list of such values, and a Reference names
 * a variable and optionally one bound property. Identifiers treated as local, such as MACOS-1, are
 * left out when encoding. Missing required keys and mistyped optional ones throw DecodingError.
 */
#include <Quendle/Color.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Variable.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

using Value = Variable::Value;
using Property = Variable::Reference::Property;

std::shared_ptr<Value> decodeValue(std::string_view json)
{
    return decodeJson<std::shared_ptr<Value>>(json);
}

TEST(VariableValue, DecodesEachKindFromItsOwnPayloadKey)
{
    // Each kind reads its own payload key (color, value, content or variableSourceId); kind() is
    // optional and, when set, holds the matching variant alternative.
    const auto color = decodeValue(
        R"({"modeId":"m","modeName":"Light","type":"color","color":{"r":1,"g":2,"b":3,"a":1}})");
    ASSERT_TRUE(color->kind());
    ASSERT_TRUE(std::holds_alternative<Value::ColorValue>(*color->kind()));
    EXPECT_EQ(std::get<Value::ColorValue>(*color->kind()).color->blue(), 3);

    const auto number
        = decodeValue(R"({"modeId":"m","modeName":"Light","type":"number","value":8})");
    // An integer in the JSON is read as a double.
    EXPECT_EQ(std::get<Value::NumberValue>(*number->kind()).value, 8.0);

    const auto text
        = decodeValue(R"({"modeId":"m","modeName":"Light","type":"text","content":"Hi"})");
    EXPECT_EQ(std::get<Value::TextValue>(*text->kind()).content, "Hi");

    const auto alias = decodeValue(
        R"({"modeId":"m","modeName":"Light","type":"variable","variableSourceId":"V2"})");
    EXPECT_EQ(
        std::get<Value::AliasValue>(*alias->kind()).variableSourceIdentifier, Identifier("V2"));
}

// An unknown, wrong-case, missing or null type leaves kind() empty whatever payload keys are
// present. A recognised type with a missing, mistyped or incomplete payload fails, as does a
// missing modeId.
TEST(VariableValue, AnUnknownTypeLeavesTheKindEmptyButAKnownOneNeedsItsPayload)
{
    struct Row
    {
        const char* json;
        bool decodes;
    };
    const Row rows[] = {
        { R"({"modeId":"m","modeName":"n","type":"gradient","color":{"r":1,"g":2,"b":3,"a":1}})",
            true },
        { R"({"modeId":"m","modeName":"n","type":"Number","value":8})", true },
        { R"({"modeId":"m","modeName":"n","color":{"r":1,"g":2,"b":3,"a":1}})", true },
        { R"({"modeId":"m","modeName":"n","type":null})", true },
        { R"({"modeId":"m","modeName":"n","type":"number","value":"8"})", false },
        { R"({"modeId":"m","modeName":"n","type":"text"})", false },
        { R"({"modeId":"m","modeName":"n","type":"color","color":{"r":1}})", false },
        { R"({"modeName":"n","type":"text","content":"x"})", false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        if (!row.decodes) {
            EXPECT_THROW(decodeValue(row.json), DecodingError);
            continue;
        }
        const auto value = decodeValue(row.json);
        EXPECT_FALSE(value->kind());
        // Payload keys are not written back once the kind is empty, so an unrecognised value loses
        // its color on re-encoding.
        EXPECT_EQ(encodeJson(*value), R"({"modeId":"m","modeName":"n"})");
    }
}

TEST(Variable, DecodesAndEncodesWithoutLocalIdentifiers)
{
    // A null description reads as absent, the same as a missing key.
    const auto variable = decodeJson<std::shared_ptr<Variable>>(
        R"({"sourceId":"V1","name":"Primary","description":null,"collectionSourceId":"C1",)"
        R"("collectionName":"Brand","variableId":"v-1","values":[)"
        R"({"modeId":"m1","modeName":"Light","type":"number","value":4.5},)"
        R"({"modeId":"m2","modeName":"Dark","type":"variable","variableSourceId":"MACOS-X"}]})");
    EXPECT_EQ(variable->sourceIdentifier(), Identifier("V1"));
    EXPECT_FALSE(variable->description());
    ASSERT_EQ(variable->values().size(), 2u);
    // The expected text is compared exactly, which also fixes key order. The absent description is
    // omitted, and the alias value loses variableSourceId because MACOS-X is local, though its
    // type is still written.
    EXPECT_EQ(encodeJson(*variable),
        R"({"sourceId":"V1","name":"Primary","values":[)"
        R"({"modeId":"m1","modeName":"Light","type":"number","value":4.5},)"
        R"({"modeId":"m2","modeName":"Dark","type":"variable"}],)"
        R"("variableId":"v-1","collectionSourceId":"C1","collectionName":"Brand"})");

    // With sourceId and collectionSourceId both local, encoding keeps only name and values.
    const auto local = decodeJson<std::shared_ptr<Variable>>(
        R"({"sourceId":"MACOS-1","name":"n","values":[],"collectionSourceId":"MACOS-2"})");
    EXPECT_TRUE(local->values().empty());
    EXPECT_EQ(encodeJson(*local), R"({"name":"n","values":[]})");
}

TEST(Variable, FailsOnMissingRequiredKeysAndMistypedOptionalOnes)
{
    // Missing values, name or sourceId fails, as do a numeric description and a value lacking
    // modeName.
    for (const char* json : {
             R"({"sourceId":"V1","name":"n"})",
             R"({"sourceId":"V1","values":[]})",
             R"({"name":"n","values":[]})",
             R"({"sourceId":"V1","name":"n","values":[],"description":5})",
             R"({"sourceId":"V1","name":"n","values":[{"modeId":"m"}]})",
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeJson<std::shared_ptr<Variable>>(json), DecodingError);
    }
}

// Property names must match whole dotted names exactly: cornerRadius alone, width without rect.,
// Gap, a leading space and an unknown name all map to no property.
TEST(VariableReference, MatchesWholePropertyNamesOnly)
{
    struct Row
    {
        const char* propertyName;
        std::optional<Property> property;
    };
    const Row rows[] = {
        { "cornerRadius.topLeft", Property::cornerRadiusTopLeft },
        { "rect.width", Property::rectWidth },
        { "padding.bottom", Property::paddingBottom },
        { "wrapGap", Property::wrapGap },
        { "cornerRadius", {} },
        { "rect", {} },
        { "width", {} },
        { "Gap", {} },
        { " gap", {} },
        { "opacity", {} },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.propertyName);
        // For example, the wrapGap row gives {"variableSourceId":"V1","propertyName":"wrapGap"}.
        const std::string json = std::string(R"({"variableSourceId":"V1","propertyName":")")
            + row.propertyName + "\"}";
        const auto reference = decodeJson<std::shared_ptr<Variable::Reference>>(json);
        EXPECT_EQ(reference->property(), row.property);
        EXPECT_EQ(Variable::Reference::propertyFromRawValue(row.propertyName), row.property);
        // A recognised property is written back exactly as read, while an unrecognised name is
        // dropped and only variableSourceId remains.
        EXPECT_EQ(encodeJson(*reference),
            row.property ? json : std::string(R"({"variableSourceId":"V1"})"));
    }
}

TEST(VariableReference, NeedsTheVariableAndLeavesALocalOneOut)
{
    // variableSourceId is required, and in a list one mistyped entry fails the whole list.
    EXPECT_THROW(decodeJson<std::shared_ptr<Variable::Reference>>(R"({"propertyName":"gap"})"),
        DecodingError);
    EXPECT_THROW(decodeJson<std::vector<std::shared_ptr<Variable::Reference>>>(
                     R"([{"variableSourceId":"V1"},{"variableSourceId":5}])"),
        DecodingError);
    // A numeric propertyName does not fail decoding, and with a local variableSourceId both keys
    // are left out, giving an empty object.
    const auto local = decodeJson<std::shared_ptr<Variable::Reference>>(
        R"({"variableSourceId":"MACOS-1","propertyName":7})");
    EXPECT_FALSE(local->property());
    EXPECT_EQ(encodeJson(*local), "{}");
}

} // namespace
