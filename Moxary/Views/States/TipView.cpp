/*
 * A single row holds the emoji, the description, which takes the spare width, and a plain button.
 * A click on the button hides the tip and then emits dismissed(). The height is fixed at 30 points
 * both by setFixedHeight and by sizeHint.
 */
#include "TipView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>

namespace Moxary {

namespace {

constexpr qreal tipHeight = 30;

} // namespace

TipView::TipView(const QString& description, QWidget* parent)
    : QWidget(parent)
    , m_emoji(makeLabel(systemFont(11), Colors::labelColor(), this))
    , m_description(makeLabel(systemFont(12), Colors::secondaryLabelColor(), this))
    , m_hideButton(Button::makePlainButton(3, this))
{
    m_emoji->setPlainText(QStringLiteral("\U0001F481\u200D\u2640\uFE0F"));
    m_emoji->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_description->setPlainText(description);
    // An Ignored width lets a long description be cut at the row's width instead of widening the
    // tip.
    m_description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_hideButton->setImage(QStringLiteral("icRemove"));
    m_hideButton->setTitle(QStringLiteral("Got it!"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_emoji);
    row->addWidget(m_description, 1);
    row->addWidget(m_hideButton);
    setFixedHeight(ptInt(tipHeight));
    // The tip hides before the signal, so receivers already see it hidden.
    connect(m_hideButton, &QAbstractButton::clicked, this, [this] {
        hide();
        Q_EMIT dismissed();
    });
}

QSize TipView::sizeHint() const
{
    // The width comes from the row's content, and the height is always the fixed 30 points.
    return { QWidget::sizeHint().width(), ptInt(tipHeight) };
}

} // namespace Moxary
