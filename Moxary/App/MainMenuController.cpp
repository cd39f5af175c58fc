/*
 * Builds the main menu's extra commands as CommandAction objects parented to the controller, then
 * installs them into a menu bar. These commands are the settings toggles and choices, sign-out,
 * and the help items. build runs once from the constructor and files each action in one of three
 * lists as well as in m_commands. install later adds a Settings menu with submenus grouped by each
 * entry's submenu name, appends the account and help items to the bar's file and help menus, and
 * adds every command to the window.
 */
#include "MainMenuController.h"

#include "AppConfiguration.h"
#include "CommandAction.h"
#include "PreferencesController.h"

#include <Moxary/Controllers/Logging/NetworkLoggerEventMonitor.h>
#include <Moxary/Foundation/TrueNow.h>

#include <QMenu>
#include <QMenuBar>

namespace Moxary {

MainMenuController::MainMenuController(
    PreferencesController& preferences, Sources sources, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_sources(std::move(sources))
{
    // Every action exists from construction on, so command() finds them before install is called.
    build();
}

CommandAction* MainMenuController::command(const QString& objectName) const
{
    // A linear scan that returns the first action with the object name, or nullptr.
    for (CommandAction* action : m_commands) {
        if (action->objectName() == objectName)
            return action;
    }
    return nullptr;
}

CommandAction* MainMenuController::add(const QString& objectName, const QString& text,
    std::function<bool()> state, std::function<void()> perform)
{
    // The controller parents each action, so the actions live as long as it does.
    auto* action = new CommandAction(text, {}, std::move(perform), this);
    action->setObjectName(objectName);
    // The shortcut is active only within its widget's window, which is why install also adds each
    // action to the window.
    action->setShortcutContext(Qt::WindowShortcut);
    if (state)
        action->setStateRule(std::move(state));
    m_commands.append(action);
    return action;
}

void MainMenuController::build()
{
    PreferencesController& p = m_preferences;
    // A toggle's state reads the preference through the getter; triggering writes its negation, so
    // each click flips the stored value.
    const auto toggle = [this](const QString& name, const QString& text,
                            bool (PreferencesController::*read)() const,
                            void (PreferencesController::*write)(bool)) {
        return add(
            name, text, [this, read] { return (m_preferences.*read)(); },
            [this, read, write] { (m_preferences.*write)(!(m_preferences.*read)()); });
    };

    const QString sketch = tr("Sketch Export");
    m_settings.append({ sketch,
        toggle(QStringLiteral("sketchKeepGroupedLayerNames"), tr("Keep Grouped Layer Names"),
            &PreferencesController::sketchKeepGroupedLayerNames,
            &PreferencesController::setSketchKeepGroupedLayerNames) });
    m_settings.append({ sketch,
        toggle(QStringLiteral("sketchKeepGroupedSymbolNames"), tr("Keep Grouped Symbol Names"),
            &PreferencesController::sketchKeepGroupedSymbolNames,
            &PreferencesController::setSketchKeepGroupedSymbolNames) });
    m_settings.append({ sketch,
        toggle(QStringLiteral("sketchUseSymbolInstanceNames"), tr("Use Symbol Instance Names"),
            &PreferencesController::sketchUseSymbolInstanceNames,
            &PreferencesController::setSketchUseSymbolInstanceNames) });
    const QString quality = tr("JPG Quality");
    // Six quality choices run from 100% down to 50% in steps of 10. For example, 90% becomes the
    // name "sketchJPGQuality90Percent" and the value 0.9, and that entry counts as checked when
    // the stored quality equals 0.9 exactly.
    for (int percent = 100; percent >= 50; percent -= 10) {
        const double value = percent / 100.0;
        m_settings.append({ quality,
            add(
                QStringLiteral("sketchJPGQuality%1Percent").arg(percent), tr("%1%").arg(percent),
                [&p, value] { return p.sketchJPGQuality() == value; },
                [&p, value] { p.setSketchJPGQuality(value); }) });
    }
    // An empty submenu name puts the entry straight into the Settings menu.
    m_settings.append({ QString(),
        toggle(QStringLiteral("photoshopIntegrationInstallPluginAutomatically"),
            tr("Install Photoshop Plugin Automatically"),
            &PreferencesController::installPhotoshopPluginAutomatically,
            &PreferencesController::setInstallPhotoshopPluginAutomatically) });
    m_settings.append({ QString(),
        toggle(QStringLiteral("playDownloadSoundEffect"), tr("Play Sound After Downloads"),
            &PreferencesController::playDownloadSoundEffect,
            &PreferencesController::setPlayDownloadSoundEffect) });
    m_settings.append({ QString(),
        toggle(QStringLiteral("clipScreenThumbnails"), tr("Clip Screen Thumbnails"),
            &PreferencesController::clipScreenThumbnails,
            &PreferencesController::setClipScreenThumbnails) });
    const QString appearance = tr("Appearance");
    const QList<std::pair<QString, QString>> appearances { { QStringLiteral("system"),
                                                               tr("Use System Setting") },
        { QStringLiteral("light"), tr("Light") }, { QStringLiteral("dark"), tr("Dark") } };
    // The list index is the stored appearance: 0 for the system setting, 1 for light, 2 for dark.
    for (int value = 0; value < appearances.size(); ++value) {
        m_settings.append({ appearance,
            add(
                appearances[value].first + QStringLiteral("Appearance"), appearances[value].second,
                [&p, value] { return p.appearance() == value; },
                [&p, value] { p.setAppearance(value); }) });
    }

    m_account.append(add(QStringLiteral("logOut"), tr("Sign Out"), {}, [this] {
        if (m_sources.requestLogout)
            m_sources.requestLogout();
    }));

    // Wraps a function that returns an address into a command; the address is computed at each
    // trigger, not when the menu is built.
    const auto open = [this](QUrl (*address)()) {
        return [this, address] {
            if (m_sources.openURL)
                m_sources.openURL(address());
        };
    };
    m_help.append(add(
        QStringLiteral("collectAllNetworkLogs"), tr("Collect All Network Logs"),
        [] { return NetworkLoggerEventMonitor::isCollectingAllNetworkLogs(); },
        [] {
            // A set start date means logs are being collected: clearing it stops collecting, and
            // setting the current time starts it.
            if (NetworkLoggerEventMonitor::isCollectingAllNetworkLogs())
                NetworkLoggerEventMonitor::setCollectAllNetworkLogsStartDate(std::nullopt);
            else
                NetworkLoggerEventMonitor::setCollectAllNetworkLogsStartDate(TrueNow::now());
        }));
    m_help.append(add(QStringLiteral("showLogs"), tr("Show Log Files"), {}, [this] {
        if (m_sources.showLogFiles)
            m_sources.showLogFiles();
    }));
    m_help.append(add(QStringLiteral("optimizedAssetsInfo"), tr("About Optimized Assets"), {},
        open([] { return AppConfiguration::shortLinkURL(QStringLiteral("optimized-assets")); })));
    m_help.append(add(QStringLiteral("figmaIntegrationInstallPlugin"), tr("Install Figma Plugin"),
        {}, open([] { return AppConfiguration::shortLinkURL(QStringLiteral("figma-plugin")); })));
    m_help.append(add(QStringLiteral("figmaIntegrationLearnMore"), tr("Learn More About Figma"), {},
        open([] { return AppConfiguration::shortLinkURL(QStringLiteral("blog/figma")); })));
    m_help.append(add(QStringLiteral("exploreExtensions"), tr("Explore Extensions"), {},
        open(&AppConfiguration::extensionsURL)));
}

void MainMenuController::install(QMenuBar* bar, QWidget* window)
{
    const auto menuNamed = [bar](const QString& name) -> QMenu* {
        // Only direct child menus are searched; a missing file or help menu is skipped below.
        for (QMenu* menu : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            if (menu->objectName() == name)
                return menu;
        }
        return nullptr;
    };
    QMenu* file = menuNamed(QStringLiteral("fileMenu"));
    QMenu* help = menuNamed(QStringLiteral("helpMenu"));
    auto* settings = new QMenu(tr("&Settings"), bar);
    settings->setObjectName(QStringLiteral("settingsMenu"));
    // Settings goes just before Help, or at the end when the bar has no help menu.
    if (help)
        bar->insertMenu(help->menuAction(), settings);
    else
        bar->addMenu(settings);
    QHash<QString, QMenu*> submenus;
    for (const Entry& entry : std::as_const(m_settings)) {
        QMenu* menu = settings;
        // Submenus are created on first use of their name, so their order follows the first entry
        // of each; entries keep build's order within them.
        if (!entry.submenu.isEmpty()) {
            menu = submenus.value(entry.submenu);
            if (!menu) {
                menu = settings->addMenu(entry.submenu);
                submenus.insert(entry.submenu, menu);
            }
        }
        menu->addAction(entry.action);
    }
    if (file) {
        file->addSeparator();
        file->addActions(QList<QAction*>(m_account.cbegin(), m_account.cend()));
    }
    if (help) {
        help->addSeparator();
        help->addActions(QList<QAction*>(m_help.cbegin(), m_help.cend()));
    }
    // The bar's own menus refresh their commands already; the settings are refreshed here.
    QList<QMenu*> menus = submenus.values();
    menus << settings;
    for (QMenu* menu : menus)
        CommandAction::followMenu(menu);
    // Adding the commands to the window lets their shortcuts work in it; a null window skips this.
    if (window)
        window->addActions(QList<QAction*>(m_commands.cbegin(), m_commands.cend()));
}

} // namespace Moxary
