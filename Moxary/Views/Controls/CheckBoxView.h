#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace Moxary {

// A checkbox with its label, the label after the box or (trailing box) before it; 28 high. A click
// on the box emits `checkedStateChanged` with the new state, once per click; setting the state from
// code emits nothing.
//
//     auto* remUnits = new CheckBoxView(tr("Use rem units"), settings.useRem, false, false, 0, 6,
//     this); connect(remUnits, &CheckBoxView::checkedStateChanged, this, &ExportView::setUseRem);
class CheckBoxView : public QWidget
{
    Q_OBJECT
public:
    CheckBoxView(const QString& title, bool isChecked, bool isSecondary, bool isCheckboxTrailing,
        qreal leftInset, qreal spacing, QWidget* parent = nullptr);

    QCheckBox* checkbox() const { return m_checkbox; }
    QLabel* titleLabel() const { return m_title; }
    bool isChecked() const;
    void setChecked(bool checked);

Q_SIGNALS:
    void checkedStateChanged(bool checked);

private:
    void applyColors();

    QCheckBox* m_checkbox = nullptr;
    QLabel* m_title = nullptr;
    bool m_isSecondary = false;
};

} // namespace Moxary
