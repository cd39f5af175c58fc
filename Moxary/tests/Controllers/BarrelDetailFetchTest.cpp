#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/REMPreferences.h>
#include <Quendle/Section.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using namespace Moxary::Testing::BarrelSeed;

namespace {


// Records what each waiting caller got, in call order: 0 for success, else the error code.
struct Answers
{
    // Returns a completion that appends the label with 0 on success or the error's code. The
    // lambda captures this, so the Answers must outlive every pending completion; as a fixture
    // member it lives as long as the test.
    BarrelController::Completion add(const char* label)
    {
        return [this, label](const std::optional<Error>& error) {
            received.emplace_back(label, error ? error->code() : 0);
        };
    }
    std::vector<std::pair<std::string, int>> received;
};

class BarrelDetailFetchTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // The token is issued for ada, so requests authenticate as ada; the refusal test swaps in
        // ben's token to get a rejected reply.
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        controller.setNetworkClient(client.get());
        // Only the event names accumulate; the metadata map is overwritten each time, so tests can
        // read just the last event's metadata.
        controller.setSupportEventSender(
            [this](const QString& name, const QVariantMap& metadata) {
                supportEvents.append(name);
                supportMetadata = metadata;
            });
        // Only barrels in these lists get a request; a barrel in no list is answered at once with
        // an error, as the unlisted-barrel test shows.
        controller.setProjectsBySource({ { workspace, { project, other } } });
        controller.setStyleguidesBySource({ { workspace, { styleguide } } });
        // Clearing after setup makes every later request count start from zero.
        server.clearRequestLog();
    }

    // Prefixes "/api/" to the path, so "v6/projects/" + weatherAppId matches GET
    // /api/v6/projects/<id>.
    QList<Standin::RequestRecord> detailRequests(const std::string& path)
    {
        return server.requests("GET", QStringLiteral("/api/") + QString::fromStdString(path));
    }

    NotificationCenter center;
    BarrelController controller { &center };
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Project> project = summary<Quendle::Project>(weatherAppId);
    std::shared_ptr<Quendle::Project> other = summary<Quendle::Project>(checkoutId);
    std::shared_ptr<Quendle::Styleguide> styleguide = summary<Quendle::Styleguide>(designSystemId);
    QStringList supportEvents;
    QVariantMap supportMetadata;
    Answers answers;
};

// Three callers with different styleguide and force arguments all ride one request, and the reply
// fills the project object the test already holds rather than handing back a new one.
TEST_F(BarrelDetailFetchTest, ConcurrentCallersShareOneRequestAndTheHeldObjectIsFilled)
{
    // Set before the fetch so the later check that remPreferences is empty shows the reply
    // replaces this field instead of keeping the old value.
    project->remPreferences = std::make_shared<Quendle::REMPreferences>(std::nullopt, false, false, 16.0);
    // Called before the fetch so the later sortedMembers check shows an earlier member order does
    // not outlive the fetch.
    controller.sortedMembers(*project);
    int thumbnailPosts = 0;
    center.addObserver(QStringLiteral("ProjectTagGroupShownOnThumbnailDidChange"), project.get(),
        nullptr, [&](const Notification&) { ++thumbnailPosts; });

    controller.fetchBarrel(project, styleguide, false, answers.add("first"));
    // Even a forced refresh joins the request already out instead of starting a second one.
    controller.fetchBarrel(project, nullptr, true, answers.add("second"));
    controller.fetchBarrel(project, nullptr, false, answers.add("third"));
    ASSERT_TRUE(waitUntil([&] { return answers.received.size() == 3; }));

    const std::vector<std::pair<std::string, int>> expected { { "first", 0 }, { "second", 0 },
        { "third", 0 } };
    EXPECT_EQ(answers.received, expected);
    const auto requests = detailRequests("v6/projects/" + weatherAppId);
    ASSERT_EQ(requests.size(), 1);
    // The header comes from the first caller's styleguide argument; later callers passing nullptr
    // do not change it.
    EXPECT_EQ(requests.front().header("Moxary-Styleguide-Id"), QByteArray::fromStdString(designSystemId));
    EXPECT_EQ(project->members().size(), 2u);
    EXPECT_EQ(controller.sortedMembers(*project).size(), 2u);
    ASSERT_TRUE(project->sectionsByIdentifier());
    EXPECT_EQ(project->rootSectionIdentifiers->size(), 2u);
    EXPECT_FALSE(project->remPreferences);
    // Exactly one thumbnail notification for the one reply, not one per waiting caller.
    EXPECT_EQ(thumbnailPosts, 1);
    EXPECT_TRUE(controller.isDetailed(project->identifier));

    // Detailed: answered at once, without a request.
    controller.fetchBarrel(project, nullptr, false, answers.add("later"));
    // No waitUntil here: the completion has already run by the time fetchBarrel returns.
    EXPECT_EQ(answers.received.back(), std::make_pair(std::string("later"), 0));
    EXPECT_EQ(detailRequests("v6/projects/" + weatherAppId).size(), 1);
}

// Barrels that are in no list fail at once with a different code for a project and a styleguide,
// and nothing is sent.
TEST_F(BarrelDetailFetchTest, ABarrelNoListHoldsAnswersNotAvailableWithoutARequest)
{
    controller.fetchBarrel(summary<Quendle::Project>("gone"), nullptr, false, answers.add("p"));
    controller.fetchBarrel(summary<Quendle::Styleguide>("gone-too"), nullptr, false, answers.add("s"));
    const std::vector<std::pair<std::string, int>> expected { { "p", -97 }, { "s", -98 } };
    EXPECT_EQ(answers.received, expected);
    EXPECT_TRUE(server.requestLog().isEmpty());
}

// A refused reply and two malformed bodies each reach their caller as errors and leave the barrel
// undetailed; only the decoding failures raise support events.
TEST_F(BarrelDetailFetchTest, RefusedAndMalformedRepliesReachTheCallers)
{
    session->token = QString::fromUtf8(server.issueToken(ben));
    controller.fetchBarrel(other, nullptr, false, answers.add("stranger"));
    ASSERT_TRUE(waitUntil([&] { return answers.received.size() == 1; }));
    EXPECT_NE(answers.received.front().second, 0);
    EXPECT_FALSE(controller.isDetailed(other->identifier));
    // A refusal leaves the barrel in its list; it is only not marked detailed.
    EXPECT_TRUE(controller.barrel(other->identifier));
    // Refused replies raise no support event, unlike the decoding failures below.
    EXPECT_TRUE(supportEvents.isEmpty());

    // One truncated JSON body and one array where an object is expected; each must fail decoding.
    for (const QByteArray& body : { QByteArray("{\"_id\": 5"), QByteArray("[]") }) {
        server.scriptReply("GET", QStringLiteral("/api/styleguides/") + QString::fromStdString(designSystemId),
            Standin::ScriptedReply { 200, body });
        controller.fetchBarrel(styleguide, nullptr, false, answers.add("malformed"));
        // Popping the answer afterwards matters: without it, the next iteration's wait would
        // succeed at once on this iteration's entry.
        ASSERT_TRUE(waitUntil([&] { return answers.received.back().first == "malformed"; }));
        answers.received.pop_back();
        EXPECT_FALSE(controller.isDetailed(styleguide->identifier));
    }
    // Two events, one for each malformed body.
    EXPECT_EQ(supportEvents.size(), 2);
    EXPECT_EQ(supportEvents.front(), "Failed to decode styleguide");
    EXPECT_EQ(supportMetadata.value("Identifier").toString().toStdString(), designSystemId);
}

// A request called off while still out answers its caller with an error, and its late reply must
// not touch the newer request for the same project.
TEST_F(BarrelDetailFetchTest, AnAnswerToARequestCalledOffLeavesTheNewerRequestAlone)
{
    // This scripted reply keeps the first request out long enough for the list to change beneath
    // it.
    server.scriptReply("GET", QStringLiteral("/api/v6/projects/") + QString::fromStdString(weatherAppId),
        Standin::ScriptedReply { 0, {}, {}, 300 });
    controller.fetchBarrel(project, nullptr, false, answers.add("old"));
    // The project leaves its list and comes back while the first request is still out.
    controller.setProjectsBySource({ { workspace, { other } } });
    // Re-listing the same object lets the next fetch start a fresh request instead of joining the
    // called-off one.
    controller.setProjectsBySource({ { workspace, { project, other } } });
    controller.fetchBarrel(project, nullptr, false, answers.add("new"));
    ASSERT_TRUE(waitUntil([&] { return answers.received.size() == 2; }));
    // The old caller gets the same code as an unlisted project, and the new caller succeeds.
    const std::vector<std::pair<std::string, int>> expected { { "old", -97 }, { "new", 0 } };
    EXPECT_EQ(answers.received, expected);
    EXPECT_TRUE(controller.isDetailed(project->identifier));
    // The late answer of the first request changes nothing more.
    Testing::drainEvents();
    EXPECT_EQ(answers.received.size(), 2u);
}

// fetchStyleguide works for a styleguide that is in no list: the result is kept under the personal
// source and among the observed styleguides, and a second call is served from it.
TEST_F(BarrelDetailFetchTest, AnUnlistedStyleguideIsKeptAmongTheObservedOnes)
{
    controller.setStyleguidesBySource({});
    controller.fetchStyleguide(Identifier(designSystemId), project, answers.add("ancestor"));
    ASSERT_TRUE(waitUntil([&] { return answers.received.size() == 1; }));
    EXPECT_EQ(answers.received.front().second, 0);
    const auto lookup = controller.barrel(Identifier(designSystemId));
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->source, BarrelSource::personal());
    EXPECT_TRUE(controller.observedStyleguidesByIdentifier().contains(Identifier(designSystemId)));
    const auto requests = detailRequests("styleguides/" + designSystemId);
    ASSERT_EQ(requests.size(), 1);
    // The project argument is sent as a header naming the project the styleguide is fetched for.
    EXPECT_EQ(requests.front().header("Moxary-Project-Id"), QByteArray::fromStdString(weatherAppId));

    // Answered at once without a request, since the styleguide is already detailed.
    controller.fetchStyleguide(Identifier(designSystemId), nullptr, answers.add("again"));
    EXPECT_EQ(answers.received.size(), 2u);
    EXPECT_EQ(detailRequests("styleguides/" + designSystemId).size(), 1);
}

// An identifier containing a slash, dots and a space becomes one percent-encoded segment,
// "a%2F..%2Fb%20c", so it cannot add path levels.
TEST_F(BarrelDetailFetchTest, IdentifiersAreOneEncodedPathSegment)
{
    const auto odd = summary<Quendle::Project>("a/../b c");
    controller.setProjectsBySource({ { workspace, { odd } } });
    controller.fetchBarrel(odd, nullptr, false, answers.add("odd"));
    ASSERT_TRUE(waitUntil([&] { return answers.received.size() == 1; }));
    const auto log = server.requestLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.front().encodedPath, "/api/v6/projects/a%2F..%2Fb%20c");
}

} // namespace
