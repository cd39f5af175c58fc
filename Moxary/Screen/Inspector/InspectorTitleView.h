#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>
#include <variant>
#include <vector>

class QHBoxLayout;

namespace Moxary {

class Button;
class Label;

// The heading of an inspector section: a title at the left and accessories at the right. The one
// `button()` serves every button accessory; the caller connects it.
class InspectorTitleView : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        enum class Size { big, small };
        Size size = Size::small;
        bool hasBottomSpace = true;
        QFont font;
        ColorRef color;

        // Small, with bottom space, 13 pt medium in the label colour.
        static const Style& defaultStyle();
        static Style big(const QFont& font, const ColorRef& color, bool hasBottomSpace = true);
    };

    enum class AccessoryPosition { left, right };
    struct ButtonAccessory
    {
        QString image;
        std::optional<ColorRef> tint;
    };
    struct ViewAccessory
    {
        QWidget* view = nullptr;
        qreal horizontalMargin = 0;
        AccessoryPosition position = AccessoryPosition::right;
    };
    struct NoAccessory
    {
    };
    using Accessory = std::variant<ButtonAccessory, ViewAccessory, NoAccessory>;

    InspectorTitleView(const QString& title, const Style& style, const std::vector<Accessory>& accessories,
        bool isSelectable, QWidget* parent = nullptr);

    // Replaces style, title and accessories; accessories of an earlier call are taken out first.
    void configure(const QString& title, const Style& style, const std::vector<Accessory>& accessories);

    Label* titleLabel() const { return m_titleLabel; }
    Button* button() const { return m_button; }
    QWidget* accessoryStack() const { return m_accessoryStack; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    Style m_style;
    Label* m_titleLabel;
    QWidget* m_accessoryStack;
    QHBoxLayout* m_accessoryLayout;
    Button* m_button;
};

} // namespace Moxary
