#pragma once

#include "DensityTexts.h"

#include <Moxary/Controllers/Barrels/Barrel+DensityChoices.h>

#include <QMap>
#include <QWidget>

#include <memory>
#include <optional>

class QRadioButton;

namespace Moxary {

class DensityDescriptionView;
class Label;

// The body of the density sheets: what the density is for, and the scales of the barrel's
// platform to choose from, the chosen one with its picture.
class DensitySelectionViewController : public QWidget
{
    Q_OBJECT

public:
    DensitySelectionViewController(std::shared_ptr<Quendle::Barrel> barrel,
        std::optional<DensitySourceApplication> source, QWidget* parent = nullptr);

    double selectedDensityScale() const { return m_selectedDensityScale; }
    void selectDensityScale(double scale);

    const std::vector<DensityChoice>& choices() const { return m_choices; }
    QRadioButton* radioButton(double scale) const { return m_radioButtons.value(scale); }
    DensityDescriptionView* descriptionView(double scale) const { return m_descriptionViews.value(scale); }
    Label* informationLabel() const { return m_informationLabel; }
    // The room under a scale's choice: only the chosen one's stack has some.
    int stackBottomInset(double scale) const;

Q_SIGNALS:
    void selectedDensityScaleChanged(double scale);

private:
    void updateSelection();

    std::shared_ptr<Quendle::Barrel> m_barrel;
    std::optional<DensitySourceApplication> m_source;
    std::vector<DensityChoice> m_choices;
    double m_selectedDensityScale = 1;
    Label* m_informationLabel = nullptr;
    QMap<double, QRadioButton*> m_radioButtons;
    QMap<double, DensityDescriptionView*> m_descriptionViews;
    QMap<double, QWidget*> m_stacks;
    int m_selectedBottomInset = 0;
};

} // namespace Moxary
