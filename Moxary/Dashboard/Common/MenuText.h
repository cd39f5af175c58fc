#pragma once

#include <QString>

namespace Moxary {

// A name from the service or a user as a menu entry's title: an "&" stays an ampersand instead of
// marking a keyboard shortcut ("R&D" shows as typed).
inline QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace Moxary
