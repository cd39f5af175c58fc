/*
 * Shows a notice with a message, an action link and a Close link in a `SlidingNotice`. The three
 * views sit in a horizontal `StackView` inside a painted box. The box's height follows the width
 * left over for the wrapping message once the buttons take their share. Hovering the box pauses
 * the display timer, and leaving restarts it. The static helpers first dismiss any notice already
 * in the window, so each window shows one at a time.
 */
#include "ActionableToast.h"

#include "Label.h"
#include "NamedColors.h"
#include "Points.h"
#include "StackView.h"
#include "SystemFont.h"
#include "Toast.h"
#include "ViewController.h"

#include <Moxary/Views/Controls/Button.h>

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// The notice: white with rounded corners under a pale yellow tint.
class NoticeBox : public QWidget
{
public:
    NoticeBox(QWidget* parent, StackView* stack, Label* message)
        : QWidget(parent)
        , m_stack(stack)
        , m_message(message)
    { }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QMargins insets = m_stack->edgeInsets();
        // The box is as tall as the taller of the button row and the wrapped message, plus the
        // stack's top and bottom insets.
        return std::max(buttonsHeight(), messageHeight(width)) + insets.top() + insets.bottom();
    }
    int messageHeight(int width) const { return m_message->heightForWidth(messageWidth(width)); }
    int buttonsHeight() const
    {
        int tallest = 0;
        for (auto* view : m_stack->arrangedViews()) {
            // Hidden views count for nothing, so a hidden action button gives its height to no
            // one.
            if (view != m_message && !view->isHidden())
                tallest = std::max(tallest, view->sizeHint().height());
        }
        return tallest;
    }
    int messageWidth(int width) const
    {
        const QMargins insets = m_stack->edgeInsets();
        int others = 0;
        for (auto* view : m_stack->arrangedViews()) {
            if (view != m_message && !view->isHidden())
                others += view->sizeHint().width();
        }
        // The two gaps are those after the message and after the second arranged view. `value(1)`
        // yields null when there are fewer than two views.
        const int spacing = ptInt(m_stack->customSpacing(m_message))
            + ptInt(m_stack->customSpacing(m_stack->arrangedViews().value(1)));
        // For example, width 400 with 12-point side insets, buttons 50 and 40 wide and gaps of 36
        // and 8 leaves 400 − 24 − 90 − 44 = 242 for the message. Too narrow a box gives 0, not a
        // negative width.
        return std::max(0, width - insets.left() - insets.right() - others - spacing);
    }
    QSize sizeHint() const override
    {
        const int width = m_stack->sizeHint().width();
        return { width, heightForWidth(width) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), pt(2), pt(2));
        painter.fillPath(path, Colors::white().resolve());
        // The tint covers the box edge to edge, square.
        painter.fillRect(rect(), Colors::brightYellow().withAlpha(0.15).resolve());
    }
    // The stack always fills the box, so its insets are the box's inner padding.
    void resizeEvent(QResizeEvent*) override { m_stack->setGeometry(rect()); }

private:
    StackView* m_stack;
    Label* m_message;
};

} // namespace

ActionableToast::ActionableToast(const QString& message, const QString& actionTitle,
    std::function<void()> action, const QRect& rect, qreal maxWidth, QWidget* window)
    : SlidingNotice(rect, maxWidth, displayMs, window)
    , m_action(std::move(action))
{
    setObjectName(QStringLiteral("actionableToast"));
    m_message = makeLabel();
    m_message->setTextInteractionFlags(Qt::NoTextInteraction);
    m_message->setFont(systemFont(12));
    m_message->setTextColor(Colors::noticeTextColor());
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_message->setPlainText(message);
    const auto textButton = [](const QString& title, const ColorRef& color) {
        auto* button = new Button;
        button->setDrawsBackground(false);
        button->setDrawsBackgroundWhenDisabled(false);
        button->setBackgroundColor(ColorRef());
        button->setHighlightedBackgroundColor(ColorRef());
        button->setTitleFont(systemFont(12));
        button->setTitleColor(color);
        button->setHighlightedTitleColor(color.pressed());
        button->setTitleMarginLeft(0);
        button->setTitleMarginRight(0);
        // Titles may carry asterisks of their own: shown as they are.
        button->setTitleUsesMarkup(false);
        button->setTitle(title);
        return button;
    };
    m_actionButton = textButton(actionTitle, Colors::controlAccent());
    m_actionButton->setObjectName(QStringLiteral("actionButton"));
    m_closeButton = textButton(QStringLiteral("Close"), Colors::noticeSecondaryTextColor());
    m_closeButton->setObjectName(QStringLiteral("closeButton"));

    // The stack is created without a parent because `NoticeBox` needs it at construction. It is
    // reparented to the box right after.
    auto* stack = new StackView(Qt::Horizontal);
    stack->setDistribution(StackView::Distribution::fill);
    stack->setAlignment(StackView::Alignment::center);
    stack->setEdgeInsets(ptInsets(3, 12, 3, 12));
    stack->addArrangedView(m_message);
    stack->addArrangedView(m_actionButton);
    stack->addArrangedView(m_closeButton);
    stack->setCustomSpacing(pt(36), m_message);
    stack->setCustomSpacing(pt(8), m_actionButton);

    auto* notice = new NoticeBox(this, stack, m_message);
    stack->setParent(notice);
    auto* shadow = new QGraphicsDropShadowEffect(notice);
    shadow->setColor(Colors::labelColor().withAlpha(0.2).resolve());
    shadow->setBlurRadius(pt(4));
    shadow->setOffset(0, pt(2));
    notice->setGraphicsEffect(shadow);
    // Lets `eventFilter` see the pointer entering and leaving the box.
    notice->installEventFilter(this);

    // A toast with no action callback still shows the action button, but clicking it does nothing.
    connect(m_actionButton, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { dismiss(true); });
    setBox(notice, 30);
}

qreal ActionableToast::textHeight() const
{
    // The message's wrapped height at the box's current width, worked out the same way as the
    // box's own height.
    return static_cast<const NoticeBox*>(box())->messageHeight(box()->width());
}

bool ActionableToast::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer resting on the notice holds it up; leaving gives it a full display time again.
    if (watched == box() && isShowing()) {
        if (event->type() == QEvent::Enter)
            stopDisplayTime();
        else if (event->type() == QEvent::Leave)
            restartDisplayTime();
    }
    // The base class still gets every event, including the enter and leave events handled here.
    return SlidingNotice::eventFilter(watched, event);
}

ActionableToast* ActionableToast::of(const QWidget* window)
{
    return showingIn<ActionableToast>(window);
}

void ActionableToast::dismissIn(QWidget* window)
{
    dismissShowingIn<ActionableToast>(window);
}

void ActionableToast::showIn(QWidget* window, const QString& message, const QString& actionTitle,
    std::function<void()> action, const QRect& rect, qreal maxWidth)
{
    if (!window)
        return;
    // Checked before dismissing, so a toast that replaces a showing one is shown with
    // `show(false)`, and a first one with `show(true)`.
    const bool replacing = of(window) != nullptr;
    dismissIn(window);
    // Both kinds of notice are dismissed, so the new toast never shares the window with a plain
    // `Toast`.
    Toast::dismissIn(window);
    auto* toast
        = new ActionableToast(message, actionTitle, std::move(action), rect, maxWidth, window);
    toast->show(!replacing);
}

void ActionableToast::showFrom(ViewController& controller, const QString& message,
    const QString& actionTitle, qreal maxWidth, std::function<void()> action)
{
    const auto [window, area] = areaOf(controller, 0);
    // When `areaOf` gives no window, nothing is shown and the action is dropped.
    if (window)
        showIn(window, message, actionTitle, std::move(action), area, maxWidth);
}

} // namespace Moxary
