#pragma once

#include <Moxary/Dashboard/Common/CreateSheetRules.h>

#include <optional>

class QKeyEvent;

namespace Moxary::CreateSheetSupport {

// The arrow a key press stands for; nothing for other keys and for arrows with modifiers.
std::optional<CreateSheetRules::Arrow> arrow(const QKeyEvent& event);

} // namespace Moxary::CreateSheetSupport
