#pragma once

#include <QLabel>

namespace Moxary::Gallery {

// The plain-text caption beside a control on a gallery page.
inline QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace Moxary::Gallery
