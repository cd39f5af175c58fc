#pragma once

#include "Button.h"

namespace Moxary {

// A button without background that shows the text cursor, laid over places that look like text
// fields and open an editor when clicked. It keeps the text cursor whatever cursor is assigned.
class CursorButton : public Button
{
    Q_OBJECT
public:
    explicit CursorButton(QWidget* parent = nullptr);

    void setCursorShape(std::optional<Qt::CursorShape> cursor) override;
};

} // namespace Moxary
