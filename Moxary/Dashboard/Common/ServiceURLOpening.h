#pragma once

#include <QUrl>

#include <functional>

namespace Moxary {

// Opens a URL that came with service data (a section link, a channel page, a Jira site) through
// `opener`, the application's one opener (the desktop's by default). Only web pages and the two
// chat applications open; anything else is refused and logged. Returns whether it opened.
bool openServiceURL(const QUrl& url, const std::function<void(const QUrl&)>& opener = {});

} // namespace Moxary
