#pragma once

#include "ColorRef.h"

#include <QPointer>
#include <QWidget>

namespace Moxary {

// A rectangle with a fill, a border and rounded corners, used as coloured area, separator and card.
// Colours resolve at paint time. A box made to keep a content view holds one child filling it without
// margins, into which the caller puts its views; otherwise the box is a plain filled rectangle.
class Box : public QWidget
{
    Q_OBJECT
public:
    struct Style
    {
        ColorRef fillColor;
        ColorRef borderColor;
        bool hasContentView = false;
        qreal borderWidth = 0;
        qreal cornerRadius = 0;
        qreal alphaValue = 1;
    };

    explicit Box(QWidget* parent = nullptr);

    void setFillColor(const ColorRef& color);
    const ColorRef& fillColor() const { return m_fillColor; }
    void setBorderColor(const ColorRef& color);
    const ColorRef& borderColor() const { return m_borderColor; }
    void setBorderWidth(qreal width);
    qreal borderWidth() const { return m_borderWidth; }
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    // The opacity of the box and everything in it.
    void setAlphaValue(qreal alpha);
    qreal alphaValue() const { return m_alphaValue; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    // A box narrower than its layout's room (a fixed width) answers for its own width.
    int heightForWidth(int width) const override;

    // None once removed.
    QWidget* contentView() const { return m_contentView; }
    void setContentView(QWidget* view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColorRef m_fillColor;
    ColorRef m_borderColor;
    qreal m_borderWidth = 0;
    qreal m_cornerRadius = 0;
    qreal m_alphaValue = 1;
    QPointer<QWidget> m_contentView;
};

// A box set up in one call, in the order fill, border, border width, corner radius, content margins,
// alpha, content view. A subclass of `Box` gets a set-up instance of itself.
template<class T = Box>
T* makeBox(const Box::Style& style, QWidget* parent = nullptr)
{
    auto* box = new T(parent);
    box->setFillColor(style.fillColor);
    box->setBorderColor(style.borderColor);
    box->setBorderWidth(style.borderWidth);
    box->setCornerRadius(style.cornerRadius);
    box->setContentsMargins(0, 0, 0, 0);
    box->setAlphaValue(style.alphaValue);
    if (!style.hasContentView)
        box->setContentView(nullptr);
    return box;
}

} // namespace Moxary
