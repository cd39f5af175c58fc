#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>

class QLabel;

namespace Moxary {

class AttributedString;
class Label;

// One numbered step of an instruction list: a numbered bullet, a title whose parts between single
// asterisks are set in medium weight ("Activate panel from *“Extensions”* menu:"), and an optional
// picture below the title.
class StepView : public QWidget
{
    Q_OBJECT

public:
    enum class Step {
        first,
        second,
        third,
    };

    // No step shows no bullet, but the title keeps its place 12 points right of the empty image.
    StepView(std::optional<Step> step, const QString& title, bool usesSingleLineMode,
        QWidget* accessoryView = nullptr, QMargins accessoryInsets = {}, QWidget* parent = nullptr);

    // The title as the label shows it: the system font 13, emphasised parts in medium weight.
    static AttributedString titleText(const QString& asteriskMarkup);

    QLabel* bulletView() const { return m_bullet; }
    Label* titleLabel() const { return m_title; }
    QWidget* accessoryView() const { return m_accessory; }

private:
    QLabel* m_bullet;
    Label* m_title;
    QWidget* m_accessory;
};

} // namespace Moxary
