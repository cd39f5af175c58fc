#pragma once

#include <QLineEdit>

namespace Moxary {

// A read-only field showing a link address (the layer inspector's link rows). A click selects the
// whole address and sends `didCopy`; copying with the keyboard copies only the whole address,
// never a part of it, and sends `didCopy` too. It has no context menu, whose Copy could not be
// held to that rule.
class URLTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit URLTextField(QWidget* parent = nullptr);

    // Whether a copy goes ahead now: the whole, non-empty address is selected.
    bool shouldCopySelection() const;

Q_SIGNALS:
    void didCopy();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace Moxary
