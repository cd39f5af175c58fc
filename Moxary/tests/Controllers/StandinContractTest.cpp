// The stand-in's replies, read with the model's own decoders: a seed that
// drifts from the model shows here rather than as a puzzling failure in a feature's test.
#include <Moxary/Controllers/ModelResponseDecoder.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/APIConfiguration.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/TermsAgreement.h>
#include <Quendle/User.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string_view>

using namespace Moxary;
using Moxary::Testing::waitUntil;

namespace {

std::string_view view(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A list inside a reply object ({"acquaintances": [...]}), decoded as the model's records.
template <class T> ResponseDecoder<std::vector<std::shared_ptr<T>>> listDecoder(std::string key)
{
    ResponseDecoder<std::vector<std::shared_ptr<T>>> decoder;
    decoder.typeName = QString::fromStdString(key);
    decoder.decode = [key](const QByteArray& bytes) {
        Quendle::JsonDocument document(view(bytes));
        if (key.empty())
            return document.root().decode<std::vector<std::shared_ptr<T>>>();
        return document.root().decode<std::vector<std::shared_ptr<T>>>(key);
    };
    return decoder;
}

class StandinContractTest : public Moxary::Testing::StandinTest
{
protected:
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
        return std::get<0>(std::move(*result));
    }

    template <class T>
    std::shared_ptr<T> get(NetworkClient& client, const QString& path,
        const std::optional<NetworkClient::Parameters>& parameters = std::nullopt)
    {
        SCOPED_TRACE(path.toStdString());
        return await<std::shared_ptr<T>>([&](auto completion) {
            client.get<std::shared_ptr<T>>(
                path, parameters, {}, {}, modelResponseDecoder<T>(path), std::move(completion));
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
    const auto signedIn = await<std::shared_ptr<Quendle::SignedInUser>>([&](auto completion) {
        client->post<std::shared_ptr<Quendle::SignedInUser>>(QStringLiteral("v2/users/login"),
            credentials, {}, {}, {},
            modelResponseDecoder<Quendle::SignedInUser>(QStringLiteral("SignedInUser")),
            std::move(completion));
    });
    ASSERT_TRUE(signedIn);
    ASSERT_TRUE(signedIn->token && !signedIn->token->empty());
    EXPECT_EQ(signedIn->user.profession, Quendle::User::Profession::designer);
    session->token = QString::fromStdString(*signedIn->token);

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
              client->get<std::vector<std::shared_ptr<Quendle::User>>>(
                  QStringLiteral("users/acquaintances"), std::nullopt, {}, {},
                  listDecoder<Quendle::User>("acquaintances"), std::move(completion));
          });
    EXPECT_EQ(acquaintances.size(), 2u);

    const auto terms
        = await<std::vector<std::shared_ptr<Quendle::TermsAgreement>>>([&](auto completion) {
              client->get<std::vector<std::shared_ptr<Quendle::TermsAgreement>>>(
                  QStringLiteral("users/terms"),
                  NetworkClient::Parameters {
                      { QStringLiteral("status"), QStringLiteral("waiting_for_approval") } },
                  {}, {}, listDecoder<Quendle::TermsAgreement>(""), std::move(completion));
          });
    EXPECT_EQ(terms.size(), 1u);
}
