#pragma once

#include <QPainterPath>
#include <QWidget>

namespace Moxary {

// The four rounded corners of a tiny square, the marked ones dark: which corners a radius applies to.
class InspectorRadiusView : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { topLeft, topRight, bottomRight, bottomLeft, topLeftAndBottomRight, topRightAndBottomLeft };

    explicit InspectorRadiusView(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }

    struct Paths
    {
        QPainterPath marked;
        QPainterPath other;
    };
    static Paths paths(Kind kind, const QRectF& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
};

} // namespace Moxary
