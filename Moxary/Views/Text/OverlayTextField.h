#pragma once

#include <QLabel>

namespace Moxary {

// A plain-text label that never takes a mouse event, so clicks fall through to the view below it
// (reaction and reopen labels of notes, platform names of project kinds).
class OverlayTextField : public QLabel
{
    Q_OBJECT

public:
    explicit OverlayTextField(const QString& text = {}, QWidget* parent = nullptr);
};

} // namespace Moxary
