#pragma once

#include "SupportArticle.h"

#include <Moxary/Views/Kit/ViewController.h>

#include <QList>

#include <memory>
#include <optional>

namespace Moxary {

class Route;

// The support popover's content: help articles chosen for the page on screen (from the
// "LifesaverArticles" resource, keyed by the kind of page), then a row that opens the support
// chat, with a badge while the chat has unread messages. Headers do not react to clicks.
class SupportViewController : public ViewController
{
    Q_OBJECT
public:
    struct Cell
    {
        enum class Kind { header, article, intercom };
        Kind kind = Kind::header;
        QString title;
        bool isFirstSection = false;
        std::optional<SupportArticle> article;
        // Articles alternate dark and light rows, starting dark; the chat row is dark.
        bool isDark = false;
        bool showsBadge = false;

        int height() const;
    };

    // `articlesJson` is the resource's text; empty reads the bundled resource.
    SupportViewController(const std::shared_ptr<Route>& route,
        std::optional<int> unreadChatMessages, const QByteArray& articlesJson = {},
        QObject* parent = nullptr);

    // The resource key of a page, none for pages without articles.
    static std::optional<QString> contextKey(const Route& route);
    static QList<SupportArticle> articles(const QByteArray& json, const QString& key);

    const QList<Cell>& cells() const { return m_cells; }
    QSize preferredSize() const;
    bool isUnreadMessageBadgeShown() const { return m_isUnreadMessageBadgeShown; }
    void setUnreadMessageBadgeShown(bool shown);
    // A click on a row: articles open, the chat row asks for the chat, headers do nothing.
    void clickRow(int row);
    QWidget* rowView(int row) const;

Q_SIGNALS:
    void intercomRequested();
    void articleRequested(const QUrl& url);

protected:
    QWidget* loadView() override;

private:
    QWidget* makeRow(const Cell& cell, int row);

    QList<Cell> m_cells;
    bool m_isUnreadMessageBadgeShown = false;
    QList<QWidget*> m_rows;
};

} // namespace Moxary
