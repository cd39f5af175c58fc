/*
 * Shared fixtures for the barrel-action tests, all in one namespace and inline so several test
 * files can include them. memberOf and setSignedInUser set up who acts, and bodyOf reads what was
 * sent. BarrelActionStandinTest::SetUp works in order: base setup, a server token for the seeded
 * user, the signed-in user, a client built after the token and handed to the controller, then the
 * workspace section and the two lookups. It ends by clearing the request log, and TearDown signs
 * out again.
 */
#pragma once

// What the tests of the barrel actions share: members, the signed-in user and request bodies.

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/Organization.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>
#include <tools/standin/RequestRecord.h>

namespace Moxary::Testing::BarrelActions {

// The user carries only its identifier, and the last two member fields are left empty; a null role
// gives a member with no role.
inline std::shared_ptr<Quendle::BarrelMember> memberOf(
    const QString& user, std::optional<Quendle::BarrelMember::Role> role)
{
    return std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(Quendle::Identifier(user.toStdString())), role, std::nullopt, std::nullopt);
}

// The user the controllers see as signed in; null signs out.
inline void setSignedInUser(const std::optional<QString>& user)
{
    UserController::shared().setUser(user ? std::make_shared<Quendle::SignedInUser>(
                                                Quendle::User(Quendle::Identifier(user->toStdString())), std::nullopt)
                                          : nullptr);
}

inline QJsonObject bodyOf(const Standin::RequestRecord& request)
{
    // QJsonDocument::fromJson yields a null document for a body that is not JSON, so such a
    // request reads as an empty QJsonObject.
    return QJsonDocument::fromJson(request.body).object();
}

// A controller talking to the stand-in as ada, with the demo workspace loaded as `organization`
// (one section, "sec", holding `sectionProjects`) and `profile` as her member profile in it.
class BarrelActionStandinTest : public StandinTest
{
protected:
    // The identifiers are kept until SetUp, where the section that holds them is built.
    explicit BarrelActionStandinTest(std::vector<Quendle::Identifier> sectionProjects)
        : m_sectionProjects(std::move(sectionProjects))
    { }

    void SetUp() override
    {
        StandinTest::SetUp();
        // The token is issued by the server for the seeded user, so requests from the client built
        // below carry that user's token.
        session->token = QString::fromUtf8(server.issueToken(BarrelSeed::ada));
        setSignedInUser(BarrelSeed::ada);
        client = makeClient();
        controller.setNetworkClient(client.get());
        organization->identifier = Quendle::Identifier(BarrelSeed::workspaceId);
        organization->setSections(std::vector { std::make_shared<Quendle::Organization::Section>(Quendle::Identifier("sec"),
            "Section", std::nullopt, std::vector<std::shared_ptr<Quendle::Organization::Section::Link>> {}, m_sectionProjects) });
        controller.setOrganizationLookup([this](const Quendle::Identifier& identifier) {
            // Only the seeded workspace identifier resolves; any other identifier gives null.
            return identifier.rawValue == BarrelSeed::workspaceId ? organization : nullptr;
        });
        // The lambda reads profile at call time, so a test can assign a new profile and the
        // controller sees it; profile stays null unless a test sets it.
        controller.setMemberProfileLookup([this](const Quendle::Identifier&) { return profile; });
        // Cleared last, so a test's request log holds only what the test itself caused.
        server.clearRequestLog();
    }
    // UserController is shared, so signing out here keeps one test's user from leaking into the
    // next.
    void TearDown() override { setSignedInUser(std::nullopt); }

    NotificationCenter center;
    // Declared after center, so the center exists when the controller is built with its address.
    BarrelController controller { &center };
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Organization> organization = std::make_shared<Quendle::Organization>();
    std::shared_ptr<Quendle::BarrelMember> profile;

private:
    std::vector<Quendle::Identifier> m_sectionProjects;
};

} // namespace Moxary::Testing::BarrelActions
