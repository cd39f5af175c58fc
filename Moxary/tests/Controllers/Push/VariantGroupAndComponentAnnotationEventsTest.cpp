/*
 * Checks that pushed project events reshape variant groups and component annotations on one loaded
 * project. SetUp loads project p1 with screens s1 to s4, a variant group g1 over s1, s2 and s3,
 * notes n1 and n2 on s4, and one component annotation ca1. pushToProject wraps each body in an
 * event scoped to p1, and members reads the first group's screen order back. Several tests call
 * SetUp again so that each case starts from that same layout.
 */
#include "ComponentPushTesting.h"

#include <Moxary/Controllers/Components/VariantGroupNotifications.h>

#include <Quendle/Annotation.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>

namespace Moxary {
namespace {

using namespace Testing::ComponentPush;

// The identifier serves as both _id and name, and extra is spliced in before the closing brace, so
// it must start with a comma.
std::string screenJson(const std::string& identifier, const std::string& extra = {})
{
    return R"({"_id":")" + identifier + R"(","name":")" + identifier
        + R"(","latestVersion":{"_id":"v","snapshot":{"_id":"sn","width":10,"height":20}})" + extra + "}";
}

// y passes through std::to_string, so 10 becomes 10.000000, which is still a valid JSON number.
std::string annotationJson(const std::string& identifier, double y, const std::string& extra = {})
{
    return R"({"_id":")" + identifier + R"(","text":"Note","x":1,"y":)" + std::to_string(y)
        + R"(,"type":"k1","created":"2023-04-05T06:07:08.009Z","updated":"2023-04-05T06:07:08.009Z")" + extra + "}";
}

class ProjectNoteAndGroupEvents : public Testing::ComponentPush::ComponentPushFixture
{
protected:
    void SetUp() override
    {
        // Note n1 sits at y 10 and n2 at y 40 on s4; the unlink test relies on these positions for
        // its ordering.
        load(barrelJson("p1",
            R"("screens":[)" + screenJson("s1") + "," + screenJson("s2") + "," + screenJson("s3") + ","
                + screenJson("s4", R"(,"annotations":[)" + annotationJson("n1", 10) + "," + annotationJson("n2", 40) + "]")
                + R"(],"variantGroups":[{"_id":"g1","name":"G","screens":[{"id":"s1","variantName":"A"},)"
                + R"({"id":"s2","variantName":"B"},{"id":"s3","variantName":"C"}]}],"componentAnnotations":[)"
                + annotationJson("ca1", 5, R"(,"componentSourceId":"src")") + "]"));
    }

    void pushToProject(const std::string& name, const std::string& params, const std::string& body)
    {
        // For example, params "vgid":"g1" gives {"params":{"pid":"p1","vgid":"g1"},"body":...};
        // empty params leave only pid.
        push(name, R"({"params":{"pid":"p1")" + (params.empty() ? std::string() : "," + params)
                + R"(},"body":)" + body + "}");
    }

    std::vector<std::string> members() const
    {
        std::vector<std::string> result;
        // front() is called unchecked, so this may only be used while the project still has a
        // variant group.
        for (const auto& member : project->variantGroups()->front()->screens)
            result.push_back(member->identifier.rawValue);
        return result;
    }
};

TEST_F(ProjectNoteAndGroupEvents, VariantGroupMembersMoveWithinTheGroup)
{
    struct Case
    {
        const char* body;
        std::vector<std::string> expected;
    };
    // Moving s3 to 0 gives s3 s1 s2. Index 9 lies past the end and -4 before the start, and both
    // are clamped. An unknown screen s9 leaves the order untouched.
    const Case cases[] = {
        { R"({"screenIds":["s3"],"index":0})", { "s3", "s1", "s2" } },
        { R"({"screenIds":["s1","s3"],"index":9})", { "s2", "s3", "s1" } },
        { R"({"screenIds":["s2"],"index":-4})", { "s2", "s1", "s3" } },
        { R"({"screenIds":["s9"],"index":0})", { "s1", "s2", "s3" } },
    };
    for (const auto& testCase : cases) {
        // This reloads the project so each case starts again from s1 s2 s3 rather than from the
        // previous case's order.
        SetUp();
        pushToProject("UpdateVariantGroupScreensOrder", R"("vgid":"g1")", testCase.body);
        EXPECT_EQ(members(), testCase.expected) << testCase.body;
    }
}

TEST_F(ProjectNoteAndGroupEvents, VariantGroupsAreCreatedOnceRenamedAndDeletedWithTheirScreens)
{
    Testing::NotificationRecorder recorder(center, { VariantGroupNotification::variantGroupsDidChange });
    // g1 already exists after SetUp, so this create must not add a second group.
    pushToProject("CreateVariantGroup", "", R"({"_id":"g1","name":"Echo","screens":[]})");
    pushToProject("UpdateVariantGroupName", R"("vgid":"g1")", R"({"name":"Buttons"})");
    EXPECT_EQ(project->variantGroups()->size(), 1u);
    EXPECT_EQ(project->variantGroups()->front()->name, "Buttons");
    // Only screens named in the body that exist are removed: s1 goes, s9 is unknown and ignored,
    // and s2 stays.
    pushToProject("DeleteVariantGroup", R"("vgid":"g1")", R"({"screens":[{"id":"s1","variantName":"A"},{"id":"s9","variantName":"Z"}]})");
    EXPECT_TRUE(project->variantGroups()->empty());
    EXPECT_FALSE(project->screensByIdentifier()->contains(Quendle::Identifier("s1")));
    EXPECT_TRUE(project->screensByIdentifier()->contains(Quendle::Identifier("s2")));
    // All three events together must leave exactly one recorded entry.
    EXPECT_EQ(recorder.changes(), std::vector<std::string> { "VariantGroupsDidChangeNotification 2" });
}

TEST_F(ProjectNoteAndGroupEvents, ComponentAnnotationsChangeInPlaceAndUnlinkOntoTheScreenInOrder)
{
    Testing::NotificationRecorder recorder(center,
        { ComponentAnnotationNotification::projectComponentAnnotationsDidChange,
            ComponentAnnotationNotification::annotationDidChange });
    // ca1 is already loaded, so this create must leave a single annotation in the list.
    pushToProject("CreateComponentAnnotation", "", annotationJson("ca1", 7, R"(,"componentSourceId":"src")"));
    pushToProject("UpdateComponentAnnotationCoordinate", R"("catid":"ca1")", R"({"y":30})");
    pushToProject("DeleteComponentAnnotationType", R"("catid":"ca1")", "{}");
    const auto annotation = project->componentAnnotations()->front();
    EXPECT_EQ(project->componentAnnotations()->size(), 1u);
    EXPECT_EQ(annotation->y(), 30);
    EXPECT_FALSE(annotation->kindIdentifier());
    ASSERT_EQ(recorder.posted.size(), 2u);
    EXPECT_EQ(ModelChangeNotification::changeSource(recorder.posted.front()), ChangeSource::push);

    // s9 is not a screen of the project, so the annotation must stay linked.
    pushToProject("UnlinkComponentAnnotation", R"("catid":"ca1","sid":"s9")", annotationJson("n3", 40));
    EXPECT_EQ(project->componentAnnotations()->size(), 1u);
    pushToProject("UnlinkComponentAnnotation", R"("catid":"ca1","sid":"s4")", annotationJson("n3", 40));
    EXPECT_TRUE(project->componentAnnotations()->empty());
    const auto& notes = *project->screensByIdentifier()->at(Quendle::Identifier("s4"))->annotations();
    ASSERT_EQ(notes.size(), 3u);
    // n3 lands at index 1, after n1 (y 10) and before n2, even though n2 has the same y of 40.
    EXPECT_EQ(notes[1]->identifier().rawValue, "n3");
}

} // namespace
} // namespace Moxary
