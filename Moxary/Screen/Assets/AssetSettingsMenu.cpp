/*
 * Builds the asset settings menu of a barrel and the gear button that pops it up. The menu items
 * hold the barrel weakly and hold the preferences controller by reference. A click on an item
 * finds the live barrel, derives its preferences key again and writes the change, and does nothing
 * once the barrel is gone. Checked states are read only when the menu is built. The button asks
 * its factory for a fresh menu on each click, so every menu shows the preferences as they are at
 * that moment.
 */
#include "AssetSettingsMenu.h"

#include <Moxary/Controllers/Barrels/Barrel+DisplayTexts.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Dashboard/Common/DashboardImages.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <QAction>
#include <QMenu>

#include <utility>

namespace Moxary::AssetSettingsMenu {

QList<double> candidateScales(Quendle::Barrel::Kind kind)
{
    // Android offers 1 to 4 including 1.5, iOS and web offer 1 to 3, and macOS offers 1 and 2. A
    // base styleguide offers none.
    switch (kind) {
    case Quendle::Barrel::Kind::android:
        return { 1.0, 1.5, 2.0, 3.0, 4.0 };
    case Quendle::Barrel::Kind::iOS:
    case Quendle::Barrel::Kind::web:
        return { 1.0, 2.0, 3.0 };
    case Quendle::Barrel::Kind::macOS:
        return { 1.0, 2.0 };
    case Quendle::Barrel::Kind::base:
        return {};
    }
    return {};
}

QUrl optimizedAssetsArticle()
{
    return QUrl(QStringLiteral("https://mxr.link/optimized-assets"));
}

QMenu* make(const std::shared_ptr<Quendle::Barrel>& barrel, bool namingConventionEnabled,
    BarrelPreferencesController& preferences, QWidget* parent)
{
    // With no barrel or no platform no menu is built, and the button then shows nothing.
    if (!barrel || !barrel->kind)
        return nullptr;
    const Quendle::Barrel::Kind kind = *barrel->kind;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("assetSettingsMenu"));
    // The items act on the barrel while it lives; the menu may outlast a reload of the project.
    const std::weak_ptr<Quendle::Barrel> weak = barrel;
    // Used only to set the initial checked states; the items derive the key again from the live
    // barrel when they are clicked.
    const PreferencesBarrel stored = preferencesBarrel(*barrel);

    // Android barrels get no naming convention submenu.
    if (kind != Quendle::Barrel::Kind::android) {
        auto* naming = menu->addMenu(QObject::tr("Naming Convention"));
        naming->setEnabled(namingConventionEnabled);
        // "Recommended" stands for the none convention.
        const std::pair<AssetNamingConvention, QString> conventions[] {
            { AssetNamingConvention::none, QObject::tr("Recommended") },
            { AssetNamingConvention::camelCase, QStringLiteral("camelCase") },
            { AssetNamingConvention::snakeCase, QStringLiteral("snake_case") },
            { AssetNamingConvention::kebabCase, QStringLiteral("kebab-case") },
            { AssetNamingConvention::original, QObject::tr("Original") },
        };
        const AssetNamingConvention current = preferences.assetNamingConvention(stored);
        for (const auto& [convention, title] : conventions) {
            QAction* item = naming->addAction(title);
            item->setCheckable(true);
            item->setChecked(convention == current);
            item->setEnabled(namingConventionEnabled);
            const AssetNamingConvention chosen = convention;
            // The preferences controller is captured by reference, so it must outlive the menu.
            QObject::connect(item, &QAction::triggered, menu, [weak, &preferences, chosen] {
                if (const auto barrel = weak.lock())
                    preferences.setAssetNamingConvention(chosen, preferencesBarrel(*barrel));
            });
        }
    }
    // A base styleguide gets only the naming convention submenu.
    if (kind == Quendle::Barrel::Kind::base)
        return menu;

    auto* scales = menu->addMenu(QObject::tr("Bitmap Scales"));
    const QList<double> chosenScales = preferences.bitmapDensityScales(stored);
    for (const double scale : candidateScales(kind)) {
        // Falls back to the plain number when densityName gives none, for example "1.5".
        QAction* item = scales->addAction(densityName(scale, *barrel).value_or(QString::number(scale)));
        item->setCheckable(true);
        // The scale is checked only when it is among the stored scales, compared exactly.
        item->setChecked(chosenScales.contains(scale));
        item->setData(scale);
        QObject::connect(item, &QAction::triggered, menu, [weak, &preferences, scale] {
            if (const auto barrel = weak.lock())
                preferences.toggleBitmapDensityScale(scale, preferencesBarrel(*barrel));
        });
    }

    auto* optimized = menu->addMenu(QObject::tr("Optimize"));
    const AssetOptions options = preferences.assetOptions(stored);
    // Only PNG, JPG and SVG can be optimised, so WebP and PDF get no item.
    const std::pair<std::int64_t, QString> formats[] {
        { AssetOptions::optimizedPNG, QStringLiteral("PNG") },
        { AssetOptions::optimizedJPG, QStringLiteral("JPG") },
        { AssetOptions::optimizedSVG, QStringLiteral("SVG") },
    };
    for (const auto& [flag, title] : formats) {
        QAction* item = optimized->addAction(title);
        item->setCheckable(true);
        item->setChecked(options.contains(flag));
        const std::int64_t toggled = flag;
        QObject::connect(item, &QAction::triggered, menu, [weak, &preferences, toggled] {
            const auto barrel = weak.lock();
            if (!barrel)
                return;
            const PreferencesBarrel target = preferencesBarrel(*barrel);
            // The options are read again at click time, so changes made since the menu was built
            // are kept.
            AssetOptions current = preferences.assetOptions(target);
            // Flips only the clicked flag: it is cleared with & ~flag when set and added with |
            // when not, and the other bits stay as they are.
            current.rawValue = current.contains(toggled) ? current.rawValue & ~toggled : current.rawValue | toggled;
            preferences.setAssetOptions(current, target);
        });
    }
    optimized->addSeparator();
    QObject::connect(optimized->addAction(QObject::tr("About Optimized Assets")), &QAction::triggered, menu,
        [] { LinkPolicy::open(optimizedAssetsArticle()); });
    return menu;
}

Button* makeSettingsButton(QWidget* parent, std::function<QMenu*()> makeMenu)
{
    auto* button = Button::makeIconButton(parent);
    button->setObjectName(QStringLiteral("assetSettingsButton"));
    // The settings image is the dashboard's.
    loadDashboardImages();
    button->setImage(QStringLiteral("icSettings"));
    button->setToolTip(QObject::tr("Asset Settings"));
    button->setFixedSize(ptSize(20, 20));
    // A null factory or a null menu means the click does nothing.
    QObject::connect(button, &QAbstractButton::clicked, button, [button, makeMenu = std::move(makeMenu)] {
        if (QMenu* menu = makeMenu ? makeMenu() : nullptr) {
            // Deleting on close keeps the menus built by repeated clicks from piling up under
            // their parent.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // The menu opens at the button's bottom-left corner.
            menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        }
    });
    return button;
}

} // namespace Moxary::AssetSettingsMenu
