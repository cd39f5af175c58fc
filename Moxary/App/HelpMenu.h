#pragma once

#include "SupportCategory.h"

#include <functional>

class QMenu;

namespace Moxary {

// The help menu's support topics: after a separator, one item per category that opens its page,
// with a submenu of its articles, each opening its own address.
class HelpMenu
{
public:
    using Open = std::function<void(const QUrl&)>;
    static void appendCategories(QMenu* help, const QList<SupportCategory>& categories, Open open);
};

} // namespace Moxary
