/*
 * Checks how a User and its nested records are read from JSON and written back with decodeJson and
 * encodeJson. It covers which keys must be well formed, which ones drop a bad value, and how a
 * session token read with a user stays only on SignedInUser. Each test decodes literal JSON,
 * inspects the fields, and compares the re-encoded output either as exact text or as parsed
 * boost::json values. Malformed input is expected to throw DecodingError.
 */
#include <Quendle/BarrelMember.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/SingleSignOn.h>
#include <Quendle/TermsAgreement.h>
#include <Quendle/User.h>

#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Quendle;

namespace {

// Malformed input comes back as a thrown DecodingError, not a null pointer, so callers check with
// EXPECT_THROW.
std::shared_ptr<User> decodeUser(const std::string& json)
{
    return decodeJson<std::shared_ptr<User>>(json);
}

// Sets every key a User reads, each to a value that decodes, so the round-trip test can compare
// the re-encoded user against this text.
constexpr const char* fullUserJson
    = R"({"_id":"u1","email":"ada@example.test","username":"ada",)"
      R"("fullName":"Ada L","bio":"Engines","emotar":"TV",)"
      R"("avatar":"https://img.example.test/a.png","status":"verified",)"
      R"("notificationLastReadTime":"2023-04-05T06:07:08.009Z",)"
      R"("notificationSettings":{"mutedProjects":["p1"],"mutedStyleguides":[]},)"
      R"("emailNotifications":true,)"
      R"("sso":[{"provider":{"identifier":"okta-1","type":"okta"},"sessionDuration":90}],)"
      R"("intercomHash":"abc","privacyPreferences":{"trackingOptOut":{"value":true}},)"
      R"("registeredAt":"2021-08-01T00:00:00.000Z",)"
      R"("currentSSOProvider":{"identifier":"okta-1","type":"okta"},)"
      R"("designTool":"figma","profession":"developer"})";

TEST(User, OnlyAnIdentifierIsRequired)
{
    // A null email decodes to an empty string rather than failing, and encoding writes that empty
    // string back while leaving every absent optional key out.
    const auto user = decodeUser(R"({"_id":"u1","email":null})");
    EXPECT_EQ(user->email, "");
    EXPECT_FALSE(user->username);
    EXPECT_FALSE(user->singleSignOns);
    EXPECT_EQ(encodeJson(*user), R"({"_id":"u1","email":""})");
    // There is no username, so handle() falls back to the email, which is empty here.
    EXPECT_EQ(user->handle(), "");

    // Once the identifier is local, the re-encoded document no longer decodes as a User, because
    // _id is the one key every user needs.
    user->identifier = Identifier::local();
    EXPECT_THROW(decodeUser(encodeJson(*user)), DecodingError);
}

TEST(User, EncodingWritesBackEverythingItReads)
{
    // The enum, SSO and privacy checks confirm that the nested values were actually read before
    // the round trip is compared.
    const auto user = decodeUser(fullUserJson);
    EXPECT_EQ(user->emotar, User::Emotar::TV);
    EXPECT_EQ(user->primaryDesignTool, User::DesignTool::figma);
    ASSERT_TRUE(user->singleSignOns);
    EXPECT_EQ((*user->singleSignOns)[0]->sessionDuration, 90);
    ASSERT_TRUE(user->privacyPreferences);
    EXPECT_TRUE(user->privacyPreferences->trackingOptedOut);
    // Parsed values are compared instead of text because the encoder's key order need not match
    // the literal; equality shows no key was dropped, renamed or added.
    EXPECT_EQ(boost::json::parse(encodeJson(*user)), boost::json::parse(fullUserJson));
}

TEST(User, LenientFieldsDropBadValuesStrictFieldsFail)
{
    // Each case adds one extra key to a document that otherwise holds only _id; decodes says
    // whether the whole user must still decode.
    struct Case
    {
        const char* extra;
        bool decodes;
    };
    // Lenient keys (status, designTool, profession, emotar, sso) turn a wrong-case, wrong-type or
    // unknown value into an absent field, while every other key listed fails the whole decode. A
    // single SSO entry with an empty provider discards the entire sso list, not just that entry.
    const Case cases[] = {
        { R"("status":"Verified")", true },
        { R"("status":3)", true },
        { R"("designTool":"xd")", true },
        { R"("profession":"ceo")", true },
        { R"("emotar":"tv")", true },
        { R"("sso":[{"provider":{"identifier":"a","type":"b"}},{"provider":{}}])", true },
        { R"("email":5)", false },
        { R"("username":false)", false },
        { R"("avatar":"")", false },
        { R"("notificationLastReadTime":"yesterday")", false },
        { R"("notificationSettings":{"mutedProjects":[1]})", false },
        { R"("privacyPreferences":{})", false },
        { R"("privacyPreferences":{"trackingOptOut":true})", false },
        { R"("currentSSOProvider":{"identifier":"a"})", false },
        { R"("emailNotifications":1)", false },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.extra);
        // For example, the emotar case gives {"_id":"u1","emotar":"tv"}.
        const std::string json = std::string(R"({"_id":"u1",)") + testCase.extra + "}";
        if (!testCase.decodes) {
            EXPECT_THROW(decodeUser(json), DecodingError);
            continue;
        }
        // Every lenient field is checked on each decodable row, so a bad value must leave its own
        // field unset and set none of the others.
        const auto user = decodeUser(json);
        EXPECT_FALSE(user->status);
        EXPECT_FALSE(user->primaryDesignTool);
        EXPECT_FALSE(user->profession);
        EXPECT_FALSE(user->emotar);
        EXPECT_FALSE(user->singleSignOns);
    }
    // An empty sso array stays present but empty, unlike a malformed one, and a null
    // privacyPreferences reads as absent even though an empty object fails.
    const auto emptySSO = decodeUser(R"({"_id":"u1","sso":[],"privacyPreferences":null})");
    ASSERT_TRUE(emptySSO->singleSignOns);
    EXPECT_TRUE(emptySSO->singleSignOns->empty());
    EXPECT_FALSE(emptySSO->privacyPreferences);
}

// The session token must never reach a member list, a commit author or any request body.
TEST(User, TheSessionTokenStaysWithTheSignedInUser)
{
    const std::string withToken = R"({"_id":"u1","email":"ada@example.test","token":"t0k3n"})";

    // A user record never holds a token, even when a reply carries one.
    const auto user = decodeUser(withToken);
    // The User decoder ignores token, so neither the key nor its value reaches the encoded form.
    EXPECT_EQ(encodeJson(*user).find("token"), std::string::npos);
    // A user nested in a barrel member goes through the same User decoding, so the member's
    // encoding carries no token value either.
    const auto member = decodeJson<std::shared_ptr<BarrelMember>>(
        std::string(R"({"role":"admin","user":)") + withToken + "}");
    EXPECT_EQ(encodeJson(*member).find("t0k3n"), std::string::npos);

    // The signed-in user keeps it between launches.
    const auto signedIn = decodeJson<std::shared_ptr<SignedInUser>>(withToken);
    EXPECT_EQ(signedIn->token, "t0k3n");
    const std::string stored = encodeJson(*signedIn);
    // The stored form parses back to the original document, so a stored session decodes again with
    // its token.
    EXPECT_EQ(boost::json::parse(stored), boost::json::parse(withToken));
    EXPECT_EQ(decodeJson<std::shared_ptr<SignedInUser>>(stored)->token, "t0k3n");

    // Its user record for member lists is a separate object without the token.
    const auto record = signedIn->userRecord();
    EXPECT_NE(record.get(), &signedIn->user);
    record->fullName = "Changed";
    EXPECT_FALSE(signedIn->user.fullName);
    // A member built from that separate record also encodes without the token.
    const BarrelMember fromSignedIn(record, BarrelMember::Role::owner, std::nullopt, std::nullopt);
    EXPECT_EQ(encodeJson(fromSignedIn).find("t0k3n"), std::string::npos);
}

TEST(User, PartialReadsOnlyItsOwnKeys)
{
    // Each key is read on its own, and a key not in the document stays unset, including _id and
    // email.
    const auto tokenOnly = decodeJson<User::Partial>(R"({"token":"t"})");
    EXPECT_EQ(tokenOnly.token, "t");
    EXPECT_FALSE(tokenOnly.identifier);
    EXPECT_FALSE(tokenOnly.email);

    // An unknown emotar is dropped as in a full User, and token stays unset because the document
    // lacks it.
    const auto statusOnly = decodeJson<User::Partial>(R"({"status":"verified","emotar":"nope"})");
    EXPECT_FALSE(statusOnly.token);
    EXPECT_FALSE(statusOnly.emotar);
    // A mistyped bio fails the whole partial decode.
    EXPECT_THROW(decodeJson<User::Partial>(R"({"bio":1})"), DecodingError);
}

TEST(User, HandleAndEnumerations)
{
    // With only an identifier and an email there is no username, so handle() returns the email; an
    // empty username then takes precedence and gives an empty handle.
    User user(Identifier("u1"), "ada@example.test");
    EXPECT_EQ(user.handle(), "ada@example.test");
    user.username = "";
    EXPECT_EQ(user.handle(), "");

    // allEmotars holds 60 values in a fixed order, and emoji() can return two code points, as for
    // the frowning face, or a single one.
    ASSERT_EQ(allEmotars().size(), 60u);
    EXPECT_EQ(allEmotars().front(), User::Emotar::sunglasses);
    EXPECT_EQ(allEmotars().back(), User::Emotar::pizza);
    EXPECT_EQ(emoji(User::Emotar::whiteFrowningFace), "\u2639\uFE0F");
    EXPECT_EQ(emoji(User::Emotar::darkSunglasses), "\U0001F576");
    EXPECT_EQ(emoji(User::Emotar::pizza), "\U0001F355");
    // enumFromText expects the snake_case wire text, so jackOLantern is read from jack_o_lantern
    // and lowercase tv matches nothing.
    EXPECT_EQ(enumFromText<User::Emotar>("tv"), std::nullopt);
    EXPECT_EQ(enumFromText<User::Emotar>("jack_o_lantern"), User::Emotar::jackOLantern);
    ASSERT_EQ(allUserStatuses().size(), 3u);
    EXPECT_EQ(allUserStatuses().front(), User::Status::invited);
}

TEST(User, SettingsKeepTheirNestedShapes)
{
    // An empty object decodes to settings with empty muted lists, and encoding still writes both
    // lists.
    const auto settings = decodeJson<std::shared_ptr<User::NotificationSettings>>("{}");
    EXPECT_EQ(encodeJson(*settings), R"({"mutedProjects":[],"mutedStyleguides":[]})");
    // trackingOptOut sits in an object holding value, not as a bare boolean; the bare form fails
    // in the lenient-fields test.
    const auto privacy = decodeJson<std::shared_ptr<User::PrivacyPreferences>>(
        R"({"trackingOptOut":{"value":false}})");
    EXPECT_EQ(encodeJson(*privacy), R"({"trackingOptOut":{"value":false}})");
}

TEST(SingleSignOn, SessionLengthIsWholeMinutes)
{
    // A null sessionDuration reads as absent and is left out when encoding.
    const auto noDuration = decodeJson<std::shared_ptr<SingleSignOn>>(
        R"({"provider":{"identifier":"g","type":"google"},"sessionDuration":null})");
    EXPECT_FALSE(noDuration->sessionDuration);
    EXPECT_EQ(encodeJson(*noDuration), R"({"provider":{"identifier":"g","type":"google"}})");

    // A fractional duration, a provider without a type, a numeric provider identifier and a
    // missing provider each fail; durations must be whole numbers.
    for (const char* json : {
             R"({"provider":{"identifier":"g","type":"google"},"sessionDuration":90.5})",
             R"({"provider":{"identifier":"g"}})",
             R"({"provider":{"identifier":7,"type":"google"}})",
             R"({"sessionDuration":90})",
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeJson<std::shared_ptr<SingleSignOn>>(json), DecodingError);
    }
}

TEST(TermsAgreement, EveryKeyIsRequired)
{
    // Extra keys are ignored, so the complete object decodes even with the unknown key added to
    // it.
    const char* const keys[] = { "_id", "name", "version", "title", "summary", "notificationText" };
    boost::json::object complete;
    for (const char* key : keys)
        complete[key] = std::string(key) + " text";
    complete["extra"] = 1;
    EXPECT_EQ(decodeJson<std::shared_ptr<TermsAgreement>>(boost::json::serialize(complete))->title,
        "title text");
    // Removing any one of the six keys makes decoding fail, and the trace names that key.
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        boost::json::object missing = complete;
        missing.erase(key);
        EXPECT_THROW(decodeJson<std::shared_ptr<TermsAgreement>>(boost::json::serialize(missing)),
            DecodingError);
    }
}

} // namespace
