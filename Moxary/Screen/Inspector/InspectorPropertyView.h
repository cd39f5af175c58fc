#pragma once

#include <Moxary/Controllers/Organizations/Snapshot+Queries.h>
#include <Moxary/Views/Kit/ColorRef.h>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace Moxary {

class Label;
class VariableButton;

// One row of an inspector: "Title:" in the secondary colour, then the value (selectable, so it can
// be copied) and an optional detail in the secondary colour. A row that names the design-source
// identifiers of what it describes reports them while the pointer rests on its value.
class InspectorPropertyView : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        std::optional<QString> unit;
        std::optional<QString> detail;
        std::optional<QString> toolTip;
        std::optional<ColorRef> titleColor;
        std::optional<ColorRef> valueColor;
        std::optional<QStringList> propertySourceIdentifiers;
        // The design variable the value is bound to: its button stands in for the value text.
        std::optional<BoundVariable> variable;
    };

    InspectorPropertyView(const std::optional<QString>& title, const QString& value, const Options& options = {},
        QWidget* parent = nullptr);

    // Re-fills the row in place.
    void configure(const std::optional<QString>& title, const QString& value,
        const std::optional<QString>& detail = std::nullopt, const std::optional<QString>& toolTip = std::nullopt);

    Label* titleLabel() const { return m_titleLabel; }
    Label* valueLabel() const { return m_valueLabel; }
    Label* detailLabel() const { return m_detailLabel; }
    QWidget* valueView() const { return m_valueView; }
    VariableButton* variableButton() const { return m_variableButton; }
    const std::optional<QString>& unit() const { return m_unit; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The identifiers when the pointer enters the value, none when it leaves.
    void focusedPropertySourceIdentifiers(const std::optional<QStringList>& identifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QString> m_unit;
    std::optional<QStringList> m_propertySourceIdentifiers;
    Label* m_titleLabel;
    QWidget* m_valueView;
    Label* m_valueLabel;
    VariableButton* m_variableButton = nullptr;
    Label* m_detailLabel;
};

} // namespace Moxary
