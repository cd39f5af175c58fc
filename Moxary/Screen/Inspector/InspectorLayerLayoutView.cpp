/*
 * Builds the auto-layout inspector section. The static preview() turns a layout's distribution,
 * direction and item alignment into rectangles in a 96 × 96 square. The private LayoutPreview
 * paints those rectangles and reports hover over the padding ring or a gap through the owner's two
 * signals. The constructor stacks that preview and the axis rows above one property row per
 * spacing. spacingText formats each spacing in the barrel's unit or in rem, adds the names of
 * matching spacing tokens, and maps the values -1, -2 and -3 to nothing, "mixed" and "auto".
 */
#include "InspectorLayerLayoutView.h"

#include "InspectorPropertyView.h"
#include "InspectorUnits.h"

#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/NumberFormat.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Quendle/Barrel.h>
#include <Quendle/Layout.h>
#include <Quendle/REMPreferences.h>
#include <Quendle/Snapshot.h>
#include <Quendle/SpacingToken.h>
#include <Quendle/VariableReference.h>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <tuple>

namespace Moxary {

namespace {

using Alignment = Quendle::Layout::Alignment;
using Distribution = Quendle::Layout::Distribution;

// The orange tints the padding ring and its cross lines; the teal fills the gaps.
const QColor highlightOrange(238, 103, 35);
const QColor gapTeal(13, 207, 218);

// Content insets along the main axis as (start, end): the side the items are pushed toward gets 8
// and the other 24. Center leaves 16 on each side, and spaceBetween leaves 8 on each side so the
// gaps fill the length. For max, the content runs from 24 to 96 − 8 = 88.
std::pair<qreal, qreal> mainInsets(Distribution distribution)
{
    switch (distribution) {
    case Distribution::center: return { 16, 16 };
    case Distribution::max: return { 24, 8 };
    case Distribution::min: return { 8, 24 };
    case Distribution::spaceBetween: return { 8, 8 };
    }
    // Reached only for a value outside the four cases; it falls back to the centred insets.
    return { 16, 16 };
}

// Same scheme on the cross axis. Stretch keeps 8 on both sides, and center, inherit (mixed) and an
// absent alignment all end with 16 on each side.
std::pair<qreal, qreal> crossInsets(std::optional<Alignment> alignment)
{
    switch (alignment.value_or(Alignment::inherit)) {
    case Alignment::max: return { 24, 8 };
    case Alignment::min: return { 8, 24 };
    case Alignment::stretch: return { 8, 8 };
    case Alignment::center:
    case Alignment::inherit: break;
    }
    return { 16, 16 };
}

// Paints one Preview that it holds by value and follows the mouse, so that hovering the ring or a
// gap reaches the owner's signals. It is created with no parent and joins the owner's widget tree
// when it is added to the layout.
class LayoutPreview : public QWidget
{
public:
    LayoutPreview(InspectorLayerLayoutView::Preview preview, InspectorLayerLayoutView* owner)
        : m_preview(std::move(preview))
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("layoutPreview"));
        setFixedSize(ptSize(96, 96));
        // Mouse tracking delivers move events without a pressed button, which hover() needs.
        setMouseTracking(true);
    }

    bool paddingHovered() const { return m_padding; }
    bool gapsHovered() const { return m_gaps; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override { hover(event->position()); }
    // Leaving passes no point, so both highlights turn off.
    void leaveEvent(QEvent*) override { hover(std::nullopt); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor background = Colors::backgroundColor().resolve();
        painter.fillRect(rect(), background);
        // The orange wash covers the whole square. The content fill below paints over its inner
        // part, so only the padding ring stays tinted: 0.2 alpha at rest and 0.4 while hovered.
        QColor ring = highlightOrange;
        ring.setAlphaF(m_padding ? 0.4f : 0.2f);
        painter.fillRect(rect(), ring);
        if (m_padding) {
            painter.setPen(QPen(highlightOrange, 2));
            painter.drawLine(QPointF(width() / 2.0, 0), QPointF(width() / 2.0, height()));
            painter.drawLine(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
        }
        // With items, the content is cleared to the background so the grey items stand out.
        // Without items (no distribution), the whole content becomes one grey block.
        const bool hasItems = !m_preview.items.empty();
        painter.fillRect(m_preview.content, hasItems ? background : Colors::secondaryLabelColor().resolve());
        for (const auto& item : m_preview.items)
            painter.fillRect(item, Colors::secondaryLabelColor().resolve());
        // The gap alpha is 0.4 at rest and 0.6 hovered on a dark background, and 0.2 and 0.4 on a
        // light one.
        const bool dark = Colors::backgroundColor().resolve().lightness() < 128;
        for (const auto& gap : m_preview.gaps) {
            QColor fill = gapTeal;
            fill.setAlphaF(dark ? (m_gaps ? 0.6f : 0.4f) : (m_gaps ? 0.4f : 0.2f));
            painter.fillRect(gap, fill);
            if (m_gaps) {
                painter.setPen(QPen(gapTeal, 2));
                // A gap wider than tall lies between stacked items in a column, so its marker runs
                // top to bottom through its centre. Otherwise the marker runs left to right.
                if (gap.width() > gap.height())
                    painter.drawLine(QPointF(gap.center().x(), gap.top()), QPointF(gap.center().x(), gap.bottom()));
                else
                    painter.drawLine(QPointF(gap.left(), gap.center().y()), QPointF(gap.right(), gap.center().y()));
            }
        }
    }

private:
    // Recomputes both flags from the point: gaps is set when the point is inside any gap rect, and
    // padding is set when it is outside the content rect. A signal goes out only when its flag
    // changes, but every call repaints.
    void hover(std::optional<QPointF> point)
    {
        bool gaps = false;
        for (const auto& gap : m_preview.gaps)
            gaps = gaps || (point && gap.contains(*point));
        const bool padding = point && !m_preview.content.contains(*point);
        if (padding != m_padding) {
            m_padding = padding;
            Q_EMIT m_owner->paddingHighlighted(padding);
        }
        if (gaps != m_gaps) {
            m_gaps = gaps;
            Q_EMIT m_owner->gapsHighlighted(gaps);
        }
        update();
    }

    InspectorLayerLayoutView::Preview m_preview;
    InspectorLayerLayoutView* m_owner;
    bool m_padding = false;
    bool m_gaps = false;
};

// spaceBetween is worded "space evenly"; the empty string is only reached for a value outside the
// four cases.
QString axisWord(Distribution distribution)
{
    switch (distribution) {
    case Distribution::center: return QStringLiteral("center");
    case Distribution::max: return QStringLiteral("end");
    case Distribution::min: return QStringLiteral("start");
    case Distribution::spaceBetween: return QStringLiteral("space evenly");
    }
    return {};
}

// Inherit and an absent alignment both read "mixed".
QString crossWord(std::optional<Alignment> alignment)
{
    switch (alignment.value_or(Alignment::inherit)) {
    case Alignment::center: return QStringLiteral("center");
    case Alignment::max: return QStringLiteral("end");
    case Alignment::min: return QStringLiteral("start");
    case Alignment::stretch: return QStringLiteral("stretch");
    case Alignment::inherit: break;
    }
    return QStringLiteral("mixed");
}

} // namespace

InspectorLayerLayoutView::Preview InspectorLayerLayoutView::preview(const Quendle::Layout& layout)
{
    Preview preview;
    // Without a distribution there are no items or gaps, only a centred 64-square content.
    if (!layout.distribution) {
        preview.content = QRectF(16, 16, 64, 64);
        return preview;
    }
    // Column is the only vertical direction. Example: a row with min distribution and center
    // alignment gets main (8, 24) and cross (16, 16), so the content spans (8, 16) to (72, 80).
    const bool vertical = layout.direction == Quendle::Layout::Direction::column;
    const auto [mainStart, mainEnd] = mainInsets(*layout.distribution);
    const auto [crossStart, crossEnd] = crossInsets(layout.itemAlignment);
    const QRectF content = vertical ? QRectF(QPointF(crossStart, mainStart), QPointF(96 - crossEnd, 96 - mainEnd))
                                    : QRectF(QPointF(mainStart, crossStart), QPointF(96 - mainEnd, 96 - crossEnd));
    preview.content = content;

    // Along the main axis: item, gap, item (centred), gap, item; 16 thick each.
    const qreal length = vertical ? content.height() : content.width();
    // Three items of 16 leave length − 48 for the two gaps; a 64 length gives gaps of 8. The
    // result is clamped at 0 if the insets leave less than 48.
    const qreal gap = std::max<qreal>(0, (length - 3 * 16) / 2);
    const qreal crossLength = vertical ? content.width() : content.height();
    const bool stretch = layout.itemAlignment == Alignment::stretch;
    // The outer items get fixed cross lengths: 48 then 36 in a column, 36 then 48 in a row, each
    // capped by the content. Stretch makes them span the content.
    const qreal firstCross = stretch ? crossLength : std::min<qreal>(vertical ? 48 : 36, crossLength);
    const qreal thirdCross = stretch ? crossLength : std::min<qreal>(vertical ? 36 : 48, crossLength);
    const auto alignment = layout.itemAlignment.value_or(Alignment::inherit);
    // Where an item of a cross length sits: at the start, the end or the middle of the cross axis.
    auto crossOffset = [&](qreal itemCross, bool first) {
        switch (alignment) {
        case Alignment::max: return crossLength - itemCross;
        case Alignment::min: return qreal(0);
        case Alignment::inherit:
            // Mixed: the outer items go to opposite sides.
            return vertical ? (first ? qreal(0) : crossLength - itemCross) : (first ? crossLength - itemCross : qreal(0));
        case Alignment::center:
        case Alignment::stretch: break;
        }
        // Center and stretch centre the item. For stretch, itemCross equals crossLength, so the
        // offset is 0.
        return (crossLength - itemCross) / 2;
    };
    const qreal crosses[] = { firstCross, crossLength, thirdCross };
    qreal position = 0;
    // Items and gaps interleave. With length 64 and gap 8, items start at 0, 24 and 48 and gaps at
    // 16 and 40, so position ends at 64.
    for (int i = 0; i < 3; ++i) {
        // The middle item has no length of its own across and fills the content.
        const qreal cross = crosses[i];
        const qreal offset = i == 1 ? 0 : crossOffset(cross, i == 0);
        preview.items.push_back(vertical ? QRectF(content.left() + offset, content.top() + position, cross, 16)
                                         : QRectF(content.left() + position, content.top() + offset, 16, cross));
        position += 16;
        if (i < 2) {
            preview.gaps.push_back(vertical ? QRectF(content.left(), content.top() + position, content.width(), gap)
                                            : QRectF(content.left() + position, content.top(), gap, content.height()));
            position += gap;
        }
    }
    return preview;
}

// The negative sentinels are checked first: -1 gives none so the caller drops the row, -3 gives
// "auto" and -2 gives "mixed". Any other value is multiplied by the density factor. It is shown in
// rem with up to three decimals when a root size is known, and in the platform unit with one
// decimal otherwise.
std::optional<QString> InspectorLayerLayoutView::spacingText(
    double value, const Quendle::Barrel& barrel, const BarrelController& controller, QString* toolTip)
{
    if (value == -1)
        return std::nullopt;
    if (value == -3)
        return QStringLiteral("auto");
    if (value == -2)
        return QStringLiteral("mixed");
    // Inherited rem preferences win; the barrel's own preferences are only the fallback.
    auto preferences = inheritedREMPreferences(barrel, controller);
    if (!preferences)
        preferences = barrel.remPreferences;
    const auto units = InspectorUnits::make(barrel.kind, barrel.densityScale,
        preferences && preferences->shouldUseForMeasurements(), remFontSize(barrel, controller));
    const double scaled = value * units.densityFactor;
    QString text = units.remRootSize
        ? NumberFormatting::format(scaled / *units.remRootSize, NumberFormat::upToThreeDecimals) + QStringLiteral("rem")
        : NumberFormatting::format(scaled, NumberFormat::upToOneDecimal) + units.platformUnit;
    // Tokens are matched against the scaled value. One match appends " (name)". Several matches
    // append the first name and a count, as " (name, +2)", and the full list goes to the tool tip
    // when one is asked for.
    const auto tokens = spacingTokens(barrel, scaled, controller);
    if (tokens.size() == 1) {
        text += QStringLiteral(" (") + QString::fromStdString(tokens.front()->name()) + QLatin1Char(')');
    } else if (tokens.size() > 1) {
        text += QStringLiteral(" (") + QString::fromStdString(tokens.front()->name()) + QStringLiteral(", +")
            + QString::number(tokens.size() - 1) + QLatin1Char(')');
        if (toolTip) {
            QStringList names;
            for (const auto& token : tokens)
                names.append(QString::fromStdString(token->name()));
            *toolTip = names.join(QStringLiteral(", "));
        }
    }
    return text;
}

// The preview rectangles are computed once, here, from the layout passed in.
InspectorLayerLayoutView::InspectorLayerLayoutView(const Quendle::Layout& layout,
    std::shared_ptr<Quendle::Barrel> barrel, const BarrelController* barrelController, const Quendle::Snapshot* snapshot,
    QWidget* parent)
    : QWidget(parent)
    , m_preview(new LayoutPreview(preview(layout), this))
{
    setObjectName(QStringLiteral("inspectorLayerLayout"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without a controller, the shared one is used, so spacingText always has one.
    const auto& controller = barrelController ? *barrelController : BarrelController::shared();

    auto* top = new QWidget;
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(ptInt(12), ptInt(12), ptInt(12), ptInt(12));
    topLayout->setSpacing(0);
    topLayout->addWidget(m_preview, 0, Qt::AlignTop);
    auto* axes = new QVBoxLayout;
    axes->setSpacing(0);
    // The axis rows appear only with a distribution, in step with the preview, which draws no
    // items without one.
    if (layout.distribution) {
        axes->addWidget(new InspectorPropertyView(QStringLiteral("main axis"), axisWord(*layout.distribution)));
        axes->addWidget(new InspectorPropertyView(QStringLiteral("cross axis"), crossWord(layout.itemAlignment)));
    }
    axes->addStretch(1);
    topLayout->addLayout(axes, 1);

    auto* layoutColumn = new QVBoxLayout(this);
    layoutColumn->setContentsMargins(0, 0, 0, 0);
    layoutColumn->setSpacing(0);
    layoutColumn->addWidget(top);
    using Property = Quendle::VariableReference::Property;
    // This array fixes the row order: left, right, top, bottom, then gap. Each entry carries the
    // variable property its value may be bound to.
    const std::tuple<const char*, std::optional<double>, Property> rows[] = {
        { "Left", layout.padding.left, Property::paddingLeft },
        { "Right", layout.padding.right, Property::paddingRight },
        { "Top", layout.padding.top, Property::paddingTop },
        { "Bottom", layout.padding.bottom, Property::paddingBottom },
        { "Gap", layout.gap, Property::gap },
    };
    for (const auto& [title, value, property] : rows) {
        // Absent values are skipped. Without a barrel there are no spacing rows at all, since the
        // units come from it.
        if (!value || !barrel)
            continue;
        QString toolTip;
        const auto text = spacingText(*value, *barrel, controller, &toolTip);
        if (!text)
            continue;
        InspectorPropertyView::Options options;
        if (!toolTip.isEmpty())
            options.toolTip = toolTip;
        // Bound variables are looked up only when a snapshot is given.
        if (snapshot)
            options.variable = boundVariable(*snapshot, layout.variableReferences, { property });
        auto* row = new InspectorPropertyView(QString::fromLatin1(title), *text, options);
        // Object names come out as "spacingLeft" through "spacingGap".
        row->setObjectName(QStringLiteral("spacing") + QString::fromLatin1(title));
        layoutColumn->addWidget(row);
    }
}

} // namespace Moxary
