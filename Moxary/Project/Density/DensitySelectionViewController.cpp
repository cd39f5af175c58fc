/*
 * Builds the body of the density sheets: an information label, followed by one stack per density
 * choice of the barrel's platform, each holding a radio button and a description picture. Maps
 * keyed by scale tie each choice's radio, picture and stack together. updateSelection uses them to
 * check the selected scale's radio, show only its picture and give only its stack a bottom inset.
 * A click on a radio goes through selectDensityScale, which refreshes the view and emits
 * selectedDensityScaleChanged only on a real change.
 */
#include "DensitySelectionViewController.h"

#include "DensityDescriptionView.h"

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

// The spacings of the sheet. Android lists five scales: its gaps are tight enough that all of
// them and the chosen one's picture fit the 370-point sheet.
struct DensityLayout
{
    int stackViewSpacing;
    int contentStackViewSpacing;
    int densityStackViewSpacing;
    int selectedBottomInset;
};

DensityLayout densityLayout(bool isAndroid)
{
    // Android gets the tighter gaps; every other platform, and a barrel without one, gets the
    // roomier set.
    return isAndroid ? DensityLayout { 16, 4, 4, 10 } : DensityLayout { 36, 22, 16, 14 };
}

// A radio choice with the density's name in medium weight and, 12 points after it, the typical
// widths in the secondary colour. A press anywhere on it, the texts included, chooses it.
class DensityRadioButton : public QRadioButton
{
public:
    DensityRadioButton(double scale, const QString& title, const QString& titleDescription, QWidget* parent)
        : QRadioButton(parent)
        , m_scale(scale)
        , m_titleDescription(titleDescription)
    {
        setText(title);
        setAccessibleDescription(titleDescription);
    }

    double densityScale() const { return m_scale; }

    QSize sizeHint() const override
    {
        const QSize title = textSize(text(), QFont::Medium);
        const QSize description = m_titleDescription.isEmpty() ? QSize(0, 0) : textSize(m_titleDescription, QFont::Normal);
        // The width is 22 points for the indicator and its gap, then the title, 12 points, then
        // the description; the height is that of the tallest text and never below 16.
        return { 22 + title.width() + 12 + description.width(), std::max({ title.height(), description.height(), 16 }) };
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // The text is cleared so the style draws only the indicator; both texts are painted by
        // hand below in their own fonts and colours.
        option.text.clear();
        const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, this);
        // The indicator is square and centred vertically at the left edge.
        option.rect = QRect(0, (height() - indicator) / 2, indicator, indicator);
        style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter, this);

        const QSize title = textSize(text(), QFont::Medium);
        painter.setFont(systemFont(13, QFont::Medium));
        painter.setPen(Colors::labelColor().resolve());
        painter.drawText(QRect(22, (height() - title.height()) / 2 - 1, title.width() + 34, title.height() + 1),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
        if (m_titleDescription.isEmpty())
            return;
        const QSize description = textSize(m_titleDescription, QFont::Normal);
        painter.setFont(systemFont(13));
        painter.setPen(Colors::secondaryLabelColor().resolve());
        const int left = 22 + title.width() + 12;
        // The description takes whatever width is left after the title and is elided at the right
        // rather than clipped when room runs short.
        painter.drawText(QRect(left, (height() - description.height()) / 2 - 1, std::max(0, width() - left), description.height() + 1),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
            QFontMetrics(painter.font()).elidedText(m_titleDescription, Qt::ElideRight, std::max(0, width() - left)));
    }

private:
    static QSize textSize(const QString& text, QFont::Weight weight)
    {
        // Measurement and painting both use the 13-point system font, so sizeHint matches what
        // paintEvent draws.
        const QFontMetricsF metrics(systemFont(13, weight));
        return { static_cast<int>(std::ceil(metrics.horizontalAdvance(text))), static_cast<int>(std::ceil(metrics.height())) };
    }

    double m_scale;
    QString m_titleDescription;
};

} // namespace

DensitySelectionViewController::DensitySelectionViewController(
    std::shared_ptr<Quendle::Barrel> barrel, std::optional<DensitySourceApplication> source, QWidget* parent)
    : QWidget(parent)
    , m_barrel(std::move(barrel))
    , m_source(source)
{
    setObjectName(QStringLiteral("densitySelection"));
    // Without a barrel the kind is none, the scale starts at 1, and the Android layout is not
    // used.
    const std::optional<Quendle::Barrel::Kind> kind = m_barrel ? m_barrel->kind : std::nullopt;
    // A barrel without platform gets the base scales rather than no sheet at all.
    m_choices = densityChoices(kind);
    m_selectedDensityScale = m_barrel ? initialDensityScale(*m_barrel) : 1;
    const DensityLayout spacing = densityLayout(kind == Quendle::Barrel::Kind::android);
    m_selectedBottomInset = spacing.selectedBottomInset;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(49, 29, 49, 10);
    layout->setSpacing(spacing.stackViewSpacing);

    m_informationLabel = makeLabel(systemFont(13), Colors::labelColor(), this);
    m_informationLabel->setObjectName(QStringLiteral("densityInformation"));
    m_informationLabel->setWordWrap(true);
    m_informationLabel->setAlignment(Qt::AlignHCenter);
    m_informationLabel->setAttributedText(densityInformationText(m_barrel.get(), source, systemFont(13)));
    // The label's wrapped height is reserved at the sheet's 540-point width less the two 49-point
    // margins, i.e. 442 points, so the layout does not squeeze it.
    m_informationLabel->setMinimumHeight(m_informationLabel->heightForWidth(540 - 2 * 49));
    layout->addWidget(m_informationLabel);

    auto* list = new QVBoxLayout;
    list->setSpacing(spacing.contentStackViewSpacing);
    const QString unit = densityGuideUnit(kind);
    const QString logo = densityLogoImage(source);
    // Smallest scale first, whatever order the platform's list has.
    std::vector<DensityChoice> ordered = m_choices;
    // stable_sort keeps choices of equal scale in the platform's order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const DensityChoice& a, const DensityChoice& b) { return a.scale < b.scale; });
    for (const DensityChoice& choice : ordered) {
        auto* stack = new QWidget(this);
        stack->setObjectName(QStringLiteral("densityStack-") + choice.title);
        auto* stackLayout = new QVBoxLayout(stack);
        stackLayout->setContentsMargins(0, 0, 0, 0);
        stackLayout->setSpacing(spacing.densityStackViewSpacing);
        auto* radio = new DensityRadioButton(choice.scale, choice.title, choice.description, stack);
        radio->setObjectName(QStringLiteral("density-") + choice.title);
        radio->setAutoExclusive(true);
        connect(radio, &QRadioButton::clicked, this, [this, scale = choice.scale] { selectDensityScale(scale); });
        auto* description = new DensityDescriptionView(unit, logo, choice.scale, stack);
        // The Android picture is shorter, 84 instead of 96 points, which helps its five choices
        // fit.
        description->setFixedHeight(kind == Quendle::Barrel::Kind::android ? 84 : 96);
        stackLayout->addWidget(radio, 0, Qt::AlignLeft);
        stackLayout->addWidget(description);
        list->addWidget(stack);
        // The maps are keyed by the exact scale; a later choice with the same scale replaces the
        // earlier one's entries, though both stacks stay in the layout.
        m_radioButtons.insert(choice.scale, radio);
        m_descriptionViews.insert(choice.scale, description);
        m_stacks.insert(choice.scale, stack);
    }
    layout->addLayout(list);
    layout->addStretch(1);
    // Applies the initial scale; no signal is sent for it.
    updateSelection();
}

void DensitySelectionViewController::selectDensityScale(double scale)
{
    // Choosing the already selected scale again, for example by a second click on the checked
    // radio, neither refreshes the view nor emits.
    if (scale == m_selectedDensityScale)
        return;
    m_selectedDensityScale = scale;
    updateSelection();
    Q_EMIT selectedDensityScaleChanged(scale);
}

int DensitySelectionViewController::stackBottomInset(double scale) const
{
    QWidget* stack = m_stacks.value(scale);
    // A scale with no stack gives 0.
    return stack ? stack->layout()->contentsMargins().bottom() : 0;
}

void DensitySelectionViewController::updateSelection()
{
    // A scale the platform does not offer leaves every choice off.
    for (QRadioButton* radio : std::as_const(m_radioButtons)) {
        // A checked auto-exclusive radio button ignores setChecked(false), so exclusivity is
        // dropped while unchecking and restored afterwards.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    for (DensityDescriptionView* view : std::as_const(m_descriptionViews))
        view->hide();
    for (QWidget* stack : std::as_const(m_stacks))
        stack->layout()->setContentsMargins(0, 0, 0, 0);
    // QMap::value gives null for a missing key, and these checks skip it.
    if (QRadioButton* radio = m_radioButtons.value(m_selectedDensityScale))
        radio->setChecked(true);
    if (DensityDescriptionView* view = m_descriptionViews.value(m_selectedDensityScale))
        view->show();
    if (QWidget* stack = m_stacks.value(m_selectedDensityScale))
        stack->layout()->setContentsMargins(0, 0, 0, m_selectedBottomInset);
}

} // namespace Moxary
