#pragma once

#include <QPainterPath>
#include <QWidget>

namespace Moxary {

// A tiny square whose marked sides are dark and whose other sides are light: which sides a border
// thickness applies to.
class InspectorBorderView : public QWidget
{
    Q_OBJECT

public:
    // horizontal marks left and right, vertical marks top and bottom.
    enum class Kind { horizontal, bottom, left, right, top, vertical };

    explicit InspectorBorderView(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }

    // The light and the dark strokes for a rectangle in widget coordinates (y down).
    struct Paths
    {
        QPainterPath other;
        QPainterPath marked;
    };
    static Paths paths(Kind kind, const QRectF& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
};

} // namespace Moxary
