/*
 * Tests the annotation helpers of a screen. Insertion without an index places an annotation by its
 * y, so the list stays in height order. Removal reports the index it took the annotation from.
 * Property updates post a change only when a listed annotation really changes. The fixture fills a
 * screen with three annotations and records every screenAnnotationsDidChange and
 * annotationDidChange notification posted to its own center, so each test checks both the
 * resulting order and exactly what was announced.
 */
#include <Moxary/Controllers/Screens/Screen+Annotations.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/Notification.h>
#include <Quendle/Annotation.h>
#include <Quendle/Screen.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Uses the identifier as the annotation's text too and puts it at x 10. The y is what
// insertAnnotation without an index sorts by.
std::shared_ptr<Quendle::Annotation> annotationAt(const std::string& identifier, double y)
{
    return Quendle::Annotation::create(
        Identifier(identifier), std::nullopt, identifier, 10, y, nullptr, {}, {});
}

// Returns the identifiers in stored order. It dereferences annotations() without a check, so it
// only suits screens whose list has been set.
std::vector<std::string> order(const Quendle::Screen& screen)
{
    std::vector<std::string> result;
    for (const auto& annotation : *screen.annotations())
        result.push_back(annotation->identifier().rawValue);
    return result;
}

// A screen with annotations at y 50, 100 and 150, and a recorder of both notifications.
class ScreenAnnotationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Loads a, b, c in y order; a screen whose list was never set counts as unloaded, as the
        // end of the insertion test shows.
        screen->setAnnotations(std::vector { a, b, c });
        for (const QString& name : { ScreenNotification::screenAnnotationsDidChange,
                 ScreenNotification::annotationDidChange }) {
            // Both names feed one vector in posting order, so tests index `posted` by the order of
            // their calls.
            center.addObserver(name, nullptr, nullptr,
                [this](const Notification& notification) { posted.push_back(notification); });
        }
    }

    // Each test has its own center, so only helper calls that are passed this center show up in
    // `posted`.
    NotificationCenter center;
    std::vector<Notification> posted;
    std::shared_ptr<Quendle::Screen> screen
        = Quendle::Screen::make(Identifier("s1"), "Screen", "", nullptr, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    std::shared_ptr<Quendle::Annotation> a = annotationAt("a", 50);
    std::shared_ptr<Quendle::Annotation> b = annotationAt("b", 100);
    std::shared_ptr<Quendle::Annotation> c = annotationAt("c", 150);
};

} // namespace

TEST_F(ScreenAnnotationsTest, InsertionKeepsHeightOrderAndIgnoresWhatIsListed)
{
    // y 100 ties with b, and the expected order puts the new annotation before b at index 1: an
    // equal height sorts ahead of what is already listed.
    const auto level = annotationAt("new", 100);
    insertAnnotation(*screen, level, center);
    EXPECT_EQ(order(*screen), (std::vector<std::string> { "a", "new", "b", "c" }));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(ModelChangeNotification::changeType(posted[0]), ChangeType::insert);
    EXPECT_EQ(posted[0].userInfo.value(ModelChangeNotification::indexKey).toLongLong(), 1);
    EXPECT_EQ(posted[0].object, screen.get());

    // The annotation is already listed, so this call changes nothing and posts nothing; the count
    // only rises to 2 through "far".
    insertAnnotation(*screen, level, 0, center);
    // An index past the end (7 for a list of four) appends: "far" lands at index 4 despite its y
    // of 0, since a given index overrides height order.
    insertAnnotation(*screen, annotationAt("far", 0), 7, center);
    EXPECT_EQ(order(*screen), (std::vector<std::string> { "a", "new", "b", "c", "far" }));
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].userInfo.value(ModelChangeNotification::indexKey).toLongLong(), 4);

    const auto unloaded
        = Quendle::Screen::make(Identifier("s2"), "Other", "", nullptr, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // A screen whose annotations were never set keeps a null list: insertion neither creates one
    // nor posts.
    insertAnnotation(*unloaded, annotationAt("x", 1), center);
    EXPECT_FALSE(unloaded->annotations());
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(ScreenAnnotationsTest, RemovalReportsThePositionAndPuttingBackRestoresTheOrder)
{
    // A new annotation with b's identifier and y is not b: removal matches by object, returns
    // nullopt and posts nothing.
    EXPECT_FALSE(removeAnnotation(*screen, *annotationAt("b", 100), center));
    EXPECT_TRUE(posted.empty());
    const auto position = removeAnnotation(*screen, *b, center);
    ASSERT_EQ(position, 1u);
    EXPECT_EQ(ModelChangeNotification::changeType(posted.back()), ChangeType::remove);
    // Reinserting at the reported index 1 restores a, b, c, which is what an undo of the removal
    // relies on.
    insertAnnotation(*screen, b, *position, center);
    EXPECT_EQ(order(*screen), (std::vector<std::string> { "a", "b", "c" }));
}

TEST_F(ScreenAnnotationsTest, PropertyUpdatesAnnounceOnlyRealChangesOfListedAnnotations)
{
    // Moves are stored even when unchanged; a move without coordinates is none.
    EXPECT_TRUE(updateAnnotation(*screen, *a, 10, 50, ChangeSource::push, true, center));
    // The unchanged move still posts once, naming both coordinates and carrying the caller's
    // change source.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(ModelChangeNotification::keyPaths(posted[0]), (QStringList { "x", "y" }));
    EXPECT_EQ(ModelChangeNotification::changeSource(posted[0]), ChangeSource::push);
    EXPECT_FALSE(
        updateAnnotation(*screen, *a, std::nullopt, std::nullopt, ChangeSource::api, true, center));
    // With the last flag false the new x is stored and true returned, but the count stays at 1:
    // that flag only decides whether the move is announced.
    EXPECT_TRUE(updateAnnotation(*screen, *a, 1, std::nullopt, ChangeSource::push, false, center));
    EXPECT_EQ(a->x(), 1);
    EXPECT_EQ(posted.size(), 1u);

    // Passing no kind counts as no change, while setting k1 does; kind and text updates post
    // without a flag, taking the count to 3 by the end.
    EXPECT_FALSE(updateAnnotationKind(*screen, *a, std::nullopt, center));
    EXPECT_TRUE(updateAnnotationKind(*screen, *a, Identifier("k1"), center));
    // "a" equals the current text (annotationAt uses the identifier as text), so nothing changes;
    // a different text posts with key path text only.
    EXPECT_FALSE(updateAnnotationText(*screen, *a, "a", center));
    EXPECT_TRUE(updateAnnotationText(*screen, *a, "changed", center));
    EXPECT_EQ(ModelChangeNotification::keyPaths(posted.back()), QStringList { "text" });

    // A copy with the same identifier is not the screen's annotation.
    const auto stale = annotationAt("a", 50);
    EXPECT_FALSE(updateAnnotationText(*screen, *stale, "other", center));
    EXPECT_FALSE(updateAnnotation(*screen, *stale, 3, 3, ChangeSource::api, true, center));
    // The three posts are the first move, the kind and the text; neither refused update on the
    // stale copy added one.
    EXPECT_EQ(posted.size(), 3u);
}
