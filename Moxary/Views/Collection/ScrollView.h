#pragma once

#include <QPointer>
#include <QScrollArea>

#include <vector>

namespace Moxary {

class ScrollViewChild;

// A scroll area that keeps a list of child layers above the scrolled content and the scroll bars,
// each covering the whole scroll area, and an optional accessory view kept near the top-left
// corner above everything else. The children hear of every move of the visible part of the content.
//
//     scrollView->children().push_back(notesLayer);
//     scrollView->reloadSubviews();
//
// Changing children() or the accessory changes nothing on screen until reloadSubviews(). A view
// that reloadSubviews() removes is un-parented, not deleted: whoever made it keeps it, as before it
// was added. Children must outlive their place in the list.
class ScrollView : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollView(QWidget* parent = nullptr);

    std::vector<ScrollViewChild*>& children() { return m_children; }
    const std::vector<ScrollViewChild*>& children() const { return m_children; }
    QWidget* leftAccessoryView() const { return m_leftAccessoryView; }
    void setLeftAccessoryView(QWidget* view) { m_leftAccessoryView = view; }

    // Brings the scroll area's own widgets in line with children() and the accessory: removes
    // every widget that is neither a child layer, the content, a scroll bar nor the accessory; adds
    // the missing child layers under the accessory; then places everything again.
    void reloadSubviews();
    // Places the child layers over the whole area and the accessory at its corner; runs on every
    // resize.
    void tile();
    // Replaces the scrolled content's viewport; the children keep hearing of moves.
    void setContentView(QWidget* viewport);
    // Tells every child that the visible part of the content moved. Scrolling calls it; zooming
    // subclasses call it too.
    void notifyBoundsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    std::vector<ScrollViewChild*> m_children;
    QPointer<QWidget> m_leftAccessoryView;
};

} // namespace Moxary
