#include "ServiceURLOpening.h"

#include <Moxary/Controllers/Organizations/SectionLinkKind.h>

#include <QDesktopServices>
#include <QLoggingCategory>

namespace Moxary {

Q_LOGGING_CATEGORY(lcDashboardLinks, "moxary.dashboard.links")

bool openServiceURL(const QUrl& url, const std::function<void(const QUrl&)>& opener)
{
    if (!isOpenableServiceURL(url)) {
        // The scheme only: the rest of a link may carry tokens.
        qCWarning(lcDashboardLinks) << "Refused to open a link with the scheme" << url.scheme();
        return false;
    }
    if (opener)
        opener(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}

} // namespace Moxary
