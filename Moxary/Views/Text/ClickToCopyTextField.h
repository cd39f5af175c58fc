#pragma once

#include <QLabel>

namespace Moxary {

// A read-only label whose whole text is selected and offered for copying when it is clicked (the
// secret key of the multi-factor set-up, the text of a layer). The owner does the copying, for
// example writing the text to the clipboard and showing a "Copied to clipboard" toast. A wrapping
// field asks for its current width and the height its wrapped text needs. Text is always plain.
class ClickToCopyTextField : public QLabel
{
    Q_OBJECT

public:
    explicit ClickToCopyTextField(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;

Q_SIGNALS:
    // The text at the moment of the click; never sent for an empty field.
    void copyRequested(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace Moxary
