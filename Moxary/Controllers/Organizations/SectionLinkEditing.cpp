/*
 * Decides submission, URL acceptance and request exclusivity for the section-link sheet, holding
 * only the edited link and a running-request flag.
 */
#include "SectionLinkEditing.h"

#include "SectionLinkKind.h"

#include <Moxary/Foundation/StringHelpers.h>

namespace Moxary {

SectionLinkEditing::SectionLinkEditing(std::optional<Link> editedLink)
    : m_edited(std::move(editedLink))
{
}

bool SectionLinkEditing::isSubmitEnabled(const QString& name, const QString& url) const
{
    const QString trimmedName = name.trimmed();
    const QString trimmedURL = url.trimmed();
    const bool filled = !trimmedName.isEmpty() && !trimmedURL.isEmpty();
    // Names are compared trimmed against the stored name as is. Example: editing {"Docs", "a"}
    // with name " Docs " and URL "a" disables submit.
    if (!m_edited || trimmedName != m_edited->name)
        return filled;
    return trimmedURL != m_edited->url && filled;
}

std::variant<QUrl, QString> SectionLinkEditing::validatedURL(const QString& text) const
{
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    // The text must pass the general URL check and the scheme and host rule; the failure title
    // depends on editing.
    if (StringHelpers::isValidURL(trimmed) && isOpenableServiceURL(url))
        return url;
    return (m_edited ? QStringLiteral("Updating") : QStringLiteral("Creating")) + QStringLiteral(" workspace section link failed");
}

bool SectionLinkEditing::beginRequest()
{
    if (m_isRequestRunning)
        return false;
    m_isRequestRunning = true;
    return true;
}

} // namespace Moxary
