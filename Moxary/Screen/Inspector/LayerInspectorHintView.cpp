/*
 * Builds the hint panel: a wrapped, asterisk-emphasised description above a row of buttons. A
 * titled dismiss button joins that row; without a title it becomes a 16-point close icon beside
 * the description. The view keeps pointers only to the buttons it created and leaves the rest null
 * for the caller to connect. paintEvent draws the rounded background behind the layouts.
 */
#include "LayerInspectorHintView.h"

#include <Moxary/Foundation/AttributedString.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Prominent buttons get the control background and a medium 12-point font; the others are clear
// and use the small accent title. Markup is off, so the title shows exactly as given.
QAbstractButton* textButton(const QString& title, bool prominent, const QString& objectName)
{
    auto* button = new Button(prominent ? Button::BackgroundStyle::control() : Button::BackgroundStyle::clear(),
        prominent ? Button::TitleStyle::standard() : Button::TitleStyle::accentSmall());
    button->setObjectName(objectName);
    button->setTitleUsesMarkup(false);
    button->setTitle(title);
    button->setTitleFont(systemFont(12, prominent ? QFont::Medium : QFont::Normal));
    return button;
}

} // namespace

LayerInspectorHintView::LayerInspectorHintView(const Content& content, QWidget* parent)
    : QWidget(parent)
{
    // With a fixed vertical policy the hint takes its layout's height and never stretches in the
    // inspector column.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ptInt(12), ptInt(10), ptInt(12), ptInt(10));
    layout->setSpacing(ptInt(8));

    auto* description = makeLabel(systemFont(12), Colors::secondaryLabelColor());
    description->setObjectName(QStringLiteral("hintDescription"));
    description->setWordWrap(true);
    // The column's width decides; the sentence wraps to it.
    description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    description->setAttributedText(AttributedString::fromAsteriskMarkup(content.description, systemFont(12)));
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(ptInt(6));
    top->addWidget(description, 1);
    layout->addLayout(top);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(ptInt(8));
    // An empty actionTitle leaves m_actionButton null, so a caller must only connect it when it
    // asked for an action.
    if (!content.actionTitle.isEmpty()) {
        m_actionButton = textButton(content.actionTitle, true, QStringLiteral("hintAction"));
        buttons->addWidget(m_actionButton);
    }
    if (content.showsLearnMore) {
        m_learnMoreButton = textButton(QStringLiteral("Learn More"), false, QStringLiteral("hintLearnMore"));
        buttons->addWidget(m_learnMoreButton);
    }
    // The stretch keeps the action and Learn More buttons at the left, and pushes a titled hide
    // button to the right end.
    buttons->addStretch(1);
    if (content.hideTitle.isEmpty()) {
        // Without a title the hint closes from its corner.
        auto* close = Button::makeIconButton();
        close->setObjectName(QStringLiteral("hintHide"));
        close->setImage(QStringLiteral("icRemove"));
        close->setToolTip(QStringLiteral("Hide"));
        close->setFixedSize(ptSize(16, 16));
        // Top alignment keeps the close icon level with the first line of a description that wraps
        // to several lines.
        top->addWidget(close, 0, Qt::AlignTop);
        m_hideButton = close;
    } else {
        m_hideButton = textButton(content.hideTitle, false, QStringLiteral("hintHide"));
        buttons->addWidget(m_hideButton);
    }
    layout->addLayout(buttons);
}

void LayerInspectorHintView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the antialiased rounded edge inside the widget's bounds.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ptInt(6), ptInt(6));
    painter.fillPath(path, Colors::controlBackgroundColor().resolve());
}

} // namespace Moxary
