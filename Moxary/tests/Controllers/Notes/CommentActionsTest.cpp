#include <Moxary/Controllers/Notes/Dot+CommentActions.h>
#include <Moxary/Controllers/Notes/Dot+CommentModelUpdates.h>
#include <Moxary/Controllers/Notes/Dot+ModelUpdates.h>
#include <Moxary/Controllers/Notes/NoteNotifications.h>
#include <Moxary/Controllers/Notes/Project+FlowDotActions.h>
#include <Moxary/tests/Controllers/Notes/ActionStandinTest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::Notes;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;

namespace {

// Identifier of the seeded comment; it also names that comment in the paths the edit and delete
// tests script replies for.
const std::string seededCommentId = "5f1a00000000000000000g11";

class CommentActionsTest : public ActionStandinTest
{
protected:
    void SetUp() override
    {
        ActionStandinTest::SetUp();
        configure(environment);
        ada->email = "ada@old.test";
        // A fixed clock, so create and update dates can be compared exactly.
        environment.now = [this] { return clock; };
        seeded->setComments({ seededComment });
        ScreenDots::insert(*loaded.screen, seeded, 0, center);
        // Seeding may log requests or post notifications; clearing both afterwards leaves only
        // what each test's own actions cause.
        server.clearRequestLog();
        recorder.posted.clear();
    }

    // The v1 path of the seeded dot. Creation routes use "/api/v2": dropping the first four
    // characters ("/api") and prefixing "/api/v2" turns "/api/projects/P/screens/S/dots/D" into
    // "/api/v2/projects/P/screens/S/dots/D".
    QString seededDotPath() const
    {
        return QStringLiteral("/api/projects/") + QString::fromStdString(projectId)
            + QStringLiteral("/screens/") + QString::fromStdString(screenId)
            + QStringLiteral("/dots/") + QString::fromStdString(seededDotId);
    }

    // Only the two comment notifications are listened for, so dot-list changes made during setup
    // or by a test never show up in the recorded changes.
    NotificationRecorder recorder { center,
        { NoteNotification::dotCommentsDidChange, NoteNotification::commentDidChange } };
    ActionEnvironment environment;
    // Fifty years after the default date, so it can never be mistaken for a default-constructed
    // date.
    Quendle::Date clock = Quendle::Date {} + std::chrono::hours(24 * 365 * 50);
    LoadedProject loaded;
    std::shared_ptr<Quendle::Comment> seededComment = comment(seededCommentId, "Should it scroll?");
    std::shared_ptr<Quendle::Dot> seeded = dot(seededDotId);
};

// The reply is listed at once with a local identifier, the signed-in user as author and the clock
// as its create date. Only after the service answers does it take the service's identifier.
// Swapping the identifier posts no notification: the only recorded change is the insertion, kind 1
// at index 1, after the seeded comment.
TEST_F(CommentActionsTest, AnAddedReplyTakesTheServiceIdentifierAndRefreshesItsAuthor)
{
    // A name the service reply does not carry, used to show that fields the reply lacks are left
    // alone.
    ada->fullName = "Ada Local";
    ASSERT_TRUE(addComment(seeded, "Yes, hourly.", record(), environment));
    ASSERT_EQ(seeded->comments().size(), 2U);
    const auto added = seeded->comments().back();
    EXPECT_TRUE(added->identifier().isLocal());
    EXPECT_EQ(added->author(), ada);
    EXPECT_EQ(added->createDate(), clock);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());
    EXPECT_FALSE(added->identifier().isLocal());
    // The signed-in user's own object learnt the service's e-mail; what the reply lacks stays.
    EXPECT_EQ(ada->email, "ada@demo.moxary.test");
    EXPECT_EQ(ada->fullName, "Ada Local");
    EXPECT_EQ(
        server.requests("POST", QStringLiteral("/api/v2") + seededDotPath().mid(4) + "/comments")
            .size(),
        1);
    EXPECT_EQ(
        recorder.changes(), (std::vector<std::string> { "DotCommentsDidChangeNotification 1 @1" }));
}

// A scripted 200 reply body for adding a comment, with the expected outcome.
struct ReplyCase
{
    QByteArray body;
    std::optional<QString> failure; // the error's description, or none for a success
    // Whether the added comment has an author once the reply is handled.
    bool authorKept;
};

class CommentReplyTest : public CommentActionsTest, public ::testing::WithParamInterface<ReplyCase>
{
};

TEST_P(CommentReplyTest, RepliesWithoutTheirIdentifiersUndoTheAddition)
{
    // With nobody signed in, the comment starts without an author, so any author it ends up with
    // came from the reply.
    environment.signedInUser = [] { return nullptr; };
    server.scriptReply("POST", QStringLiteral("/api/v2") + seededDotPath().mid(4) + "/comments",
        Standin::ScriptedReply { 200, GetParam().body, {}, 0 });
    ASSERT_TRUE(addComment(seeded, "Reply", record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    if (GetParam().failure) {
        ASSERT_TRUE(outcomes.front());
        EXPECT_EQ(outcomes.front()->localizedDescription(), GetParam().failure);
        EXPECT_EQ(seeded->comments().size(), 1U);
    } else {
        EXPECT_FALSE(outcomes.front());
        ASSERT_EQ(seeded->comments().size(), 2U);
        EXPECT_EQ(static_cast<bool>(seeded->comments().back()->author()), GetParam().authorKept);
    }
}

// A reply without a comment "_id", or with an author that has an e-mail but no "_id", fails and
// removes the added comment again. An author with an "_id" but no e-mail leaves the comment
// without an author; one with both becomes the author.
INSTANTIATE_TEST_SUITE_P(Replies, CommentReplyTest,
    ::testing::Values(ReplyCase { R"({"note":"x"})",
                          QStringLiteral("Finding partial comment identifier failed."), false },
        ReplyCase { R"({"_id":"c9","author":{"email":"a@x.test"}})",
            QStringLiteral("Finding partial author identifier failed."), false },
        // An author without an e-mail address is not made up.
        ReplyCase { R"({"_id":"c9","author":{"_id":"u9"}})", std::nullopt, false },
        ReplyCase {
            R"({"_id":"c9","author":{"_id":"u9","email":"u9@x.test"}})", std::nullopt, true }));

TEST_F(CommentActionsTest, AnEditIsAnnouncedBeforeAndDatedAfterTheReply)
{
    // The note is unchanged, so nothing is sent and no outcome is recorded; that is why the next
    // wait is for a single outcome.
    ASSERT_FALSE(editComment(seeded, seededComment, "Should it scroll?", record(), environment));
    ASSERT_TRUE(editComment(seeded, seededComment, "Should it snap?", record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_FALSE(outcomes.front());
    EXPECT_EQ(seededComment->updateDate(), clock);
    // The note changes as soon as the edit starts; the update date is set from the clock only once
    // the reply arrives.
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> {
            "CommentDidChangeNotification note", "CommentDidChangeNotification updateDate" }));
    const auto stored
        = QJsonDocument::fromJson(server.record("dot", QString::fromStdString(seededDotId)))
              .object();
    EXPECT_EQ(stored["comments"][0]["note"].toString(), "Should it snap?");

    server.scriptReply("PUT",
        seededDotPath() + "/comments/" + QString::fromStdString(seededCommentId) + "/note",
        Standin::ScriptedReply::error(500, "Oops", "Broken"));
    ASSERT_TRUE(editComment(seeded, seededComment, "Refused", record(), environment));
    ASSERT_TRUE(waitForOutcomes(2));
    // The refused edit restores the note that was in place before it.
    EXPECT_EQ(seededComment->note(), "Should it snap?");
}

TEST_F(CommentActionsTest, ARefusedDeletionPutsTheCommentBack)
{
    server.scriptReply("DELETE",
        seededDotPath() + "/comments/" + QString::fromStdString(seededCommentId),
        Standin::ScriptedReply::error(403, "Forbidden", "No"));
    // The comment leaves the list at once; the 403 reply then puts it back.
    ASSERT_TRUE(deleteComment(seeded, seededComment, record(), environment));
    EXPECT_TRUE(seeded->comments().empty());
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(seeded->comments(), std::vector { seededComment });
    // The dot itself stays: removing it is the dot's own deletion.
    EXPECT_EQ(loaded.screen->dots()->size(), 1U);
}

// Comments on flow dots go through other routes than screen dots. The dot is first created on the
// service, so it and its first comment have service identifiers before the later add and delete.
TEST_F(CommentActionsTest, FlowDotCommentsAreDeletedWithATrailingSlash)
{
    const auto made = FlowDots::make(*loaded.flow, color(1), 1, 2, ada, {}, center);
    DotComments::insert(*made, comment(Identifier::local().rawValue, "First", ada), 0, center);
    ASSERT_TRUE(createDot(loaded.project, loaded.flow, made, record(), environment));
    ASSERT_TRUE(waitForOutcomes(1));
    ASSERT_TRUE(addComment(made, "Second", record(), environment));
    ASSERT_TRUE(waitForOutcomes(2));
    ASSERT_FALSE(outcomes.back());
    // The front comment is "First", which took its service identifier when the dot was created.
    ASSERT_TRUE(deleteComment(made, made->comments().front(), record(), environment));
    ASSERT_TRUE(waitForOutcomes(3));
    EXPECT_FALSE(outcomes.back());
    const auto deleted = server.requestLog().back();
    EXPECT_EQ(deleted.method, "DELETE");
    EXPECT_TRUE(deleted.path.endsWith('/'));
    EXPECT_EQ(made->comments().size(), 1U);
}

// Neither dot has a project to send to, so every action returns false, leaves the comments and
// their text as they were, posts nothing and sends nothing.
TEST_F(CommentActionsTest, WithNowhereToSendNothingChanges)
{
    // A dot on a styleguide screen, and a dot on no board at all.
    auto styleguideScreen = screen("sg-screen");
    const auto styleguide = std::make_shared<Quendle::Styleguide>();
    styleguideScreen->setBarrel(styleguide);
    const auto onStyleguide
        = dot("d-sg", "1", Quendle::Dot::Status::open, { comment("c-sg", "text") });
    styleguideScreen->setDots(std::vector { onStyleguide });
    const auto loose
        = dot("d-loose", "1", Quendle::Dot::Status::open, { comment("c-loose", "text") });

    for (const auto& target : { onStyleguide, loose }) {
        const auto first = target->comments().front();
        EXPECT_FALSE(addComment(target, "new", record(), environment));
        EXPECT_FALSE(editComment(target, first, "edited", record(), environment));
        EXPECT_FALSE(deleteComment(target, first, record(), environment));
        EXPECT_EQ(target->comments(), std::vector { first });
        EXPECT_EQ(first->note(), "text");
    }
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

TEST_F(CommentActionsTest, LocalDotsAndCommentsSendNothing)
{
    const auto local = ScreenDots::make(*loaded.screen, color(1), 0, 0, ada, center);
    const auto localComment = comment(Identifier::local().rawValue, "draft", ada);
    DotComments::insert(*seeded, localComment, 1, center);
    // Inserting the local comment posted a comment-list change; clearing it leaves the record for
    // the actions alone.
    recorder.posted.clear();
    // A dot that only exists locally has no service path to add a comment to.
    EXPECT_FALSE(addComment(local, "x", record(), environment));
    // A comment with a local identifier has no service identifier to edit or delete by.
    EXPECT_FALSE(editComment(seeded, localComment, "x", record(), environment));
    EXPECT_FALSE(deleteComment(seeded, localComment, record(), environment));
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

} // namespace
