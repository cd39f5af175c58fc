/*
 * Builds the heading of an inspector section. The row has a title label that takes the spare width
 * and, to its right, a stack of accessory views plus one shared icon button. The constructor
 * creates the label, the stack and the button once and sets the outer margins, then calls
 * configure. configure applies the font, colour and text, empties the accessory layout and fills
 * it again from the accessory list. sizeHint gives a fixed height taken from the style, and
 * minimumSizeHint returns the same value, so the heading keeps one height.
 */
#include "InspectorTitleView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>

namespace Moxary {

const InspectorTitleView::Style& InspectorTitleView::Style::defaultStyle()
{
    static const Style style { Size::small, true, systemFont(13, QFont::Medium), Colors::labelColor() };
    return style;
}

InspectorTitleView::Style InspectorTitleView::Style::big(const QFont& font, const ColorRef& color, bool hasBottomSpace)
{
    return { Size::big, hasBottomSpace, font, color };
}

InspectorTitleView::InspectorTitleView(const QString& title, const Style& style,
    const std::vector<Accessory>& accessories, bool isSelectable, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_titleLabel(makeLabel())
    , m_accessoryStack(new QWidget)
    , m_accessoryLayout(new QHBoxLayout(m_accessoryStack))
    , m_button(Button::makeIconButton())
{
    setObjectName(QStringLiteral("inspectorTitle"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_titleLabel->setObjectName(QStringLiteral("title"));
    m_titleLabel->setTextInteractionFlags(isSelectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    // An Ignored horizontal policy lets the title shrink below its text width, so the accessories
    // keep their room. With stretch 1 it also takes all the spare width.
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_button->setObjectName(QStringLiteral("accessoryButton"));
    m_accessoryStack->setObjectName(QStringLiteral("accessories"));
    m_accessoryLayout->setContentsMargins(0, 0, 0, 0);
    m_accessoryLayout->setSpacing(ptInt(6));

    auto* layout = new QHBoxLayout(this);
    // Bottom space lifts the title by half of it, and the accessories follow the title.
    layout->setContentsMargins(ptInt(12), 0, ptInt(12), m_style.hasBottomSpace ? ptInt(6) : 0);
    layout->setSpacing(ptInt(6));
    layout->addWidget(m_titleLabel, 1);
    layout->addWidget(m_accessoryStack);
    configure(title, style, accessories);
}

void InspectorTitleView::configure(const QString& title, const Style& style, const std::vector<Accessory>& accessories)
{
    // Only the stored style, font and colour follow the new style. The layout's bottom margin
    // keeps the value from the style the constructor got, while sizeHint reads the new one.
    m_style = style;
    m_titleLabel->setFont(style.font);
    m_titleLabel->setTextColor(style.color);
    m_titleLabel->setPlainText(title);

    // Empties the layout. View accessories from an earlier call are detached with
    // setParent(nullptr), which hides them, but they are not deleted here. The shared button is
    // only taken out, so it stays a child of the stack. Spacer items go away with their layout
    // items.
    while (auto* item = m_accessoryLayout->takeAt(0)) {
        if (auto* widget = item->widget(); widget && widget != m_button)
            widget->setParent(nullptr);
        delete item;
    }
    m_button->hide();
    // NoAccessory entries add nothing, but a list holding only them still shows the stack, because
    // it is not empty.
    if (accessories.empty()) {
        m_accessoryStack->hide();
        updateGeometry();
        return;
    }
    m_accessoryStack->show();
    int leading = 0;
    bool hasButton = false;
    for (const auto& accessory : accessories) {
        // Each button accessory overwrites the one button's image and tint, so the last one wins.
        if (const auto* button = std::get_if<ButtonAccessory>(&accessory)) {
            m_button->setImage(button->image);
            m_button->setImageColor(button->tint);
            m_button->update();
            hasButton = true;
        } else if (const auto* view = std::get_if<ViewAccessory>(&accessory)) {
            // Left views are inserted at a running index, so they keep their own order ahead of
            // the right views. For example, [right A, left B, left C] gives B, C, A. Every margin
            // spacer is appended at the end of the layout, whatever the view's side.
            if (view->position == AccessoryPosition::left)
                m_accessoryLayout->insertWidget(leading++, view->view);
            else
                m_accessoryLayout->addWidget(view->view);
            m_accessoryLayout->addSpacing(ptInt(view->horizontalMargin));
            view->view->show();
        }
    }
    // The one button goes once, however many button accessories name it.
    if (hasButton) {
        m_accessoryLayout->addWidget(m_button);
        m_button->show();
    }
    updateGeometry();
}

QSize InspectorTitleView::sizeHint() const
{
    // Big is 36 points and small is 30, plus 6 with bottom space; the default style asks for
    // ptInt(36). A width of 0 leaves the width to the layout.
    const int base = m_style.size == Style::Size::big ? 36 : 30;
    return { 0, ptInt(base + (m_style.hasBottomSpace ? 6 : 0)) };
}

QSize InspectorTitleView::minimumSizeHint() const
{
    return sizeHint();
}

} // namespace Moxary
