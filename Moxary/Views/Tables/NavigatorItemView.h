#pragma once

#include <QIcon>
#include <QMargins>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace Moxary {

class BadgeView;
class Box;
class Label;

// The row content of the sidebar navigators (styleguide navigator entries, notification-center
// categories): a tinted icon, a title and a hidden badge, over a background that takes the accent
// colour while the row is selected.
//
//     auto* row = new NavigatorItemView(tr("Colors"), AppImages::icon("icColors"));
//     row->setSelected(true);
//     row->badgeView()->show();
class NavigatorItemView : public QWidget
{
    Q_OBJECT

public:
    NavigatorItemView(const QString& title, const QIcon& image, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Extra left inset of the content (indentation).
    qreal leftMargin() const { return m_leftMargin; }
    void setLeftMargin(qreal margin);

    // Left, top, right and bottom insets of the content row: 12 + leftMargin, 0, 18, 0.
    QMarginsF contentInsets() const;

    Box* backgroundBox() const { return m_backgroundBox; }
    QLabel* iconView() const { return m_iconView; }
    Label* titleTextField() const { return m_titleTextField; }
    BadgeView* badgeView() const { return m_badgeView; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyAppearance();
    void applyContentInsets();

    bool m_selected = false;
    qreal m_leftMargin = 0;
    QIcon m_image;
    Box* m_backgroundBox = nullptr;
    QHBoxLayout* m_stack = nullptr;
    QLabel* m_iconView = nullptr;
    Label* m_titleTextField = nullptr;
    BadgeView* m_badgeView = nullptr;
};

} // namespace Moxary
