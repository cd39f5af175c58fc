/*
 * Builds a toast as a sliding notice whose box is a rounded accent pill holding one wrapped,
 * centred label, and presents toasts per window. showIn keeps at most one toast per window: a
 * repeat restarts the display time, anything else dismisses the old toast and any actionable toast
 * before the new one slides in. showFrom finds the window and area for a controller through
 * areaOf.
 */
#include "Toast.h"

#include "ActionableToast.h"
#include "Label.h"
#include "LayerBacking.h"
#include "NamedColors.h"
#include "Points.h"
#include "SystemFont.h"
#include "ViewController.h"

#include <QVBoxLayout>

namespace Moxary {

Toast::Toast(
    const QString& message, QWidget* sourceView, const QRect& rect, qreal maxWidth, QWidget* window)
    : SlidingNotice(rect, maxWidth, displayMs, window)
    , m_message(message)
    , m_sourceView(sourceView)
{
    setObjectName(QStringLiteral("toast"));
    // Clicks pass through the toast to the content beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* pill = makeLayerBacked<QWidget>(Colors::controlAccent().withAlpha(0.9), pt(15.5), this);
    m_label = makeLabel(pill);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setFont(systemFont(16));
    m_label->setTextColor(Colors::selectedLabelColor());
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setPlainText(message);
    auto* layout = new QVBoxLayout(pill);
    // These insets must match the ones textHeight subtracts.
    layout->setContentsMargins(ptInsets(6, 12, 6, 12));
    layout->addWidget(m_label);
    setBox(pill, 31);
}

qreal Toast::textHeight() const
{
    // The label wraps at the pill's width less both horizontal insets: a pill 300 wide with insets
    // of 12 on each side wraps at 276.
    const QMargins insets = ptInsets(6, 12, 6, 12);
    return m_label->heightForWidth(box()->width() - insets.left() - insets.right());
}

Toast* Toast::of(const QWidget* window)
{
    return showingIn<Toast>(window);
}

void Toast::dismissIn(QWidget* window)
{
    dismissShowingIn<Toast>(window);
}

void Toast::showIn(
    QWidget* window, const QString& message, QWidget* sourceView, const QRect& rect, qreal maxWidth)
{
    if (!window)
        return;
    if (auto* toast = of(window)) {
        // A toast without a source view is never treated as a repeat, so the same message from
        // nowhere replaces the toast and slides in again.
        if (toast->message() == message && sourceView && toast->sourceView() == sourceView) {
            toast->restartDisplayTime();
            return;
        }
        toast->dismiss(false);
    }
    ActionableToast::dismissIn(window);
    auto* toast = new Toast(message, sourceView, rect, maxWidth, window);
    toast->show(true);
}

void Toast::showFrom(ViewController& controller, const QString& message, QWidget* sourceView,
    qreal verticalOffset, qreal maxWidth)
{
    const auto [window, area] = areaOf(controller, verticalOffset);
    if (window)
        showIn(window, message, sourceView, area, maxWidth);
}

} // namespace Moxary
