/*
 * Builds a fixed-width checkbox and a plain-text label in a horizontal row, in the order
 * isCheckboxTrailing picks, inside a widget fixed at 28 points high. A stretch after the pair
 * keeps it at the left edge. Box clicks are forwarded as checkedStateChanged, while setChecked
 * goes straight to the box. The label colour comes from applyColors, which runs once at
 * construction and again on each appearance change.
 */
#include "CheckBoxView.h"

#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/ColorRef.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace Moxary {

CheckBoxView::CheckBoxView(const QString& title, bool isChecked, bool isSecondary,
    bool isCheckboxTrailing, qreal leftInset, qreal spacing, QWidget* parent)
    : QWidget(parent)
    , m_isSecondary(isSecondary)
{
    m_checkbox = new QCheckBox(this);
    m_checkbox->setFixedWidth(ptInt(14));
    m_checkbox->setChecked(isChecked);
    m_title = new QLabel(this);
    // Plain text, so a title that contains markup characters is shown as written rather than as
    // rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(title);
    m_title->setFont(systemFont(13));
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ptInsets(0, leftInset, 0, 0));
    row->setSpacing(ptInt(spacing));
    if (isCheckboxTrailing) {
        row->addWidget(m_title, 0, Qt::AlignVCenter);
        row->addWidget(m_checkbox, 0, Qt::AlignVCenter);
    } else {
        row->addWidget(m_checkbox, 0, Qt::AlignVCenter);
        row->addWidget(m_title, 0, Qt::AlignVCenter);
    }
    row->addStretch();
    setFixedHeight(ptInt(28));

    // Only clicked is connected, and it fires on user interaction, so setChecked from code emits
    // nothing.
    connect(m_checkbox, &QCheckBox::clicked, this, &CheckBoxView::checkedStateChanged);
    // Run once here because Appearance::changed only reports later changes.
    applyColors();
    connect(&Appearance::shared(), &Appearance::changed, this, &CheckBoxView::applyColors);
}

bool CheckBoxView::isChecked() const
{
    return m_checkbox->isChecked();
}

void CheckBoxView::setChecked(bool checked)
{
    m_checkbox->setChecked(checked);
}

void CheckBoxView::applyColors()
{
    QPalette palette = m_title->palette();
    // resolve fixes the colour for the current appearance only, which is why this has to run again
    // on every change.
    const ColorRef color = m_isSecondary ? Colors::iconColor() : Colors::labelColor();
    palette.setColor(QPalette::WindowText, color.resolve());
    m_title->setPalette(palette);
}

} // namespace Moxary
