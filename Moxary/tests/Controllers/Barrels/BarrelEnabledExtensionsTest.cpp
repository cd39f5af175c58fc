/*
 * Tests how a barrel's enabled extensions follow from its service and local extension lists and
 * the per-barrel "Extensions" preference. On first use, with nothing stored, a barrel with exactly
 * one extension enables it; otherwise only default extensions are enabled, and that decision is
 * written back. Later reads follow the stored entries and treat unusable entries as missing. They
 * also enable any extension that no entry names. Each test clears settings before and after, so
 * stored preferences do not leak between tests.
 */
#include <Moxary/Controllers/Barrels/Barrel+ExtensionPreferences.h>
#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <Quendle/Extension.h>
#include <Quendle/Project.h>

#include <gtest/gtest.h>

#include <string>

using namespace Moxary;
using Quendle::Identifier;

namespace {

using Extensions = std::vector<std::shared_ptr<Quendle::Extension>>;

// Capital letters are default extensions.
std::shared_ptr<Quendle::Extension> makeExtension(char name)
{
    // The identifier is always the lowercase letter; only the letter's case sets the default flag.
    const std::string identifier(1, static_cast<char>(std::tolower(name)));
    return std::make_shared<Quendle::Extension>(Identifier(identifier), identifier, std::nullopt,
        "https://extensions.example/" + identifier, std::isupper(name) != 0,
        std::vector<Quendle::BarrelMember::Partial> {}, identifier);
}

// nullptr gives no list at all, while an empty string gives an empty list.
std::optional<Extensions> makeList(const char* names)
{
    if (!names)
        return std::nullopt;
    Extensions list;
    for (const char* name = names; *name; ++name)
        list.push_back(makeExtension(*name));
    return list;
}

std::string identifiers(const Extensions& extensions)
{
    std::string text;
    for (const auto& extension : extensions)
        text += extension->identifier.rawValue;
    return text;
}

// An invalid enabled value leaves the Enabled key out, which the no-flag case relies on.
QVariantMap entry(const QVariant& identifier, const QVariant& enabled)
{
    QVariantMap map { { QStringLiteral("Identifier"), identifier }, { QStringLiteral("Options"), QVariantMap() } };
    if (enabled.isValid())
        map.insert(QStringLiteral("Enabled"), enabled);
    return map;
}

class BarrelEnabledExtensionsTest : public ::testing::Test
{
protected:
    void SetUp() override { Testing::clearSettings(); }
    void TearDown() override { Testing::clearSettings(); }

    std::shared_ptr<Quendle::Project> barrel(const char* extensions, const char* local)
    {
        auto project = std::make_shared<Quendle::Project>();
        // Every barrel built here shares this identifier and so one preference entry, which is why
        // the tests clear settings per case.
        project->identifier = Identifier("5f1a00000000000000000e01");
        project->extensions = makeList(extensions);
        project->localExtensions = makeList(local);
        return project;
    }
};

TEST_F(BarrelEnabledExtensionsTest, FirstUseEnablesTheOnlyExtensionOrTheDefaultOnes)
{
    struct Case
    {
        const char* extensions;
        const char* local;
        const char* enabled;
    };
    // With "aBc" and "D", only the capitals b and d start enabled. With "ab" there is neither a
    // single extension nor a default, so nothing is enabled.
    const Case cases[] = {
        { nullptr, nullptr, "" },
        { "a", nullptr, "a" },
        { nullptr, "a", "a" },
        { "ab", nullptr, "" },
        { "aBc", "D", "bd" },
        // The service's extensions come before the local ones.
        { "Cb", "Ae", "ca" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extensions ? c.extensions : "-") + "/" + (c.local ? c.local : "-"));
        Testing::clearSettings();
        const auto project = barrel(c.extensions, c.local);
        BarrelPreferencesController preferences;
        EXPECT_EQ(identifiers(enabledExtensions(*project, preferences)), c.enabled);

        // What the first use decided is stored, and stays when more extensions arrive.
        BarrelPreferencesController reread;
        auto local = project->localExtensions.value_or(Extensions {});
        local.push_back(makeExtension('z'));
        project->localExtensions = local;
        std::string expected = c.enabled;
        expected += "z"; // not among the stored entries: enabled
        EXPECT_EQ(identifiers(enabledExtensions(*project, reread)), expected);
    }
}

TEST_F(BarrelEnabledExtensionsTest, StoredEntriesDecideAndUnusableOnesCountAsEnabled)
{
    struct Case
    {
        const char* name;
        QVariantList stored;
        const char* enabled;
    };
    // An entry with a missing or non-boolean Enabled counts as enabled, and so does an extension
    // no usable entry names. In "no flag", a has no flag and c no entry, giving ac. A non-string
    // Identifier makes its entry unusable. For a repeated identifier the first entry decides, so a
    // stays disabled.
    const Case cases[] = {
        { "flags as stored", { entry("a", false), entry("b", true), entry("c", false) }, "b" },
        { "no flag", { entry("a", QVariant()), entry("b", false) }, "ac" },
        { "a flag that is not a boolean", { entry("a", "false"), entry("b", 0), entry("c", false) }, "ab" },
        { "the first entry of an identifier", { entry("a", false), entry("a", true) }, "bc" },
        { "an identifier that is not a string", { entry(5, false), entry("b", false) }, "ac" },
    };
    const auto project = barrel("abc", nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::clearSettings();
        {
            // Scoped so the writing controller is destroyed before the reading one is made.
            BarrelPreferencesController writer;
            writer.setValue(c.stored, QStringLiteral("Extensions"), preferencesBarrel(*project));
        }
        BarrelPreferencesController preferences;
        EXPECT_EQ(identifiers(enabledExtensions(*project, preferences)), c.enabled);
    }
}

TEST_F(BarrelEnabledExtensionsTest, AnythingButAListOfEntriesStartsAfresh)
{
    const auto project = barrel("aB", nullptr);
    // A plain string, a list holding a non-map, and an empty list each count as nothing stored.
    // First use then runs again, enabling the default b, and writes a new list of two entries, one
    // per extension.
    for (const QVariant& stored :
        { QVariant(QStringLiteral("Extensions")), QVariant(QVariantList { 1, entry("a", true) }), QVariant(QVariantList()) }) {
        SCOPED_TRACE(stored.toString().toStdString());
        Testing::clearSettings();
        {
            BarrelPreferencesController writer;
            writer.setValue(stored, QStringLiteral("Extensions"), preferencesBarrel(*project));
        }
        BarrelPreferencesController preferences;
        EXPECT_EQ(identifiers(enabledExtensions(*project, preferences)), "b");
        EXPECT_EQ(preferences.value(QStringLiteral("Extensions"), preferencesBarrel(*project)).toList().size(), 2);
    }
}

TEST_F(BarrelEnabledExtensionsTest, TheFilterKeepsTheOrderOfTheListItIsGiven)
{
    const auto project = barrel("abc", nullptr);
    BarrelPreferencesController preferences;
    preferences.setValue(QVariantList { entry("b", false) }, QStringLiteral("Extensions"), preferencesBarrel(*project));
    // The list is given in reverse order with b disabled, and the result keeps c before a.
    const Extensions given { project->extensions->at(2), project->extensions->at(1), project->extensions->at(0) };
    EXPECT_EQ(identifiers(filterEnabledExtensions(given, *project, preferences)), "ca");
}

} // namespace
