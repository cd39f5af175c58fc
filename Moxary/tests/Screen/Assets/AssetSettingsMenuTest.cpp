/*
 * Tests the asset settings menu that is built for each barrel kind, how its items read and write
 * that barrel's preferences, and where the inspector's asset section and the assets tab offer it.
 * AssetSettingsMenu::make returns null for a barrel without a kind. When its boolean argument is
 * false, the naming convention submenu is locked. Preferences persist in the shared controller, so
 * settings are cleared around each test and each test uses its own barrel identifier. The helpers
 * find actions by their visible text and take the first match.
 */
#include "AssetModelFixture.h"

#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/AssetSettingsMenu.h>
#include <Moxary/Screen/Assets/InspectorAssetsView.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <Moxary/Views/Controls/Button.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Kind = Quendle::Barrel::Kind;

namespace {

QStringList titles(const QMenu& menu)
{
    QStringList result;
    // Separators are skipped so only titled entries are compared.
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            result << action->text();
    }
    return result;
}

// Returns the submenu of the first action with that text, or null when none matches.
QMenu* submenu(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// Returns the first action with that text, or null when none matches.
QAction* item(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

class AssetSettingsMenuTest : public ::testing::Test
{
protected:
    void SetUp() override { Testing::clearSettings(); }
    void TearDown() override
    {
        // The opener is reset because a test installs one that captures a local list by reference;
        // left in place, it would outlive that list.
        LinkPolicy::setExternalOpener(nullptr);
        Testing::clearSettings();
    }

    static NetworkClient::Configuration clientConfiguration()
    {
        NetworkClient::Configuration configuration;
        configuration.session = std::make_shared<Testing::FakeSessionContext>();
        configuration.apiBaseURL = [] { return QUrl("http://127.0.0.1:1/api/"); };
        return configuration;
    }

    // parent owns the menus built with it. client is declared before images, which keeps a pointer
    // to it.
    QWidget parent;
    QTemporaryDir cache;
    NetworkClient client { clientConfiguration() };
    AssetImageController images { { &client, [] { return QUrl("http://127.0.0.1:1/img/"); }, cache.path() } };
    BarrelPreferencesController& preferences = BarrelPreferencesController::shared();
};

} // namespace

TEST_F(AssetSettingsMenuTest, eachPlatformGetsItsOwnSettings)
{
    // iOS gets naming, scales and optimize. Android drops naming and uses density names for its
    // scales. base has only naming, and no kind gives no menu at all.
    const struct
    {
        std::optional<Kind> kind;
        QStringList sections;
        QStringList scales;
    } cases[] {
        { Kind::iOS, { "Naming Convention", "Bitmap Scales", "Optimize" }, { "1x", "2x", "3x" } },
        { Kind::android, { "Bitmap Scales", "Optimize" }, { "mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi" } },
        { Kind::base, { "Naming Convention" }, {} },
        { std::nullopt, {}, {} },
    };
    for (const auto& row : cases) {
        AssetModel model("p1", row.kind, {});
        QMenu* menu = AssetSettingsMenu::make(model.project, true, preferences, &parent);
        if (!row.kind) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(titles(*menu), row.sections);
        // Submenus a kind lacks are skipped, so base's empty scales list is never compared.
        if (const QMenu* scales = submenu(*menu, "Bitmap Scales")) {
            EXPECT_EQ(titles(*scales), row.scales);
        }
        if (const QMenu* optimize = submenu(*menu, "Optimize")) {
            EXPECT_EQ(titles(*optimize), (QStringList { "PNG", "JPG", "SVG", "About Optimized Assets" }));
        }
        // Each menu is parented to parent, so it is deleted here rather than kept until the
        // fixture ends.
        delete menu;
    }
}

TEST_F(AssetSettingsMenuTest, itemsShowAndWriteTheBarrelsPreferences)
{
    // Its own barrel: the preferences of a barrel outlive a test.
    AssetModel model("settings-menu", Kind::iOS, {});
    const PreferencesBarrel stored = preferencesBarrel(*model.project);
    // A known starting convention, which the menu must show as checked before any item is
    // triggered.
    preferences.setAssetNamingConvention(AssetNamingConvention::snakeCase, stored);
    std::unique_ptr<QMenu> menu(AssetSettingsMenu::make(model.project, true, preferences, nullptr));
    QMenu* naming = submenu(*menu, "Naming Convention");
    ASSERT_NE(naming, nullptr);
    EXPECT_TRUE(item(*naming, "snake_case")->isChecked());
    EXPECT_FALSE(item(*naming, "camelCase")->isChecked());
    item(*naming, "kebab-case")->trigger();
    EXPECT_EQ(preferences.assetNamingConvention(stored), AssetNamingConvention::kebabCase);

    // The scale and optimize checks compare against the state read beforehand, so they hold
    // whatever the defaults are: triggering an item toggles it.
    const QList<double> before = preferences.bitmapDensityScales(stored);
    QAction* twice = item(*submenu(*menu, "Bitmap Scales"), "2x");
    EXPECT_EQ(twice->isChecked(), before.contains(2.0));
    twice->trigger();
    EXPECT_NE(preferences.bitmapDensityScales(stored).contains(2.0), before.contains(2.0));

    const bool optimizedPNG = preferences.assetOptions(stored).contains(AssetOptions::optimizedPNG);
    item(*submenu(*menu, "Optimize"), "PNG")->trigger();
    EXPECT_NE(preferences.assetOptions(stored).contains(AssetOptions::optimizedPNG), optimizedPNG);

    // A local rename outranks the convention: its items cannot be chosen.
    std::unique_ptr<QMenu> renamed(AssetSettingsMenu::make(model.project, false, preferences, nullptr));
    // Built with false, the naming submenu and its items are disabled.
    QMenu* locked = submenu(*renamed, "Naming Convention");
    EXPECT_FALSE(locked->isEnabled());
    EXPECT_FALSE(item(*locked, "camelCase")->isEnabled());
}

TEST_F(AssetSettingsMenuTest, theAssetSectionOffersItsSettingsAndExplainsAutoExport)
{
    const auto plain = makeAsset("Icon", { assetFile("https://a/i.png", 1, Format::png) });
    const auto automatic = makeAsset("Logo", { assetFile("https://a/l.png", 1, Format::png) });
    automatic->setAutoExported(true);
    AssetModel model("settings-section", Kind::iOS, { plain, automatic });

    // A plain asset has no auto-export button but does have a settings button.
    InspectorAssetsView plainView(plain, nullptr, model.project, images);
    EXPECT_EQ(plainView.autoExportedInformationButton(), nullptr);
    ASSERT_NE(plainView.settingsButton(), nullptr);
    std::unique_ptr<QMenu> menu(plainView.makeSettingsMenu());
    EXPECT_TRUE(submenu(*menu, "Naming Convention")->isEnabled());
    // Giving the asset its own name in the barrel's preferences and reloading locks the naming
    // convention in a newly made menu.
    preferences.setAssetNamesByIdentifier({ { "Icon", "homeIcon" } }, preferencesBarrel(*model.project));
    plainView.reloadContent();
    menu.reset(plainView.makeSettingsMenu());
    EXPECT_FALSE(submenu(*menu, "Naming Convention")->isEnabled());

    QList<QUrl> opened;
    // Link activations go to this recorder instead of the system opener.
    LinkPolicy::setExternalOpener([&opened](const QUrl& url) { opened << url; });
    InspectorAssetsView view(automatic, nullptr, model.project, images);
    view.show();
    ASSERT_NE(view.autoExportedInformationButton(), nullptr);
    EXPECT_EQ(view.autoExportedInformationButton()->text(), "🧪");
    // The first click opens the note; its text label is found by object name.
    QTest::mouseClick(view.autoExportedInformationButton(), Qt::LeftButton);
    ASSERT_NE(view.autoExportedNote(), nullptr);
    auto* text = view.autoExportedNote()->findChild<QLabel*>("autoExportedNoteText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains("This asset is auto-exported."));
    EXPECT_TRUE(text->text().contains("Learn more."));
    // Emitting linkActivated directly acts as a click on the link, and the URL must reach the
    // external opener unchanged.
    Q_EMIT text->linkActivated(InspectorAssetsView::autoExportedAssetsArticle().toString());
    EXPECT_EQ(opened, QList<QUrl> { InspectorAssetsView::autoExportedAssetsArticle() });
    // A second click closes the note.
    QTest::mouseClick(view.autoExportedInformationButton(), Qt::LeftButton);
    // The note is removed through a deferred delete, so posted deletions are processed before
    // checking that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.autoExportedNote(), nullptr);
}

TEST_F(AssetSettingsMenuTest, theAssetsTabOffersTheSettingsWhileItsBarrelIsThere)
{
    AssetModel model("settings-tab", Kind::android, {});
    ScreenAssetsViewController tab(model.version);
    tab.setImageController(images);
    ASSERT_NE(tab.view(), nullptr);
    ASSERT_NE(tab.settingsButton(), nullptr);
    std::unique_ptr<QMenu> menu(tab.makeSettingsMenu());
    ASSERT_NE(menu, nullptr);
    // An Android barrel gets the Bitmap Scales and Optimize sections, as in the per-kind cases.
    EXPECT_EQ(titles(*menu), (QStringList { "Bitmap Scales", "Optimize" }));
    // Detaching the screen from its barrel makes the tab offer no menu.
    model.screen->setBarrel(nullptr);
    EXPECT_EQ(tab.makeSettingsMenu(), nullptr);
}
