/*
 * Builds a selectable platform tile. A full-size Button sits at the back of a StackAll stack and
 * takes the clicks, while a mouse-transparent column on top holds the platform's name, an outline
 * picture and the detail text. The constructor refuses macOS with qFatal; other kinds are drawn by
 * KindPicture and described by detailText. setSelected swaps the button background and the colours
 * of the texts and picture through applyColors, and setOptionEnabled gates both the button and the
 * didSelect callback. The owning sheet keeps the selection state: a click only calls didSelect and
 * never selects the tile itself.
 */
#include "BarrelKindView.h"

#include <Moxary/Dashboard/Common/CreateSheetRules.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/OverlayTextField.h>

#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Moxary {

namespace {

using Kind = Quendle::Barrel::Kind;

// The platform's picture, drawn as outlines in one colour so that it follows the selection like
// the texts do.
class KindPicture : public QWidget
{
public:
    KindPicture(Kind kind, QWidget* parent)
        : QWidget(parent)
        , m_kind(kind)
    {
        // The size is fixed because paintEvent places shapes at absolute y values within this
        // 72-pixel height.
        setFixedSize(116, 72);
        // Clicks pass through the picture to the button beneath the content column.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("barrelKindImage"));
    }

    void setColor(const ColorRef& color)
    {
        m_color = color;
        setProperty("tint", color.resolve());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is resolved on every paint, so the outlines follow appearance changes as well
        // as calls to setColor.
        const QColor color = m_color.resolve();
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        const QPointF center = rect().center();
        switch (m_kind) {
        case Kind::android:
        // Both phones share a body outline centred horizontally, 40 by 64 pixels and starting 4
        // pixels from the top; they differ only in the details drawn inside it.
        case Kind::iOS: {
            const QRectF phone(center.x() - 20, 4, 40, 64);
            painter.drawRoundedRect(phone, 6, 6);
            if (m_kind == Kind::iOS) {
                painter.drawLine(QPointF(center.x() - 7, 62), QPointF(center.x() + 7, 62));
                painter.drawRoundedRect(QRectF(center.x() - 8, 8, 16, 4), 2, 2);
            } else {
                painter.drawLine(QPointF(phone.left(), 58), QPointF(phone.right(), 58));
                painter.drawEllipse(QPointF(center.x(), 10), 1.5, 1.5);
            }
            break;
        }
        case Kind::web: {
            const QRectF window(center.x() - 48, 6, 96, 60);
            painter.drawRoundedRect(window, 4, 4);
            painter.drawLine(QPointF(window.left(), 18), QPointF(window.right(), 18));
            // The brush is filled only for the three title-bar dots; the window outline above was
            // drawn unfilled.
            painter.setBrush(color);
            for (int i = 0; i < 3; ++i)
                painter.drawEllipse(QPointF(window.left() + 7 + i * 7, 12), 1.8, 1.8);
            break;
        }
        // Every kind not handled above, base included, is drawn here.
        default: {
            // Base: three stacked layers, shared by the platforms below.
            for (int i = 2; i >= 0; --i) {
                const qreal y = 18 + i * 14;
                QPainterPath layer;
                layer.moveTo(center.x(), y - 14);
                layer.lineTo(center.x() + 34, y);
                layer.lineTo(center.x(), y + 14);
                layer.lineTo(center.x() - 34, y);
                layer.closeSubpath();
                painter.drawPath(layer);
            }
            break;
        }
        }
    }

private:
    Kind m_kind;
    // The default before applyColors runs, matching the unselected colour.
    ColorRef m_color = Colors::secondaryLabelColor();
};

// Sets the label's text colour through its palette, resolving the named colour once at call time.
void setTextColor(QLabel* label, const ColorRef& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolve());
    label->setPalette(palette);
}

} // namespace

// Android, iOS and Web get three line-separated facts, and base gets one sentence. Any other kind,
// macOS among them, ends the program.
QString BarrelKindView::detailText(Kind kind)
{
    switch (kind) {
    case Kind::android:
        return QStringLiteral("Dimensions in dp/sp,\nXML export,\nPNG and SVG assets.");
    case Kind::iOS:
        return QStringLiteral("Dimensions in pt,\nObjective-C/Swift export,\nPNG and PDF assets.");
    case Kind::web:
        return QStringLiteral("Dimensions in px and %\nCSS and HTML export,\nPNG and SVG assets.");
    case Kind::base:
        return QStringLiteral("For parent styleguides with resources shared between platforms");
    default:
        qFatal("Retrieving information for BarrelKindView failed with unsupported kind");
    }
    return {};
}

BarrelKindView::BarrelKindView(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    // macOS is refused here, before any child widget is built.
    if (kind == Kind::macOS)
        qFatal("Initializing BarrelKindView failed with unsupported kind");
    setObjectName(QStringLiteral("barrelKind"));
    m_button = new Button;
    m_button->setCornerRadius(3);
    m_title = new OverlayTextField(CreateSheetRules::displayName(kind));
    m_title->setFont(systemFont(13, QFont::Medium));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setFixedHeight(17);
    m_detail = new OverlayTextField(detailText(kind));
    m_detail->setFont(systemFont(12));
    m_detail->setWordWrap(true);
    m_detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Both labels are plain text, mouse-transparent and unfocusable, so clicks and focus go to the
    // button beneath them.
    for (QLabel* label : { m_title, m_detail }) {
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setFocusPolicy(Qt::NoFocus);
    }
    // The picture is created without a parent; adding it to the column layout below reparents it
    // into content.
    m_image = new KindPicture(kind, nullptr);

    auto* stack = new QStackedLayout(this);
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 18, 12, 12);
    column->setSpacing(12);
    column->addWidget(m_title);
    column->addWidget(m_image, 0, Qt::AlignHCenter);
    // Stretch 1 gives the detail text all the remaining height, so the title and picture stay at
    // the top.
    column->addWidget(m_detail, 1);
    stack->addWidget(content);
    stack->addWidget(m_button);
    // Raised above the button so the texts paint over its background; because the content is
    // mouse-transparent, clicks still reach the button.
    content->raise();

    connect(m_button, &Button::clicked, this, [this] {
        // A disabled tile ignores clicks twice over, since the button is disabled and m_isEnabled
        // is checked. An unset didSelect also makes the click do nothing.
        if (m_isEnabled && didSelect)
            didSelect(m_kind);
    });
    // Sets the colours for the unselected state, since m_isSelected starts false.
    applyColors();
}

void BarrelKindView::setSelected(bool selected)
{
    m_isSelected = selected;
    applyColors();
}

void BarrelKindView::setOptionEnabled(bool enabled)
{
    m_isEnabled = enabled;
    m_button->setEnabled(enabled);
}

void BarrelKindView::applyColors()
{
    const ColorRef background = m_isSelected ? Colors::controlAccent() : Colors::controlBackgroundColor();
    m_button->setBackgroundColor(background);
    // The pressed shade is derived from the same background, so a selected tile darkens its accent
    // colour while it is pressed.
    m_button->setHighlightedBackgroundColor(background.pressed());
    m_button->setDrawsBackground(true);
    setTextColor(m_title, m_isSelected ? Colors::selectedLabelColor() : Colors::labelColor());
    setTextColor(m_detail, m_isSelected ? Colors::secondarySelectedLabelColor() : Colors::secondaryLabelColor());
    // The cast holds because the constructor sets m_image only to a KindPicture.
    static_cast<KindPicture*>(m_image)->setColor(
        m_isSelected ? Colors::selectedLabelColor() : Colors::secondaryLabelColor());
}

} // namespace Moxary
