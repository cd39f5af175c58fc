/*
 * Builds a rounded card of labels and buttons: a top row with a centred glyph, a "Learn more"
 * plain button and a hide icon button pushed to the right, then an optional title, a wrapped
 * description and an accent action button. The clicked signal of each of the three buttons is
 * forwarded to one of the card's own signals, so owners connect to the card rather than to the
 * buttons. title() and description() read the label texts back. paintEvent fills the rounded
 * background before the frame draws itself.
 */
#include "InspectorImageHintCard.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Returns a parentless label that the caller's layout adopts. Plain text keeps the given string
// from being read as rich text. Word wrap is on by default, and callers that need a single line
// turn it off afterwards.
QLabel* cardLabel(const QString& text, int pixelSize, QFont::Weight weight, const ColorRef& color)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setWordWrap(true);
    label->setText(text);
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    setFollowingPaletteColor(label, QPalette::WindowText, color);
    return label;
}

} // namespace

InspectorImageHintCard::InspectorImageHintCard(const Content& content, QWidget* parent)
    : QFrame(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 8, 12);
    layout->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* picture = cardLabel(content.glyph, 16, QFont::DemiBold, Colors::controlAccent());
    picture->setObjectName(QStringLiteral("hintCardPicture"));
    // The glyph sits centred in a fixed 32×32 box, so it is kept on one line instead of wrapping
    // inside that box.
    picture->setWordWrap(false);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFixedSize(32, 32);
    top->addWidget(picture, 0, Qt::AlignTop);
    // The stretch takes the free width, which pushes "Learn more" and the hide button to the right
    // edge.
    top->addStretch(1);
    m_learnMore = Button::makePlainButton(0);
    m_learnMore->setObjectName(QStringLiteral("hintCardLearnMore"));
    m_learnMore->setTitle(tr("Learn more"));
    m_learnMore->setTitleColor(Colors::controlAccent());
    top->addWidget(m_learnMore, 0, Qt::AlignTop);
    m_hide = Button::makeIconButton();
    m_hide->setObjectName(QStringLiteral("hintCardHide"));
    m_hide->setTitle(QStringLiteral("\u00D7"));
    m_hide->setToolTip(tr("Hide"));
    m_hide->setFixedSize(20, 20);
    top->addWidget(m_hide, 0, Qt::AlignTop);
    layout->addLayout(top);

    // With an empty title no label is made and m_title stays null; title() checks for that.
    if (!content.title.isEmpty()) {
        m_title = cardLabel(content.title, 13, QFont::Medium, Colors::labelColor());
        m_title->setObjectName(QStringLiteral("hintCardTitle"));
        layout->addWidget(m_title);
    }
    m_description = cardLabel(content.description, 12, QFont::Normal, Colors::secondaryLabelColor());
    m_description->setObjectName(QStringLiteral("hintCardDescription"));
    layout->addWidget(m_description);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_action = new Button(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent());
    m_action->setObjectName(QStringLiteral("hintCardAction"));
    m_action->setTitle(content.actionTitle);
    m_action->setFixedHeight(24);
    buttons->addWidget(m_action);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The card's signals take no arguments, so owners learn only which button was pressed.
    connect(m_action, &QAbstractButton::clicked, this, &InspectorImageHintCard::actionClicked);
    connect(m_learnMore, &QAbstractButton::clicked, this, &InspectorImageHintCard::learnMoreClicked);
    connect(m_hide, &QAbstractButton::clicked, this, &InspectorImageHintCard::hideClicked);
}

QString InspectorImageHintCard::title() const
{
    // A card built without a title returns an empty string rather than dereferencing the null
    // label.
    return m_title ? m_title->text() : QString();
}

QString InspectorImageHintCard::description() const
{
    return m_description->text();
}

void InspectorImageHintCard::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour is resolved on every paint, so a repaint after a switch of appearance picks up
    // the current value.
    painter.setBrush(Colors::controlBackgroundColor().resolve());
    // The half-pixel inset puts the antialiased edge on pixel centres, so the rounded outline is
    // not clipped at the widget's bounds.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // The base class paints after the fill, so any frame it draws lies on top of the background.
    QFrame::paintEvent(event);
}

} // namespace Moxary
