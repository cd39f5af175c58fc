/*
 * Tests the synchronous model updates on a project's component annotations, with no network.
 * Insertion clamps its position into the list and skips annotations already listed. Removal goes
 * by object identity and reports the position. A new annotation is local and appended. The update
 * functions return whether they changed anything and post a member notification naming the changed
 * keys. Replacing moves a note from the project onto a screen, ordered by height. A project or
 * screen whose list was never loaded is left without one.
 */
#include <Moxary/Controllers/Components/ComponentNotifications.h>
#include <Moxary/Controllers/Components/Project+ComponentAnnotationModelUpdates.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/tests/Support/NotificationRecorder.h>
#include <Quendle/Annotation.h>
#include <Quendle/ComponentAnnotation.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

#include <chrono>

using namespace Moxary;
using namespace Moxary::ProjectComponentAnnotations;
using Quendle::Identifier;

namespace {

using Annotation = std::shared_ptr<Quendle::ComponentAnnotation>;

const std::string listChange = "ProjectComponentAnnotationsDidChangeNotification";
const std::string memberChange = "AnnotationDidChangeNotification";

// Every annotation made here sits at x 0.25 with text "Text of " plus its identifier and default
// dates. Each call makes a new object, so reusing an identifier gives a non-member.
Annotation annotationNamed(const std::string& identifier, double y = 0.5,
    std::optional<Identifier> kind = std::nullopt)
{
    const Quendle::Date date {};
    return Quendle::ComponentAnnotation::create(Identifier(identifier), std::move(kind),
        Identifier("source-" + identifier), "Text of " + identifier, 0.25, y, nullptr, date, date);
}

std::vector<std::string> identifiers(const Quendle::Project& project)
{
    std::vector<std::string> result;
    for (const auto& each : *project.componentAnnotations())
        result.push_back(each->identifier().rawValue);
    return result;
}

// Tables call SetUp() again to rebuild the three annotations and project between cases; center and
// the recorder stay, so only recorder.posted needs clearing.
class ComponentAnnotationModelUpdatesTest : public ::testing::Test
{
protected:
    // A fresh project of three annotations, also between the cases of a table.
    void SetUp() override
    {
        first = annotationNamed("a1");
        second = annotationNamed("a2");
        third = annotationNamed("a3");
        project = std::make_shared<Quendle::Project>();
        project->identifier = Identifier("p1");
        project->setComponentAnnotations(Quendle::Barrel::List<Quendle::ComponentAnnotation> {
            { first, second, third } });
    }

    NotificationCenter center;
    Testing::NotificationRecorder recorder { center,
        { QString::fromStdString(listChange), QString::fromStdString(memberChange),
            ScreenNotification::screenAnnotationsDidChange } };
    std::shared_ptr<Quendle::Project> project;
    Annotation first;
    Annotation second;
    Annotation third;
};

TEST_F(ComponentAnnotationModelUpdatesTest, InsertingKeepsTheIndexWithinTheList)
{
    struct Case
    {
        const char* name;
        qsizetype index;
        std::vector<std::string> order;
        std::string posted;
    };
    const Case cases[] = {
        { "at the front", 0, { "n", "a1", "a2", "a3" }, listChange + " 1 @0" },
        { "in the middle", 2, { "a1", "a2", "n", "a3" }, listChange + " 1 @2" },
        { "at the end", 3, { "a1", "a2", "a3", "n" }, listChange + " 1 @3" },
        { "past the end", 40, { "a1", "a2", "a3", "n" }, listChange + " 1 @3" },
        { "before the start", -5, { "n", "a1", "a2", "a3" }, listChange + " 1 @0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        recorder.posted.clear();
        const auto added = annotationNamed("n");
        insertComponentAnnotation(*project, added, c.index, center);
        EXPECT_EQ(identifiers(*project), c.order);
        EXPECT_EQ(recorder.changes(), std::vector { c.posted });
        ASSERT_EQ(recorder.posted.size(), 1U);
        EXPECT_EQ(recorder.posted.front().object, project.get());
        EXPECT_EQ(ModelChangeNotification::changeSource(recorder.posted.front()),
            ChangeSource::unspecified);
        // Insertion also sets the annotation's project to the one it joined.
        EXPECT_EQ(added->project(), project);
    }
}

TEST_F(ComponentAnnotationModelUpdatesTest, AnAnnotationAlreadyListedIsNotInsertedAgain)
{
    for (const qsizetype index : { 0, 2, 3, 10 }) {
        // The annotation is already listed at position 1, so no position re-inserts or moves it,
        // and nothing is posted.
        insertComponentAnnotation(*project, second, index, center);
        EXPECT_EQ(identifiers(*project), (std::vector<std::string> { "a1", "a2", "a3" }));
    }
    // A project whose list was never loaded keeps none.
    Quendle::Project unloaded;
    // Inserting into a project whose list is unset neither creates a list nor posts.
    insertComponentAnnotation(unloaded, annotationNamed("n"), 0, center);
    EXPECT_FALSE(unloaded.componentAnnotations());
    EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(ComponentAnnotationModelUpdatesTest, RemovingGoesByTheObjectAndReportsItsPosition)
{
    // Another object with the same identifier is no member.
    EXPECT_FALSE(removeComponentAnnotation(*project, *annotationNamed("a2"), center));
    EXPECT_TRUE(recorder.posted.empty());
    // The result is the position the object held, 1 here; a non-member gives a false result
    // instead.
    EXPECT_EQ(removeComponentAnnotation(*project, *second, center), 1U);
    EXPECT_EQ(identifiers(*project), (std::vector<std::string> { "a1", "a3" }));
    EXPECT_EQ(recorder.changes(), std::vector { listChange + " 2 @1" });
    // The notification's child key carries the address of the removed object.
    EXPECT_EQ(recorder.posted.front().userInfo.value(ModelChangeNotification::childKey)
                  .value<const void*>(),
        second.get());
    EXPECT_FALSE(removeComponentAnnotation(*project, *second, center));
    EXPECT_EQ(recorder.posted.size(), 1U);
}

TEST_F(ComponentAnnotationModelUpdatesTest, ANewAnnotationIsLocalEmptyAndAppended)
{
    const auto creator = std::make_shared<Quendle::User>(Identifier("u1"), "ada@example.com");
    const auto before = std::chrono::system_clock::now();
    const auto added = addComponentAnnotation(
        *project, Identifier("c9"), Identifier("k1"), 0.1, 0.9, center, creator);
    ASSERT_TRUE(added);
    // A new annotation has a local identifier, empty text and equal creation and update dates,
    // taken no earlier than the call.
    EXPECT_TRUE(added->identifier().isLocal());
    EXPECT_EQ(added->text(), "");
    EXPECT_EQ(added->createDate(), added->updateDate());
    EXPECT_GE(added->createDate(), before);
    EXPECT_EQ(added->creator(), creator);
    EXPECT_EQ(added->componentSourceIdentifier(), Identifier("c9"));
    EXPECT_EQ(added->kindIdentifier(), Identifier("k1"));
    EXPECT_EQ(added->x(), 0.1);
    EXPECT_EQ(added->y(), 0.9);
    EXPECT_EQ(project->componentAnnotations()->back(), added);
    EXPECT_EQ(recorder.changes(), std::vector { listChange + " 1 @3" });

    // Without a list the annotation is still made, but kept by nobody.
    Quendle::Project unloaded;
    EXPECT_TRUE(addComponentAnnotation(
        unloaded, Identifier("c9"), std::nullopt, 0, 0, center, nullptr));
    EXPECT_FALSE(unloaded.componentAnnotations());
    // The unloaded project's addition posts nothing, so only the earlier "1 @3" insertion is
    // recorded.
    EXPECT_EQ(recorder.posted.size(), 1U);
}

TEST_F(ComponentAnnotationModelUpdatesTest, AMoveStoresWhatIsGivenAndAnnouncesOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        std::optional<double> x;
        std::optional<double> y;
        bool notify;
        bool changed;
        std::vector<std::string> posted;
    };
    const Case cases[] = {
        { "both, unchanged", 0.25, 0.5, true, true, { memberChange + " x,y" } },
        { "only y", std::nullopt, 0.75, true, true, { memberChange + " y" } },
        { "quietly", 0.6, 0.7, false, true, {} },
        { "neither", std::nullopt, std::nullopt, true, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        recorder.posted.clear();
        EXPECT_EQ(updateComponentAnnotation(
                      *project, *first, c.x, c.y, ChangeSource::push, c.notify, center),
            c.changed);
        EXPECT_EQ(first->x(), c.x.value_or(0.25));
        EXPECT_EQ(first->y(), c.y.value_or(0.5));
        EXPECT_EQ(recorder.changes(), c.posted);
        if (!recorder.posted.empty()) {
            EXPECT_EQ(recorder.posted.front().object, first.get());
            // The caller's change source is passed through to the notification.
            EXPECT_EQ(ModelChangeNotification::changeSource(recorder.posted.front()),
                ChangeSource::push);
        }
    }
    const auto stranger = annotationNamed("a1");
    EXPECT_FALSE(
        updateComponentAnnotation(*project, *stranger, 0.9, 0.9, ChangeSource::api, true, center));
    EXPECT_EQ(stranger->x(), 0.25);
}

TEST_F(ComponentAnnotationModelUpdatesTest, TextKindAndDateChangeOnlyWhenTheyDiffer)
{
    EXPECT_FALSE(updateComponentAnnotationText(*project, *first, "Text of a1", center));
    EXPECT_TRUE(updateComponentAnnotationText(*project, *first, "Shorter", center));
    EXPECT_EQ(first->text(), "Shorter");
    // No kind to none is no change; a kind to none is one.
    EXPECT_FALSE(updateComponentAnnotationKind(*project, *first, std::nullopt, center));
    EXPECT_TRUE(updateComponentAnnotationKind(*project, *first, Identifier("k1"), center));
    EXPECT_FALSE(updateComponentAnnotationKind(*project, *first, Identifier("k1"), center));
    EXPECT_TRUE(updateComponentAnnotationKind(*project, *first, std::nullopt, center));
    EXPECT_FALSE(first->kindIdentifier());
    const Quendle::Date later = Quendle::Date {} + std::chrono::hours(1);
    EXPECT_FALSE(updateComponentAnnotationUpdateDate(*project, *first, Quendle::Date {}, center));
    EXPECT_TRUE(updateComponentAnnotationUpdateDate(*project, *first, later, center));
    EXPECT_EQ(first->updateDate(), later);
    // A stranger is left as it is.
    const auto stranger = annotationNamed("a1");
    EXPECT_FALSE(updateComponentAnnotationText(*project, *stranger, "Other", center));
    EXPECT_FALSE(updateComponentAnnotationKind(*project, *stranger, Identifier("k2"), center));
    EXPECT_FALSE(updateComponentAnnotationUpdateDate(*project, *stranger, later, center));
    EXPECT_EQ(stranger->text(), "Text of a1");
    // Only the four real changes posted, in order; the no-op and stranger calls posted nothing.
    EXPECT_EQ(recorder.changes(),
        (std::vector { memberChange + " text", memberChange + " kindIdentifier",
            memberChange + " kindIdentifier", memberChange + " updateDate" }));
}

TEST_F(ComponentAnnotationModelUpdatesTest, ReplacingMovesTheNoteOntoTheScreenInHeightOrder)
{
    const Quendle::Date date {};
    const auto above = Quendle::Annotation::create(
        Identifier("s1"), std::nullopt, "Above", 0, 0.2, nullptr, date, date);
    const auto level = Quendle::Annotation::create(
        Identifier("s2"), std::nullopt, "Level", 0, 0.6, nullptr, date, date);
    const auto screen = Quendle::Screen::make(Identifier("d1"), "Welcome", "", nullptr,
        std::nullopt, std::nullopt, std::nullopt, std::vector { above, level }, std::nullopt,
        nullptr, std::nullopt);
    const auto replacement = Quendle::Annotation::create(
        Identifier("a2"), std::nullopt, "Text of a2", 0, 0.6, nullptr, date, date);

    // The replacement has y 0.6, the same as "level", and goes in before it and after "above" at
    // 0.2, so the screen insertion is at position 1. The project's removal is also at position 1.
    EXPECT_EQ(replaceComponentAnnotation(*project, *second, replacement, *screen, center), 1U);
    EXPECT_EQ(identifiers(*project), (std::vector<std::string> { "a1", "a3" }));
    // Before the annotation at the same height.
    EXPECT_EQ(*screen->annotations(), (std::vector { above, replacement, level }));
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { listChange + " 2 @1", "ScreenAnnotationsDidChangeNotification 1 @1" }));

    // Not the project's: neither list changes.
    recorder.posted.clear();
    const auto other = Quendle::Annotation::create(
        Identifier("x"), std::nullopt, "", 0, 0.1, nullptr, date, date);
    // second was already removed above, so it is no longer the project's; the call returns false
    // and leaves both lists unchanged.
    EXPECT_FALSE(replaceComponentAnnotation(*project, *second, other, *screen, center));
    EXPECT_EQ(screen->annotations()->size(), 3U);
    EXPECT_TRUE(recorder.posted.empty());

    // A screen without a list: the project still lets go of it.
    const auto bare = Quendle::Screen::make(Identifier("d2"), "Bare", "", nullptr, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // With a screen whose list is unset, the project still removes third (now at position 1) but
    // the screen gains no list.
    EXPECT_EQ(replaceComponentAnnotation(*project, *third, other, *bare, center), 1U);
    EXPECT_EQ(identifiers(*project), std::vector<std::string> { "a1" });
    EXPECT_FALSE(bare->annotations());
}

} // namespace
