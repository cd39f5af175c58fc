#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

namespace Moxary {

class CommandAction;
class PreferencesController;

// The application-wide menu commands, the same in every main window: the Sketch export and
// Photoshop options, the download sound and thumbnail switches, the appearance, signing out,
// network log collection, the log files and the links to outside pages. One controller makes the
// commands once; each main window's menu bar shows them, and its window takes their shortcuts.
// Items with a check mark take it from the stored preference whenever their menu opens (and again
// when a shortcut fires), so a toggle writes the opposite of what is stored.
class MainMenuController : public QObject
{
    Q_OBJECT
public:
    struct Sources
    {
        std::function<void()> requestLogout;
        std::function<void()> showLogFiles;
        std::function<void(const QUrl&)> openURL;
    };

    MainMenuController(
        PreferencesController& preferences, Sources sources, QObject* parent = nullptr);

    // Adds the "Settings" menu to the bar, the account and diagnostics items to the bar's
    // menus of those names when it has them, and every shortcut to the window.
    void install(QMenuBar* bar, QWidget* window);

    QList<CommandAction*> commands() const { return m_commands; }
    CommandAction* command(const QString& objectName) const;

private:
    CommandAction* add(const QString& objectName, const QString& text, std::function<bool()> state,
        std::function<void()> perform);
    void build();

    PreferencesController& m_preferences;
    Sources m_sources;
    QList<CommandAction*> m_commands;
    // The menus' layout: (submenu title or empty for the top level, item or separator).
    struct Entry
    {
        QString submenu;
        CommandAction* action = nullptr;
    };
    QList<Entry> m_settings;
    QList<CommandAction*> m_account;
    QList<CommandAction*> m_help;
};

} // namespace Moxary
