/*
 * Shows a pill for a design variable and manages its popover of per-mode values. The constructor
 * builds the pill and, in the splitted style, a separate icon button; focus changes recolour them
 * only while no popover is open. `togglePopover` creates a `VariablePopover` holding one page from
 * `makePage`. Alias values become nested buttons that push the current page onto
 * `m_previousPages`, and `goBack` pops it. Closing, whether by toggle or by a click elsewhere
 * through `popoverClosed`, clears the popover pointer and the page stack together. Copying a name
 * and opening a page both send a tracker event whose type property comes from the variable
 * reference.
 */
#include "VariableButton.h"

#include "Button.h"
#include "ColorView.h"
#include "FocusView.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Analytics/TrackerEvent.h>
#include <Moxary/Controllers/Analytics/TrackerPropertyKey.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Color.h>
#include <Quendle/Snapshot.h>

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace Moxary {

namespace {

const QString variableIcon = QStringLiteral("icVariable");
// The blue of an open popover's icon.
const QColor brightBlue(0x1E, 0x90, 0xFF);

// The pill look shared by the main and the nested buttons.
void applyPillLook(Button* button)
{
    button->setBackgroundColor(Colors::tertiaryBackgroundColor());
    button->setHighlightedBackgroundColor(Colors::controlBackgroundColor());
    button->setBorderColor(Colors::labelColor().withAlpha(0.1));
    button->setTitleMarginLeft(4);
    button->setTitleMarginRight(4);
    button->setTitleFont(systemFont(13));
    button->setIntrinsicHeight(20);
    // Variable names come from designs: asterisks are part of them.
    button->setTitleUsesMarkup(false);
}

QLabel* label(const QString& text, qreal points, const ColorRef& color, QWidget* parent)
{
    auto* field = new QLabel(parent);
    field->setTextFormat(Qt::PlainText);
    field->setText(text);
    field->setFont(systemFont(points));
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, color.resolve());
    field->setPalette(palette);
    return field;
}

// A label that reports clicks, for the popover's title.
class ClickLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // Called only when the release lands inside the label, so pressing and then dragging off the
    // title copies nothing.
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (clicked && rect().contains(event->position().toPoint()))
            clicked();
    }
};

// A pill for an aliased variable inside the popover; a click shows that variable's page.
class NestedVariableButton : public FocusView
{
public:
    NestedVariableButton(std::shared_ptr<const Quendle::Variable> variable,
        std::function<void()> selected, QWidget* parent)
        : FocusView(parent)
    {
        // The nested pill's size is fixed to its button's size hint, and the button then fills it.
        // The nested pill has no popover icon of its own.
        m_button = new Button(this);
        applyPillLook(m_button);
        m_button->setTitle(QString::fromStdString(variable->name()));
        connect(this, &FocusView::focusChanged, m_button, [this](bool focused) {
            m_button->setBackgroundColor(
                focused ? Colors::controlBackgroundColor() : Colors::tertiaryBackgroundColor());
        });
        // The callback shows the aliased variable's page in the same popover, so no second window
        // opens.
        connect(m_button, &Button::clicked, this, std::move(selected));
        setFixedSize(m_button->sizeHint());
        m_button->setGeometry(rect());
    }

private:
    Button* m_button = nullptr;
};

QString numberText(double value)
{
    // Whole numbers keep one decimal ("16.0"), others their shortest exact form.
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e16)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString colorText(const Quendle::Color& color)
{
    // Each component is rounded and clamped to 0–255, then written as two lowercase hex digits, so
    // 300 becomes "ff" and 7.6 becomes "08".
    auto hex = [](double component) {
        return QStringLiteral("%1").arg(
            std::clamp(int(std::lround(component)), 0, 255), 2, 16, QLatin1Char('0'));
    };
    QString text = QLatin1Char('#') + hex(color.red()) + hex(color.green()) + hex(color.blue());
    // Translucent colours get a rounded percentage. For example, (255, 128, 0, 0.5) gives
    // "#ff8000, 50%", and a fully opaque colour gives just "#ff8000".
    if (color.alpha() < 1)
        text += QStringLiteral(", %1%").arg(QString::asprintf("%.0f", color.alpha() * 100));
    return text;
}

} // namespace

// The popover: a window of its own that closes when the user clicks elsewhere.
class VariablePopover : public QFrame
{
public:
    // As a `Qt::Popup`, the frame closes itself on an outside click. That close reaches the owner
    // through `hideEvent`.
    explicit VariablePopover(VariableButton* owner)
        : QFrame(owner, Qt::Popup)
        , m_owner(owner)
    {
        setFrameShape(QFrame::StyledPanel);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }

    QWidget* page() const { return m_page; }
    void setPage(QWidget* page)
    {
        // The outgoing page is only hidden, not removed, so `goBack` can show it again later.
        if (m_page)
            m_page->hide();
        m_page = page;
        // A page already in the layout, such as one restored by `goBack`, is not added a second
        // time.
        if (layout()->indexOf(page) < 0)
            layout()->addWidget(page);
        page->show();
        // Resizes the window to the new page, so nested pages of different sizes each get a
        // fitting popover.
        adjustSize();
    }

protected:
    void hideEvent(QHideEvent* event) override
    {
        QFrame::hideEvent(event);
        // `togglePopover` clears `m_popover` before hiding the popover, so in that path
        // `popoverClosed` returns early. Only an outside click does the cleanup here.
        if (m_owner)
            m_owner->popoverClosed();
    }

private:
    QPointer<VariableButton> m_owner;
    QPointer<QWidget> m_page;
};

VariableButton::VariableButton(std::shared_ptr<const Quendle::Variable> variable,
    std::shared_ptr<const Quendle::Variable::Reference> reference,
    const std::optional<QString>& value, const std::optional<QString>& unit, Style style,
    QWidget* parent)
    : QWidget(parent)
    , m_variable(std::move(variable))
    , m_reference(std::move(reference))
    , m_unit(unit)
    , m_style(style)
{
    m_focusView = new FocusView(this);
    m_button = new Button(m_focusView);
    applyPillLook(m_button);
    // Long names lose their start and keep their ending. The tooltip below carries the full title.
    m_button->setTitleElideMode(Qt::ElideLeft);

    m_popoverButtonContainer = new FocusView(m_focusView);
    m_popoverButton = new Button(m_popoverButtonContainer);
    m_popoverButton->setBackgroundColor(Colors::tertiaryBackgroundColor());
    m_popoverButton->setHighlightedBackgroundColor(Colors::controlBackgroundColor());
    m_popoverButton->setImage(variableIcon);
    m_popoverButton->setImageMarginHorizontal(5);
    m_popoverButton->setImageColor(Colors::labelColor());
    m_popoverButton->setHighlightedImageColor(ColorRef(brightBlue));
    m_popoverButton->setBorderColor(Colors::labelColor().withAlpha(0.1));
    m_popoverButton->setIntrinsicHeight(20);
    m_popoverButton->hide();
    // The container is hidden in the compact style, so there the only way into the popover is the
    // pill itself.
    m_popoverButtonContainer->setVisible(style == Style::splitted);

    QString title = QString::fromStdString(m_variable->name());
    if (value)
        title += QStringLiteral(" (") + *value + QLatin1Char(')');
    m_button->setTitle(title);
    m_button->setToolTip(title);

    // While a popover is open, focus changes are ignored, so the pill keeps its look until the
    // popover closes. The icon button appears only while the pill area has focus and the style is
    // splitted.
    connect(m_focusView, &FocusView::focusChanged, this, [this](bool focused) {
        if (m_popover)
            return;
        m_button->setBackgroundColor(
            focused ? Colors::controlBackgroundColor() : Colors::tertiaryBackgroundColor());
        m_popoverButton->setVisible(focused && m_style == Style::splitted);
    });
    connect(m_popoverButtonContainer, &FocusView::focusChanged, this, [this](bool focused) {
        if (m_popover)
            return;
        m_popoverButton->setBackgroundColor(
            focused ? Colors::controlBackgroundColor() : Colors::tertiaryBackgroundColor());
    });
    connect(m_button, &Button::clicked, this, &VariableButton::mainButtonClicked);
    connect(m_popoverButton, &Button::clicked, this, [this] { togglePopover(m_popoverButton); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

VariableButton::~VariableButton()
{
    // The popover is a child window; it goes with the button, without telling it.
    if (m_popover)
        delete m_popover.data();
}

QSize VariableButton::sizeHint() const
{
    const QSize main = m_button->sizeHint();
    if (m_style == Style::compact)
        return main;
    return { main.width() + ptInt(4) + m_popoverButton->sizeHint().width(), main.height() };
}

void VariableButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_focusView->setGeometry(rect());
    if (m_style == Style::compact) {
        m_button->setGeometry(rect());
        return;
    }
    // The pill gives way first: the popover button keeps its width.
    const int popoverWidth = m_popoverButton->sizeHint().width();
    // For example, with `ptInt(4)` as 4, a width of 100 and a popover button 26 wide, the pill
    // gets 70 and the container starts at 74. The space is reserved even while the icon button is
    // hidden.
    const int mainWidth = std::max(0, width() - ptInt(4) - popoverWidth);
    m_button->setGeometry(0, 0, mainWidth, height());
    m_popoverButtonContainer->setGeometry(mainWidth + ptInt(4), 0, popoverWidth, height());
    m_popoverButton->setGeometry(m_popoverButtonContainer->rect());
}

QVariantMap VariableButton::typeProperty() const
{
    QVariantMap properties;
    // Without a reference, or when the reference has no property, the map stays empty and events
    // carry no type.
    if (m_reference && m_reference->property())
        properties.insert(rawValue(TrackerPropertyKey::type),
            QString::fromUtf8(Quendle::VariableReference::rawValue(*m_reference->property())));
    return properties;
}

void VariableButton::copyName(const char* source, QObject* sender)
{
    // The notification's object is the passed sender: the pill for a click on it, or this whole
    // button for a click on the popover title. The tracker's source tag tells the two apart.
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_variable->name()));
    NotificationCenter::defaultCenter().post(
        QString::fromLatin1(didCopyToClipboardNotification), sender);
    QVariantMap properties = typeProperty();
    properties.insert(rawValue(TrackerPropertyKey::source), QString::fromLatin1(source));
    Tracker::track(TrackerEvent::name(TrackerEvent::Fixed::copiedVariableName), properties);
}

void VariableButton::mainButtonClicked()
{
    if (m_style == Style::compact)
        togglePopover(m_button);
    else
        copyName("button", m_button);
}

QWidget* VariableButton::popover() const
{
    return m_popover;
}

QWidget* VariableButton::currentPage() const
{
    // `m_popover` is only ever assigned a `VariablePopover`, in `togglePopover`.
    return m_popover ? static_cast<VariablePopover*>(m_popover.data())->page() : nullptr;
}

void VariableButton::setPopoverIcon(bool open)
{
    m_popoverButton->setImageColor(ColorRef(open ? ColorRef(brightBlue) : Colors::labelColor()));
}

QWidget* VariableButton::wrapPage(QWidget* page)
{
    // The returned frame, not the bare page, becomes the popover's page, so it is also what
    // `m_previousPages` and `goBack` handle. The page's width is held between 120 and 456 points.
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(ptInsets(12, 16, 12, 16));
    page->setMinimumWidth(ptInt(120));
    page->setMaximumWidth(ptInt(456));
    layout->addWidget(page);
    return frame;
}

void VariableButton::togglePopover(QWidget* anchor)
{
    if (m_popover) {
        // `m_popover` is cleared before `hide()`, so the resulting `popoverClosed` call does
        // nothing and cleanup happens once, here. `deleteLater` also takes every stacked page,
        // since they are children of the popover.
        QPointer<QWidget> popover = m_popover;
        m_popover = nullptr;
        popover->hide();
        popover->deleteLater();
        m_previousPages.clear();
        setPopoverIcon(false);
        return;
    }
    // A hidden button opens nothing, since there would be no place on screen to anchor the
    // popover.
    if (!isVisible())
        return;
    auto* popover = new VariablePopover(this);
    popover->setPage(wrapPage(makePage(*m_variable, false)));
    // Left of the anchor, as the designs place it.
    const QPoint anchorTopLeft = anchor->mapToGlobal(QPoint(0, 0));
    // Sizes come from the popover's own hint, which is known only after its first page is set. For
    // example, an anchor at (500, 300) that is 20 high and a popover of 200×100 place it at (296,
    // 260): 4 to the left and vertically centred.
    popover->move(anchorTopLeft.x() - popover->sizeHint().width() - ptInt(4),
        anchorTopLeft.y() + (anchor->height() - popover->sizeHint().height()) / 2);
    m_popover = popover;
    popover->show();
    setPopoverIcon(true);
    QVariantMap properties = typeProperty();
    properties.insert(rawValue(TrackerPropertyKey::isNested), false);
    Tracker::track(TrackerEvent::name(TrackerEvent::Fixed::viewedVariable), properties);
}

void VariableButton::showNestedVariable(const std::shared_ptr<const Quendle::Variable>& variable)
{
    if (!m_popover || !variable)
        return;
    auto* popover = static_cast<VariablePopover*>(m_popover.data());
    // The current page is kept hidden rather than deleted, so the back button can restore it.
    m_previousPages.push_back(popover->page());
    popover->setPage(wrapPage(makePage(*variable, true)));
    QVariantMap properties = typeProperty();
    properties.insert(rawValue(TrackerPropertyKey::isNested), true);
    Tracker::track(TrackerEvent::name(TrackerEvent::Fixed::viewedVariable), properties);
}

void VariableButton::goBack()
{
    if (m_previousPages.empty())
        return;
    // The back stack shrinks even when the stored page or the popover is gone. The widget is
    // checked after popping because `QPointer` entries empty themselves when the popover deletes
    // its children.
    QPointer<QWidget> previous = m_previousPages.back();
    m_previousPages.pop_back();
    if (!previous || !m_popover)
        return;
    auto* popover = static_cast<VariablePopover*>(m_popover.data());
    QWidget* leaving = popover->page();
    popover->setPage(previous);
    // The leaving nested page is not needed again: a new visit builds it afresh.
    if (leaving)
        leaving->deleteLater();
}

void VariableButton::popoverClosed()
{
    if (!m_popover)
        return;
    // Closed by a click elsewhere.
    m_popover->deleteLater();
    m_popover = nullptr;
    // The stacked pages die with the popover, so the back stack is emptied along with it.
    m_previousPages.clear();
    setPopoverIcon(false);
}

QWidget* VariableButton::makePage(const Quendle::Variable& variable, bool nested)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ptInt(4));
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* header = new QHBoxLayout;
    header->setSpacing(ptInt(4));
    // Only nested pages get a back button, so `goBack` is reachable only when the back stack has
    // at least one page.
    if (nested) {
        auto* back = new Button(page);
        back->setObjectName(QStringLiteral("back"));
        back->setDrawsBackground(false);
        back->setImageMarginHorizontal(0);
        back->setImage(QStringLiteral("icPrevious"), QSizeF(9, 12));
        back->setImageColor(Colors::secondaryLabelColor());
        back->setIntrinsicHeight(12);
        connect(back, &Button::clicked, this, &VariableButton::goBack);
        header->addWidget(back);
    }
    auto* icon = new QLabel(page);
    icon->setPixmap(AppImages::pixmap(
        variableIcon, QSizeF(16, 16), page->devicePixelRatioF(), Colors::secondaryLabelColor()));
    header->addWidget(icon);
    auto* title = new ClickLabel(page);
    title->setObjectName(QStringLiteral("title"));
    title->setTextFormat(Qt::PlainText);
    title->setText(QString::fromStdString(variable.name()));
    title->setFont(systemFont(13));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Colors::secondaryLabelColor().resolve());
    title->setPalette(palette);
    // Clicking the name copies this button's variable name, even on a nested page showing an
    // aliased variable.
    title->clicked = [this] { copyName("popover", this); };
    header->addWidget(title);
    header->addStretch();
    column->addLayout(header);
    auto spacer = [&](qreal height) {
        auto* gap = new QWidget(page);
        gap->setObjectName(QStringLiteral("spacer"));
        gap->setFixedHeight(ptInt(height));
        column->addWidget(gap);
    };
    // A 4-point gap below the header. Between values the gap is 2 points, and none follows the
    // last value.
    spacer(4);

    const auto& values = variable.values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& value = *values[i];
        auto* mode = label(
            QString::fromStdString(value.modeName()), 13, Colors::secondaryLabelColor(), page);
        mode->setObjectName(QStringLiteral("mode"));
        column->addWidget(mode);
        // A mode whose value has no kind shows only its mode name.
        if (const auto& kind = value.kind()) {
            QWidget* shown = nullptr;
            // A colour value without a colour also falls through every branch, leaving only the
            // mode name.
            if (const auto* colour = std::get_if<Quendle::Variable::Value::ColorValue>(&*kind);
                colour && colour->color) {
                const Quendle::Color& c = *colour->color;
                auto* row = new QWidget(page);
                row->setFixedHeight(ptInt(20));
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                auto* swatch = new ColorView(ColorView::Shape::rectangle(3), row);
                swatch->setFixedSize(ptSize(16, 16));
                swatch->setColor(
                    ColorRef(QColor::fromRgbF(float(c.red() / 255), float(c.green() / 255),
                        float(c.blue() / 255), float(std::clamp(c.alpha(), 0.0, 1.0)))));
                swatch->setBorderColor(Colors::labelColor().withAlpha(0.2));
                line->addWidget(swatch);
                line->addWidget(label(colorText(c), 12, Colors::labelColor(), row));
                line->addStretch();
                shown = row;
            } else if (const auto* number
                = std::get_if<Quendle::Variable::Value::NumberValue>(&*kind)) {
                // The unit is appended with no space, e.g. "16.0" and "px" give "16.0px".
                shown = label(numberText(number->value) + m_unit.value_or(QString()), 13,
                    Colors::labelColor(), page);
            } else if (const auto* text
                = std::get_if<Quendle::Variable::Value::TextValue>(&*kind)) {
                shown
                    = label(QString::fromStdString(text->content), 13, Colors::labelColor(), page);
            } else if (const auto* alias
                = std::get_if<Quendle::Variable::Value::AliasValue>(&*kind)) {
                // The aliased variable lives in the same snapshot as this button's own variable.
                const auto snapshot = m_variable->snapshot();
                // Candidates are scanned in order and the first one with the matching source
                // identifier wins. With no snapshot, no variable list or no match, the alias shows
                // no value widget.
                if (snapshot && snapshot->variables()) {
                    for (const auto& candidate : *snapshot->variables()) {
                        if (candidate
                            && candidate->sourceIdentifier() == alias->variableSourceIdentifier) {
                            std::shared_ptr<const Quendle::Variable> target = candidate;
                            shown = new NestedVariableButton(
                                target, [this, target] { showNestedVariable(target); }, page);
                            break;
                        }
                    }
                }
            }
            if (shown) {
                shown->setObjectName(QStringLiteral("value"));
                column->addWidget(shown);
            }
        }
        if (i + 1 < values.size())
            spacer(2);
    }
    return page;
}

} // namespace Moxary
