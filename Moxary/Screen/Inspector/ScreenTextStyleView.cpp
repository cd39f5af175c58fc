/*
 * Builds the box for one text style of a layer: a heading with a sample and colour bar, the
 * styleguide row, a property row for each value the style sets, and a colour row. configure stores
 * the inputs and reloadRows deletes every row and builds all of them again, so nothing is updated
 * in place. The styleguide row's signals are forwarded as this view's own. Hovering the box tells
 * the styleguide and colour rows to show their buttons and reports the hovered style. Values are
 * formatted with units chosen from the barrel's kind, density and REM settings.
 */
#include "ScreenTextStyleView.h"

#include "InspectorColorView.h"
#include "InspectorPropertyView.h"
#include "InspectorUnits.h"
#include "ScreenTextStyleStyleguideView.h"

#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Styles/TextStyle+Descriptions.h>
#include <Moxary/Foundation/AttributedString.h>
#include <Moxary/Foundation/NumberFormat.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Barrel.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/REMPreferences.h>
#include <Quendle/Styleguide.h>
#include <Quendle/TextStyle.h>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Upper-cases only the first character: "titlecase" becomes "Titlecase", and an empty word stays
// empty.
QString capitalised(const QString& word)
{
    return word.left(1).toUpper() + word.mid(1);
}

// The 18 × 4 bar in the colour that marks the style's ranges in the text.
class ColorBar : public QWidget
{
public:
    explicit ColorBar(const ColorRef& color)
        : m_color(color)
    {
        setObjectName(QStringLiteral("colorBar"));
        setFixedSize(ptSize(18, 4));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color.resolve());
        painter.drawRoundedRect(rect(), pt(2.5), pt(2.5));
    }

private:
    // Resolved on each paint.
    ColorRef m_color;
};

} // namespace

ScreenTextStyleView::ScreenTextStyleView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("screenTextStyle"));
    // A fixed vertical policy makes the box exactly as tall as its rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void ScreenTextStyleView::configure(RangedTextStyleViewModel model, std::shared_ptr<Quendle::Barrel> barrel,
    std::shared_ptr<Quendle::Barrel> textStyleBarrel, bool isEditable, const std::optional<QString>& restriction,
    const std::optional<BoundVariable>& colorVariable)
{
    m_colorVariable = colorVariable;
    m_model = std::move(model);
    m_barrel = std::move(barrel);
    m_textStyleBarrel = std::move(textStyleBarrel);
    m_isEditable = isEditable;
    m_restriction = restriction;
    // Every call rebuilds all rows.
    reloadRows();
}

void ScreenTextStyleView::addRow(QWidget* row)
{
    m_layout->addWidget(row);
}

void ScreenTextStyleView::reloadRows()
{
    // takeAt(0) empties the layout item by item; deleting each widget also destroys the old
    // styleguide and colour rows, whose pointers are cleared next.
    while (auto* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_colorView = nullptr;
    m_headingLabel = nullptr;
    m_styleguideView = nullptr;
    // Without these the box stays empty.
    if (!m_model || !m_barrel || !m_textStyleBarrel || !m_model->textStyle())
        return;
    const auto& style = *m_model->textStyle();
    const auto& controller = m_barrelController ? *m_barrelController : BarrelController::shared();

    // REM preferences inherited from ancestors win; the barrel's own are used only when none are
    // inherited.
    auto remPreferences = inheritedREMPreferences(*m_barrel, controller);
    if (!remPreferences)
        remPreferences = m_barrel->remPreferences;
    auto units = InspectorUnits::make(m_barrel->kind, m_textStyleBarrel->densityScale,
        remPreferences && remPreferences->shouldUseForFontSizes(), remFontSize(*m_barrel, controller));
    // Text sizes on Android are scale-independent pixels.
    if (units.platformUnit == QStringLiteral("dp"))
        units.platformUnit = QStringLiteral("sp");

    // Heading: "Typeface: “sample" with the style's colour bar, or plain "Typeface".
    auto* heading = new QWidget;
    heading->setFixedHeight(ptInt(28));
    auto* headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(ptInt(12), 0, ptInt(12), 0);
    headingLayout->setSpacing(0);
    m_headingLabel = makeLabel(systemFont(13), Colors::labelColor());
    m_headingLabel->setObjectName(QStringLiteral("heading"));
    // The closing quotation mark follows the sample and stays while the sample truncates.
    m_headingLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    headingLayout->addWidget(m_headingLabel);
    // The sample form needs both a title and a colour.
    if (m_model->title() && m_model->color()) {
        m_headingLabel->setPlainText(QStringLiteral("Typeface: “") + *m_model->title());
        auto* quote = makeLabel(systemFont(13), Colors::labelColor());
        quote->setPlainText(QStringLiteral("”"));
        headingLayout->addWidget(quote);
        // The stretch pushes the colour bar to the right edge.
        headingLayout->addStretch(1);
        headingLayout->addSpacing(ptInt(10));
        headingLayout->addWidget(new ColorBar(*m_model->color()), 0, Qt::AlignVCenter);
    } else {
        m_headingLabel->setPlainText(QStringLiteral("Typeface"));
        headingLayout->addStretch(1);
    }
    addRow(heading);

    // The matching text style of the barrel, or the offer to add this one.
    m_styleguideView = new ScreenTextStyleStyleguideView;
    // The five signals are forwarded so owners connect to this box, which outlives its rebuilt
    // rows.
    connect(m_styleguideView, &ScreenTextStyleStyleguideView::addTextStyleRequested, this,
        &ScreenTextStyleView::addTextStyleRequested);
    connect(m_styleguideView, &ScreenTextStyleStyleguideView::removeTextStyleRequested, this,
        &ScreenTextStyleView::removeTextStyleRequested);
    connect(m_styleguideView, &ScreenTextStyleStyleguideView::renameTextStyleRequested, this,
        &ScreenTextStyleView::renameTextStyleRequested);
    connect(m_styleguideView, &ScreenTextStyleStyleguideView::showTextStyleRequested, this,
        &ScreenTextStyleView::showTextStyleRequested);
    connect(m_styleguideView, &ScreenTextStyleStyleguideView::restrictionExplained, this,
        &ScreenTextStyleView::restrictionExplained);
    // The row gets the same controller, so its match and this box's units use one barrel
    // hierarchy.
    m_styleguideView->configure(*m_model, m_barrel, m_textStyleBarrel, m_isEditable, m_restriction, m_barrelController);
    // The rebuilt row gets the current hover, since a rebuild while the pointer is over the box
    // brings no new enter event.
    m_styleguideView->setFocused(underMouse());
    addRow(m_styleguideView);

    auto property = [this](const QString& title, const QString& value) {
        auto* row = new InspectorPropertyView(title, value);
        row->setObjectName(QStringLiteral("property") + title);
        return row;
    };
    addRow(property(QStringLiteral("Size"), units.measured(style.fontSize())));

    // Left alignment, like none, adds no row.
    std::optional<QString> align;
    if (const auto alignment = style.alignment()) {
        switch (*alignment) {
        case Quendle::TextStyle::Alignment::center: align = QStringLiteral("Center"); break;
        case Quendle::TextStyle::Alignment::right: align = QStringLiteral("Right"); break;
        case Quendle::TextStyle::Alignment::justify: align = QStringLiteral("Justify"); break;
        case Quendle::TextStyle::Alignment::left: break;
        }
    }
    std::optional<QString> verticalAlign;
    if (style.verticalAlignment() == Quendle::TextStyle::VerticalAlignment::center)
        verticalAlign = QStringLiteral("Center");
    else if (style.verticalAlignment() == Quendle::TextStyle::VerticalAlignment::bottom)
        verticalAlign = QStringLiteral("Bottom");
    // With both set they share one row in two equal halves.
    if (align && verticalAlign) {
        auto* pair = new QWidget;
        auto* pairLayout = new QHBoxLayout(pair);
        pairLayout->setContentsMargins(0, 0, 0, 0);
        pairLayout->setSpacing(0);
        pairLayout->addWidget(property(QStringLiteral("Align"), *align), 1);
        pairLayout->addWidget(property(QStringLiteral("Vertical Align"), *verticalAlign), 1);
        addRow(pair);
    } else if (align) {
        addRow(property(QStringLiteral("Align"), *align));
    } else if (verticalAlign) {
        addRow(property(QStringLiteral("Vertical Align"), *verticalAlign));
    }

    // A style without axes gives an empty list.
    for (const auto& axis : variationAxes(style).value_or(std::vector<VariationAxis> {})) {
        // Label and tag, or the tag alone; for example label "Weight" and tag "wght" give "Weight
        // wght".
        const QString title = axis.label ? *axis.label + QLatin1Char(' ') + axis.tag : axis.tag;
        auto* row = property(title, NumberFormatting::format(axis.value, NumberFormat::upToTwoDecimals));
        // The four-letter tag is set apart in a monospaced face beside the axis's name.
        QFont tagFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The fixed face takes the 13-point system font's pixel size and normal weight, so the tag
        // matches the label beside it.
        tagFont.setPixelSize(systemFont(13).pixelSize());
        tagFont.setWeight(QFont::Normal);
        AttributedString attributedTitle;
        if (axis.label)
            attributedTitle.append(AttributedString(*axis.label + QLatin1Char(' '), { .font = systemFont(13) }));
        attributedTitle.append(AttributedString(axis.tag, { .font = tagFont }));
        attributedTitle.append(AttributedString(QStringLiteral(":"), { .font = systemFont(13) }));
        // The attributed title replaces the plain one the row was made with.
        row->titleLabel()->setAttributedText(attributedTitle);
        addRow(row);
    }
    if (const auto lineHeight = style.lineHeight())
        addRow(property(QStringLiteral("Line height"), units.measured(*lineHeight)));
    if (const auto spacing = style.letterSpacing())
        addRow(property(QStringLiteral("Letter spacing"),
            NumberFormatting::format(*spacing * units.densityFactor, NumberFormat::oneToTwoDecimals) + units.platformUnit));
    if (const auto decoration = style.textDecoration()) {
        // Underline wins when both are set.
        if (decoration->isUnderline.value_or(false))
            addRow(property(QStringLiteral("Decoration"), QStringLiteral("Underline")));
        else if (decoration->isStrikethrough.value_or(false))
            addRow(property(QStringLiteral("Decoration"), QStringLiteral("Strikethrough")));
    }
    if (const auto transform = style.textTransform()) {
        const char* words[] = { "uppercase", "lowercase", "titlecase" };
        // The transform's enum value indexes this table, so index 0 gives "Uppercase".
        addRow(property(QStringLiteral("Transform"), capitalised(QString::fromLatin1(words[int(*transform)]))));
    }
    const std::pair<const char*, std::optional<double>> spacings[] = {
        { "Paragraph Spacing", style.paragraphSpacing() },
        { "Paragraph Indent", style.paragraphIndent() },
        { "List Spacing", style.listSpacing() },
    };
    for (const auto& [title, value] : spacings) {
        // Unset and zero spacings both add no row.
        if (value && *value != 0)
            addRow(property(QString::fromLatin1(title), units.length(*value)));
    }

    if (style.color()) {
        m_colorView = new InspectorColorView(true, m_colorVariable);
        m_colorView->setBarrelController(m_barrelController);
        m_colorView->configure(style.color(), m_barrel, m_isEditable, m_restriction);
        m_colorView->setFocused(underMouse());
        addRow(m_colorView);
        // Emitted on every rebuild that makes a colour row, since the earlier one was deleted.
        Q_EMIT colorViewCreated(m_colorView);
    }
}

std::shared_ptr<Quendle::BarrelTextStyle> ScreenTextStyleView::matchedTextStyle() const
{
    // Null before a rebuild has made the styleguide row, or when the box is empty.
    return m_styleguideView ? m_styleguideView->conformingTextStyle().textStyle : nullptr;
}

Button* ScreenTextStyleView::styleguideButton() const
{
    return m_styleguideView ? m_styleguideView->button() : nullptr;
}

void ScreenTextStyleView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (m_styleguideView)
        m_styleguideView->setFocused(true);
    if (m_colorView)
        m_colorView->setFocused(true);
    if (m_model)
        Q_EMIT hovered(m_model->textStyle());
}

void ScreenTextStyleView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_styleguideView)
        m_styleguideView->setFocused(false);
    if (m_colorView)
        m_colorView->setFocused(false);
    Q_EMIT hovered(nullptr);
}

} // namespace Moxary
