/*
 * Tests component section push events on project p1. Its top-level sections are A (a1, a2, and B,
 * which holds b1 and C with c1), the variant section D (properties P1, P2, P3 and components d1,
 * d2 with variant values) and F, which has no componentSections list at all. sectionJson and
 * variantValues build that JSON. Each test checks the resulting order through identifiers and the
 * notifications through a NotificationRecorder; the bad-payload test counts log lines through
 * RecordingLogSink.
 */
#include "ComponentPushTesting.h"

#include <Moxary/tests/Support/RecordingLogSink.h>

#include <Quendle/Component.h>

namespace Moxary {
namespace {

using namespace Testing::ComponentPush;

// Passing "absent" as sections drops the componentSections key, while an empty string gives an
// empty list. sectionJson("F", "", "absent") gives {"_id":"F","name":"F","components":[]}.
std::string sectionJson(const std::string& identifier, const std::string& components,
    const std::string& sections, const std::string& extra = {})
{
    return R"({"_id":")" + identifier + R"(","name":")" + identifier + R"(","components":[)" + components
        + "]" + (sections == "absent" ? std::string() : R"(,"componentSections":[)" + sections + "]") + extra
        + "}";
}

// The result starts with a comma so it can be passed as componentJson's extra, setting P1 to first
// and P2 to second.
std::string variantValues(const std::string& first, const std::string& second)
{
    return R"(,"variant":{"values":[{"propertyId":"P1","value":")" + first
        + R"("},{"propertyId":"P2","value":")" + second + R"("}]})";
}

class ComponentSectionEvents : public Testing::ComponentPush::ComponentPushFixture
{
protected:
    void SetUp() override
    {
        const std::string c = sectionJson("C", componentJson("c1"), "");
        const std::string b = sectionJson("B", componentJson("b1"), c);
        const std::string a = sectionJson("A", componentJson("a1") + "," + componentJson("a2"), b);
        const std::string d = sectionJson("D",
            componentJson("d1", variantValues("Large", "On")) + "," + componentJson("d2", variantValues("Large", "Off")),
            "",
            R"(,"variant":{"properties":[{"_id":"P1","name":"Size","values":["Large"]},)"
            R"({"_id":"P2","name":"State","values":["On","Off"]},{"_id":"P3","name":"Tone","values":[]}]})");
        const std::string f = sectionJson("F", "", "absent");
        load(barrelJson("p1", R"("componentSections":[)" + a + "," + d + "," + f + "]"));
    }

    void pushToProject(const std::string& name, const std::string& params, const std::string& body)
    {
        push(name, R"({"params":{"pid":"p1")" + (params.empty() ? std::string() : "," + params)
                + R"(},"body":)" + body + "}");
    }

    std::vector<std::string> topLevel() const { return identifiers(project->componentSections()); }
};

TEST_F(ComponentSectionEvents, CreatePlacesTheSectionWithinItsListAndTakesOverItsComponents)
{
    // index is raw JSON text spliced into the body. expected is the top-level order afterwards,
    // and holder is the path of the new section's parent, or null for the top level.
    struct Case
    {
        const char* params;
        const char* index;
        std::vector<std::string> expected;
        const char* holder;
    };
    // 99 lands last, -4 lands first, and an explicit unorderedBatch false is handled like no flag.
    // Under csid A/B the top level stays A, D, F.
    const Case cases[] = {
        { "", "99", { "A", "D", "F", "N" }, nullptr },
        { "", "-4", { "N", "A", "D", "F" }, nullptr },
        { R"("unorderedBatch":false)", "1", { "A", "N", "D", "F" }, nullptr },
        { R"("csid":"A/B")", "7", { "A", "D", "F" }, "A/B" },
    };
    // One recorder for the whole test: the center keeps its observers.
    Testing::NotificationRecorder recorder(center,
        { BarrelNotification::componentSectionsDidChange, ComponentNotification::componentSectionSectionsDidChange,
            ComponentNotification::componentSectionComponentsDidChange });
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.index);
        // Reloads the model for each case; the recorder stays, so it is cleared just below.
        SetUp();
        recorder.posted.clear();
        pushToProject("CreateProjectComponentSection", testCase.params,
            std::string(R"({"_id":"N","name":"New","description":"ignored","index":)") + testCase.index
                + R"(,"components":[{"coid":"a2","csid":"A"},{"coid":"a2","csid":"A"}]})");
        EXPECT_EQ(topLevel(), testCase.expected);
        const auto created = sectionAt(*project, testCase.holder ? std::string(testCase.holder) + "/N" : "N");
        ASSERT_TRUE(created);
        EXPECT_EQ(identifiers(created->components()), std::vector<std::string> { "a2" });
        EXPECT_FALSE(created->description());
        EXPECT_EQ(identifiers(sectionAt(*project, "A")->components()), std::vector<std::string> { "a1" });
        // Exactly two notifications are expected per case, wherever N is placed.
        EXPECT_EQ(recorder.changes().size(), 2u);
    }
}

TEST_F(ComponentSectionEvents, CreateIsDroppedForBatchesUnknownParentsMissingNamesAndSectionsHeldAlready)
{
    // Each case must be dropped whole: an unordered batch, the unknown parent A/X, a body without
    // name, a parent with no section list, and an echo of C.
    const char* cases[][2] = {
        { R"("unorderedBatch":true)", R"({"_id":"N","name":"New","index":0})" },
        { R"("csid":"A/X")", R"({"_id":"N","name":"New","index":0})" },
        { "", R"({"_id":"N","index":0})" },
        // F keeps no list of sections: a1 stays where it is, naming A.
        { R"("csid":"F")", R"({"_id":"N","name":"New","index":0,"components":[{"coid":"a1","csid":"A"}]})" },
        // The echo of a section the barrel holds, at any depth.
        { "", R"({"_id":"C","name":"Again","index":0})" },
    };
    Testing::NotificationRecorder recorder(center, { BarrelNotification::componentSectionsDidChange });
    // SetUp is not repeated here, because each case is expected to leave the model as loaded.
    for (const auto& [params, body] : cases) {
        pushToProject("CreateProjectComponentSection", params, body);
        EXPECT_EQ(topLevel(), (std::vector<std::string> { "A", "D", "F" })) << body;
        EXPECT_TRUE(recorder.posted.empty()) << body;
    }
    EXPECT_EQ(sectionAt(*project, "A/B/C")->name(), "C");
    EXPECT_EQ(identifiers(sectionAt(*project, "A")->components()), (std::vector<std::string> { "a1", "a2" }));
}

// The unordered delete and the bare path "B", which names no top-level section, both leave A/B in
// place. The second update omits description, which keeps "Words" and posts nothing. The final
// delete with a null body still removes A/B, as the sections notification shows.
TEST_F(ComponentSectionEvents, DeleteAndUpdateActOnTheSectionTheirPathNames)
{
    Testing::NotificationRecorder recorder(center,
        { BarrelNotification::componentSectionsDidChange, ComponentNotification::componentSectionSectionsDidChange,
            ComponentNotification::componentSectionDidChange });
    pushToProject("DeleteProjectComponentSection", R"("csid":"A/B","unorderedBatch":true)", "{}");
    pushToProject("DeleteProjectComponentSection", R"("csid":"B")", "{}");
    ASSERT_TRUE(sectionAt(*project, "A/B"));
    pushToProject("UpdateProjectComponentSection", R"("csid":"A/B")", R"({"name":"Renamed","description":"Words"})");
    pushToProject("UpdateProjectComponentSection", R"("csid":"A/B")", R"({"name":"Renamed"})");
    EXPECT_EQ(sectionAt(*project, "A/B")->name(), "Renamed");
    EXPECT_EQ(sectionAt(*project, "A/B")->description(), "Words");
    pushToProject("DeleteProjectComponentSection", R"("csid":"A/B")", "null");
    EXPECT_FALSE(sectionAt(*project, "A/B"));
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "ComponentSectionDidChangeNotification name",
            "ComponentSectionDidChangeNotification description", "ComponentSectionSectionsDidChangeNotification 2 @0" }));
}

// Five merge entries are sent in one event, and only the third and the fifth are applied.
TEST_F(ComponentSectionEvents, MergeSkipsTargetsInsideTheMergedSectionOrMergedAwayAndAppliesTheRest)
{
    pushToProject("MergeProjectComponentSections", "",
        R"({"componentSections":[)"
        R"({"csid":"A","tcsid":"A/B/C","flatten":true},)"
        R"({"csid":"A/B","tcsid":"A/B"},)"
        R"({"csid":"A/B","tcsid":"D"},)"
        R"({"csid":"D","tcsid":"A/B"},)"
        R"({"csid":"A","tcsid":"F","flatten":true}]})");
    // B went into D with its own component and its sub-section C appended; the merge into the
    // merged-away B did nothing, so D and its components stay; A went flattened into F.
    EXPECT_EQ(topLevel(), (std::vector<std::string> { "D", "F" }));
    EXPECT_EQ(identifiers(sectionAt(*project, "D")->components()), (std::vector<std::string> { "d1", "d2", "b1" }));
    EXPECT_EQ(identifiers(sectionAt(*project, "D")->sections()), std::vector<std::string> { "C" });
    ASSERT_TRUE(sectionAt(*project, "D/C"));
    EXPECT_EQ(identifiers(sectionAt(*project, "F")->components()), (std::vector<std::string> { "a1", "a2" }));
}

// A into its own descendant A/B/C and A into itself are skipped. D into F is skipped, since F
// keeps no list of sections. A/B without tcsid goes to the top level, where -3 places it first; a
// single notification is posted.
TEST_F(ComponentSectionEvents, ReorderMovesToTheTopWithoutParentAndNeverBelowItself)
{
    Testing::NotificationRecorder recorder(center,
        { BarrelNotification::componentSectionsDidChange, ComponentNotification::componentSectionSectionsDidChange });
    pushToProject("UpdateProjectComponentSectionsOrder", "",
        R"({"componentSections":[)"
        R"({"csid":"A","tcsid":"A/B/C","to":0},)"
        R"({"csid":"A","tcsid":"A","to":0},)"
        R"({"csid":"D","tcsid":"F","to":0},)"
        R"({"csid":"A/B","to":-3}]})");
    EXPECT_EQ(topLevel(), (std::vector<std::string> { "B", "A", "D", "F" }));
    const auto moved = sectionAt(*project, "B");
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->parent());
    EXPECT_EQ(identifiers(sectionAt(*project, "A")->sections()), std::vector<std::string> {});
    EXPECT_EQ(recorder.changes(), std::vector<std::string> { "BarrelComponentSectionsDidChangeNotification 1 @0" });

    // Later paths follow the new place.
    pushToProject("UpdateProjectComponentSectionsOrder", "",
        R"({"componentSections":[{"csid":"B/C","tcsid":"D","to":40}]})");
    EXPECT_EQ(identifiers(sectionAt(*project, "D")->sections()), std::vector<std::string> { "C" });
    pushToProject("DeleteProjectComponentSection", R"("csid":"D/C")", "{}");
    EXPECT_FALSE(sectionAt(*project, "D/C"));
}

TEST_F(ComponentSectionEvents, VariantPropertiesReorderOnceEachWithinTheirList)
{
    const auto properties = [this] {
        std::vector<std::string> names;
        for (const auto& property : sectionAt(*project, "D")->variant()->properties())
            names.push_back(property->identifier().rawValue);
        return names;
    };
    Testing::NotificationRecorder recorder(center, { ComponentNotification::variantPropertiesDidChange });
    // P1 to 10 lands at the end, the repeated P1 is ignored and the unknown X is ignored, giving
    // P2, P3, P1 with two notifications, at indexes 0 and 2.
    pushToProject("UpdateProjectComponentSectionVariantPropertiesOrder", R"("csid":"D")",
        R"({"properties":[{"_id":"P1","to":10},{"_id":"P1","to":0},{"_id":"X","to":0}]})");
    EXPECT_EQ(properties(), (std::vector<std::string> { "P2", "P3", "P1" }));
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "ComponentSectionVariantPropertiesDidChangeNotification 2 @0",
            "ComponentSectionVariantPropertiesDidChangeNotification 1 @2" }));
    pushToProject("UpdateProjectComponentSectionVariantPropertiesOrder", R"("csid":"D")",
        R"({"properties":[{"_id":"P3","to":-2}]})");
    EXPECT_EQ(properties(), (std::vector<std::string> { "P3", "P2", "P1" }));

    // P2 already exists, so this create changes nothing. The update that follows renames P2 to
    // Mood while its identifier stays P2 despite the body's _id.
    pushToProject("CreateProjectComponentSectionVariantProperty", R"("csid":"D")",
        R"({"_id":"P2","name":"Again","values":[]})");
    pushToProject("UpdateProjectComponentSectionVariantProperty", R"("csid":"D","vpid":"P2")",
        R"({"_id":"other","name":"Mood"})");
    pushToProject("DeleteProjectComponentSectionVariantProperty", R"("csid":"D","vpid":"P3")", "{}");
    EXPECT_EQ(properties(), (std::vector<std::string> { "P2", "P1" }));
    EXPECT_EQ(sectionAt(*project, "D")->variant()->properties().front()->name(), "Mood");
}

TEST_F(ComponentSectionEvents, RebuiltGroupsHoldEachComponentAndGroupOnce)
{
    // D's duplicate d1 and the second G1 are dropped. d1 is already held by D directly, so G1
    // keeps only d2, and G2 does not appear among D's sections.
    pushToProject("CreateProjectComponentSectionVariantGroups", R"("csid":"D")",
        R"({"_id":"D","components":[{"_id":"d1"},{"_id":"d1"}],"componentSections":[)"
        R"({"_id":"G1","name":"One","components":[{"_id":"d1"},{"_id":"d2"}]},)"
        R"({"_id":"G1","name":"Again","components":[{"_id":"d2"}]},)"
        R"({"_id":"G2","components":[]}]})");
    EXPECT_EQ(identifiers(sectionAt(*project, "D")->components()), std::vector<std::string> { "d1" });
    EXPECT_EQ(identifiers(sectionAt(*project, "D")->sections()), std::vector<std::string> { "G1" });
    EXPECT_EQ(identifiers(sectionAt(*project, "D/G1")->components()), std::vector<std::string> { "d2" });
}

TEST_F(ComponentSectionEvents, ClearingAVariantReachesTopLevelSectionsOnly)
{
    // The nested A/B is left alone; only the top-level D loses its variant and its components'
    // variant values.
    pushToProject("ConvertProjectVariantSectionToComponentSection", R"("csid":"A/B")", "{}");
    pushToProject("ConvertProjectVariantSectionToComponentSection", R"("csid":"D")", "{}");
    EXPECT_FALSE(sectionAt(*project, "D")->variant());
    for (const auto& component : *sectionAt(*project, "D")->components())
        EXPECT_FALSE(component->variant());
}

TEST_F(ComponentSectionEvents, MovedToAStyleguideLeavesTheProjectWithoutAClientToFetchWith)
{
    // The nested B and the top-level D leave the project, while the duplicate B and the unknown
    // identifier are ignored.
    pushToProject("UpdateProjectComponentSectionsStyleguide", R"("tstid":"sg9")",
        R"({"componentSections":["B","D","B","nothing"]})");
    EXPECT_EQ(topLevel(), (std::vector<std::string> { "A", "F" }));
    EXPECT_EQ(identifiers(sectionAt(*project, "A")->sections()), std::vector<std::string> {});
}

TEST_F(ComponentSectionEvents, BadPayloadsAreLoggedOnceAndChangeNothing)
{
    // The cases are an unknown body key, a string index, a missing index, a component without
    // csid, a numeric csid and a missing body.
    const char* cases[][2] = {
        { "MergeProjectComponentSections", R"({"params":{"pid":"p1"},"body":{"variantSections":[]}})" },
        { "UpdateProjectComponentSectionsOrder",
            R"({"params":{"pid":"p1"},"body":{"componentSections":[{"csid":"A/B","to":"0"}]}})" },
        { "UpdateProjectComponentSectionsOrder",
            R"({"params":{"pid":"p1"},"body":{"componentSections":[{"csid":"A/B","tcsid":"D"}]}})" },
        { "CreateProjectComponentSection",
            R"({"params":{"pid":"p1"},"body":{"_id":"N","name":"N","index":0,"components":[{"coid":"a1"}]}})" },
        { "DeleteProjectComponentSection", R"({"params":{"pid":"p1","csid":7},"body":{}})" },
        { "DeleteProjectComponentSection", R"({"params":{"pid":"p1","csid":"A"}})" },
    };
    for (const auto& [name, data] : cases) {
        // A new sink for each case, so that each payload's single log line is counted on its own.
        auto sink = Testing::RecordingLogSink::install();
        push(name, data);
        EXPECT_EQ(sink->texts().size(), 1u) << data;
        EXPECT_EQ(topLevel(), (std::vector<std::string> { "A", "D", "F" })) << data;
        EXPECT_TRUE(sectionAt(*project, "A/B")) << data;
    }
}

} // namespace
} // namespace Moxary
