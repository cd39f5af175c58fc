#pragma once

#include "WorkspaceSectionSummary.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace Moxary {

// The summary line under a workspace section's name, drawn from plain text pieces: the links
// open (only web pages and the chat applications), "Add link" and a link's "Edit" go to the
// header, and what does not fit the width folds into a trailing "Show more" menu.
class WorkspaceSectionHeaderSummaryView : public QWidget
{
    Q_OBJECT
public:
    using Link = WorkspaceSectionSummary::Link;
    using Opener = std::function<void(const QUrl&)>;

    explicit WorkspaceSectionHeaderSummaryView(QWidget* parent = nullptr);

    void configure(const WorkspaceSectionSummary::Input& input);
    bool isEmpty() const { return m_items.empty(); }
    const std::vector<WorkspaceSectionSummary::Item>& items() const { return m_items; }
    // The pieces shown at the current width, "Show more" last when some were folded.
    QStringList shownTexts() const;
    const std::vector<WorkspaceSectionSummary::Item>& foldedItems() const { return m_folded; }
    // While the pointer is over the header the clickable pieces are underlined and clickable.
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }
    // The application's one opener; the desktop's by default.
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // What a click on the piece at `index` of the shown pieces does; `secondary` is a right or
    // Control click.
    void activate(int shownIndex, bool secondary);
    // The menu of "Show more", built for tests and for the click.
    QMenu* makeShowMoreMenu(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void addLinkRequested();
    void editLinkRequested(const std::shared_ptr<Link>& link);
    void linkOpened(const std::shared_ptr<Link>& link);
    void linkedStyleguidesClicked(const QStringList& styleguideIdentifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Shown
    {
        QRectF rect;
        int item = -1; // -1 is "Show more"
    };
    void fold();
    int pieceAt(const QPointF& point) const;
    void openLink(const std::shared_ptr<Link>& link);
    QString itemText(const WorkspaceSectionSummary::Item& item) const;

    std::vector<WorkspaceSectionSummary::Item> m_items;
    std::vector<WorkspaceSectionSummary::Item> m_folded;
    std::vector<Shown> m_shown;
    bool m_areLinksEditable = false;
    int m_linksCount = 0;
    int m_linksMaxCount = 8;
    bool m_hovered = false;
    Opener m_opener;
};

} // namespace Moxary
