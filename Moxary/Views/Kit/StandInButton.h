#pragma once

#include "ColorRef.h"

#include <QAbstractButton>

#include <optional>

namespace Moxary {

// A push button drawn from colour references: a title and/or a template image over an optional
// rounded fill, darker while pressed and faded while disabled. It stands in for the kit's `Button`
// in the toasts, banner and toolbar, which need only these looks; they move to `Button` once it is
// in the kit. Its height is 24 unless set, its width its content's plus the title margins.
class StandInButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit StandInButton(const QString& title = {}, QWidget* parent = nullptr);

    void setTitleColor(const ColorRef& color);
    // None draws no background.
    void setBackgroundColor(std::optional<ColorRef> color);
    void setImage(const QString& name, QSizeF size, const ColorRef& color);
    void setTitleMargins(qreal left, qreal right);
    void setImageMargin(qreal horizontal);
    void setCornerRadius(qreal radius);
    void setMinimumContentWidth(qreal width);
    void setFixedContentHeight(qreal height);
    // A key of the window that clicks the button while it is visible and enabled (Escape, Return).
    void setKeyEquivalent(Qt::Key key);
    Qt::Key keyEquivalent() const { return m_key; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void watchWindow();

    ColorRef m_titleColor;
    std::optional<ColorRef> m_backgroundColor;
    QString m_imageName;
    QSizeF m_imageSize;
    ColorRef m_imageColor;
    qreal m_titleMarginLeft = 0;
    qreal m_titleMarginRight = 0;
    qreal m_imageMargin = 0;
    qreal m_cornerRadius = 4;
    qreal m_minimumWidth = 0;
    qreal m_height = 24;
    Qt::Key m_key = Qt::Key_unknown;
    QWidget* m_watchedWindow = nullptr;
};

} // namespace Moxary
