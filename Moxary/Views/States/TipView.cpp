#include "TipView.h"

#include "StateLabel.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QHBoxLayout>
#include <QPushButton>

namespace Moxary {

namespace {

constexpr qreal tipHeight = 30;

} // namespace

TipView::TipView(const QString& description, QWidget* parent)
    : QWidget(parent)
    , m_emoji(new StateLabel(11, QFont::Normal, Colors::labelColor(), this))
    , m_description(new StateLabel(12, QFont::Normal, Colors::secondaryLabelColor(), this))
    , m_hideButton(new QPushButton(QStringLiteral("Got it!"), this))
{
    m_emoji->setText(QStringLiteral("\U0001F481\u200D\u2640\uFE0F"));
    m_emoji->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_description->setText(description);
    m_description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_hideButton->setFlat(true);
    m_hideButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_emoji);
    row->addWidget(m_description, 1);
    row->addWidget(m_hideButton);
    setFixedHeight(ptInt(tipHeight));
    connect(m_hideButton, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT dismissed();
    });
}

QSize TipView::sizeHint() const
{
    return { QWidget::sizeHint().width(), ptInt(tipHeight) };
}

} // namespace Moxary
