/*
 * Tests the note helpers that decide who may modify a note, whom a note mentions and whether a
 * comment answers a mention, and tests what trackAdded reports when a note is added. The fixture
 * gives the project two members with different roles, links the screen to the project and defines
 * one note kind. recording() builds a NoteAnalytics whose callbacks append to the fixture's events
 * and steps vectors, so each test reads back what was reported. A note must be attached to the
 * loaded screen or flow before the helpers run, because the tests expect an unattached note to
 * have no barrel, to be reported nowhere and to be modifiable by no one.
 */
#include <Moxary/Controllers/Notes/Dot+CommentModelUpdates.h>
#include <Moxary/Controllers/Notes/Dot+ModelUpdates.h>
#include <Moxary/Controllers/Notes/Note+Additions.h>
#include <Moxary/tests/Controllers/Notes/NoteTestSupport.h>
#include <Quendle/Annotation.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/ComponentAnnotation.h>
#include <Quendle/NoteKind.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::Notes;
using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;

namespace {

// Every annotation built here has the identifier "an1" and position 0,0, so tests only vary the
// text, the creator and the kind; creator and kind default to none.
std::shared_ptr<Quendle::Annotation> annotation(const std::string& text,
    std::shared_ptr<Quendle::User> creator = nullptr, std::optional<Identifier> kind = std::nullopt)
{
    return Quendle::Annotation::create(Identifier("an1"), std::move(kind), text, 0, 0,
        std::move(creator), Quendle::Date {}, Quendle::Date {});
}

class NoteAdditionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // admin gets Role::admin and member gets Role::user, while stranger is left out of the
        // project so the permission cases can use someone who is not a member.
        loaded.project->setMembers({ std::make_shared<Quendle::BarrelMember>(
                                         admin, Role::admin, std::nullopt, std::nullopt),
            std::make_shared<Quendle::BarrelMember>(
                member, Role::user, std::nullopt, std::nullopt) });
        // Linking the screen to the project is what lets a note on the screen reach its project;
        // without it noteBarrel would find nothing and no event would be tracked.
        loaded.screen->setBarrel(loaded.project);
        // The single kind "k1" is what the annotation test looks up, and its name "Copy" is the
        // "Type Name" it expects.
        loaded.project->noteKinds = std::vector { std::make_shared<Quendle::NoteKind>(
            Identifier("k1"), "Copy", color(1), false) };
    }

    // Each call returns new callbacks, but all of them append to the same fixture vectors, so
    // counts add up across calls within one test. The signed-in user is member, and the workspace
    // member lookup answers with no list.
    NoteAnalytics recording()
    {
        NoteAnalytics analytics;
        analytics.track = [this](const QString& event, const QVariantMap& properties,
                              const Quendle::Barrel* group) {
            events.push_back({ event, properties, group });
        };
        analytics.markStepCompleted = [this](OnboardingStep step) { steps.push_back(step); };
        analytics.signedInUser = [this] { return member; };
        analytics.workspaceMembers = [](const Quendle::Barrel&) { return std::nullopt; };
        return analytics;
    }

    // One tracked call; group is compared by pointer against the loaded project.
    struct Event
    {
        QString name;
        QVariantMap properties;
        const Quendle::Barrel* group;
    };

    NotificationCenter center;
    LoadedProject loaded;
    std::shared_ptr<Quendle::User> admin = user("admin", "admin@x.test", "boss");
    std::shared_ptr<Quendle::User> member = user("member", "member@x.test", "mem");
    std::shared_ptr<Quendle::User> stranger = user("stranger", "stranger@x.test");
    std::vector<Event> events;
    std::vector<OnboardingStep> steps;
};

// The cases show that the admin role may change another person's note, the user role may not, and
// the creator may change their own note even without membership.
TEST_F(NoteAdditionsTest, RolesThatMayDeleteOthersNotesOrTheCreatorMayModify)
{
    struct Case
    {
        std::shared_ptr<Quendle::User> creator;
        Quendle::User* asking;
        bool expected;
    };
    // The last two rows check that a missing creator or a missing asking user yields false rather
    // than a match between two nulls.
    const std::vector<Case> cases {
        { stranger, admin.get(), true },
        { stranger, member.get(), false },
        { member, member.get(), true },
        { stranger, stranger.get(), true }, // no member, but the creator
        { nullptr, member.get(), false },
        { member, nullptr, false },
    };
    for (const auto& [creator, asking, expected] : cases) {
        // Each case replaces the screen's annotations, so only the current note is attached when
        // canBeModified runs.
        const auto note = annotation("text", creator);
        loaded.screen->setAnnotations(std::vector { note });
        EXPECT_EQ(canBeModified(*note, asking), expected)
            << (creator ? creator->email : "nobody") << " asked by "
            << (asking ? asking->email : "nobody");
    }
    // A note whose screen is gone belongs to nobody.
    EXPECT_FALSE(canBeModified(*annotation("loose", admin), admin.get()));
}

// For annotations the member's identifier "member" counts as a mention but the handle "@mem" does
// not, and the group word is matched without regard to case.
TEST_F(NoteAdditionsTest, AnnotationsMentionByIdentifierOrGroupWordsAsSubstrings)
{
    const std::vector<std::pair<std::string, bool>> cases {
        { "ask member about it", true },
        { "ask @mem about it", false },
        { "EVERYONE please look", true },
        { "see the projection", true }, // group words match inside longer words
        { "see the screen", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(mentions(*annotation(text), *member), expected) << text;
}

// A dot counts as mentioning a user when that user created it, wrote one of its comments, or is
// named by handle in a comment's text.
TEST_F(NoteAdditionsTest, DotsMentionTheirCreatorAuthorsAndHandles)
{
    const auto byMember = dot("d1");
    byMember->setCreator(member);
    EXPECT_TRUE(mentions(*byMember, *member));

    // The member is only the comment's author here, not the dot's creator.
    const auto answered
        = dot("d2", "1", Quendle::Dot::Status::open, { comment("c1", "hello", member) });
    EXPECT_TRUE(mentions(*answered, *member));

    const auto named
        = dot("d3", "1", Quendle::Dot::Status::open, { comment("c1", "ping mem", admin) });
    named->setCreator(admin);
    EXPECT_TRUE(mentions(*named, *member));
    EXPECT_FALSE(mentions(*named, *stranger));

    // A creator without username is matched by e-mail against the username.
    const auto noUsername = user("x", "mem");
    const auto byNoUsername = dot("d4");
    byNoUsername->setCreator(noUsername);
    // The creator's e-mail "mem" equals member's username "mem", which is the only link between
    // the two users.
    EXPECT_TRUE(mentions(*byNoUsername, *member));
}

// The thread expects true when the member's comment after the mention is the member's first one
// there; once the member has already answered, a later comment no longer counts.
TEST_F(NoteAdditionsTest, AReplyToAMentionCountsUntilTheMentionedUserAnswered)
{
    // The mention text uses the full name, so it must be set before the comments are checked.
    member->fullName = "Mem Ber";
    const auto mention = comment("c1", "@Mem Ber what do you think?", admin);
    const auto thread = dot("d1", "1", Quendle::Dot::Status::open,
        { mention, comment("c2", "me too", stranger), comment("c3", "my reply", member) });
    EXPECT_TRUE(isReplyToMention(*thread, member.get()));

    const auto answeredBefore = dot("d2", "1", Quendle::Dot::Status::open,
        { mention, comment("c2", "first answer", member), comment("c3", "again", member) });
    // The member answered at c2, so c3 is not treated as a reply to the mention.
    EXPECT_FALSE(isReplyToMention(*answeredBefore, member.get()));
    EXPECT_FALSE(isReplyToMention(
        *dot("d3", "1", Quendle::Dot::Status::open, { comment("c1", "plain", admin) }),
        member.get()));
    // A null user is never taken for the mentioned one.
    EXPECT_FALSE(isReplyToMention(*thread, nullptr));
}

// The text mentions the admin by the full name set just before and contains a markdown image, so
// both flags are expected true; Source is passed through unchanged.
TEST_F(NoteAdditionsTest, ADotCommentOnAScreenIsReportedAndCompletesTheOnboardingStep)
{
    admin->fullName = "The Boss";
    const auto thread = dot("d1");
    // Inserting through ScreenDots attaches the dot to the screen; trackAdded reaches the project
    // only through that link, which is why the event's group is the project.
    ScreenDots::insert(*loaded.screen, thread, 0, center);
    trackAdded(*thread,
        { .text = QStringLiteral("cc @The Boss ![shot](https://x.test/a.png)"),
            .source = "Screen" },
        recording());
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events.front().name, "Added note");
    EXPECT_EQ(events.front().group, loaded.project.get());
    const auto& properties = events.front().properties;
    EXPECT_TRUE(properties.value("Has Mention").toBool());
    EXPECT_TRUE(properties.value("Has Image").toBool());
    EXPECT_FALSE(properties.value("Is Reply").toBool());
    EXPECT_EQ(properties.value("Source").toString(), "Screen");
    // The first comment on a screen completes the createComment step.
    EXPECT_EQ(steps, std::vector { OnboardingStep::createComment });

    // On a flow board the note is reported, but no onboarding step is done.
    const auto onFlow = dot("d2");
    FlowDots::insert(*loaded.flow, onFlow, 0, center);
    // A second event is recorded, but steps still holds one entry because a flow comment completes
    // no step.
    trackAdded(*onFlow, { .text = QStringLiteral("x"), .isReply = true }, recording());
    EXPECT_EQ(events.size(), 2U);
    EXPECT_EQ(steps.size(), 1U);

    // A dot whose screen and flow are gone (the caches were reset) is neither reported nor fatal.
    const auto detached = dot("d3");
    // An unattached dot has no barrel, which is why trackAdded records nothing for it below.
    EXPECT_FALSE(noteBarrel(*detached));
    trackAdded(*detached, { .text = QStringLiteral("x") }, recording());
    EXPECT_FALSE(mentions(*detached, *member));
    EXPECT_EQ(events.size(), 2U);
}

// Has Image needs a non-empty address: "![a](b)" counts, "![a]()" does not, and plain text does
// not.
TEST_F(NoteAdditionsTest, MarkdownImagesNeedAnAddress)
{
    const auto thread = dot("d1");
    ScreenDots::insert(*loaded.screen, thread, 0, center);
    const std::vector<std::pair<QString, bool>> cases {
        { QStringLiteral("![a](b)"), true },
        { QStringLiteral("![a]()"), false },
        // The wildcards run across other brackets.
        { QStringLiteral("![a]() and (later)"), true },
        { QStringLiteral("plain"), false },
    };
    for (const auto& [text, expected] : cases) {
        // Clearing before each case makes front() the event of the current text.
        events.clear();
        trackAdded(*thread, { .text = text }, recording());
        ASSERT_EQ(events.size(), 1U);
        EXPECT_EQ(events.front().properties.value("Has Image").toBool(), expected)
            << text.toStdString();
    }
}

// A screen annotation is reported as "Added annotation", is not linked, carries its kind's name
// and completes createAnnotation; a component annotation is linked.
TEST_F(NoteAdditionsTest, AnnotationsCarryTheirKindAndComponent)
{
    const auto onScreen = annotation("note", member, Identifier("k1"));
    loaded.screen->setAnnotations(std::vector { onScreen });
    trackAdded(*onScreen, { .text = QStringLiteral("note") }, recording());
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events.back().name, "Added annotation");
    EXPECT_FALSE(events.back().properties.value("Is Linked").toBool());
    EXPECT_EQ(events.back().properties.value("Type Name").toString(), "Copy");
    EXPECT_EQ(steps, std::vector { OnboardingStep::createAnnotation });

    const auto onComponent
        = Quendle::ComponentAnnotation::create(Identifier("ca"), Identifier("unknown"),
            Identifier("src"), "text", 0, 0, member, Quendle::Date {}, Quendle::Date {});
    // This annotation belongs to the project directly, not to the screen, and is still expected to
    // be tracked.
    onComponent->setProject(loaded.project);
    // A virtual component is reported as "Non-styleguide", and with no component name the
    // "Component Name" property is left out entirely.
    trackAdded(*onComponent,
        { .text = QStringLiteral("text"),
            .component
            = AnnotatedComponent { AnnotatedComponent::Kind::virtualComponent, std::nullopt } },
        recording());
    ASSERT_EQ(events.size(), 2U);
    const auto& properties = events.back().properties;
    EXPECT_TRUE(properties.value("Is Linked").toBool());
    EXPECT_FALSE(properties.contains("Type ID"));
    EXPECT_EQ(properties.value("Component Type").toString(), "Non-styleguide");
    EXPECT_FALSE(properties.contains("Component Name"));
    // The component annotation completes no further onboarding step, so steps keeps its single
    // entry.
    EXPECT_EQ(steps.size(), 1U);
}

} // namespace
