/*
 * Shows a gradient as one colour row per stop, with a painted bar and one dot per stop laid over
 * the rows. configure() rebuilds everything from the stop list and keeps three parallel vectors
 * (rows, dots and positions) aligned by index. placeStopViews() positions the bar and dots after
 * every configure and resize. The event filter on each row maps hover to the dot at the same
 * index, which animates its size and reveals its position. The bar and dots are children of this
 * widget rather than of the rows' layout, so they float above the rows.
 */
#include "InspectorGradientView.h"

#include <Moxary/Foundation/NumberFormat.h>
#include <Moxary/Screen/Inspector/InspectorColorView.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <Quendle/Color.h>
#include <Quendle/Gradient.h>

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace Moxary {

namespace {

QColor stopColor(const std::shared_ptr<Quendle::Color>& color)
{
    // A missing colour gives a transparent stop instead of dropping it, so the stop keeps its slot
    // on the bar.
    if (!color)
        return Qt::transparent;
    QColor result;
    // Each channel is clamped into 0..1 so setRgbF always receives values in its range.
    result.setRgbF(float(std::clamp(color->red() / 255, 0.0, 1.0)), float(std::clamp(color->green() / 255, 0.0, 1.0)),
        float(std::clamp(color->blue() / 255, 0.0, 1.0)), float(std::clamp(color->alpha(), 0.0, 1.0)));
    return result;
}

constexpr qreal barWidth = 24;

} // namespace

// The preview: the stops top to bottom over the transparency texture, with a light centre line
// that the dots sit on.
class InspectorGradientView::Bar : public QWidget
{
public:
    explicit Bar(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("gradientBar"));
        setFixedWidth(ptInt(barWidth));
    }

    std::vector<std::pair<double, QColor>> stops;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), pt(3), pt(3));
        // Clipping to the rounded shape keeps the texture and the gradient inside the corners.
        painter.setClipPath(shape);
        painter.fillRect(rect(), QBrush(AppImages::pixmap(QStringLiteral("textureColor"), AppImages::naturalSize(QStringLiteral("textureColor")))));
        if (!stops.empty()) {
            // Stop positions map onto the widget's full height. Positions outside 0..1 are clamped
            // because setColorAt takes only that range.
            QLinearGradient fill(QPointF(0, 0), QPointF(0, height()));
            for (const auto& [position, color] : stops)
                fill.setColorAt(std::clamp(position, 0.0, 1.0), color);
            painter.fillPath(shape, fill);
        }
        painter.strokePath(shape, QPen(Colors::separatorColor().resolve(), 2));
        // A 2-point line of roughly 30% white runs down the middle, and the dots' centres line up
        // on it.
        painter.fillRect(QRectF((width() - pt(2)) / 2, 0, pt(2), height()), QColor(255, 255, 255, 77));
    }
};

// One stop on the bar: a ringed dot in the stop's colour and, while its row is hovered, the
// position in a small label beside it.
class InspectorGradientView::StopView : public QWidget
{
public:
    StopView(const QColor& color, const std::optional<QString>& positionText, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        setObjectName(QStringLiteral("gradientStop"));
        // The dot lets the mouse through, so hovering over it still reaches the row underneath,
        // whose Enter and Leave drive the focus.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setProperty("positionText", positionText ? QVariant(*positionText) : QVariant());
        setProperty("focused", false);
        setProperty("dotScale", 1.0);
        // The 45 by 18 points hold the dot at the left and the 30-wide label box that starts 15
        // points in.
        resize(ptSize(45, 18));
    }

    void setFocused(bool focused)
    {
        setProperty("focused", focused);
        // A new bounce starts from where the running one is.
        const qreal from = property("dotScale").toReal();
        const qreal to = focused ? 1.5 : 1.0;
        // Deleting the previous animation stops it, so two bounces never write dotScale at once.
        delete m_bounce;
        m_bounce = new QVariantAnimation(this);
        m_bounce->setStartValue(from);
        m_bounce->setEndValue(to);
        m_bounce->setDuration(Motion::durationMs(300));
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
        m_bounce->setEasingCurve(curve);
        connect(m_bounce, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            setProperty("dotScale", value.toReal());
            update();
        });
        // With a zero duration the scale jumps straight to its end value and the animation is
        // never started.
        if (m_bounce->duration() == 0) {
            setProperty("dotScale", to);
            update();
        } else {
            m_bounce->start();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal scale = property("dotScale").toReal();
        // The dot's centre sits 6 points in and halfway down, so placeStopViews' offset of
        // barWidth/2 - 6 lands it on the bar's 12-point centre line.
        const QPointF centre(pt(3) + pt(3), height() / 2.0);
        const qreal radius = pt(3) * scale;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, radius, radius);
        painter.setBrush(m_color);
        // The inner disc is one scaled point smaller, which leaves a white ring. At scale 1.5 the
        // outer radius is 4.5 points and the coloured radius 3.
        painter.drawEllipse(centre, radius - pt(1) * scale, radius - pt(1) * scale);
        const QVariant text = property("positionText");
        // The label shows only while the dot is focused and only for positions strictly between 0
        // and 1.
        if (!property("focused").toBool() || !text.isValid())
            return;
        const QRectF box(pt(15), 0, pt(30), pt(18));
        painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.95f));
        painter.drawRoundedRect(box, pt(2), pt(2));
        painter.setPen(QColor(238, 103, 35));
        painter.setFont(systemFont(12, QFont::Bold));
        painter.drawText(box, Qt::AlignCenter, text.toString());
    }

private:
    QColor m_color;
    QVariantAnimation* m_bounce = nullptr;
};

InspectorGradientView::InspectorGradientView(QWidget* parent)
    : QWidget(parent)
    , m_rows(new QWidget(this))
{
    setObjectName(QStringLiteral("inspectorGradient"));
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_rows);
    // The bar lies above the rows, whose swatches it stands in for.
    m_bar = new Bar(this);
    m_bar->raise();
}

InspectorGradientView::~InspectorGradientView() = default;

QWidget* InspectorGradientView::gradientBar() const
{
    return m_bar;
}

qreal InspectorGradientView::barLength(int stopCount)
{
    if (stopCount <= 0)
        return 0;
    // Each stop gets a 24-point swatch, with 16 points between neighbours. Three stops give 72 +
    // 32 = 104.
    return 24.0 * stopCount + 16.0 * (stopCount - 1);
}

std::optional<QString> InspectorGradientView::positionString(double position)
{
    // The negated test makes NaN give none as well. Positions 0 and 1 give none, while 0.25 is
    // formatted with one or two decimals.
    if (!(position > 0 && position < 1))
        return std::nullopt;
    return NumberFormatting::format(position, NumberFormat::oneToTwoDecimals);
}

void InspectorGradientView::configure(const std::shared_ptr<Quendle::Gradient>& gradient,
    const std::shared_ptr<Quendle::Barrel>& barrel, bool isEditable, const std::optional<QString>& restriction,
    const BarrelController* barrelController)
{
    // The old rows and dots are deleted first, so configure can be called repeatedly. A null
    // gradient leaves the view empty.
    for (auto* row : m_colorViews)
        delete row;
    m_colorViews.clear();
    for (auto* stop : m_stopViews)
        delete stop;
    m_stopViews.clear();
    m_positions.clear();
    m_bar->stops.clear();
    if (!gradient)
        return;
    // Rows, dots and the bar keep the order of the stop list; positions are not sorted.
    for (const auto& stop : gradient->stops) {
        // A null stop is skipped entirely, so rows, dots and positions stay aligned by index.
        if (!stop)
            continue;
        auto* row = new InspectorColorView(false);
        row->setBarrelController(barrelController);
        row->configure(stop->color, barrel, isEditable, restriction);
        // Each row's Enter and Leave come to eventFilter here, which focuses the matching dot.
        row->installEventFilter(this);
        m_rows->layout()->addWidget(row);
        m_colorViews.push_back(row);
        m_bar->stops.emplace_back(stop->position, stopColor(stop->color));
        m_positions.push_back(stop->position);
        auto* view = new StopView(stopColor(stop->color), positionString(stop->position), this);
        m_stopViews.push_back(view);
    }
    placeStopViews();
    m_bar->update();
}

void InspectorGradientView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeStopViews();
}

void InspectorGradientView::placeStopViews()
{
    m_bar->setGeometry(ptInt(12), ptInt(8), ptInt(barWidth), std::max(0, height() - ptInt(16)));
    // The bar is raised again after being placed so it stays above the rows.
    m_bar->raise();
    const qreal length = barLength(int(m_bar->stops.size()));
    for (size_t index = 0; index < m_stopViews.size(); ++index) {
        auto* view = m_stopViews[index];
        // The 9 is half of the dot view's 18-point height, which centres the dot on its spot. With
        // a length of 104 and a position of 0.5, the view's top is 43 points below the bar's top.
        const qreal top = std::floor(length * m_positions[index]) - 9;
        view->move(m_bar->x() + ptInt(barWidth / 2 - 6), m_bar->y() + ptInt(top));
        view->raise();
    }
}

bool InspectorGradientView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        if (auto* row = qobject_cast<InspectorColorView*>(watched))
            setRowFocused(row, event->type() == QEvent::Enter);
    }
    // The event passes on unchanged, because the filter only observes.
    return QWidget::eventFilter(watched, event);
}

void InspectorGradientView::setRowFocused(InspectorColorView* row, bool focused)
{
    const auto found = std::find(m_colorViews.begin(), m_colorViews.end(), row);
    const auto index = size_t(found - m_colorViews.begin());
    // A row this view does not hold, or one without a matching dot, is ignored.
    if (found == m_colorViews.end() || index >= m_stopViews.size())
        return;
    static_cast<StopView*>(m_stopViews[index])->setFocused(focused);
}

} // namespace Moxary
