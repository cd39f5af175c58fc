/*
 * Builds the summary line's pieces in display order. With at least one card it starts with a
 * project count and a styleguides item. Each non-null link follows, then "Add link" when links are
 * editable and below the limit. A separator item goes between each pair of neighbours.
 */
#include "WorkspaceSectionSummary.h"

namespace Moxary {

QString WorkspaceSectionSummary::separatorText()
{
    return QStringLiteral("   \u00b7   ");
}

QString WorkspaceSectionSummary::countText(
    int count, const QString& singular, const QString& plural)
{
    // Only a count of exactly 1 takes the singular. A count of 0 gives "0 projects" and 2 gives "2
    // projects".
    return QString::number(count) + u' ' + (count == 1 ? singular : plural);
}

std::vector<WorkspaceSectionSummary::Item> WorkspaceSectionSummary::build(const Input& input)
{
    std::vector<Item> items;
    const auto separator = [&items] {
        items.push_back({ Kind::separator, separatorText(), {}, {} });
    };
    // Null links are dropped first, so separator placement counts only links that will be shown.
    std::vector<std::shared_ptr<Link>> links;
    for (const auto& link : input.links) {
        if (link)
            links.push_back(link);
    }
    if (input.barrelItemCount > 0) {
        items.push_back({ Kind::project,
            countText(input.barrelItemCount, QStringLiteral("project"), QStringLiteral("projects")),
            {}, {} });
        separator();
        QStringList styleguides;
        // A restricted member gets an empty list, so the item reads "No linked styleguides".
        // Identifiers are kept once each in first-seen order, so a, b, a gives "2 styleguides".
        if (!input.isRestricted) {
            for (const QString& identifier : input.linkedStyleguideIdentifiers) {
                if (!identifier.isEmpty() && !styleguides.contains(identifier))
                    styleguides << identifier;
            }
        }
        items.push_back({ Kind::styleguides,
            styleguides.isEmpty() ? QStringLiteral("No linked styleguides")
                                  : countText(int(styleguides.size()), QStringLiteral("styleguide"),
                                      QStringLiteral("styleguides")),
            styleguides, {} });
        if (!links.empty())
            separator();
    }
    for (std::size_t index = 0; index < links.size(); ++index) {
        items.push_back(
            { Kind::link, QString::fromStdString(links[index]->name), {}, links[index] });
        if (index + 1 < links.size())
            separator();
    }
    // A limit of 0 or -3 becomes 8. With 8 links present, no "Add link" item appears.
    const int limit = input.linksMaxCount > 0 ? input.linksMaxCount : 8;
    if (input.areLinksEditable && int(links.size()) < limit) {
        // The separator is added only when a count or a link already precedes it.
        if (input.barrelItemCount > 0 || !links.empty())
            separator();
        items.push_back({ Kind::addLink, QStringLiteral("Add link"), {}, {} });
    }
    return items;
}

} // namespace Moxary
