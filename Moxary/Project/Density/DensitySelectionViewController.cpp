#include "DensitySelectionViewController.h"

#include "DensityDescriptionView.h"

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QRadioButton>
#include <QVBoxLayout>

namespace Moxary {

DensitySelectionViewController::DensitySelectionViewController(
    std::shared_ptr<Quendle::Barrel> barrel, std::optional<DensitySourceApplication> source, QWidget* parent)
    : QWidget(parent)
    , m_barrel(std::move(barrel))
    , m_source(source)
{
    setObjectName(QStringLiteral("densitySelection"));
    const std::optional<Quendle::Barrel::Kind> kind = m_barrel ? m_barrel->kind : std::nullopt;
    // A barrel without platform gets the base scales rather than no sheet at all.
    m_choices = densityChoices(kind);
    m_selectedDensityScale = m_barrel ? initialDensityScale(*m_barrel) : 1;
    const bool isAndroid = kind == Quendle::Barrel::Kind::android;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(49, 29, 49, 10);
    layout->setSpacing(isAndroid ? 16 : 24);

    m_informationLabel = makeLabel(systemFont(13), Colors::labelColor(), this);
    m_informationLabel->setObjectName(QStringLiteral("densityInformation"));
    m_informationLabel->setWordWrap(true);
    m_informationLabel->setAlignment(Qt::AlignHCenter);
    const std::optional<QString> explanation = m_barrel ? densityExplanation(*m_barrel) : std::nullopt;
    QString text = explanation ? *explanation + QLatin1Char(' ') : QString();
    text += densityClosingPhrase(source);
    m_informationLabel->setPlainText(text);
    m_informationLabel->setMinimumHeight(m_informationLabel->heightForWidth(540 - 2 * 49));
    layout->addWidget(m_informationLabel);

    auto* list = new QVBoxLayout;
    list->setSpacing(isAndroid ? 4 : 10);
    const QString unit = densityGuideUnit(kind);
    const QString logo = densityLogoImage(source);
    for (const DensityChoice& choice : m_choices) {
        auto* radio = new QRadioButton(this);
        radio->setObjectName(QStringLiteral("density-") + choice.title);
        radio->setText(choice.description.isEmpty() ? choice.title : choice.title + QStringLiteral("   ") + choice.description);
        radio->setFont(systemFont(13, QFont::Medium));
        radio->setAutoExclusive(true);
        connect(radio, &QRadioButton::clicked, this, [this, scale = choice.scale] { selectDensityScale(scale); });
        auto* description = new DensityDescriptionView(unit, logo, choice.scale, this);
        description->setFixedHeight(isAndroid ? 84 : 96);
        list->addWidget(radio);
        list->addWidget(description);
        m_radioButtons.insert(choice.scale, radio);
        m_descriptionViews.insert(choice.scale, description);
    }
    layout->addLayout(list);
    layout->addStretch(1);
    updateSelection();
}

void DensitySelectionViewController::selectDensityScale(double scale)
{
    if (scale == m_selectedDensityScale)
        return;
    m_selectedDensityScale = scale;
    updateSelection();
    Q_EMIT selectedDensityScaleChanged(scale);
}

void DensitySelectionViewController::updateSelection()
{
    // A scale the platform does not offer leaves every choice off.
    for (QRadioButton* radio : std::as_const(m_radioButtons)) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    for (DensityDescriptionView* view : std::as_const(m_descriptionViews))
        view->hide();
    if (QRadioButton* radio = m_radioButtons.value(m_selectedDensityScale))
        radio->setChecked(true);
    if (DensityDescriptionView* view = m_descriptionViews.value(m_selectedDensityScale))
        view->show();
}

} // namespace Moxary
