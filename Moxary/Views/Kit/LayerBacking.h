#pragma once

#include "ColorRef.h"

#include <QObject>

#include <optional>

class QWidget;

namespace Moxary {

// A background colour with rounded corners under any widget, painted before the widget paints
// itself, so that a label, a button or a plain view gets one without a subclass. The colour resolves
// at paint time. Attach one with `makeLayerBacked()`; change it through `LayerBacking::of(widget)`.
class LayerBacking : public QObject
{
    Q_OBJECT
public:
    // None when the widget has no backing.
    static LayerBacking* of(const QWidget* widget);
    // The widget's backing, made on first use.
    static LayerBacking* ensure(QWidget* widget);

    // None draws no background; the corner radius still applies to what is drawn.
    void setBackgroundColor(std::optional<ColorRef> color);
    const std::optional<ColorRef>& backgroundColor() const { return m_backgroundColor; }
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit LayerBacking(QWidget* widget);

    QWidget* m_widget;
    std::optional<ColorRef> m_backgroundColor;
    qreal m_cornerRadius = 0;
};

// Gives the widget a backing with the colour (or none) and the corner radius, and returns it.
template<class T>
T* makeLayerBacked(T* widget, std::optional<ColorRef> backgroundColor, qreal cornerRadius)
{
    auto* backing = LayerBacking::ensure(widget);
    backing->setCornerRadius(cornerRadius);
    backing->setBackgroundColor(std::move(backgroundColor));
    return widget;
}

// A new widget of the class with a backing of the colour (or none) and the corner radius.
template<class T = QWidget>
T* makeLayerBacked(std::optional<ColorRef> backgroundColor, qreal cornerRadius, QWidget* parent = nullptr)
{
    return makeLayerBacked(new T(parent), std::move(backgroundColor), cornerRadius);
}

} // namespace Moxary
