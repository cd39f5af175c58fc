/*
 * Adds the support categories to the help menu. Each category gets a submenu holding an item for
 * the category's page and one item per article, each opening its URL through the given callback.
 */
#include "HelpMenu.h"

#include <QMenu>

namespace Moxary {

void HelpMenu::appendCategories(QMenu* help, const QList<SupportCategory>& categories, Open open)
{
    help->addSeparator();
    const auto addItem = [&open](QMenu* menu, const QString& title, const QUrl& url) {
        QAction* item = menu->addAction(title);
        item->setData(url);
        // The callback is copied into each item, so an empty one makes clicks do nothing.
        QObject::connect(item, &QAction::triggered, item, [open, url] {
            if (open)
                open(url);
        });
        return item;
    };
    for (const SupportCategory& category : categories) {
        // The category's own item opens its page; its articles hang below it.
        auto* submenu = new QMenu(category.name, help);
        addItem(submenu, category.name, category.url);
        submenu->addSeparator();
        for (const SupportArticle& article : category.articles)
            addItem(submenu, article.name, article.url);
        QAction* item = help->addMenu(submenu);
        item->setData(category.url);
    }
}

} // namespace Moxary
