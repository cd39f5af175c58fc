/*
 * Drives the plugin entry point runActionWithDictionary with malformed or partly malformed JSON
 * and checks the JSON answer it returns. A table of named rows feeds one parameterized test. Each
 * row gives the input text and either the single "type: message" record expected or nullptr when
 * the answer must hold no records. For rows that expect a record, the fake host must also see no
 * calls. Separate tests check the detail of the missing-identifier record, that an exception
 * thrown by the host comes back as a warning record, and how LogController names numeric record
 * types.
 */
#include "TestSupport.h"

#include <Brindlet/LogController.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace BrindletTest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// One parameter row: a case name, the dictionary text sent to the entry point, and the expected
// record joined as "type: message".
struct BadDictionary
{
    const char* name;
    const char* text;
    const char* message; // nullptr: the answer has no records
};

// CTest names each case by what this prints.
void PrintTo(const BadDictionary& row, std::ostream* out) { *out << row.name; }

// Expected records for three cases: a dictionary that cannot be read at all, a bad detach request
// and a bad export request. The curly quotes are part of the compared text.
const char* const identifierFailed
    = "error: Getting \u201cidentifier\u201d from dictionary failed.";
const char* const detachFailed
    = "error: Getting \u201cDetach Symbol Instance Action\u201d from dictionary failed.";
const char* const exportFailed
    = "error: Getting \u201cAsset Export Action\u201d from dictionary failed.";

// Builds a detach request whose identifier and both paths are valid. The argument is spliced in as
// further members, so it must follow a comma and add no closing brace. Literal concatenation joins
// the pieces at compile time.
#define DETACH_WITH(entries)                                                                                   \
    R"({"identifier":"detachSymbolInstances","filePath":"/in.sketch","outputFilePath":"/out.sketch",)" entries \
    "}"
// Builds an export request with one file whose operations array holds the argument verbatim.
#define EXPORT_WITH(operation)                                                                                                      \
    R"({"identifier":"exportAssets","outputDirectoryPath":"/assets","requests":[{"filePath":"/in.sketch","operations":[)" operation \
    "]}]}"
// A formats member with one png format at scale 1 and an empty suffix, the shape the rows use for
// a well-formed operation.
#define FORMATS R"("formats":[{"type":"png","scales":[{"value":1,"suffix":""}]}])"

// The rows fall into three groups: text that is not an object with a string identifier, detach
// requests with a missing or mistyped member, and export requests with one bad piece. The two
// nullptr rows expect an answer with no records. One has an unknown identifier. In the other, a
// number and an incomplete operation sit beside one complete operation.
const BadDictionary badDictionaries[] = {
    { "NotJson", "{not json", identifierFailed },
    { "NotAnObject", "[1,2]", identifierFailed },
    { "NoIdentifier", R"({"filePath":"/in.sketch"})", identifierFailed },
    { "IdentifierNotAString", R"({"identifier":7})", identifierFailed },
    { "UnknownIdentifier", R"({"identifier":"renderEverything"})", nullptr },
    { "DetachWithoutPaths", R"({"identifier":"detachSymbolInstances"})", detachFailed },
    { "DetachEmptyFilePath",
        R"({"identifier":"detachSymbolInstances","filePath":"","outputFilePath":"/o","artboardIdentifiers":[],"useSymbolInstanceNames":true})",
        detachFailed },
    { "DetachWithoutNamesFlag", DETACH_WITH(R"("artboardIdentifiers":[])"), detachFailed },
    { "DetachNamesFlagAsText",
        DETACH_WITH(R"("artboardIdentifiers":[],"useSymbolInstanceNames":"yes")"), detachFailed },
    { "DetachIdentifierNotAString",
        DETACH_WITH(R"("artboardIdentifiers":["A",3],"useSymbolInstanceNames":true)"),
        detachFailed },
    { "DetachTemporaryPathNotAString",
        DETACH_WITH(
            R"("artboardIdentifiers":[],"useSymbolInstanceNames":true,"temporaryFilePath":1)"),
        detachFailed },
    { "ExportWithoutRequests",
        R"({"identifier":"exportAssets","outputDirectoryPath":"/a","requests":[]})", exportFailed },
    { "ExportOperationWithEmptyIndexes",
        EXPORT_WITH(R"({"parentSymbolInstanceId":"I","layerId":"L","indexes":[],)" FORMATS "}"),
        exportFailed },
    { "ExportOperationWithFractionalIndex",
        EXPORT_WITH(R"({"parentSymbolInstanceId":"I","layerId":"L","indexes":[0.5],)" FORMATS "}"),
        exportFailed },
    { "ExportFormatWithoutScales",
        EXPORT_WITH(
            R"({"parentSymbolInstanceId":"I","layerId":"L","formats":[{"type":"png","scales":[]}]})"),
        exportFailed },
    { "ExportScaleValueAsText",
        EXPORT_WITH(
            R"({"parentSymbolInstanceId":"I","layerId":"L","formats":[{"type":"png","scales":[{"value":"2","suffix":"@2x"}]}]})"),
        exportFailed },
    // One good operation beside a bad one is enough: the bad one is dropped.
    { "ExportKeepsTheValidOperation",
        EXPORT_WITH(
            R"(7,{"layerId":"L"},{"parentSymbolInstanceId":"I","layerId":"L",)" FORMATS "}"),
        nullptr },
};

class PluginControllerDictionaryTest : public testing::TestWithParam<BadDictionary>
{
};

} // namespace

// The answer is parsed directly. An answer that is not JSON, or lacks a logs array, ends the case
// with an exception from the parser or from at().
TEST_P(PluginControllerDictionaryTest, AnswersTheRecordAndTouchesNoDocument)
{
    const auto& dictionary = GetParam();
    FakeHost host;
    FakeCommand command(host);
    const std::string answer
        = Brindlet::PluginController::runActionWithDictionary(dictionary.text, command);

    const auto logs = boost::json::parse(answer).at("logs").as_array();
    if (!dictionary.message) {
        EXPECT_TRUE(logs.empty()) << answer;
    } else {
        // ASSERT rather than EXPECT, because the lines below index logs[0], which must exist.
        ASSERT_EQ(logs.size(), 1u) << answer;
        const auto& record = logs[0].as_object();
        // Type and message are joined with ": " so that they compare against the row's single
        // string. For example, type "error" plus the message gives identifierFailed.
        EXPECT_EQ(std::string(record.at("type").as_string()) + ": "
                + std::string(record.at("message").as_string()),
            dictionary.message);
        // The detail shows what arrived, so that the caller can see what it sent wrong.
        EXPECT_FALSE(record.at("detail").as_string().empty());
    }
    // Rows with no expected record are not held to zero host calls, since the kept operation of
    // ExportKeepsTheValidOperation may reach the host.
    if (dictionary.message) {
        EXPECT_EQ(host.calls, 0);
    }
}

// One case per row of badDictionaries.
INSTANTIATE_TEST_SUITE_P(BadInput, PluginControllerDictionaryTest,
    testing::ValuesIn(badDictionaries));

TEST(PluginController, NoIdentifierDetailRendersTheDictionary)
{
    FakeHost host;
    FakeCommand command(host);
    // run() serializes this object, so the detail compared below is the compact serialization of
    // exactly this one-member object.
    const auto logs = run(boost::json::object { { "filePath", "/in.sketch" } }, command);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].detail, R"({"filePath":"/in.sketch"})");
}

TEST(PluginController, HostExceptionBecomesWarningInsteadOfEscaping)
{
    FakeHost host;
    // Makes the fake host throw when typeForContentsOfURL is called, which the otherwise valid
    // export request below reaches.
    host.throwingCalls.insert("typeForContentsOfURL");
    FakeCommand command(host);
    const auto logs = run(
        boost::json::parse(
            R"({"identifier":"exportAssets","outputDirectoryPath":"/a","requests":[{"filePath":"/x.sketch","operations":[{"parentSymbolInstanceId":"I","layerId":"L","formats":[{"type":"png","scales":[{"value":1,"suffix":""}]}]}]}]})"),
        command);
    // Exactly one record comes back: the exception ends the request instead of escaping the entry
    // point, and its detail names the exception.
    EXPECT_THAT(messages(logs), ElementsAre("warning: Sketch raised an exception."));
    EXPECT_THAT(logs[0].detail, testing::HasSubstr("NSInternalInconsistencyException"));
}

TEST(LogController, NamesTypeNumbers)
{
    // Numbers 0 to 3 map to fixed names. Numbers 4 and -1 check that values outside that range on
    // either side fall back to "unknown".
    const std::pair<int, const char*> cases[] = { { 0, "debug" }, { 1, "warning" }, { 2, "error" },
        { 3, "fatal" }, { 4, "unknown" }, { -1, "unknown" } };
    for (const auto& [number, name] : cases)
        EXPECT_EQ(Brindlet::LogController::createWithMessage("m", number, "d").type, name)
            << number;
}
