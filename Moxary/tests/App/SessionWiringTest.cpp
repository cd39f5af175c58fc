#include <Moxary/App/SessionWiring.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <Quendle/Extension.h>
#include <Quendle/Project.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

std::shared_ptr<Quendle::Extension> makeExtension(const std::string& identifier, bool isDefault)
{
    return std::make_shared<Quendle::Extension>(Identifier(identifier), identifier, std::nullopt,
        "https://extensions.example/" + identifier, isDefault, std::vector<Quendle::BarrelMember::Partial> {},
        identifier);
}

TEST(SessionWiring, MainWindowsLearnDeveloperAccessAndEnabledExtensionsFromTheBarrels)
{
    Testing::clearSettings();
    AppDelegate::Seams seams;
    SessionWiring::fillSeams(seams);
    const WindowServices& services = seams.windowServices;
    ASSERT_TRUE(services.hasDeveloperAccess);
    ASSERT_TRUE(services.enabledExtensions);

    // Everyone is a developer in the personal space; in a workspace only by a role, and nobody
    // here has one.
    // The source table holds barrels that shared pointers own.
    const auto personal = std::make_shared<Quendle::Project>();
    personal->identifier = Identifier("5f1a00000000000000000w01");
    EXPECT_TRUE(services.hasDeveloperAccess(*personal));
    const auto shared = std::make_shared<Quendle::Project>();
    shared->identifier = Identifier("5f1a00000000000000000w02");
    setSource(*shared, BarrelSource::organization(Identifier("5f1a00000000000000000w03")));
    EXPECT_FALSE(services.hasDeveloperAccess(*shared));

    // Of several extensions, a barrel starts with the default ones.
    personal->extensions = std::vector { makeExtension("swift", false), makeExtension("css", true) };
    const auto enabled = services.enabledExtensions(*personal);
    ASSERT_EQ(enabled.size(), 1u);
    EXPECT_EQ(enabled.front()->identifier, Identifier("css"));
    Testing::clearSettings();
}

} // namespace
