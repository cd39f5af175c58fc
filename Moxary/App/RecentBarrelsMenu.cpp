/*
 * Builds the recent-items menu from the recent identifiers in preferences, keeping only those
 * whose barrels are loaded, and sends a chosen entry or a clear back through the injected sources.
 * rebuild runs once at construction and again on every aboutToShow, so changes to the preferences
 * show up the next time the menu opens. choose and clear ask isStyleguideContext again when they
 * run, so they act on whichever kind is in front at that moment.
 */
#include "RecentBarrelsMenu.h"

#include "PreferencesController.h"

#include <Moxary/Foundation/Routing/Route.h>

#include <QMenu>

namespace Moxary {

RecentBarrelsMenu::RecentBarrelsMenu(
    QMenu* menu, PreferencesController& preferences, Sources sources, QObject* parent)
    : QObject(parent)
    , m_menu(menu)
    , m_preferences(preferences)
    , m_sources(std::move(sources))
{
    connect(menu, &QMenu::aboutToShow, this, &RecentBarrelsMenu::rebuild);
    rebuild();
}

void RecentBarrelsMenu::rebuild()
{
    // The menu is held through a QPointer, so once the menu is deleted rebuild has nothing to do.
    if (!m_menu)
        return;
    m_menu->clear();
    const bool styleguides = m_sources.isStyleguideContext && m_sources.isStyleguideContext();
    const QStringList recent = styleguides ? m_preferences.recentStyleguideIdentifiers()
                                           : m_preferences.recentProjectIdentifiers();
    const auto loaded
        = m_sources.loadedBarrels ? m_sources.loadedBarrels(styleguides) : std::nullopt;
    QList<LoadedBarrel> listed;
    // Entries follow the order of the loaded list, not the recent list; if nothing is loaded or
    // nothing is recent, the list stays empty.
    if (!recent.isEmpty() && loaded) {
        for (const LoadedBarrel& barrel : *loaded) {
            if (recent.contains(barrel.identifier))
                listed.append(barrel);
        }
    }
    if (listed.isEmpty()) {
        // An empty menu shows only a disabled Clear Menu.
        m_menu->addAction(tr("Clear Menu"))->setEnabled(false);
        return;
    }
    for (const LoadedBarrel& barrel : std::as_const(listed)) {
        // Two barrels both named Home become Home, then the platform name of each; a name that
        // occurs once stands alone.
        const auto sameName = std::count_if(listed.cbegin(), listed.cend(),
            [&](const LoadedBarrel& other) { return other.name == barrel.name; });
        const QString title
            = sameName > 1 ? barrel.name + QStringLiteral(", ") + barrel.platformName : barrel.name;
        // Names come from users: an "&" must not become a mnemonic.
        QAction* item = m_menu->addAction(QString(title).replace(u'&', QStringLiteral("&&")));
        const QString identifier = barrel.identifier;
        connect(item, &QAction::triggered, this, [this, identifier] { choose(identifier); });
    }
    m_menu->addSeparator();
    connect(
        m_menu->addAction(tr("Clear Menu")), &QAction::triggered, this, &RecentBarrelsMenu::clear);
}

void RecentBarrelsMenu::choose(const QString& identifier)
{
    const bool styleguides = m_sources.isStyleguideContext && m_sources.isStyleguideContext();
    if (m_sources.open)
        m_sources.open(styleguides ? Route::styleguide(identifier) : Route::project(identifier));
}

void RecentBarrelsMenu::clear()
{
    if (m_sources.isStyleguideContext && m_sources.isStyleguideContext())
        m_preferences.setRecentStyleguideIdentifiers({});
    else
        m_preferences.setRecentProjectIdentifiers({});
}

} // namespace Moxary
