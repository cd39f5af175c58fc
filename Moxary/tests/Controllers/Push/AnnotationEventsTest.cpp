// Pushed annotation events on a loaded project: which annotation each one reaches, what it
// changes and announces, and what it leaves alone.
#include "PushedModelFixture.h"

#include <Moxary/tests/Support/RecordingLogSink.h>

#include <Quendle/Annotation.h>
#include <Quendle/Screen.h>

namespace Moxary {
namespace {

// The created and updated fields, spliced into every annotation body so that creations decode.
const std::string dates = R"("created":"2023-04-05T06:07:08.009Z","updated":"2023-04-05T06:07:08.009Z")";

// Adds to the pushed-model fixture a view of screen s1's annotations and a recorder for the two
// annotation notifications; the fixture's project p1 starts with a1 "Top" at y 10 and a2 "Bottom"
// at y 30, both of kind k1.
struct AnnotatedModel : Testing::PushedModel
{
    // Uses at(), so it throws if the fixture holds no screen s1.
    std::shared_ptr<Quendle::Screen> home() const { return project->screensByIdentifier()->at(Quendle::Identifier("s1")); }
    // Each as "<identifier>:<text>@<y>:<kind>", in list order.
    std::vector<std::string> annotations() const
    {
        std::vector<std::string> result;
        for (const auto& annotation : *home()->annotations())
            result.push_back(annotation->identifier().rawValue + ":" + annotation->text() + "@"
                + std::to_string(static_cast<int>(annotation->y())) + ":"
                + annotation->kindIdentifier().value_or(Quendle::Identifier("-")).rawValue);
        return result;
    }

    // Records only these two notification names posted on the fixture's center.
    Testing::PostedChanges posted { center, { QStringLiteral("ScreenAnnotationsDidChangeNotification"),
                                                QStringLiteral("AnnotationDidChangeNotification") } };
};

TEST(PushedAnnotationEvents, CreationsLandInHeightOrderAndReplaceOneAlreadyListed)
{
    AnnotatedModel model;
    ASSERT_TRUE(model.push("CreateAnnotation",
        R"({"params":{"pid":"p1","sid":"s1"},"body":{"_id":"a3","text":"Middle","x":0,"y":20,)" + dates + "}}"));
    // a3 at y 20 is inserted between a1 (10) and a2 (30) instead of being appended.
    EXPECT_EQ(model.annotations(), (std::vector<std::string> { "a1:Top@10:k1", "a3:Middle@20:-", "a2:Bottom@30:k1" }));
    EXPECT_EQ(model.posted.summary(), (std::vector<std::string> { "ScreenAnnotationsDidChangeNotification 1 @1" }));

    // The creator's own client hears its creation again.
    model.push("CreateAnnotation",
        R"({"params":{"pid":"p1","sid":"s1"},"body":{"_id":"a3","text":"Moved","x":0,"y":40,)" + dates + "}}");
    // The same identifier arriving again replaces a3 instead of adding a fourth entry, and the new
    // y of 40 places it after a2.
    EXPECT_EQ(model.annotations(), (std::vector<std::string> { "a1:Top@10:k1", "a2:Bottom@30:k1", "a3:Moved@40:-" }));

    // Not loaded, or not a project screen: nothing.
    model.posted.posted.clear();
    // In turn: screen s2 with no loaded annotations, a stid in place of pid, an unloaded project
    // p9, and no sid; none adds an annotation or posts.
    for (const char* params : { R"({"pid":"p1","sid":"s2"})", R"({"stid":"st1","sid":"s1"})", R"({"pid":"p9","sid":"s1"})",
             R"({"pid":"p1"})" })
        model.push("CreateAnnotation",
            std::string(R"({"params":)") + params + R"(,"body":{"_id":"a9","text":"x","x":0,"y":1,)" + dates + "}}");
    EXPECT_EQ(model.home()->annotations()->size(), 3u);
    EXPECT_TRUE(model.posted.posted.empty());
    // s2's annotation list stays unloaded; a creation never makes one.
    EXPECT_FALSE(model.project->screensByIdentifier()->at(Quendle::Identifier("s2"))->annotations());
}

TEST(PushedAnnotationEvents, UpdatesChangeOnlyWhatTheirBodyCarries)
{
    const std::vector<std::string> untouched { "a1:Top@10:k1", "a2:Bottom@30:k1" };
    struct Case
    {
        const char* name;
        const char* data;
        std::vector<std::string> annotations;
        std::vector<std::string> posted;
    };
    // Each case pushes one event onto the fixture's starting list. An x change posts but leaves
    // the rendered list alone because x is not shown, an empty or unchanged body posts nothing, a
    // type event without "type" clears the kind, and a y change leaves the order as it was.
    const Case cases[] = {
        { "UpdateAnnotationCoordinate", R"({"params":{"pid":"p1","sid":"s1","atid":"a2"},"body":{"x":7}})", untouched,
            { "AnnotationDidChangeNotification x" } },
        { "UpdateAnnotationCoordinate", R"({"params":{"pid":"p1","sid":"s1","atid":"a2"},"body":{}})", untouched, {} },
        // The list is not sorted again.
        { "UpdateAnnotationCoordinate", R"({"params":{"pid":"p1","sid":"s1","atid":"a1"},"body":{"y":50}})",
            { "a1:Top@50:k1", "a2:Bottom@30:k1" }, { "AnnotationDidChangeNotification y" } },
        { "UpdateAnnotationText", R"({"params":{"pid":"p1","sid":"s1","atid":"a1"},"body":{"text":"Top"}})", untouched, {} },
        { "UpdateAnnotationText", R"({"params":{"pid":"p1","sid":"s1","atid":"a1"},"body":{}})", untouched, {} },
        { "UpdateAnnotationText", R"({"params":{"pid":"p1","sid":"s1","atid":"a1"},"body":{"text":"Head"}})",
            { "a1:Head@10:k1", "a2:Bottom@30:k1" }, { "AnnotationDidChangeNotification text" } },
        { "UpdateAnnotationType", R"({"params":{"pid":"p1","sid":"s1","atid":"a1"},"body":{}})",
            { "a1:Top@10:-", "a2:Bottom@30:k1" }, { "AnnotationDidChangeNotification kindIdentifier" } },
        { "UpdateAnnotationType", R"({"params":{"pid":"p1","sid":"s1","atid":"a1"},"body":{"type":"k2"}})",
            { "a1:Top@10:k2", "a2:Bottom@30:k1" }, { "AnnotationDidChangeNotification kindIdentifier" } },
        { "DeleteAnnotationType", R"({"params":{"pid":"p1","sid":"s1","atid":"a2"},"body":null})",
            { "a1:Top@10:k1", "a2:Bottom@30:-" }, { "AnnotationDidChangeNotification kindIdentifier" } },
        { "DeleteAnnotation", R"({"params":{"pid":"p1","sid":"s1","atid":"a2"},"body":{}})", { "a1:Top@10:k1" },
            { "ScreenAnnotationsDidChangeNotification 2 @1" } },
        // Naming nothing that is loaded, or with data that does not decode.
        { "DeleteAnnotation", R"({"params":{"pid":"p1","sid":"s1"},"body":{}})", untouched, {} },
        { "DeleteAnnotation", R"({"params":{"pid":"p1","sid":"s1","atid":"A2"},"body":{}})", untouched, {} },
        { "DeleteAnnotation", R"({"params":{"stid":"st1","sid":"s1","atid":"a2"},"body":{}})", untouched, {} },
        { "DeleteAnnotation", R"({"params":{"pid":"p1","sid":"s1","atid":"a2"}})", untouched, {} },
        { "DeleteAnnotation", R"({"params":{"pid":"p1","sid":"s1","atid":2},"body":{}})", untouched, {} },
        { "UpdateAnnotationText", R"({"params":{"pid":"p1","sid":"s1","atid":"a1"},"body":{"text":7}})", untouched, {} },
        { "UpdateAnnotationText", "\xff{", untouched, {} },
    };
    // A fresh model per case keeps the cases apart; push still returns true for data that names
    // nothing or does not decode, as the last cases show. The failure message names the event and
    // data.
    for (const auto& testCase : cases) {
        AnnotatedModel model;
        ASSERT_TRUE(model.push(testCase.name, testCase.data));
        EXPECT_EQ(model.annotations(), testCase.annotations) << testCase.name << " " << testCase.data;
        EXPECT_EQ(model.posted.summary(), testCase.posted) << testCase.name << " " << testCase.data;
    }
}

TEST(PushedAnnotationEvents, PushedMovesAreMarkedAsComingFromThePushChannel)
{
    AnnotatedModel model;
    // Changing x and y in one body gives a single notification listing both key paths, in the
    // order x then y.
    model.push("UpdateAnnotationCoordinate", R"({"params":{"pid":"p1","sid":"s1","atid":"a1"},"body":{"x":3,"y":4}})");
    ASSERT_EQ(model.posted.posted.size(), 1u);
    EXPECT_EQ(ModelChangeNotification::changeSource(model.posted.posted.front()), ChangeSource::push);
    EXPECT_EQ(ModelChangeNotification::keyPaths(model.posted.posted.front()), (QStringList { "x", "y" }));
}

} // namespace
} // namespace Moxary
