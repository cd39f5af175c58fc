/*
 * Tests component push events against project p1, which has top-level sections A (a1 with source
 * src-a1, a2, a3, and nested B holding b1) and D (a variant section holding d1). pushToProject
 * wraps the params and body under pid p1. Every push goes through the fixture, which also checks
 * the model graph and the indexes of posted notifications. componentsOf lists the component
 * identifiers of the section at a path such as "A/B".
 */
#include "ComponentPushTesting.h"

#include <Quendle/Component.h>
#include <Quendle/Version.h>

namespace Moxary {
namespace {

using namespace Testing::ComponentPush;

class ComponentEvents : public Testing::ComponentPush::ComponentPushFixture
{
protected:
    // The JSON is built inside out: B goes into A's componentSections, and A and D become the
    // project's top-level sections.
    void SetUp() override
    {
        const std::string b = R"({"_id":"B","name":"B","components":[)" + componentJson("b1") + R"(],"componentSections":[]})";
        const std::string a = R"({"_id":"A","name":"A","components":[)" + componentJson("a1", R"(,"sourceId":"src-a1")")
            + "," + componentJson("a2") + "," + componentJson("a3") + R"(],"componentSections":[)" + b + "]}";
        const std::string d = R"({"_id":"D","name":"D","components":[)"
            + componentJson("d1", R"(,"variant":{"values":[{"propertyId":"P1","value":"On"}]})")
            + R"(],"componentSections":[],"variant":{"properties":[{"_id":"P1","name":"State","values":["On"]}]}})";
        load(barrelJson("p1", R"("componentSections":[)" + a + "," + d + "]"));
    }

    void pushToProject(const std::string& name, const std::string& params, const std::string& body)
    {
        // Example: params "coid":"a1" and body {} give
        // {"params":{"pid":"p1","coid":"a1"},"body":{}}; empty params leave just pid.
        push(name, R"({"params":{"pid":"p1")" + (params.empty() ? std::string() : "," + params)
                + R"(},"body":)" + body + "}");
    }

    std::vector<std::string> componentsOf(const std::string& path) const
    {
        return identifiers(sectionAt(*project, path)->components());
    }
};

// Two creates share requestId r1 and arrive in the order index 2, then index 1. A create for the
// existing a1, one for the unknown section X and one without csid must add nothing to A or A/B.
TEST_F(ComponentEvents, CreatedComponentsKeepTheirUploadOrderAndComeOnce)
{
    pushToProject("CreateProjectComponent", R"("csid":"A/B","requestId":"r1","index":2)", componentJson("n2"));
    pushToProject("CreateStyleguideComponent", R"("csid":"A/B","requestId":"r1","index":1)", componentJson("n1"));
    pushToProject("CreateProjectComponent", R"("csid":"A/B")", componentJson("a1"));
    pushToProject("CreateProjectComponent", R"("csid":"X")", componentJson("n3"));
    pushToProject("CreateProjectComponent", "", componentJson("n4"));
    // New components follow the existing b1 and are sorted by their upload index, not by arrival:
    // n1 before n2.
    EXPECT_EQ(componentsOf("A/B"), (std::vector<std::string> { "b1", "n1", "n2" }));
    EXPECT_EQ(componentsOf("A"), (std::vector<std::string> { "a1", "a2", "a3" }));
}

// Section A is named in two entries, with a1 listed twice. b1 and the unknown section X are also
// named, yet one components notification is expected in all.
TEST_F(ComponentEvents, DeleteItemsForOneSectionRemoveEveryNamedComponent)
{
    Testing::NotificationRecorder recorder(center, { ComponentNotification::componentSectionComponentsDidChange });
    pushToProject("DeleteProjectComponents", "",
        R"({"components":[{"csid":"A","coids":["a1","b1"]},{"csid":"A","coids":["a3","a1"]},{"csid":"X","coids":["a2"]}]})");
    // b1 is held by the nested section, not by A itself.
    EXPECT_EQ(componentsOf("A"), std::vector<std::string> { "a2" });
    EXPECT_EQ(componentsOf("A/B"), std::vector<std::string> { "b1" });
    EXPECT_EQ(recorder.changes(), std::vector<std::string> { "ComponentSectionComponentsDidChangeNotification 0" });
}

// The first entry moves a1 to A/B at 99, past the end, so it lands last. The second entry for a1
// is ignored because each component moves once. d1 at -5 lands first, and the unknown zz is
// ignored.
TEST_F(ComponentEvents, ReorderMovesEachComponentOnceToAPlaceInsideItsList)
{
    Testing::NotificationRecorder recorder(center,
        { ComponentNotification::componentSectionComponentsDidChange, ComponentNotification::componentDidChange });
    pushToProject("UpdateProjectComponentsOrder", "",
        R"({"components":[{"csid":"A","coid":"a1","tcsid":"A/B","to":99},{"csid":"A","coid":"a1","tcsid":"D","to":0},)"
        R"({"csid":"D","coid":"d1","tcsid":"A/B","to":-5},{"csid":"A","coid":"zz","tcsid":"A/B","to":0}]})");
    EXPECT_EQ(componentsOf("A/B"), (std::vector<std::string> { "d1", "b1", "a1" }));
    EXPECT_EQ(componentsOf("D"), std::vector<std::string> {});
    // d1 came from the variant section D and carries no variant once it sits in A/B.
    EXPECT_FALSE(sectionAt(*project, "A/B")->components()->front()->variant());
    pushToProject("UpdateProjectComponentsOrder", "",
        R"({"components":[{"csid":"A","coid":"a2","tcsid":"D","to":7}]})");
    EXPECT_EQ(componentsOf("D"), std::vector<std::string> { "a2" });
    EXPECT_EQ(recorder.changes().back(), "ComponentSectionComponentsDidChangeNotification 1 @0");
}

TEST_F(ComponentEvents, UpdateRenamesAndDropsTheProjectsCachedVirtualComponent)
{
    // Seeds the two caches for a1's source identifier with null entries, so that only the presence
    // of the key is tested.
    project->virtualComponentsBySourceIdentifiers[Quendle::Identifier("src-a1")] = nullptr;
    project->virtualComponentUsageStatisticsBySourceIdentifiers[Quendle::Identifier("src-a1")] = nullptr;
    pushToProject("UpdateProjectComponent", R"("coid":"a1")", R"({"name":"Renamed","description":"Words"})");
    EXPECT_EQ(sectionAt(*project, "A")->components()->front()->name(), "Renamed");
    EXPECT_FALSE(project->virtualComponentsBySourceIdentifiers.contains(Quendle::Identifier("src-a1")));
    // The second entry has no sourceId; the usage statistics map must still end empty.
    pushToProject("UpsertVirtualComponents", "", R"([{"sourceId":"src-a1"},{}])");
    EXPECT_TRUE(project->virtualComponentUsageStatisticsBySourceIdentifiers.empty());
}

// A first version event names b1's own section A/B and only updates it. A second names the
// top-level D, which moves b1 to the front of D and applies the new name and variant values.
TEST_F(ComponentEvents, AVersionBecomesTheLatestAndMayMoveTheComponentToATopLevelSection)
{
    const std::string version = R"({"_id":"v2","snapshot":{"_id":"sn","width":10,"height":20}})";
    Testing::NotificationRecorder recorder(center, { ComponentNotification::componentVersionsDidChange });
    pushToProject("CreateProjectComponentVersionV2", R"("coid":"b1","tcsid":"A/B")",
        R"({"latestVersion":)" + version + R"(,"name":"b1","sourceId":"src-b1"})");
    const auto component = sectionAt(*project, "A/B")->components()->front();
    EXPECT_EQ(component->latestVersion()->identifier().rawValue, "v2");
    EXPECT_EQ(component->sourceIdentifier(), Quendle::Identifier("src-b1"));
    // The recorder only watches componentVersionsDidChange, and the first event must post none of
    // it.
    EXPECT_TRUE(recorder.posted.empty());

    pushToProject("CreateStyleguideComponentVersionV2", R"("coid":"b1","tcsid":"D")",
        R"({"latestVersion":)" + version + R"(,"name":"Moved","variant":{"values":[{"propertyId":"P1","value":"On"}]}})");
    EXPECT_EQ(componentsOf("D"), (std::vector<std::string> { "b1", "d1" }));
    EXPECT_EQ(component->name(), "Moved");
    ASSERT_TRUE(component->variant());
    EXPECT_EQ(component->variant()->properties().front()->value(), "On");
}

} // namespace
} // namespace Moxary
