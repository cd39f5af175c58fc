#pragma once

#include <Quendle/Barrel.h>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QSlider;

namespace Quendle {
class Snapshot;
}

namespace Moxary {

class CanvasScrollView;
class SnapshotImageLayer;

// The pop-out overlay: one snapshot in a window of its own at a chosen magnification and opacity,
// with a floating bar (zoom, opacity) that fades 1.5 seconds after the pointer rests. The window
// keeps the overlay settings: opacity and stay-in-front across overlays, the magnification per
// project or styleguide.
class OverlayWindowController : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHideDelay = 1500;

    OverlayWindowController(
        std::shared_ptr<Quendle::Snapshot> snapshot, QWidget* relativeTo = nullptr);
    ~OverlayWindowController() override;

    void setImage(const QImage& image, const QString& key);

    double magnification() const;
    void setMagnification(double magnification);
    void zoomIn();
    void zoomOut();
    void actualSize();
    bool canZoomIn() const;
    bool canZoomOut() const;

    double overlayOpacity() const { return m_opacity; }
    void setOverlayOpacity(double opacity);
    bool staysInFront() const;
    void setStaysInFront(bool staysInFront);

    bool isBarHidden() const { return m_isBarHidden; }
    QWidget* bar() const { return m_bar; }
    QLabel* zoomLabel() const { return m_zoomLabel; }
    QSlider* opacitySlider() const { return m_opacitySlider; }
    CanvasScrollView* scrollView() const { return m_scrollView; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateWindowSize(bool recentering);
    void updateZoomLabel();
    void setBarHidden(bool hidden);
    void showBar();

    std::shared_ptr<Quendle::Snapshot> m_snapshot;
    std::shared_ptr<Quendle::Barrel> m_barrel;
    std::optional<Quendle::Barrel::Kind> m_barrelKind;
    CanvasScrollView* m_scrollView;
    SnapshotImageLayer* m_imageLayer;
    QWidget* m_bar;
    QLabel* m_zoomLabel;
    QPushButton* m_zoomOutButton;
    QPushButton* m_zoomInButton;
    QSlider* m_opacitySlider;
    QTimer m_barTimer;
    bool m_isBarHidden = false;
    double m_opacity = 1;
};

} // namespace Moxary
