/*
 * Shows a shared layer style as a row: a fixed 24-point icon painting two overlapping rounded
 * squares, then the style name, which takes all remaining width through its stretch factor of 1.
 */
#include "InspectorStyleView.h"

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>
#include <QPainter>

namespace Moxary {

namespace {

// Two stacked rounded squares: the icon of a shared layer style.
class LayerStyleIcon : public QWidget
{
public:
    LayerStyleIcon()
    {
        setFixedSize(ptSize(24, 24));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Colors::labelColor().resolve(), 1.2));
        painter.setBrush(Qt::NoBrush);
        // Both squares are 10 × 10; the second is offset 3 right and 3 down, so together they span
        // 5.5 to 18.5 on each axis.
        painter.drawRoundedRect(QRectF(5.5, 5.5, 10, 10), 2, 2);
        painter.drawRoundedRect(QRectF(8.5, 8.5, 10, 10), 2, 2);
    }
};

} // namespace

InspectorStyleView::InspectorStyleView(const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_nameLabel(makeLabel(systemFont(12), Colors::labelColor()))
{
    setObjectName(QStringLiteral("inspectorStyle"));
    m_nameLabel->setObjectName(QStringLiteral("name"));
    m_nameLabel->setPlainText(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ptInsets(8, 12, 8, 12));
    layout->setSpacing(ptInt(8));
    // The icon keeps its fixed size, so only the name label grows or shrinks with the row.
    layout->addWidget(new LayerStyleIcon);
    layout->addWidget(m_nameLabel, 1);
}

} // namespace Moxary
