#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QList>
#include <QWidget>

#include <optional>

class QTimer;
class QVariantAnimation;

namespace Moxary {

// A thin bar that shows indeterminate loading: every 1.1 s a band of the next colour grows from the
// centre to full width over the colour the previous band left; when loading ends
// (`setAnimating(false)` or leaving the window) the next tick opens the bar from the middle and it
// vanishes. Most owners give it a height of 4.
//
//     bar->startAnimating(LoadingBar::defaultColors());
//     ...
//     bar->setAnimating(false);
class LoadingBar : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingBar(QWidget* parent = nullptr);

    // Yellow, light orange, deep orange.
    static QList<ColorRef> defaultColors();

    // Starts the cycle (the first band at once); while already animating it changes nothing, and
    // while a stop waits for its tick the cycle simply goes on with these colours.
    void startAnimating(const QList<ColorRef>& colors);
    bool isAnimating() const { return m_animating; }
    // False is the stop request, carried out at the next tick.
    void setAnimating(bool animating) { m_animating = animating; }

    // One step of the cycle: the next band, or the closing after a stop.
    void timerTicked();

    bool isTimerRunning() const;
    int index() const { return m_index; }
    const QList<ColorRef>& colors() const { return m_colors; }
    // The colour the last finished band left behind, empty once the bar has closed.
    const std::optional<ColorRef>& backgroundColor() const { return m_background; }
    bool isClosing() const { return m_closing.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Band
    {
        ColorRef color;
        qreal scale = 0;
    };
    void addBand(const ColorRef& color);
    void finishAnimating();
    QVariantAnimation* makeAnimation(qreal from, qreal to);

    bool m_animating = false;
    QTimer* m_timer = nullptr;
    int m_index = 0;
    QList<ColorRef> m_colors;
    std::optional<ColorRef> m_background;
    QList<Band> m_bands;
    // How far the closing halves have shrunk towards the ends, 0 to 1.
    std::optional<qreal> m_closing;
};

} // namespace Moxary
