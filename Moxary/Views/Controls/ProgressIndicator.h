#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QWidget>

class QTimer;

namespace Moxary {

// A 16 × 16 spinner of twelve spokes whose brightness wave turns clockwise, one spoke every 40 ms.
// A stopped indicator draws nothing; leaving its window stops it (it does not restart by itself).
//
//     auto* spinner = new ProgressIndicator(Colors::secondaryLabelColor(), toolbar);
//     spinner->startAnimation();
class ProgressIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressIndicator(ColorRef color, QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer != nullptr; }
    // The phase of the wave, 0 to 11; each tick moves it one on.
    int animationIndexOffset() const { return m_offset; }
    void timerTicked();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ColorRef m_color;
    int m_offset = 0;
    QTimer* m_timer = nullptr;
};

} // namespace Moxary
