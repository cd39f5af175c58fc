/*
 * Lays out one TabButton per title from the left edge and draws a 1-point separator under them.
 * Each button's click selects its own index through setSelectedIndex, which repaints the indicator
 * bars via updateIndicator and emits selectionChanged. Positions come from layoutTabs, run at
 * construction and on every resize.
 */
#include "TabView.h"

#include "Button.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QApplication>
#include <QPainter>

#include <optional>

namespace Moxary {

namespace {

constexpr qreal barHeight = 72;
constexpr qreal buttonTop = 12;
constexpr qreal spacing = 24;

// A tab's button, with the selection bar along its bottom.
class TabButton : public Button
{
public:
    explicit TabButton(QWidget* parent)
        : Button(parent)
    { }

    // An empty optional draws no bar; the button is repainted so the bar appears or disappears at
    // once.
    void setIndicatorColor(std::optional<ColorRef> color)
    {
        m_indicatorColor = std::move(color);
        update();
    }
    const std::optional<ColorRef>& indicatorColor() const { return m_indicatorColor; }

protected:
    void paintBackground(QPainter& painter) override
    {
        Button::paintBackground(painter);
        // The bar is drawn over the base background, two points high along the bottom edge.
        if (m_indicatorColor)
            painter.fillRect(
                QRectF(0, height() - pt(2), width(), pt(2)), m_indicatorColor->resolve());
    }

private:
    std::optional<ColorRef> m_indicatorColor;
};

} // namespace

TabView::TabView(const QStringList& tabs, QWidget* parent)
    : QWidget(parent)
    , m_tabs(tabs)
{
    const QFont font = systemFont(18);
    for (int i = 0; i < tabs.size(); ++i) {
        auto* button = new TabButton(this);
        button->setTitleFont(font);
        button->setTitleMarginLeft(0);
        button->setTitleMarginRight(0);
        button->setTitleOffsetVertical(5);
        button->setBackgroundColor(QColor(Qt::transparent));
        button->setHighlightedBackgroundColor(QColor(Qt::transparent));
        button->setTitleColor(Colors::controlAccent());
        button->setHighlightedTitleColor(Colors::controlAccent().pressed());
        button->setTitle(tabs.at(i));
        // The index is captured at creation; the tab list is never rebuilt, so it stays valid.
        connect(button, &Button::clicked, this, [this, i] { setSelectedIndex(i); });
        m_buttons.push_back(button);
    }
    setFixedHeight(ptInt(barHeight));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layoutTabs();
    // m_selectedIndex starts at 0, so the first tab gets the bar here without a signal.
    updateIndicator();
}

void TabView::setSelectedIndex(int index)
{
    // Selecting the current tab again neither repaints nor emits.
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    updateIndicator();
    Q_EMIT selectionChanged(index);
}

void TabView::updateIndicator()
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        static_cast<TabButton*>(m_buttons[i])
            ->setIndicatorColor(int(i) == m_selectedIndex
                    ? std::optional<ColorRef>(Colors::controlAccent())
                    : std::nullopt);
}

QSize TabView::sizeHint() const
{
    int width = 0;
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        width += m_buttons[i]->sizeHint().width() + (i > 0 ? ptInt(spacing) : 0);
    return { width, ptInt(barHeight) };
}

void TabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTabs();
}

void TabView::layoutTabs()
{
    // Each tab keeps its title's width; free space stays right of the last one.
    int x = 0;
    const int top = ptInt(buttonTop);
    // The buttons stop one point above the bottom, so they do not cover the separator line painted
    // by paintEvent; a 72-point bar gives 59.
    const int buttonHeight = height() - top - ptInt(1);
    for (auto* button : m_buttons) {
        button->setGeometry(x, top, button->sizeHint().width(), buttonHeight);
        x += button->width() + ptInt(spacing);
    }
}

void TabView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(
        QRectF(0, height() - pt(1), width(), pt(1)), Colors::separatorColor().resolve());
}

} // namespace Moxary
