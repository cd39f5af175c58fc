// The stand-in's replies, read with the model's own decoders: a seed that
// drifts from the model shows here rather than as a puzzling failure in a feature's test.
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/APIConfiguration.h>
#include <Quendle/Annotation.h>
#include <Quendle/ComponentAnnotation.h>
#include <Quendle/Dot.h>
#include <Quendle/Flow.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Styleguide.h>
#include <Quendle/TermsAgreement.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>

using namespace Moxary;
using Moxary::Testing::waitUntil;

namespace {

// Wraps the byte array's own buffer as a string_view without copying it. The view is only valid
// while `bytes` lives unchanged, which holds because each caller decodes it before returning.
std::string_view view(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A list inside a reply object ({"acquaintances": [...]}), decoded as the model's records.
template <class T> ResponseDecoder<std::vector<std::shared_ptr<T>>> listDecoder(std::string key)
{
    ResponseDecoder<std::vector<std::shared_ptr<T>>> decoder;
    decoder.typeName = QString::fromStdString(key);
    // The lambda captures `key` by value, so the decoder stays usable after listDecoder returns
    // and the string argument is gone.
    decoder.decode = [key](const QByteArray& bytes) {
        Quendle::JsonDocument document(view(bytes));
        // An empty key means the reply's root is itself the array, as with the terms reply below.
        // Any other key reads the array stored under that key in the root object.
        if (key.empty())
            return document.root().decode<std::vector<std::shared_ptr<T>>>();
        return document.root().decode<std::vector<std::shared_ptr<T>>>(key);
    };
    return decoder;
}

// Decodes one stored record with the model type of its kind; the decoder's error when it fails.
using RecordCheck = std::function<std::optional<std::string>(const QByteArray&)>;

// Gives std::nullopt when the record decodes. It gives "decoded to nothing" when the decoder
// yields a null pointer, and the exception's message when decoding throws. Turning the throw into
// a value lets the caller report the kind and id and go on checking the remaining records.
template <class T> RecordCheck recordCheck()
{
    return [](const QByteArray& json) -> std::optional<std::string> {
        try {
            if (!Quendle::decodeJson<std::shared_ptr<T>>(view(json)))
                return std::string("decoded to nothing");
            return std::nullopt;
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
    };
}

// The seed the stand-in loads by default, found from the repository root.
QDir demoSeedDirectory()
{
    // The path is built by adjacent literal concatenation, so MOXARY_FIXTURES_DIR must expand to a
    // string literal. The seed folder is reached by climbing three levels from the fixtures
    // folder.
    return QDir(QStringLiteral(MOXARY_FIXTURES_DIR "/../../../tools/standin/seed/demo"));
}

class StandinContractTest : public Moxary::Testing::StandinTest
{
protected:
    // Turns a callback-style send into a returned value by pumping with waitUntil until the
    // completion has stored a result. On a timeout or an Error it records a test failure and
    // returns a default T, a null pointer or an empty vector. Callers must therefore check the
    // result before dereferencing it.
    template <class T>
    T await(const std::function<void(std::function<void(NetworkResult<T>)>)>& send)
    {
        std::optional<NetworkResult<T>> result;
        send([&](NetworkResult<T> value) { result = std::move(value); });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        if (!result)
            return T();
        if (const auto* error = std::get_if<Error>(&*result)) {
            ADD_FAILURE() << error->description().toStdString();
            return T();
        }
        // The success value is the variant's first alternative; the Error case has already
        // returned above.
        return std::get<0>(std::move(*result));
    }

    template <class T>
    std::shared_ptr<T> get(NetworkClient& client, const QString& path,
        const std::optional<NetworkClient::Parameters>& parameters = std::nullopt)
    {
        // Labels any failure raised during this request with the path, so the repeated calls below
        // can be told apart.
        SCOPED_TRACE(path.toStdString());
        return await<std::shared_ptr<T>>([&](auto completion) {
            client.send<std::shared_ptr<T>>({ .path = path, .parameters = parameters },
                modelResponseDecoder<T>(path), nullptr, std::move(completion));
        });
    }
};

} // namespace

TEST_F(StandinContractTest, SignedInRepliesDecodeIntoTheModel)
{
    auto client = makeClient();
    const NetworkClient::Parameters credentials { { QStringLiteral("handle"),
                                                      QStringLiteral("ada") },
        { QStringLiteral("password"), QStringLiteral("demo-password") } };
    // The sign-in must come first. Its token is copied into the session below, and every later
    // request in this test relies on it.
    const auto signedIn = await<std::shared_ptr<Quendle::SignedInUser>>([&](auto completion) {
        client->send<std::shared_ptr<Quendle::SignedInUser>>(
            { .method = "POST",
                .path = QStringLiteral("v2/users/login"),
                .parameters = credentials },
            modelResponseDecoder<Quendle::SignedInUser>(QStringLiteral("SignedInUser")), nullptr,
            std::move(completion));
    });
    ASSERT_TRUE(signedIn);
    // A missing or empty token would leave the session unauthenticated, so the test stops here
    // rather than failing confusingly later.
    ASSERT_TRUE(signedIn->token && !signedIn->token->empty());
    EXPECT_EQ(signedIn->user.profession, Quendle::User::Profession::designer);
    session->token = QString::fromStdString(*signedIn->token);

    // Both the old and the v2 user paths must return the signed-in user, checked by identifier
    // rather than by the whole record.
    for (const QString& path : { QStringLiteral("users"), QStringLiteral("v2/users") }) {
        const auto user = get<Quendle::User>(*client, path);
        ASSERT_TRUE(user) << path.toStdString();
        EXPECT_EQ(user->identifier, signedIn->user.identifier);
    }

    const auto configuration
        = get<Quendle::APIConfiguration>(*client, QStringLiteral("api/config"));
    ASSERT_TRUE(configuration && configuration->endpoint);
    EXPECT_EQ(configuration->endpoint->api, server.apiBase().toStdString());
    ASSERT_TRUE(configuration->onboardingVideos);
    EXPECT_EQ(configuration->onboardingVideos->size(), 2u);

    const auto acquaintances
        = await<std::vector<std::shared_ptr<Quendle::User>>>([&](auto completion) {
              client->send<std::vector<std::shared_ptr<Quendle::User>>>(
                  { .path = QStringLiteral("users/acquaintances") },
                  listDecoder<Quendle::User>("acquaintances"), nullptr, std::move(completion));
          });
    EXPECT_EQ(acquaintances.size(), 2u);

    // The terms reply is a bare array, hence the empty key. The status parameter filters it down
    // to the single waiting agreement counted below.
    const auto terms
        = await<std::vector<std::shared_ptr<Quendle::TermsAgreement>>>([&](auto completion) {
              client->send<std::vector<std::shared_ptr<Quendle::TermsAgreement>>>(
                  { .path = QStringLiteral("users/terms"),
                      .parameters = NetworkClient::Parameters { { QStringLiteral("status"),
                          QStringLiteral("waiting_for_approval") } } },
                  listDecoder<Quendle::TermsAgreement>(""), nullptr, std::move(completion));
          });
    EXPECT_EQ(terms.size(), 1u);
}

// Every record the seed holds is what the service would send for it: a hand-written seed that
// drifts from the model would otherwise only show as a confusing failure deep in a feature test.
TEST_F(StandinContractTest, EverySeededRecordDecodesWithItsModelType)
{
    // Maps each seeded kind to the check for its model type. Dots and flow dots share one type.
    // The final assertion requires every entry here to have a seed file, so adding a row without
    // seed data fails the test.
    const std::map<QString, RecordCheck> checks {
        { QStringLiteral("project"), recordCheck<Quendle::Project>() },
        { QStringLiteral("screen"), recordCheck<Quendle::Screen>() },
        { QStringLiteral("version"), recordCheck<Quendle::Version>() },
        { QStringLiteral("dot"), recordCheck<Quendle::Dot>() },
        { QStringLiteral("flowDot"), recordCheck<Quendle::Dot>() },
        { QStringLiteral("organization"), recordCheck<Quendle::Organization>() },
        { QStringLiteral("styleguide"), recordCheck<Quendle::Styleguide>() },
        { QStringLiteral("terms"), recordCheck<Quendle::TermsAgreement>() },
        { QStringLiteral("user"), recordCheck<Quendle::User>() },
        { QStringLiteral("flow"), recordCheck<Quendle::Flow>() },
        { QStringLiteral("variantGroup"), recordCheck<Quendle::VariantGroup>() },
        { QStringLiteral("annotation"), recordCheck<Quendle::Annotation>() },
        { QStringLiteral("componentAnnotation"), recordCheck<Quendle::ComponentAnnotation>() },
        { QStringLiteral("snapshot"), recordCheck<Quendle::Snapshot>() },
        // Keyed by the barrel it belongs to.
        { QStringLiteral("jiraWorkspace"), recordCheck<Quendle::JiraWorkspace>() },
    };
    // Kinds the model has no record type for; their replies are read field by field. A
    // workspace membership names its user by identifier; the reply fills the user in.
    const std::set<QString> untyped { QStringLiteral("notification"), QStringLiteral("focus"),
        QStringLiteral("organizationMember") };
    // The configuration is one reply, not a list of records; it is checked above.
    const QString configuration = QStringLiteral("config");

    const QDir seed = demoSeedDirectory();
    ASSERT_TRUE(seed.exists()) << seed.path().toStdString();
    int checked = 0;
    std::set<QString> kindsSeen;
    // Only regular files ending in .json are read; anything else in the seed folder is ignored.
    for (const QFileInfo& file : seed.entryInfoList({ QStringLiteral("*.json") }, QDir::Files)) {
        // users.json lists sign-in entries, each holding its user record under "user". A kind may
        // be seeded from several files ("organization.workspace.json" adds organizations).
        const bool isUsers = file.baseName() == QLatin1String("users");
        // QFileInfo::baseName stops at the first dot. This is why "organization.workspace.json"
        // and "organization.json" both give the kind "organization".
        const QString kind = isUsers ? QStringLiteral("user") : file.baseName();
        // Entries in users.json keep the record under "user"; every other seed file keeps it under
        // "record".
        const QString recordKey = isUsers ? QStringLiteral("user") : QStringLiteral("record");
        if (kind == configuration)
            continue;
        SCOPED_TRACE(file.fileName().toStdString());
        if (untyped.count(kind))
            continue;
        const auto check = checks.find(kind);
        // A new seed kind that is in neither table stops the test here, instead of being silently
        // skipped.
        ASSERT_NE(check, checks.end()) << "a seeded kind without a model type in this table";
        // A set, so a kind seeded from several files counts once and the size comparison at the
        // end stays meaningful.
        kindsSeen.insert(kind);

        QFile input(file.filePath());
        ASSERT_TRUE(input.open(QIODevice::ReadOnly));
        // A file that does not parse, or whose root is not an array, gives an empty array, which
        // the next check reports.
        const QJsonArray entries = QJsonDocument::fromJson(input.readAll()).array();
        EXPECT_FALSE(entries.isEmpty());
        for (const QJsonValue& entry : entries) {
            // Missing keys give empty JSON values rather than throwing, so a malformed entry
            // yields an empty id instead of a crash.
            const QString id = entry.toObject()
                                   .value(recordKey)
                                   .toObject()
                                   .value(QStringLiteral("_id"))
                                   .toString();
            const QByteArray stored = server.record(kind, id);
            ASSERT_FALSE(stored.isEmpty()) << "not stored: " << id.toStdString();
            // The literal "{origin}" must not remain in any stored record.
            EXPECT_FALSE(stored.contains("{origin}")) << id.toStdString();
            // ADD_FAILURE rather than ASSERT, so one bad record does not hide failures in the
            // records after it.
            if (const auto failure = check->second(stored))
                ADD_FAILURE() << kind.toStdString() << " " << id.toStdString() << ": " << *failure;
            ++checked;
        }
    }
    // Each kind in the table must have been seen at least once.
    EXPECT_EQ(kindsSeen.size(), checks.size()) << "a kind of this table has no seed file";
    // Stops an empty or unreadable seed folder from passing without checking anything.
    EXPECT_GT(checked, 0);
}
