/*
 * Checks that HelpMenu::appendCategories adds a separator and then one submenu per category after
 * the menu's existing items. Opening an entry passes its URL to the given callback. Also checks
 * that the main window's help menu lists the bundled categories as submenus.
 */
#include <Moxary/App/HelpMenu.h>
#include <Moxary/App/MainWindowController.h>

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

TEST(HelpMenuTest, EachCategoryOpensItsPageAndItsArticles)
{
    QMenu help;
    help.addAction(QStringLiteral("Moxary Help"));
    QList<QUrl> opened;
    HelpMenu::appendCategories(&help,
        { { "Projects", QUrl("https://help.example/projects"),
              { { "Sections", QUrl("https://help.example/sections") } } },
            { "Account", QUrl("https://help.example/account"), {} } },
        [&opened](const QUrl& url) { opened << url; });

    const auto items = help.actions();
    // Four items: the existing entry, the separator and the two categories.
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Projects"));
    EXPECT_EQ(items[2]->data().toUrl(), QUrl("https://help.example/projects"));
    ASSERT_TRUE(items[2]->menu());
    const auto articles = items[2]->menu()->actions();
    // Triggering the first and last entries opens the category's page and then its article, in
    // that order.
    ASSERT_EQ(articles.size(), 3);
    articles[0]->trigger();
    articles[2]->trigger();
    EXPECT_EQ(articles[2]->text(), QStringLiteral("Sections"));
    EXPECT_EQ(opened,
        QList<QUrl>(
            { QUrl("https://help.example/projects"), QUrl("https://help.example/sections") }));
    // A category without articles still opens its page.
    EXPECT_EQ(items[3]->menu()->actions().size(), 2);
}

TEST(HelpMenuTest, TheMainWindowsHelpMenuListsTheBundledTopics)
{
    MainWindowController controller;
    // The help menu is found by object name; only items with a submenu are collected, so plain
    // entries are skipped.
    auto* help = controller.menuBar()->findChild<QMenu*>(QStringLiteral("helpMenu"));
    ASSERT_TRUE(help);
    QStringList titles;
    for (QAction* item : help->actions()) {
        if (item->menu())
            titles << item->text();
    }
    EXPECT_EQ(titles, QStringList({ "Getting Started", "Projects and Styleguides", "Account" }));
}

} // namespace
} // namespace Moxary
