#pragma once

#include <QUrl>

#include <functional>

namespace Moxary {

// How the application opens the links its views show. Every link is first rewritten: a resolved short
// link is replaced by the address it stands for, and a link (app URI or web link) naming a place the
// application can show becomes that place's app URI, unless it asks for the browser
// ("open-in-browser=true"). App URIs then go to `openAppLink`; anything else opens in the desktop's
// browser or mail program.
namespace LinkHandling {

QUrl rewrite(const QUrl& url);
void install(std::function<void(const QString& appURI)> openAppLink);

} // namespace LinkHandling

} // namespace Moxary
