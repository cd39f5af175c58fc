#pragma once

#include "PlaceholderTemplateView.h"

#include <Moxary/Views/Kit/ColorRef.h>

namespace Moxary {

// A placeholder node of a flow board, standing for a screen not designed yet: a rounded card in a
// placeholder colour, the skeleton of the chosen page template inside, and a dashed rounded border
// on top whose dashes and line width follow the board's magnification.
class PlaceholderView : public QWidget
{
    Q_OBJECT

public:
    // Dash and gap lengths and the line width for a magnification.
    struct Dashes
    {
        qreal dash;
        qreal gap;
        qreal lineWidth;
    };
    static Dashes dashes(qreal magnification);
    static ColorRef defaultFillColor();
    static ColorRef defaultBorderColor();

    PlaceholderView(PlaceholderTemplateView::PlaceholderKind kind,
        PlaceholderTemplateView::Template pageTemplate, QWidget* parent = nullptr);

    const ColorRef& fillColor() const { return m_fillColor; }
    void setFillColor(ColorRef color);
    const ColorRef& borderColor() const;
    void setBorderColor(ColorRef color);
    qreal magnification() const;
    void setMagnification(qreal magnification);

    PlaceholderTemplateView* templateView() const { return m_templateView; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class BorderView;

    ColorRef m_fillColor;
    PlaceholderTemplateView* m_templateView;
    BorderView* m_borderView;
};

} // namespace Moxary
