#pragma once

#include "FocusView.h"

#include <Moxary/Views/Kit/ColorRef.h>

#include <optional>

namespace Moxary {

// A drag handle: an image (such as "icSectionDrag", tinted by its owner) that reports every press
// with `pressed`, after which the owner starts dragging what the handle belongs to. Presses go no
// further. Being a focus view, it also tells its owner when the pointer is over it.
class DragView : public FocusView
{
    Q_OBJECT
public:
    explicit DragView(const QString& imageName, std::optional<ColorRef> tint = std::nullopt,
        QWidget* parent = nullptr);

    const QString& imageName() const { return m_imageName; }
    void setImage(const QString& imageName, std::optional<ColorRef> tint = std::nullopt);

    QSize sizeHint() const override;

Q_SIGNALS:
    void pressed(QPointF position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_imageName;
    std::optional<ColorRef> m_tint;
};

} // namespace Moxary
