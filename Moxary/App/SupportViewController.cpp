/*
 * Builds the help popover for a route as a flat list of cells: headers, article links and one chat
 * row. The constructor computes the cells once, and loadView turns each into a SupportRow widget.
 * The route is mapped to a key, the key selects a list in the articles JSON, and any articles
 * found come first under their own header. A click goes from its row back through clickRow by
 * index, which emits the article or chat request and tracks it. The badge state is kept both in
 * the cell and in the chat row's widget.
 */
#include "SupportViewController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/States/BadgeView.h>

#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Moxary {
namespace {

constexpr int width = 320;
constexpr int padding = 12;

// A row of the popover: a filled background, its title and, for the chat row, a badge.
class SupportRow : public QWidget
{
public:
    // Keeps its own copy of the cell, read again on each paint and press.
    SupportRow(const SupportViewController::Cell& cell, std::function<void()> clicked)
        : m_cell(cell)
        , m_clicked(std::move(clicked))
    {
        setFixedHeight(pt(cell.height()));
        auto* layout = new QHBoxLayout(this);
        const bool header = cell.kind == SupportViewController::Cell::Kind::header;
        // Headers push their title down by the row height minus 24 points: 48 − 24 = 24 for a
        // later header, 42 − 24 = 18 for the first.
        layout->setContentsMargins(pt(12), header ? pt(cell.height() - 24) : 0, pt(3), 0);
        auto* title = makeLabel(systemFont(13, header ? QFont::DemiBold : QFont::Normal),
            header ? Colors::secondaryLabelColor() : Colors::labelColor());
        title->setPlainText(cell.title);
        if (!header)
            setToolTip(cell.title);
        layout->addWidget(title);
        // Every row has a badge view, hidden unless the cell shows the badge.
        m_badge = new BadgeView;
        m_badge->setShown(cell.showsBadge);
        layout->addWidget(m_badge, 0, Qt::AlignTop);
        layout->addStretch(1);
        if (!header)
            setCursor(Qt::PointingHandCursor);
    }

    void setBadgeShown(bool shown) { m_badge->setShown(shown); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Headers paint nothing. Other rows are filled with the tertiary background when striped
        // and left transparent otherwise, and use the control background while pressed.
        if (m_cell.kind == SupportViewController::Cell::Kind::header)
            return;
        QPainter painter(this);
        ColorRef fill
            = m_cell.isDark ? Colors::tertiaryBackgroundColor() : ColorRef(QColor(Qt::transparent));
        if (m_pressed)
            fill = Colors::controlBackgroundColor();
        painter.fillRect(rect(), fill.resolve());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Headers never become pressed, so releasing over one does nothing.
        m_pressed = m_cell.kind != SupportViewController::Cell::Kind::header;
        update();
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool wasPressed = std::exchange(m_pressed, false);
        update();
        // The click fires only if released inside the row, so dragging off cancels it.
        if (wasPressed && rect().contains(event->position().toPoint()) && m_clicked)
            m_clicked();
    }

private:
    SupportViewController::Cell m_cell;
    std::function<void()> m_clicked;
    BadgeView* m_badge = nullptr;
    bool m_pressed = false;
};

QByteArray bundledArticles()
{
    QFile file(QStringLiteral(":/moxary/app/LifesaverArticles.json"));
    // An unreadable resource gives empty data, which parses to no articles.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int SupportViewController::Cell::height() const
{
    if (kind == Kind::header)
        return isFirstSection ? 42 : 48;
    return 30;
}

SupportViewController::SupportViewController(const std::shared_ptr<Route>& route,
    std::optional<int> unreadChatMessages, const QByteArray& articlesJson, QObject* parent)
    : ViewController(parent)
    , m_isUnreadMessageBadgeShown(unreadChatMessages && *unreadChatMessages > 0)
{
    QList<SupportArticle> found;
    if (route) {
        if (const auto key = contextKey(*route))
            found = articles(articlesJson.isEmpty() ? bundledArticles() : articlesJson, *key);
    }
    if (!found.isEmpty()) {
        m_cells.append({ Cell::Kind::header, tr("Handy articles"), true, std::nullopt });
        for (int i = 0; i < found.size(); ++i)
            m_cells.append({ Cell::Kind::article, found[i].name, false, found[i], i % 2 == 0 });
    }
    // This header counts as the first section only when no article section precedes it, which
    // gives it the shorter 42-point height.
    m_cells.append(
        { Cell::Kind::header, tr("Got another question? ☝️"), found.isEmpty(), std::nullopt });
    // The chat row is always present and always striped.
    m_cells.append({ Cell::Kind::intercom, tr("Search for articles"), false, std::nullopt, true,
        m_isUnreadMessageBadgeShown });
}

std::optional<QString> SupportViewController::contextKey(const Route& route)
{
    using D = Route::Destination;
    switch (route.destination()) {
    case D::projects:
        return route.workspaceIdentifier ? QStringLiteral("organization-projects")
                                         : QStringLiteral("projects");
    case D::styleguides:
        return QStringLiteral("styleguides");
    case D::project:
        return QStringLiteral("project");
    case D::styleguide:
    case D::colors:
    case D::textStyles:
    case D::spacing:
    case D::components:
        // A styleguide page whose barrel is a project uses a separate key from a standalone
        // styleguide.
        return route.barrelIdentifier && route.barrelIdentifier->isProject()
            ? QStringLiteral("project-styleguide")
            : QStringLiteral("styleguide");
    case D::screen:
    case D::annotation:
    case D::dot:
        return QStringLiteral("screen");
    case D::flow:
    case D::flowGroup:
    case D::flowDot:
        return QStringLiteral("flows");
    case D::extensions:
    case D::extensionOptions:
    // Extensions, their options and notifications have no help topic, so they get no key.
    case D::notifications:
        break;
    }
    return std::nullopt;
}

QList<SupportArticle> SupportViewController::articles(const QByteArray& json, const QString& key)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return {};
    const QVariant list = document.toVariant().toMap().value(key);
    // A missing key or a non-list value gives no articles.
    if (list.typeId() != QMetaType::QVariantList)
        return {};
    return SupportArticle::listFrom(list.toList());
}

QSize SupportViewController::preferredSize() const
{
    // For example, with no articles: 12 + 42 + 30 = 84. With two articles: 12 + 42 + 30 + 30 + 48
    // + 30 = 192.
    int height = padding;
    for (const Cell& cell : m_cells)
        height += cell.height();
    return { width, height };
}

void SupportViewController::setUnreadMessageBadgeShown(bool shown)
{
    if (shown == m_isUnreadMessageBadgeShown)
        return;
    m_isUnreadMessageBadgeShown = shown;
    for (int row = 0; row < m_cells.size(); ++row) {
        if (m_cells[row].kind != Cell::Kind::intercom)
            continue;
        m_cells[row].showsBadge = shown;
        // The row widget is null before loadView; the cell is still updated, so a later loadView
        // shows the new state.
        if (auto* view = static_cast<SupportRow*>(rowView(row)))
            view->setBadgeShown(shown);
        // Only the first chat row is touched; the constructor makes exactly one.
        break;
    }
}

void SupportViewController::clickRow(int row)
{
    // An index outside the cells aborts the process.
    if (row < 0 || row >= m_cells.size())
        qFatal("Support row %d outside the %lld rows", row, qlonglong(m_cells.size()));
    const Cell& cell = m_cells[row];
    switch (cell.kind) {
    case Cell::Kind::header:
        return;
    case Cell::Kind::article:
        // Article cells are built only with an article, so the dereference holds for cells the
        // constructor made.
        Q_EMIT articleRequested(cell.article->url);
        Tracker::track(QStringLiteral("Life saver popover"),
            { { QStringLiteral("Clicked On"), cell.article->url.toString() } });
        return;
    case Cell::Kind::intercom:
        Q_EMIT intercomRequested();
        Tracker::track(QStringLiteral("Life saver popover"),
            { { QStringLiteral("Clicked On"), QStringLiteral("Intercom") } });
        return;
    }
}

QWidget* SupportViewController::rowView(int row) const
{
    // QList::value gives null for an index with no row yet.
    return m_rows.value(row);
}

QWidget* SupportViewController::loadView()
{
    auto* root = new QWidget;
    root->setFixedSize(pt(preferredSize().width()), pt(preferredSize().height()));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, pt(padding));
    layout->setSpacing(0);
    for (int row = 0; row < m_cells.size(); ++row) {
        // Each row calls back by its captured index. The layout makes the row a child of root.
        QWidget* view = new SupportRow(m_cells[row], [this, row] { clickRow(row); });
        m_rows.append(view);
        layout->addWidget(view);
    }
    return root;
}

} // namespace Moxary
