#pragma once

class QWidget;

namespace Moxary {

// Flashes a section header (or any view) to draw the eye to it: a tint in the accent colour covers
// the view at once, holds for one second, fades out over the next one and a half and is then
// removed. Calling it again during a flash adds a second tint with its own timing.
void highlight(QWidget* view);

} // namespace Moxary
