/*
 * Draws a section header's one-line summary of projects, linked styleguides, links and an add-link
 * piece, built by WorkspaceSectionSummary::build. fold measures each piece and lets
 * SectionSummaryFolding decide how many fit the width. The pieces that do not fit sit behind a
 * trailing "Show more" piece that opens a menu. `m_shown` holds each visible piece's rectangle and
 * its index in `m_items`; -1 marks "Show more" and -2 the separator before it. Painting, hit
 * testing and clicks all read `m_shown`, so fold must run after every configure and resize. A
 * primary click opens or adds, and a secondary click edits a link.
 */
#include "WorkspaceSectionHeaderSummaryView.h"

#include <Moxary/Controllers/Organizations/SectionLinkKind.h>
#include <Moxary/Dashboard/Common/MenuText.h>
#include <Moxary/Dashboard/Common/SectionSummaryFolding.h>
#include <Moxary/Dashboard/Common/ServiceURLOpening.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace Moxary {

namespace {

// Link names are cut to fit this many pixels; other pieces are never cut.
constexpr double maximumLinkNameWidth = 140;
constexpr double iconGap = 16; // the kind's mark and two spaces before a link's name

QString showMoreText()
{
    return QStringLiteral("Show more");
}

} // namespace

WorkspaceSectionHeaderSummaryView::WorkspaceSectionHeaderSummaryView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sectionSummary"));
    setMouseTracking(true);
    QFont summaryFont = font();
    summaryFont.setPointSizeF(13);
    setFont(summaryFont);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Rebuilds the items and refolds them to the current width.
void WorkspaceSectionHeaderSummaryView::configure(const WorkspaceSectionSummary::Input& input)
{
    m_items = WorkspaceSectionSummary::build(input);
    m_areLinksEditable = input.areLinksEditable;
    // A count of zero or less falls back to 8.
    m_linksMaxCount = input.linksMaxCount > 0 ? input.linksMaxCount : 8;
    m_linksCount = 0;
    // Null links are not counted, so they do not use up the add-link limit.
    for (const auto& link : input.links)
        m_linksCount += link ? 1 : 0;
    fold();
    update();
}

// Link names come back cut to `maximumLinkNameWidth` with the current font; every other kind is
// returned as it is.
QString WorkspaceSectionHeaderSummaryView::itemText(const WorkspaceSectionSummary::Item& item) const
{
    if (item.kind != WorkspaceSectionSummary::Kind::link)
        return item.text;
    const QFontMetricsF metrics(font());
    return SectionSummaryFolding::cutLinkName(item.text, maximumLinkNameWidth,
        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
}

void WorkspaceSectionHeaderSummaryView::fold()
{
    const QFontMetricsF metrics(font());
    std::vector<SectionSummaryFolding::Item> measured;
    for (const auto& item : m_items) {
        // Separators keep this default, since their case below sets nothing.
        SectionSummaryFolding::ItemKind kind = SectionSummaryFolding::ItemKind::separator;
        switch (item.kind) {
        case WorkspaceSectionSummary::Kind::project:
            kind = SectionSummaryFolding::ItemKind::project;
            break;
        case WorkspaceSectionSummary::Kind::styleguides:
            kind = SectionSummaryFolding::ItemKind::styleguides;
            break;
        case WorkspaceSectionSummary::Kind::link:
            kind = SectionSummaryFolding::ItemKind::link;
            break;
        case WorkspaceSectionSummary::Kind::addLink:
            kind = SectionSummaryFolding::ItemKind::addLink;
            break;
        case WorkspaceSectionSummary::Kind::separator:
            break;
        }
        // A link's width includes `iconGap` for the kind mark, which paintEvent draws in front of
        // the name.
        const double extra = item.kind == WorkspaceSectionSummary::Kind::link ? iconGap : 0;
        measured.push_back({ kind, metrics.horizontalAdvance(itemText(item)) + extra });
    }
    // The width of a separator plus "Show more" is passed as the tail, so room is left for the
    // trailing piece.
    const double tail
        = metrics.horizontalAdvance(WorkspaceSectionSummary::separatorText() + showMoreText());
    const auto folded = SectionSummaryFolding::fold(measured, width(), tail);
    m_shown.clear();
    m_folded.clear();
    double x = 0;
    const double height = this->height();
    // Pieces are laid left to right at full height; widths 50, 8 and 70 give rectangles starting
    // at x = 0, 50 and 58.
    for (std::size_t index = 0; index < folded.shownCount && index < m_items.size(); ++index) {
        const double itemWidth = measured[index].width;
        m_shown.push_back({ QRectF(x, 0, itemWidth, height), int(index) });
        x += itemWidth;
    }
    // Positions outside `m_items` are dropped; the rest feed the "Show more" menu.
    for (std::size_t position : folded.foldedItems) {
        if (position < m_items.size())
            m_folded.push_back(m_items[position]);
    }
    // "Show more" is appended after the shown pieces, preceded by a separator entry (-2) when the
    // folding asks for one.
    if (folded.showsMore) {
        if (folded.separatorBeforeShowMore) {
            const double separatorWidth
                = metrics.horizontalAdvance(WorkspaceSectionSummary::separatorText());
            m_shown.push_back({ QRectF(x, 0, separatorWidth, height), -2 });
            x += separatorWidth;
        }
        m_shown.push_back({ QRectF(x, 0, metrics.horizontalAdvance(showMoreText()), height), -1 });
    }
}

// Texts in the order they are drawn, with links already cut.
QStringList WorkspaceSectionHeaderSummaryView::shownTexts() const
{
    QStringList texts;
    for (const auto& shown : m_shown) {
        if (shown.item == -1)
            texts << showMoreText();
        else if (shown.item == -2)
            texts << WorkspaceSectionSummary::separatorText();
        else
            texts << itemText(m_items[std::size_t(shown.item)]);
    }
    return texts;
}

void WorkspaceSectionHeaderSummaryView::setHovered(bool hovered)
{
    // Repeated calls with the same state neither reset the cursor nor repaint.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    if (!hovered)
        unsetCursor();
    update();
}

// Height is fixed at 20; width is left to the layout, down to zero.
QSize WorkspaceSectionHeaderSummaryView::sizeHint() const
{
    return { 200, 20 };
}

QSize WorkspaceSectionHeaderSummaryView::minimumSizeHint() const
{
    return { 0, 20 };
}

// The folding depends on `width()`, so each resize redoes it.
void WorkspaceSectionHeaderSummaryView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fold();
}

void WorkspaceSectionHeaderSummaryView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = Colors::secondaryLabelColor().resolve();
    for (const auto& shown : m_shown) {
        QFont pieceFont = font();
        QString text;
        bool clickable = true;
        QRectF textRect = shown.rect;
        // "Show more" is always clickable; separators never are.
        if (shown.item == -1) {
            text = showMoreText();
        } else if (shown.item == -2) {
            text = WorkspaceSectionSummary::separatorText();
            clickable = false;
        } else {
            const auto& item = m_items[std::size_t(shown.item)];
            text = itemText(item);
            clickable = item.isClickable();
            if (item.kind == WorkspaceSectionSummary::Kind::link) {
                // The kind's mark: a small rounded square with the kind's initial.
                const QRectF mark(shown.rect.left(), shown.rect.center().y() - 6, 12, 12);
                painter.setPen(QPen(color, 1));
                painter.drawRoundedRect(mark.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
                QFont markFont = font();
                markFont.setPointSizeF(7);
                painter.setFont(markFont);
                const QString kind = rawValue(sectionLinkKind(
                    item.link ? QString::fromStdString(item.link->url) : QString()));
                painter.drawText(mark, Qt::AlignCenter, kind.left(1).toUpper());
                // The text starts after the same `iconGap` that fold added to the link's width.
                textRect.setLeft(textRect.left() + iconGap);
            }
        }
        // Clickable pieces are underlined only while the view is hovered.
        pieceFont.setUnderline(clickable && m_hovered);
        painter.setFont(pieceFont);
        painter.setPen(color);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

// Returns an index into `m_shown`, not `m_items`, or -1 when the point is in no piece.
int WorkspaceSectionHeaderSummaryView::pieceAt(const QPointF& point) const
{
    for (std::size_t index = 0; index < m_shown.size(); ++index) {
        if (m_shown[index].rect.contains(point))
            return int(index);
    }
    return -1;
}

void WorkspaceSectionHeaderSummaryView::mouseMoveEvent(QMouseEvent* event)
{
    const int piece = pieceAt(event->position());
    bool clickable = false;
    // The pointing cursor appears only once setHovered(true) was called and the pointer is over
    // "Show more" or a clickable item.
    if (m_hovered && piece >= 0) {
        const int item = m_shown[std::size_t(piece)].item;
        clickable = item == -1 || (item >= 0 && m_items[std::size_t(item)].isClickable());
    }
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void WorkspaceSectionHeaderSummaryView::mousePressEvent(QMouseEvent* event)
{
    const int piece = pieceAt(event->position());
    if (piece < 0) {
        // Clicks between the pieces belong to the header.
        event->ignore();
        return;
    }
    // A right click, or a left click with the Meta modifier, counts as secondary.
    const bool secondary = event->button() == Qt::RightButton
        || (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier));
    activate(piece, secondary);
    event->accept();
}

void WorkspaceSectionHeaderSummaryView::openLink(const std::shared_ptr<Link>& link)
{
    if (!link)
        return;
    // `linkOpened` is emitted only when openServiceURL reports that the URL was opened.
    if (openServiceURL(QUrl(QString::fromStdString(link->url)), m_opener))
        Q_EMIT linkOpened(link);
}

void WorkspaceSectionHeaderSummaryView::activate(int shownIndex, bool secondary)
{
    if (shownIndex < 0 || std::size_t(shownIndex) >= m_shown.size())
        return;
    const int itemIndex = m_shown[std::size_t(shownIndex)].item;
    // A primary click on "Show more" pops the menu right-aligned with the view, 4 pixels below it;
    // the menu deletes itself when closed. A secondary click there does nothing.
    if (itemIndex == -1) {
        if (secondary)
            return;
        QMenu* menu = makeShowMoreMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mapToGlobal(QPoint(width() - menu->sizeHint().width(), height() + 4)));
        return;
    }
    // The separator before "Show more" (-2) does nothing.
    if (itemIndex < 0)
        return;
    const auto& item = m_items[std::size_t(itemIndex)];
    switch (item.kind) {
    case WorkspaceSectionSummary::Kind::link:
        // A secondary click asks to edit the link only when links are editable; it never opens the
        // link.
        if (secondary) {
            if (m_areLinksEditable)
                Q_EMIT editLinkRequested(item.link);
            return;
        }
        openLink(item.link);
        return;
    case WorkspaceSectionSummary::Kind::addLink:
        if (!secondary)
            Q_EMIT addLinkRequested();
        return;
    case WorkspaceSectionSummary::Kind::styleguides:
        if (!secondary)
            Q_EMIT linkedStyleguidesClicked(item.styleguideIdentifiers);
        return;
    // Project pieces and separators react to no click.
    case WorkspaceSectionSummary::Kind::project:
    case WorkspaceSectionSummary::Kind::separator:
        return;
    }
}

// Lists only the folded links, each opening its URL. When links are editable, it adds "Add link"
// while below the limit (8 links with a limit of 8 show none) and an "Edit link" submenu for the
// same folded links. The caller owns the returned menu.
QMenu* WorkspaceSectionHeaderSummaryView::makeShowMoreMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    std::vector<std::shared_ptr<Link>> links;
    for (const auto& item : m_folded) {
        if (item.kind != WorkspaceSectionSummary::Kind::link || !item.link)
            continue;
        links.push_back(item.link);
    }
    for (const auto& link : links) {
        QAction* action
            = menu->addAction(menuText(menuLinkName(QString::fromStdString(link->name))));
        action->setToolTip(QString::fromStdString(link->name));
        connect(action, &QAction::triggered, this,
            [this, link] { openServiceURL(QUrl(QString::fromStdString(link->url)), m_opener); });
    }
    if (m_areLinksEditable) {
        if (!menu->isEmpty())
            menu->addSeparator();
        if (m_linksCount < m_linksMaxCount) {
            connect(menu->addAction(QStringLiteral("Add link")), &QAction::triggered, this,
                &WorkspaceSectionHeaderSummaryView::addLinkRequested);
        }
        if (!links.empty()) {
            QMenu* edit = menu->addMenu(QStringLiteral("Edit link"));
            for (const auto& link : links) {
                connect(edit->addAction(menuText(menuLinkName(QString::fromStdString(link->name)))),
                    &QAction::triggered, this, [this, link] { Q_EMIT editLinkRequested(link); });
            }
        }
    }
    return menu;
}

} // namespace Moxary
