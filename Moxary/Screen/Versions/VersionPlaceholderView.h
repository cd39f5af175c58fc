#pragma once

#include <QWidget>

namespace Moxary {

class Box;

// The skeleton of one version row while the versions load: a dot on the timeline, an avatar,
// a name, a date and two lines of message.
class VersionPlaceholderView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 108;

    explicit VersionPlaceholderView(QWidget* parent = nullptr);

    // Visible by default; the owner hides them at the ends of a list.
    Box* topLineBox() const { return m_topLineBox; }
    Box* bottomLineBox() const { return m_bottomLineBox; }

    QSize sizeHint() const override { return { 250, rowHeight }; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Box* m_topLineBox;
    Box* m_bottomLineBox;
    Box* m_dot;
    Box* m_avatar;
    Box* m_name;
    Box* m_date;
    Box* m_firstMessage;
    Box* m_secondMessage;
};

} // namespace Moxary
