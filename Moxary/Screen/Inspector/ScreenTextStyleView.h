#pragma once

#include "RangedTextStyleViewModel.h"

#include <Moxary/Controllers/Organizations/Snapshot+Queries.h>

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace Quendle {
class Barrel;
class BarrelTextStyle;
class Color;
class TextStyle;
} // namespace Quendle

namespace Moxary {

class BarrelController;
class Button;
class InspectorColorView;
class Label;
class ScreenTextStyleStyleguideView;

// One text style of a text layer: a heading quoting the text that uses it, the matching text style
// of the barrel (or the offer to add it), one row per property the style sets, and the text colour.
// Sizes follow the barrel's unit ("sp" for Android) or rem for font sizes. While the pointer is
// over the box, `hovered` names its style so that its ranges light up in the text.
class ScreenTextStyleView : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenTextStyleView(QWidget* parent = nullptr);

    // textStyleBarrel: the barrel whose density the style's values are in.
    // colorVariable: the design variable bound to the text colour.
    void configure(RangedTextStyleViewModel model, std::shared_ptr<Quendle::Barrel> barrel,
        std::shared_ptr<Quendle::Barrel> textStyleBarrel, bool isEditable,
        const std::optional<QString>& restriction = std::nullopt,
        const std::optional<BoundVariable>& colorVariable = std::nullopt);
    void setBarrelController(const BarrelController* controller) { m_barrelController = controller; }

    Label* headingLabel() const { return m_headingLabel; }
    ScreenTextStyleStyleguideView* styleguideView() const { return m_styleguideView; }
    Button* styleguideButton() const;
    InspectorColorView* colorView() const { return m_colorView; }
    std::shared_ptr<Quendle::BarrelTextStyle> matchedTextStyle() const;

Q_SIGNALS:
    void hovered(const std::shared_ptr<Quendle::TextStyle>& style);
    void addTextStyleRequested(const std::shared_ptr<Quendle::TextStyle>& style);
    void removeTextStyleRequested(const std::shared_ptr<Quendle::BarrelTextStyle>& style);
    void renameTextStyleRequested(const std::shared_ptr<Quendle::BarrelTextStyle>& style, const QString& name);
    void showTextStyleRequested(
        const std::shared_ptr<Quendle::BarrelTextStyle>& style, const std::shared_ptr<Quendle::Barrel>& barrel);
    void restrictionExplained(const QString& explanation);
    void colorViewCreated(InspectorColorView* row);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void reloadRows();
    void addRow(QWidget* row);

    std::optional<RangedTextStyleViewModel> m_model;
    std::shared_ptr<Quendle::Barrel> m_barrel;
    std::shared_ptr<Quendle::Barrel> m_textStyleBarrel;
    bool m_isEditable = true;
    std::optional<QString> m_restriction;
    std::optional<BoundVariable> m_colorVariable;
    const BarrelController* m_barrelController = nullptr;
    QVBoxLayout* m_layout;
    Label* m_headingLabel = nullptr;
    ScreenTextStyleStyleguideView* m_styleguideView = nullptr;
    InspectorColorView* m_colorView = nullptr;
};

} // namespace Moxary
