/*
 * Lays out an accent action button, a Divider and a chevron dropdown button in a row with no
 * margins or spacing. The buttons are 24 high, matching the divider. Clicks on the two buttons are
 * re-emitted as actionClicked and menuClicked. The fixed size policy lets the row's size hint set
 * the widget's size.
 */
#include "CompoundMenuButtonView.h"

#include "Button.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QHBoxLayout>
#include <QPainter>

namespace Moxary {

namespace {

// An accent line with a lighter middle part.
class Divider : public QWidget
{
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent)
    {
        // 1 wide and 24 high, the same height as both buttons.
        setFixedSize(ptSize(1, 24));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Colors::controlAccent().resolve());
        // The lighter band is the middle 12 points; at a height of 24 it runs from 6 to 18.
        painter.fillRect(QRectF(0, (height() - pt(12)) / 2, width(), pt(12)),
            Colors::white().withAlpha(0.4).resolve());
    }
};

} // namespace

CompoundMenuButtonView::CompoundMenuButtonView(QWidget* parent)
    : QWidget(parent)
{
    m_actionButton = new Button(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent(),
        std::nullopt, std::nullopt, this);
    m_actionButton->setTitleMarginLeft(12);
    m_actionButton->setTitleMarginRight(12);
    m_actionButton->setTitleFont(Button::defaultTitleFont());
    m_actionButton->setIntrinsicHeight(24);

    m_divider = new Divider(this);

    m_menuButton = Button::makeDropdownButton(QStringLiteral("icChevronDown"), std::nullopt, this);
    // The accent background and its pressed variant match the action button. Rounding only the
    // right corners makes it read as the end of one button.
    m_menuButton->setBackgroundColor(Colors::controlAccent());
    m_menuButton->setHighlightedBackgroundColor(Colors::controlAccent().pressed());
    m_menuButton->setRoundedCorners(ButtonCorners::right);
    m_menuButton->setImageMarginHorizontal(8);
    m_menuButton->setIntrinsicHeight(24);

    auto* row = new QHBoxLayout(this);
    // No margins and no spacing, so the three pieces touch.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_actionButton);
    row->addWidget(m_divider);
    row->addWidget(m_menuButton);
    // If the widget gets wider than needed, the stretch takes the extra space and the buttons stay
    // at the left.
    row->addStretch();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(m_actionButton, &Button::clicked, this, &CompoundMenuButtonView::actionClicked);
    connect(m_menuButton, &Button::clicked, this, &CompoundMenuButtonView::menuClicked);
}

} // namespace Moxary
