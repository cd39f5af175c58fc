// Pushed extension changes of loaded barrels; the project lists e1 and e2, the styleguide's list
// was never loaded.
#include "PushedModelFixture.h"

#include <Moxary/tests/Support/RecordingLogSink.h>

namespace Moxary {
namespace {

using Strings = std::vector<std::string>;

std::string extension(const char* identifier, const char* name)
{
    return std::string(R"({"_id":")") + identifier + R"(","name":")" + name
        + R"(","manifestURL":"https://extensions.moxary.test/m.json","default":false,"users":[],"packageName":"p"})";
}

// Adds two things to the pushed-model fixture: a reader that renders the project's extensions as
// "identifier:name", and a recorder limited to BarrelExtensionsDidChangeNotification.
struct ExtendedModel : Testing::PushedModel
{
    Strings extensions() const
    {
        Strings result;
        // Dereferences the project's list, so this reader relies on the fixture having loaded it.
        for (const auto& listed : *project->extensions)
            result.push_back(listed->identifier.rawValue + ":" + listed->name);
        return result;
    }

    Testing::PostedChanges posted { center, { QStringLiteral("BarrelExtensionsDidChangeNotification") } };
};

TEST(PushedExtensionEvents, AddedExtensionsAreAppendedOnceAndRemovedByIdentifier)
{
    ExtendedModel model;
    // The event names a styleguide, but the params name project p1, and the extension lands on the
    // project: the params choose the target.
    ASSERT_TRUE(model.push("AddStyleguideExtension", R"({"params":{"pid":"p1"},"body":)" + extension("e3", "Kotlin") + "}"));
    EXPECT_EQ(model.extensions(), (Strings { "e1:CSS", "e2:Swift", "e3:Kotlin" }));
    EXPECT_EQ(model.posted.summary(), Strings { "BarrelExtensionsDidChangeNotification 1 @2" });

    // Heard again: it takes the listed one's place.
    model.push("AddProjectExtension", R"({"params":{"pid":"p1"},"body":)" + extension("e1", "CSS 2") + "}");
    EXPECT_EQ(model.extensions(), (Strings { "e1:CSS 2", "e2:Swift", "e3:Kotlin" }));

    model.posted.posted.clear();
    model.push("RemoveExtensionFromProject", R"({"params":{"pid":"p1","eid":"e2"},"body":{}})");
    EXPECT_EQ(model.extensions(), (Strings { "e1:CSS 2", "e3:Kotlin" }));
    EXPECT_EQ(model.posted.summary(), Strings { "BarrelExtensionsDidChangeNotification 2 @1" });

    model.posted.posted.clear();
    // Each of these four removals misses: no eid, an unknown eid, the styleguide whose list was
    // never loaded, and an unknown project. None changes the list or posts.
    for (const char* data : { R"({"params":{"pid":"p1"},"body":{}})", R"({"params":{"pid":"p1","eid":"e9"},"body":{}})",
             R"({"params":{"stid":"st1","eid":"e1"},"body":{}})", R"({"params":{"pid":"p7","eid":"e1"},"body":{}})" })
        model.push("RemoveExtensionFromStyleguide", data);
    // Adding to the styleguide's unloaded list neither creates that list nor posts.
    model.push("AddStyleguideExtension", R"({"params":{"stid":"st1"},"body":)" + extension("e4", "Dart") + "}");
    EXPECT_EQ(model.extensions().size(), 2u);
    EXPECT_FALSE(model.styleguide->extensions) << "a list never loaded stays unloaded";
    EXPECT_TRUE(model.posted.posted.empty());
}

TEST(PushedExtensionEvents, AnExtensionOfTheWrongShapeIsLoggedAndDropped)
{
    ExtendedModel model;
    auto sink = Testing::RecordingLogSink::install();
    model.push("AddProjectExtension", R"({"params":{"pid":"p1"},"body":{"_id":"e5","name":"No manifest"}})");
    // The malformed body costs exactly one log line and leaves the project's two extensions as
    // they were.
    EXPECT_EQ(sink->texts().size(), 1);
    EXPECT_EQ(model.extensions().size(), 2u);
}

} // namespace
} // namespace Moxary
