#pragma once

#include <Quendle/Barrel.h>

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace Moxary {

class BarrelPreferencesController;
class Button;

// The asset settings of one barrel as a menu: its naming convention, the scales its bitmaps are
// exported in and the formats it exports optimised. Every item writes the barrel's preferences;
// the views that show assets follow the preference notifications.
namespace AssetSettingsMenu {

// The scales a platform's bitmaps are offered in; none for a base styleguide.
QList<double> candidateScales(Quendle::Barrel::Kind kind);

// The gear button of an asset title row; a click pops up the menu `makeMenu` gives, if any, under
// the button.
Button* makeSettingsButton(QWidget* parent, std::function<QMenu*()> makeMenu);

// The help article behind "About Optimized Assets".
QUrl optimizedAssetsArticle();

// The menu for the barrel, owned by `parent`; none for a barrel without a platform. Android
// barrels have no naming convention and base styleguides have only it. The naming items are
// disabled unless `namingConventionEnabled` (a local rename outranks the convention).
QMenu* make(const std::shared_ptr<Quendle::Barrel>& barrel, bool namingConventionEnabled,
    BarrelPreferencesController& preferences, QWidget* parent);

} // namespace AssetSettingsMenu

} // namespace Moxary
