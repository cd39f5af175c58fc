/*
 * Unit tests for decoding and encoding note records (dots with comment threads, comments,
 * annotations, component annotations and note kinds) through decodeJson and encodeJson. Each test
 * builds JSON text and decodes it into a shared record or its Partial. It then checks which
 * malformed members are forgiven and which throw DecodingError. Dot tests also check that comments
 * point back to their dot after decoding, assignment, in-place change and Dot::create. Encoding
 * checks show that only the creation body is written, without identifiers, dates or creators.
 */
#include <Quendle/Annotation.h>
#include <Quendle/Color.h>
#include <Quendle/Comment.h>
#include <Quendle/ComponentAnnotation.h>
#include <Quendle/DecodingError.h>
#include <Quendle/Dot.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/NoteKind.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

// Raw key-value fragments, not whole objects: they have no braces and are spliced between other
// members with commas.
constexpr const char* created = R"("created":"2023-04-05T06:07:08.009Z")";
constexpr const char* updated = R"("updated":"2023-04-06T06:07:08.009Z")";

// Builds a dot named Pin with one comment c1, then appends extra as further members. The comma
// before extra is added only when extra is non-empty, so dotJson("") ends in ...}]} and
// dotJson(R"("status":"open")") ends in ...}],"status":"open"}.
std::string dotJson(std::string_view extra)
{
    return std::string(R"({"_id":"d1","name":"Pin","x":1,"y":2,)"
                       R"("color":{"r":1,"g":2,"b":3,"a":1},"comments":[)"
                       R"({"_id":"c1","note":"Hi",)")
        + created + "," + updated + "}]" + (extra.empty() ? "" : ",") + std::string(extra) + "}";
}

} // namespace

TEST(Dot, StatusIsLenientAndCreatorFallsBackToCreatedBy)
{
    // One case: the members spliced in, the status expected after decoding, and the creator
    // identifier expected, or nullptr for none.
    struct Row
    {
        const char* extra;
        std::optional<Dot::Status> status;
        const char* creator;
    };
    // Only the exact lower-case text resolved yields a status. Closed, null and Open leave the
    // status empty instead of failing the dot. The last two rows show a null creator falling back
    // to createdBy, and a present creator winning over createdBy.
    const Row rows[] = {
        { R"("status":"resolved")", Dot::Status::resolved, nullptr },
        { R"("status":"closed")", std::nullopt, nullptr },
        { R"("status":null)", std::nullopt, nullptr },
        { R"("status":"Open")", std::nullopt, nullptr },
        { R"("creator":null,"createdBy":{"_id":"u2"})", std::nullopt, "u2" },
        { R"("creator":{"_id":"u1"},"createdBy":{"_id":"u2"})", std::nullopt, "u1" },
    };
    for (const Row& row : rows) {
        const auto dot = decodeJson<std::shared_ptr<Dot>>(dotJson(row.extra));
        // Streaming row.extra into the message lets a failure name the row that caused it.
        EXPECT_EQ(dot->status(), row.status) << row.extra;
        if (row.creator) {
            // ASSERT stops this iteration before a missing creator would be dereferenced on the
            // next line.
            ASSERT_TRUE(dot->creator()) << row.extra;
            EXPECT_EQ(dot->creator()->identifier.rawValue, row.creator);
        } else {
            EXPECT_FALSE(dot->creator()) << row.extra;
        }
    }
    // A creator of the wrong type fails even when "createdBy" would do.
    EXPECT_THROW(
        decodeJson<std::shared_ptr<Dot>>(dotJson(R"("creator":"u1","createdBy":{"_id":"u2"})")),
        DecodingError);
}

TEST(Dot, RequiredKeysFailTheDot)
{
    // Each object lacks one required key in turn: comments, then x, then color. Any one missing
    // throws.
    for (const char* json : {
             R"({"_id":"d","name":"n","x":1,"y":2,"color":{"r":1,"g":1,"b":1,"a":1}})",
             R"({"_id":"d","name":"n","y":2,"color":{"r":1,"g":1,"b":1,"a":1},"comments":[]})",
             R"({"_id":"d","name":"n","x":1,"y":2,"comments":[]})",
         })
        EXPECT_THROW(decodeJson<std::shared_ptr<Dot>>(json), DecodingError) << json;
}

// Checks that the comment-to-dot back-reference is set by decoding, by setComments, by
// modifyComments and by Dot::create, and that leaving a thread does not clear it.
TEST(Dot, CommentsPointBackAfterDecodeAssignmentAndChange)
{
    const auto dot = decodeJson<std::shared_ptr<Dot>>(dotJson(""));
    ASSERT_EQ(dot->comments().size(), 1u);
    const auto first = dot->comments()[0];
    EXPECT_EQ(first->dot(), dot);

    // A comment built with a local identifier and no author has no dot until it joins one.
    const auto reply
        = std::make_shared<Comment>(Identifier::local(), "Reply", nullptr, Date {}, Date {});
    EXPECT_FALSE(reply->dot());
    dot->setComments({ reply });
    EXPECT_EQ(reply->dot(), dot);
    EXPECT_EQ(first->dot(), dot); // left the thread, keeps its reference

    const auto another
        = std::make_shared<Comment>(Identifier::local(), "More", nullptr, Date {}, Date {});
    dot->modifyComments([&](auto& comments) { comments.push_back(another); });
    EXPECT_EQ(another->dot(), dot);

    // Passing first to a new dot moves its back-reference to made. A dot made this way starts with
    // no screen, flow or node.
    const auto made = Dot::create(Identifier::local(), Dot::Status::open, "New", nullptr, 3, 4,
        std::make_shared<Color>(Identifier("c"), std::nullopt, std::nullopt, 0, 0, 0, 1),
        { first });
    EXPECT_EQ(first->dot(), made);
    EXPECT_FALSE(made->screen() || made->flow() || made->nodeIdentifier());
}

TEST(Dot, EncodesTheCreationBodyOnly)
{
    // Status, creator, _id, name and dates are all dropped by encoding, and so is the decoded node
    // MACOS-1. A node set to n7 afterwards is written, as the last key.
    const auto dot = decodeJson<std::shared_ptr<Dot>>(
        dotJson(R"("status":"open","creator":{"_id":"u1"},"node":"MACOS-1")"));
    EXPECT_EQ(encodeJson(dot),
        R"({"color":{"r":1,"g":2,"b":3,"a":1},"comments":[{"note":"Hi"}],"x":1,"y":2})");
    dot->setNodeIdentifier(Identifier("n7"));
    EXPECT_EQ(encodeJson(dot),
        R"({"color":{"r":1,"g":2,"b":3,"a":1},"comments":[{"note":"Hi"}],"x":1,"y":2,"node":"n7"})");
}

TEST(Dot, PartialReadsCommentPartialsAndSwallowsBadStatus)
{
    // The partial takes createdBy as the creator, forgives the unknown status closed and a null
    // note, and reads each comment as a comment partial with its createdAt. A string x still
    // throws.
    const auto partial = decodeJson<Dot::Partial>(
        R"({"status":"closed","createdBy":{"_id":"u1"},"comments":[{"note":null,"createdAt":"2023-04-05T06:07:08.009Z"}]})");
    EXPECT_FALSE(partial.status);
    ASSERT_TRUE(partial.creator);
    ASSERT_TRUE(partial.comments);
    ASSERT_EQ(partial.comments->size(), 1u);
    EXPECT_FALSE((*partial.comments)[0].note);
    EXPECT_TRUE((*partial.comments)[0].createDate);
    EXPECT_THROW(decodeJson<Dot::Partial>(R"({"x":"1"})"), DecodingError);
}

TEST(Comment, AlternativeKeysAndTheirErrors)
{
    // Both spellings are present for each key. The null author falls back to createdBy, created
    // wins over createdAt, and the null updated falls back to updatedAt, as the three expectations
    // show. Encoding keeps only the note.
    const auto both = decodeJson<std::shared_ptr<Comment>>(
        R"({"_id":"c","note":"n","author":null,"createdBy":{"_id":"u2"},)"
        R"("created":"2023-01-01T00:00:00.000Z","createdAt":"2024-01-01T00:00:00.000Z",)"
        R"("updated":null,"updatedAt":"2024-02-01T00:00:00.000Z"})");
    ASSERT_TRUE(both->author());
    EXPECT_EQ(both->author()->identifier.rawValue, "u2");
    EXPECT_EQ(formatApplicationDate(both->createDate()), "2023-01-01T00:00:00.000Z");
    EXPECT_EQ(formatApplicationDate(both->updateDate()), "2024-02-01T00:00:00.000Z");
    EXPECT_EQ(encodeJson(both), R"({"note":"n"})");

    // With neither created nor createdAt, decoding fails with keyNotFound, and the coding path
    // ends at createdAt, the fallback key, rather than at created.
    try {
        decodeJson<std::shared_ptr<Comment>>(
            R"({"_id":"c","note":"n","updated":"2023-01-01T00:00:00.000Z"})");
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error.codingPath().back().stringValue, "createdAt");
    }

    // In a partial, a valid created is kept even though createdAt is an unparseable date, and
    // absent keys stay empty. An author given as a plain string still throws.
    const auto partial = decodeJson<Comment::Partial>(
        R"({"created":"2023-01-01T00:00:00.000Z","createdAt":"bad date"})");
    EXPECT_TRUE(partial.createDate);
    EXPECT_FALSE(partial.identifier || partial.note || partial.author || partial.updateDate);
    EXPECT_THROW(decodeJson<Comment::Partial>(R"({"author":"u1"})"), DecodingError);
}

TEST(Annotation, DecodesAndWritesOnlyTheCreationBody)
{
    // The creation body keeps text, x, y and node. The type MACOS-k is left out, but once set to
    // k1 it is written as the first key.
    const std::string json = std::string(R"({"_id":"a1","type":"MACOS-k","text":"",)") + created
        + "," + updated + R"(,"x":5,"y":6,"node":"n1","creator":{"_id":"u1"}})";
    const auto annotation = decodeJson<std::shared_ptr<Annotation>>(json);
    EXPECT_EQ(annotation->kindIdentifier(), Identifier("MACOS-k"));
    EXPECT_EQ(encodeJson(annotation), R"({"text":"","x":5,"y":6,"node":"n1"})");
    annotation->setKindIdentifier(Identifier("k1"));
    EXPECT_EQ(encodeJson(annotation), R"({"type":"k1","text":"","x":5,"y":6,"node":"n1"})");

    // Annotations take no "createdAt".
    EXPECT_THROW(decodeJson<std::shared_ptr<Annotation>>(
                     std::string(R"({"_id":"a","text":"t","createdAt":"2023-04-05T06:07:08.009Z",)")
                     + updated + R"(,"x":1,"y":1})"),
        DecodingError);

    // In an annotation partial, createdBy is not taken as the creator, and a null type gives no
    // kind.
    const auto partial
        = decodeJson<Annotation::Partial>(R"({"createdBy":{"_id":"u1"},"type":null})");
    EXPECT_FALSE(partial.creator || partial.kindIdentifier);
}

TEST(ComponentAnnotation, NeedsItsComponentAndWritesItUnlessLocal)
{
    // body carries every annotation key except componentSourceId, so decoding it alone throws for
    // lacking that key.
    const std::string body
        = std::string(R"("text":"t",)") + created + "," + updated + R"(,"x":1,"y":2,"_id":"a1")";
    EXPECT_THROW(decodeJson<std::shared_ptr<ComponentAnnotation>>("{" + body + "}"), DecodingError);

    // The decoded source MACOS-c is not written and no project is attached. After it is set to
    // sc1, the source is written first.
    const auto annotation = decodeJson<std::shared_ptr<ComponentAnnotation>>(
        "{" + body + R"(,"componentSourceId":"MACOS-c"})");
    EXPECT_FALSE(annotation->project());
    EXPECT_EQ(encodeJson(annotation), R"({"text":"t","x":1,"y":2})");
    annotation->setComponentSourceIdentifier(Identifier("sc1"));
    EXPECT_EQ(encodeJson(annotation), R"({"componentSourceId":"sc1","text":"t","x":1,"y":2})");

    const auto partial
        = decodeJson<ComponentAnnotation::Partial>(R"({"componentSourceId":"sc1","x":3})");
    EXPECT_EQ(partial.componentSourceIdentifier, Identifier("sc1"));
    EXPECT_EQ(partial.x, 3);
}

TEST(NoteKind, OrganizationFlagDefaultsToFalseAndOnlyColourIsWritten)
{
    // base has no closing brace, so each case appends its own members and the brace.
    const std::string base = R"({"_id":"k","name":"Bug","color":{"r":1,"g":2,"b":3,"a":1})";
    // organizationNoteType may be absent or null, and both give false. A string value throws
    // instead of being forgiven. Encoding writes only the colour.
    EXPECT_FALSE(decodeJson<std::shared_ptr<NoteKind>>(base + "}")->belongsToOrganization());
    EXPECT_FALSE(decodeJson<std::shared_ptr<NoteKind>>(base + R"(,"organizationNoteType":null})")
                     ->belongsToOrganization());
    const auto kind
        = decodeJson<std::shared_ptr<NoteKind>>(base + R"(,"organizationNoteType":true})");
    EXPECT_TRUE(kind->belongsToOrganization());
    EXPECT_EQ(encodeJson(kind), R"({"color":{"r":1,"g":2,"b":3,"a":1}})");
    EXPECT_THROW(decodeJson<std::shared_ptr<NoteKind>>(base + R"(,"organizationNoteType":"yes"})"),
        DecodingError);
}
