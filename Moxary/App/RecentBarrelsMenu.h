#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace Moxary {

class PreferencesController;
class Route;

// The recent-items menu: the projects (or, when a styleguide is in front, the styleguides) opened
// last, rebuilt each time the menu opens, with "Clear Menu" at the end. Only loaded barrels are
// listed, in the order the barrel controller holds them; names that occur twice get the design
// platform after them.
class RecentBarrelsMenu : public QObject
{
    Q_OBJECT
public:
    struct LoadedBarrel
    {
        QString identifier;
        QString name;
        QString platformName;
    };
    struct Sources
    {
        // Whether a styleguide is in front (asked at every rebuild and choice).
        std::function<bool()> isStyleguideContext;
        // The loaded projects or styleguides; none while they are not loaded.
        std::function<std::optional<QList<LoadedBarrel>>(bool styleguides)> loadedBarrels;
        // Shows a route in the active main window.
        std::function<void(const std::shared_ptr<Route>&)> open;
    };

    RecentBarrelsMenu(QMenu* menu, PreferencesController& preferences, Sources sources,
        QObject* parent = nullptr);

    void rebuild();

private:
    void choose(const QString& identifier);
    void clear();

    QPointer<QMenu> m_menu;
    PreferencesController& m_preferences;
    Sources m_sources;
};

} // namespace Moxary
