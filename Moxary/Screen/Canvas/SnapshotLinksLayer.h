#pragma once

#include "CanvasLayer.h"

#include <QPointer>
#include <QSizeF>

#include <memory>
#include <vector>

class QAbstractButton;
class QWidget;

namespace Quendle {
class Link;
} // namespace Quendle

namespace Moxary {

// The prototype links over a snapshot: one accent-framed button per link, shown only while Shift
// alone is held in the active window. The buttons are child widgets of the canvas's viewport,
// kept over their link frames as the canvas scrolls and zooms.
class SnapshotLinksLayer : public CanvasLayer
{
    Q_OBJECT

public:
    explicit SnapshotLinksLayer(QObject* parent = nullptr);
    ~SnapshotLinksLayer() override;

    // The links to offer (already filtered to those that can be followed), their frames in
    // snapshot points from `snapshotOrigin`, the snapshot's top-left corner in the document.
    void setLinks(std::vector<std::shared_ptr<Quendle::Link>> links, const QPointF& snapshotOrigin);
    const std::vector<std::shared_ptr<Quendle::Link>>& links() const { return m_links; }

    // Whether the buttons show for these modifiers in a window that is active or not: Shift alone
    // (Caps Lock is no modifier here), never while the window is in the background.
    static bool showsLinks(Qt::KeyboardModifiers modifiers, bool isWindowActive);
    void applyModifiers(Qt::KeyboardModifiers modifiers);
    bool areLinksShown() const { return m_areLinksShown; }

    // The buttons, in the order of the links; empty before the layer is on a canvas.
    std::vector<QAbstractButton*> buttons() const;
    // Puts the buttons over their frames again (the canvas scrolled, zoomed or resized).
    void layoutButtons();

    bool key(QKeyEvent* event) override;

Q_SIGNALS:
    void linkClicked(const std::shared_ptr<Quendle::Link>& link);
    void linksShownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachToCanvas();
    void rebuildButtons();

    std::vector<std::shared_ptr<Quendle::Link>> m_links;
    std::vector<QPointer<QAbstractButton>> m_buttons;
    QPointF m_snapshotOrigin;
    QPointer<QWidget> m_viewport;
    bool m_areLinksShown = false;
};

} // namespace Moxary
