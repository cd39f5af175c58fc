/*
 * Shows one colour as a swatch with its value text and the barrel colour it matches, and turns
 * clicks, renames and Escape into signals. configure stores the colour, barrel, editability and
 * restriction. observe then subscribes to colour and preference notifications, and
 * updateStyleguideColor searches the barrel and its ancestor styleguides for a matching colour.
 * Each refresh sets the name field, navigate button, value label and tooltip, then
 * updateFocusState decides whether the styleguide button shows and emits activeChanged when that
 * changes. Event filters on the name field and the styleguide button feed hover, focus and Escape
 * back into the same state.
 */
#include "InspectorColorView.h"

#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Styles/Color+StringRepresentation.h>
#include <Moxary/Controllers/Styles/StyleActionEnvironment.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/VariableButton.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Barrel.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/Color.h>
#include <Quendle/Styleguide.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Background of the styleguide button while the pointer is over an editable exact match, marking
// that a click removes the colour.
const QColor removeColor(238, 103, 35);

} // namespace

InspectorColorView::InspectorColorView(bool drawsColor, const std::optional<BoundVariable>& variable, QWidget* parent)
    : QWidget(parent)
    , m_drawsColor(drawsColor)
    , m_nameField(new QLineEdit)
    , m_valueLabel(makeLabel())
    , m_styleguideButton(new Button)
    , m_navigateButton(new Button)
{
    setObjectName(QStringLiteral("inspectorColor"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_nameField->setObjectName(QStringLiteral("name"));
    m_nameField->setFrame(false);
    m_nameField->setFont(systemFont(13));
    m_nameField->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_nameField->setStyleSheet(QStringLiteral("background: transparent;"));
    // Filtered for focus changes and Escape; see eventFilter.
    m_nameField->installEventFilter(this);
    // The "#" prefix and the longest name the service takes.
    m_nameField->setMaxLength(int(StyleActionEnvironment {}.colorNameCharacterLimit()) + 1);
    m_valueLabel->setObjectName(QStringLiteral("value"));
    m_valueLabel->setFont(systemFont(12));
    m_valueLabel->setTextColor(Colors::secondaryLabelColor());
    m_styleguideButton->setObjectName(QStringLiteral("styleguideButton"));
    m_styleguideButton->setFixedSize(ptSize(24, 24));
    m_styleguideButton->setCornerRadius(pt(12));
    // Filtered for Enter and Leave so the button can switch between the check and the minus while
    // hovered.
    m_styleguideButton->installEventFilter(this);
    m_navigateButton->setObjectName(QStringLiteral("navigateButton"));
    m_navigateButton->setTitle(QStringLiteral("→"));
    m_navigateButton->setFixedSize(ptSize(24, 24));
    // The go-to arrow draws no background of its own.
    m_navigateButton->setBackgroundColor(ColorRef(QColor(Qt::transparent)));

    auto* texts = new QWidget;
    auto* textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, ptInt(2), 0, ptInt(2));
    textLayout->setSpacing(0);
    // The variable button is made only when both parts of the bound variable are set; otherwise
    // m_variableButton stays null and the name field may show instead.
    if (variable && variable->first && variable->second) {
        m_variableButton = new VariableButton(
            variable->first, variable->second, std::nullopt, std::nullopt, VariableButton::Style::splitted);
        m_variableButton->setObjectName(QStringLiteral("variableButton"));
        textLayout->addWidget(m_variableButton, 0, Qt::AlignLeft);
    }
    textLayout->addWidget(m_nameField);
    textLayout->addWidget(m_valueLabel);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ptInt(44), 0, ptInt(8), 0);
    layout->setSpacing(ptInt(6));
    // Stretch 1 gives the text column all spare width, keeping the two fixed 24-pt buttons at the
    // right edge; the 44-pt left margin leaves room for the swatch painted at x = 12 pt.
    layout->addWidget(texts, 1);
    layout->addWidget(m_styleguideButton);
    layout->addWidget(m_navigateButton);

    connect(m_styleguideButton, &Button::clicked, this, &InspectorColorView::styleguideButtonClicked);
    connect(m_navigateButton, &Button::clicked, this, &InspectorColorView::navigateButtonClicked);
    connect(m_nameField, &QLineEdit::editingFinished, this, &InspectorColorView::finishRenaming);
    // All three start hidden; updateStyleguideColor and updateFocusState show them once a colour
    // and barrel are configured.
    m_nameField->hide();
    m_navigateButton->hide();
    m_styleguideButton->hide();
}

InspectorColorView::~InspectorColorView()
{
    // The field and the button outlive this part of the row while the children go.
    m_nameField->removeEventFilter(this);
    m_styleguideButton->removeEventFilter(this);
}

void InspectorColorView::configure(std::shared_ptr<Quendle::Color> color, std::shared_ptr<Quendle::Barrel> barrel,
    bool isEditable, const std::optional<QString>& restriction)
{
    // Nothing is shown until this runs: updateStyleguideColor returns early while either the
    // colour or the barrel is null.
    m_color = std::move(color);
    m_barrel = std::move(barrel);
    m_isEditable = isEditable;
    m_restriction = restriction;
    // Subscriptions are made before the first search, so later notifications are caught from the
    // start.
    observe();
    updateStyleguideColor();
}

void InspectorColorView::observe()
{
    // A fresh collection replaces the one built by any earlier configure call; with no barrel it
    // stays empty.
    m_observers = std::make_unique<NotificationObserverCollection>(NotificationCenter::defaultCenter());
    if (!m_barrel)
        return;
    // The barrel comes first, then its ancestor styleguides. The list is rebuilt on each
    // notification rather than captured once, so it reflects the controller's styleguides at that
    // moment.
    const auto relatedBarrels = [this] {
        const auto& controller = m_barrelController ? *m_barrelController : BarrelController::shared();
        std::vector<const Quendle::Barrel*> related { m_barrel.get() };
        for (const auto& styleguide : controller.ancestorStyleguides(*m_barrel))
            related.push_back(styleguide.get());
        return related;
    };
    // A colour of the barrel or its styleguides renamed or changed may change the match.
    m_observers->addObservers({ QStringLiteral("BarrelColorDidChangeNotification") }, nullptr, this,
        [this, relatedBarrels](const Notification& notification) {
            for (const auto* barrel : relatedBarrels()) {
                // A null barrel, or one whose colours are unset, contributes an empty list.
                for (const auto& color : barrel ? barrel->colors.value_or(std::vector<std::shared_ptr<Quendle::BarrelColor>> {})
                                                : std::vector<std::shared_ptr<Quendle::BarrelColor>> {}) {
                    // Only a change to a colour owned by a related barrel triggers a refresh; the
                    // first hit returns, so the refresh runs at most once per notification.
                    if (color.get() == notification.object)
                        return updateStyleguideColor();
                }
            }
        });
    m_observers->addObservers({ QStringLiteral("BarrelColorsDidChangeNotification") }, nullptr, this,
        [this, relatedBarrels](const Notification& notification) {
            for (const auto* barrel : relatedBarrels()) {
                if (barrel == notification.object)
                    return updateStyleguideColor();
            }
        });
    // Observed only for this barrel's preferences barrel. Every such change refreshes, since the
    // value text depends on the chosen representation.
    m_observers->addObservers(
        { QLatin1String(BarrelPreferencesController::colorRepresentationDidChangeNotification) },
        preferencesBarrel(*m_barrel).object, this, [this](const Notification&) { updateStyleguideColor(); });
}

void InspectorColorView::updateStyleguideColor()
{
    if (!m_color || !m_barrel)
        return;
    const auto& controller = m_barrelController ? *m_barrelController : BarrelController::shared();
    const auto ancestors = controller.ancestorStyleguides(*m_barrel);
    // The opaque search runs only when there is no exact match, so at most one of m_exact and
    // m_opaque holds a colour.
    m_exact = findMatchingBarrelColor(*m_color, ColorMatchMode::exact, *m_barrel, ancestors);
    m_opaque = m_exact.color ? BarrelColorMatch {}
                             : findMatchingBarrelColor(*m_color, ColorMatchMode::opaqueToOpaque, *m_barrel, ancestors);

    const bool matched = m_exact.color || m_opaque.color;
    // Passes the current hover state, so a refresh while the pointer rests on the button keeps the
    // minus look.
    updateButtonLook(m_styleguideButton->underMouse());

    // A bound variable names the colour instead of the styleguide's match.
    m_nameField->setVisible(matched && !m_variableButton);
    m_nameField->setText(colorMatchName(*m_color, m_exact, m_opaque));
    // Only the barrel's own colours are renamed here; inherited ones belong to their styleguide.
    m_nameField->setReadOnly(!(m_isEditable && m_exact.color && !m_exact.styleguide));
    m_navigateButton->setVisible(matched);

    // The representation preference is read from the preferences barrel. It is combined with the
    // barrel's kind and the colour's alpha to pick the format of the value text.
    const auto preference = BarrelPreferencesController::shared().colorRepresentation(preferencesBarrel(*m_barrel));
    m_valueLabel->setPlainText(
        colorString(*m_color, colorStringRepresentation(preference, m_barrel->kind, m_color->alpha())));
    update();
    updateNameToolTip();
    updateFocusState();
}

void InspectorColorView::updateButtonLook(bool pointerInside)
{
    // An opaque-only match counts as unmatched here, so the button offers "+" (dimmed when not
    // editable). An exact match shows a dimmed check when not editable; otherwise it shows an
    // accent check that turns into a minus on removeColor while hovered.
    if (!m_exact.color) {
        m_styleguideButton->setTitle(QStringLiteral("+"));
        m_styleguideButton->setBackgroundColor(ColorRef(QColor(Qt::transparent)));
        m_styleguideButton->setTitleColor(m_isEditable ? Colors::labelColor() : Colors::tertiaryLabelColor());
        return;
    }
    if (!m_isEditable) {
        m_styleguideButton->setTitle(QStringLiteral("✓"));
        m_styleguideButton->setBackgroundColor(ColorRef(QColor(Qt::transparent)));
        m_styleguideButton->setTitleColor(Colors::tertiaryLabelColor());
        return;
    }
    m_styleguideButton->setTitle(pointerInside ? QStringLiteral("−") : QStringLiteral("✓"));
    m_styleguideButton->setBackgroundColor(pointerInside ? ColorRef(removeColor) : Colors::controlAccent());
    m_styleguideButton->setTitleColor(Colors::selectedLabelColor());
}

void InspectorColorView::setFocused(bool focused)
{
    m_isFocused = focused;
    updateFocusState();
}

void InspectorColorView::updateFocusState()
{
    // Editing counts only for a writable field that has focus on an exact match. A read-only
    // inherited name with focus does not make the row active.
    const bool editing = !m_nameField->isReadOnly() && m_nameField->hasFocus() && m_exact.color;
    const bool active = editing || m_isFocused || underMouse();
    // Nothing to offer before the row knows its colour and barrel.
    m_styleguideButton->setVisible(active && m_color && m_barrel);
    // activeChanged fires only on transitions, so repeated hover or refresh calls emit nothing.
    if (active == m_isActive)
        return;
    m_isActive = active;
    Q_EMIT activeChanged(active);
}

void InspectorColorView::updateNameToolTip()
{
    // The tooltip carries the full name only when its pixel width exceeds the field's content
    // width; resizeEvent rechecks this on each size change.
    const bool truncated = m_nameField->fontMetrics().horizontalAdvance(m_nameField->text())
        > m_nameField->contentsRect().width();
    m_nameField->setToolTip(truncated ? m_nameField->text() : QString());
}

void InspectorColorView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    updateFocusState();
}

void InspectorColorView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    updateFocusState();
}

void InspectorColorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateNameToolTip();
}

QString InspectorColorView::currentName() const
{
    // Empty without an exact match. The name has no "#" prefix; callers add it when writing the
    // field.
    return m_exact.color ? QString::fromStdString(m_exact.color->name()) : QString();
}

void InspectorColorView::styleguideButtonClicked()
{
    // A restriction blocks the action even on an editable row; a non-editable row without one just
    // ignores the click. "%@" in the restriction text becomes the action, e.g. "remove colors."
    // when an exact match exists.
    if (m_restriction || !m_isEditable) {
        // The role's refusal names what was asked: adding, or removing a matched colour.
        if (m_restriction)
            Q_EMIT restrictionExplained(QString(*m_restriction)
                    .replace(QStringLiteral("%@"), m_exact.color ? QStringLiteral("remove colors.") : QStringLiteral("add colors.")));
        return;
    }
    if (!m_barrel || !m_color)
        return;
    // The receivers may change the barrel's colours at once, which refreshes this row: they get
    // copies, never references to what the refresh replaces.
    const auto barrel = m_barrel;
    const auto exact = m_exact;
    const auto color = m_color;
    // An exact match that belongs to an ancestor styleguide is not removed here; the click only
    // names the styleguide that owns it.
    if (exact.color && exact.styleguide) {
        Q_EMIT restrictionExplained(QStringLiteral("This color belongs to the styleguide “%1”.")
                                        .arg(QString::fromStdString(exact.styleguide->name)));
    } else if (exact.color) {
        Q_EMIT removeColorRequested(exact.color, barrel);
    } else {
        Q_EMIT addColorRequested(color, barrel);
    }
}

void InspectorColorView::navigateButtonClicked()
{
    // Goes to the exact match, else the opaque one; working on copies keeps the emit valid if a
    // receiver triggers a refresh.
    const auto match = m_exact.color ? m_exact : m_opaque;
    const auto barrel = m_barrel;
    if (barrel && match.color)
        Q_EMIT showColorRequested(match.color, barrel);
}

void InspectorColorView::finishRenaming()
{
    if (!m_exact.color || !m_barrel || m_nameField->isReadOnly())
        return;
    // renamedColorName compares the typed text with the old name. Either way the field is reset to
    // "#" plus the resulting name, so a rejected edit snaps back.
    const auto renamed = renamedColorName(m_nameField->text(), currentName());
    m_nameField->setText(QLatin1Char('#') + (renamed ? *renamed : currentName()));
    const auto color = m_exact.color;
    const auto barrel = m_barrel;
    if (renamed)
        Q_EMIT renameColorRequested(color, *renamed, barrel);
}

bool InspectorColorView::eventFilter(QObject* watched, QEvent* event)
{
    // Enter shows the minus look, Leave the check.
    if (watched == m_styleguideButton && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        updateButtonLook(event->type() == QEvent::Enter);
    if (watched == m_nameField && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updateFocusState();
    if (watched == m_nameField && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape gives the name back and sends nothing.
        m_nameField->setText(QLatin1Char('#') + currentName());
        m_nameField->clearFocus();
        // Returning true consumes Escape, so the line edit never handles the key itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QSize InspectorColorView::sizeHint() const
{
    // Fixed 40-pt height; the width comes from the layout.
    return { QWidget::sizeHint().width(), ptInt(40) };
}

void InspectorColorView::paintEvent(QPaintEvent*)
{
    if (!m_drawsColor)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath swatch;
    // A 24-pt rounded square, 12 pt from the left edge and centred vertically.
    swatch.addRoundedRect(QRectF(pt(12), (height() - pt(24)) / 2, pt(24), pt(24)), pt(3), pt(3));
    painter.save();
    painter.setClipPath(swatch);
    // A checkerboard shows through translucent colours.
    const QRectF box = swatch.boundingRect();
    // Sixteen 6-unit squares alternate grey and white by the parity of row + column, clipped to
    // the swatch.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            painter.fillRect(QRectF(box.left() + column * 6, box.top() + row * 6, 6, 6),
                (row + column) % 2 ? QColor(204, 204, 204) : QColor(Qt::white));
    }
    if (m_color) {
        QColor fill;
        fill.setRgbF(float(m_color->red() / 255), float(m_color->green() / 255), float(m_color->blue() / 255),
            float(std::clamp(m_color->alpha(), 0.0, 1.0)));
        painter.fillPath(swatch, fill);
    }
    painter.restore();
    // Stroked after restore, so the border is not clipped to the swatch and draws over its edge.
    painter.strokePath(swatch, QPen(Colors::separatorColor().resolve(), 2));
}

} // namespace Moxary
