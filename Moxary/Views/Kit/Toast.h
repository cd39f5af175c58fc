#pragma once

#include "SlidingNotice.h"

namespace Moxary {

class Label;
class ViewController;

// A short message in an accent-coloured pill that slides down from the top of an area of a window,
// stays 3.2 seconds and slides back up: "Copied to clipboard". It lies over the window's content, so
// it moves with the window and stays above its content. A window shows at most one plain toast, and
// a new one removes an actionable toast (`ActionableToast`) at once.
//
//     Toast::showIn(window, QStringLiteral("Copied to clipboard"), copyButton, area, pt(300));
//     Toast::showFrom(controller, QStringLiteral("Section created"));
class Toast : public SlidingNotice
{
    Q_OBJECT
public:
    // rect is the area in the window's coordinates; the pill is at most maxWidth wide.
    Toast(const QString& message, QWidget* sourceView, const QRect& rect, qreal maxWidth, QWidget* window);

    // The window-level presenter. A repeat of the toast showing (same message, same living source
    // view) only restarts its time; otherwise the toast showing goes at once and a new one slides in.
    static void showIn(QWidget* window, const QString& message, QWidget* sourceView, const QRect& rect, qreal maxWidth);
    // Over the controller's view, moved down by the offset (up when negative); nothing when the view
    // is not in a shown window.
    static void showFrom(ViewController& controller, const QString& message, QWidget* sourceView = nullptr,
        qreal verticalOffset = 0, qreal maxWidth = 300);
    // The toast a window shows; none when it shows none.
    static Toast* of(const QWidget* window);
    static void dismissIn(QWidget* window);

    const QString& message() const { return m_message; }
    QWidget* sourceView() const { return m_sourceView; }
    QWidget* pill() const { return box(); }

    static constexpr int displayMs = 3200;

protected:
    qreal textHeight() const override;

private:
    QString m_message;
    QPointer<QWidget> m_sourceView;
    Label* m_label;
};

} // namespace Moxary
