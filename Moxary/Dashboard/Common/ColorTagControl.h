#pragma once

#include <QColor>
#include <QWidget>

#include <array>

namespace Moxary {

// One round swatch of the tag colour row; a ring marks the tag's current colour.
class ColorTagControl : public QWidget
{
    Q_OBJECT
public:
    enum class ColorKind { clooney, yellow, orange, peach, green, cornflowerBlue, deepPurple };
    static const std::array<ColorKind, 7>& allCases();
    static QColor color(ColorKind kind);

    explicit ColorTagControl(QColor color, QWidget* parent = nullptr);

    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    const QColor& color() const { return m_color; }

    QSize sizeHint() const override { return { 20, 20 }; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_color;
    bool m_isSelected = false;
};

} // namespace Moxary
