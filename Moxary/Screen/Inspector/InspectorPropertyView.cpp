/*
 * Lays out one inspector row: an optional title ending in a colon, the value, and an optional grey
 * detail. A VariableButton takes the value's place when both parts of a bound variable are given.
 * configure fills the texts and visibility and may be called again. sizeHint measures the full
 * texts to size the row. When property source identifiers are set, entering the value area emits
 * them and leaving it emits none.
 */
#include "InspectorPropertyView.h"

#include <Moxary/Views/Controls/VariableButton.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>

namespace Moxary {

InspectorPropertyView::InspectorPropertyView(
    const std::optional<QString>& title, const QString& value, const Options& options, QWidget* parent)
    : QWidget(parent)
    , m_unit(options.unit)
    , m_propertySourceIdentifiers(options.propertySourceIdentifiers)
    , m_titleLabel(makeLabel(systemFont(13), options.titleColor.value_or(Colors::secondaryLabelColor())))
    , m_valueView(new QWidget)
    , m_valueLabel(makeLabel())
    , m_detailLabel(makeLabel(systemFont(13), Colors::secondaryLabelColor()))
{
    setObjectName(QStringLiteral("inspectorProperty"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_titleLabel->setObjectName(QStringLiteral("title"));
    m_titleLabel->setMinimumWidth(ptInt(23));
    // The Maximum policy keeps the title from growing past its hint, leaving the spare width to
    // the value.
    m_titleLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_valueLabel->setObjectName(QStringLiteral("value"));
    m_valueLabel->setFont(systemFont(13));
    m_valueLabel->setTextColor(options.valueColor.value_or(Colors::labelColor()));
    m_valueLabel->setMinimumWidth(ptInt(23));
    m_detailLabel->setObjectName(QStringLiteral("detail"));
    m_valueView->setObjectName(QStringLiteral("valueView"));
    m_valueView->installEventFilter(this);

    auto* valueLayout = new QHBoxLayout(m_valueView);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    valueLayout->setSpacing(ptInt(4));
    valueLayout->addWidget(m_valueLabel, 1);
    // Both parts must be non-null. The value label is then hidden, and the stretch keeps the
    // button left with the detail at the far right.
    if (options.variable && options.variable->first && options.variable->second) {
        m_variableButton = new VariableButton(options.variable->first, options.variable->second, value,
            options.unit, VariableButton::Style::splitted);
        m_variableButton->setObjectName(QStringLiteral("variableButton"));
        m_valueLabel->hide();
        valueLayout->insertWidget(0, m_variableButton);
        valueLayout->addStretch(1);
    }
    valueLayout->addWidget(m_detailLabel);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ptInt(12), 0, ptInt(12), 0);
    layout->setSpacing(ptInt(6));
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_valueView, 1);
    configure(title, value, options.detail, options.toolTip);
}

void InspectorPropertyView::configure(const std::optional<QString>& title, const QString& value,
    const std::optional<QString>& detail, const std::optional<QString>& toolTip)
{
    // Without a title the value starts at the row's margin.
    m_titleLabel->setVisible(title.has_value());
    // A colon follows the title.
    m_titleLabel->setPlainText(title ? *title + QLatin1Char(':') : QString());
    m_valueLabel->setPlainText(value);
    m_valueLabel->setToolTip(toolTip.value_or(QString()));
    m_detailLabel->setVisible(detail.has_value());
    m_detailLabel->setPlainText(detail.value_or(QString()));
    // updateGeometry makes the layouts ask for the size hint again after the texts change.
    updateGeometry();
}

QSize InspectorPropertyView::sizeHint() const
{
    // The value's full text (or the variable's buttons) decides the width; the height is fixed.
    const QFontMetrics metrics(m_valueLabel->font());
    // The width is the value part plus ptInt(24) for the two 12 margins. The detail adds its text,
    // the 4 spacing and 2; the title adds at least 23 and the 6 spacing. A 40-wide value text
    // alone gives max(ptInt(23), 42) + ptInt(24).
    int width = (m_variableButton ? m_variableButton->sizeHint().width()
                                  : std::max(ptInt(23), metrics.horizontalAdvance(m_valueLabel->fullText()) + 2))
        + ptInt(24);
    // isVisibleTo counts the detail and title even before the row itself is shown.
    if (m_detailLabel->isVisibleTo(this))
        width += QFontMetrics(m_detailLabel->font()).horizontalAdvance(m_detailLabel->fullText()) + ptInt(4) + 2;
    if (m_titleLabel->isVisibleTo(this))
        width += std::max(ptInt(23), QFontMetrics(m_titleLabel->font()).horizontalAdvance(m_titleLabel->fullText()) + 2)
            + ptInt(6);
    return { width, ptInt(30) };
}

QSize InspectorPropertyView::minimumSizeHint() const
{
    // The margins plus the value's minimum width of 23.
    return { ptInt(24 + 23), ptInt(30) };
}

bool InspectorPropertyView::eventFilter(QObject* watched, QEvent* event)
{
    // Only the value view is watched, and the event is never consumed.
    if (watched == m_valueView && m_propertySourceIdentifiers) {
        if (event->type() == QEvent::Enter)
            Q_EMIT focusedPropertySourceIdentifiers(m_propertySourceIdentifiers);
        else if (event->type() == QEvent::Leave)
            Q_EMIT focusedPropertySourceIdentifiers(std::nullopt);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Moxary
