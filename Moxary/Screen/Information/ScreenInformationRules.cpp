/*
 * Pure helpers behind the screen information column and the variants navigator. They turn counts
 * into row descriptions, decide whether links show and which word names them, order a screen's
 * tags by the project's tag groups, gather the Jira attachments of a screen and its section, and
 * size and title variant buttons. None keeps state: each reads only its arguments and the model
 * objects they reach, so the column can call them in any order and again on every rebuild.
 */
#include "ScreenInformationRules.h"

#include <Quendle/Barrel.h>
#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <algorithm>
#include <unordered_set>

namespace Moxary {

namespace ScreenInformationRules {

QString reusableComponentsDescription(int componentCount, int connectedCount)
{
    // Zero and negative counts both give the empty text, so "Using 0 components" never appears.
    if (componentCount <= 0)
        return QStringLiteral("No reusable components yet");
    // Only exactly one takes the singular: 1 and 0 give "Using 1 component in this screen.".
    const QString noun = componentCount == 1 ? QStringLiteral("component") : QStringLiteral("components");
    QString text = QStringLiteral("Using %1 %2 in this screen").arg(componentCount).arg(noun);
    if (connectedCount <= 0)
        return text + QLatin1Char('.');
    return text + QStringLiteral(", %1 of them connected to code.").arg(connectedCount);
}

QString assetsDescription(int assetCount)
{
    if (assetCount <= 0)
        return QStringLiteral("No assets yet");
    return QStringLiteral("%1 exportable layers").arg(assetCount);
}

bool showsLinks(const Quendle::Barrel& barrel)
{
    // A workspace's barrel qualifies at any size; any other barrel needs two members, so one with
    // a single member hides the links.
    return barrel.organization != nullptr || barrel.members().size() >= 2;
}

bool isLatestVersion(const Quendle::Version& version)
{
    const auto collection = version.collection();
    // Without a collection or a known latest version the answer is false, and linkArticle then
    // says "Version".
    if (!collection || !collection->latestVersion())
        return false;
    // Identifiers are compared, not pointers, so a separate object for the latest version still
    // matches.
    return collection->latestVersion()->identifier() == version.identifier();
}

QString linkArticle(const Quendle::Version& version)
{
    return isLatestVersion(version) ? QStringLiteral("Screen") : QStringLiteral("Version");
}

std::vector<std::shared_ptr<Quendle::Tag>> orderedTags(
    const Quendle::Project& project, const std::vector<std::string>& screenTagIdentifiers)
{
    std::vector<std::shared_ptr<Quendle::Tag>> tags;
    const auto& groups = project.tagGroups();
    const auto& byIdentifier = project.tagsByIdentifier();
    // Until the project has its tag groups and tag index, no tags are returned at all.
    if (!groups || !byIdentifier)
        return tags;
    std::vector<std::shared_ptr<Quendle::TagGroup>> sortedGroups;
    for (const auto& group : *groups) {
        if (group)
            sortedGroups.push_back(group);
    }
    // The stable sort keeps the project's order among groups with equal order values.
    std::stable_sort(sortedGroups.begin(), sortedGroups.end(),
        [](const auto& a, const auto& b) { return a->order < b->order; });
    const std::unordered_set<std::string> wanted(screenTagIdentifiers.begin(), screenTagIdentifiers.end());
    std::unordered_set<std::string> taken;
    for (const auto& group : sortedGroups) {
        for (const auto& identifier : group->tagIdentifiers) {
            const auto found = byIdentifier->find(identifier);
            if (found == byIdentifier->end() || !found->second)
                continue;
            // `taken` keeps a tag that two groups list to one entry, at the first group that lists
            // it.
            if (!wanted.contains(identifier.rawValue) || !taken.insert(identifier.rawValue).second)
                continue;
            tags.push_back(found->second);
        }
    }
    // This sort spans every group, so ordered tags end up sorted among themselves whatever their
    // group. Group order only survives among equal orders and among unordered tags, which compare
    // equal. Example: tag orders 2, none, 1 become 1, 2, none.
    std::stable_sort(tags.begin(), tags.end(), [](const auto& a, const auto& b) {
        if (a->order && b->order)
            return *a->order < *b->order;
        return a->order.has_value() && !b->order.has_value();
    });
    return tags;
}

std::optional<std::vector<std::shared_ptr<Quendle::JiraAttachment>>> jiraAttachments(
    const Quendle::Barrel& barrel, const Quendle::Screen& screen)
{
    const auto& integration = barrel.integration;
    const auto jira = integration ? integration->jira : nullptr;
    // No Jira integration, or no attachments at all, gives nullopt; the caller reads that
    // differently from an empty list.
    if (!jira || jira->attachments.empty())
        return std::nullopt;
    using Kind = Quendle::JiraAttachment::Kind;
    std::vector<std::shared_ptr<Quendle::JiraAttachment>> kept;
    // A linear scan drops an attachment whose issue key and URL are both already kept. The first
    // copy wins, so screen attachments come before section ones.
    const auto keep = [&kept](const std::shared_ptr<Quendle::JiraAttachment>& attachment) {
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const auto& other) {
            return other->issueKey == attachment->issueKey && other->url == attachment->url;
        });
        if (!seen)
            kept.push_back(attachment);
    };
    for (const auto& attachment : jira->attachments) {
        if (attachment && attachment->kind == Kind::screen && attachment->itemIdentifier == screen.identifier())
            keep(attachment);
    }
    // Only a Project has sections, so other barrels get screen attachments only.
    const auto* project = dynamic_cast<const Quendle::Project*>(&barrel);
    if (project && project->sectionsByIdentifier()) {
        for (const auto& [identifier, section] : *project->sectionsByIdentifier()) {
            if (!section
                || std::find(section->screenIdentifiers.begin(), section->screenIdentifiers.end(), screen.identifier())
                    == section->screenIdentifiers.end())
                continue;
            for (const auto& attachment : jira->attachments) {
                if (attachment && attachment->kind == Kind::section && attachment->itemIdentifier == identifier)
                    keep(attachment);
            }
            // The loop stops after the first section that lists the screen; if several do, the
            // container's iteration order picks one.
            break;
        }
    }
    return kept;
}

} // namespace ScreenInformationRules

namespace VariantNavigatorRules {

qreal buttonWidth(qreal titleWidth)
{
    // Example: a title 50 wide gives 72, and one 240 wide gives 180.
    return std::clamp(titleWidth, minimumButtonWidth, maximumButtonWidth);
}

int fittingCount(const QStringList& names, const std::function<qreal(const QString&)>& buttonWidthOf)
{
    qreal total = 0;
    int count = 0;
    for (const QString& name : names) {
        const qreal width = buttonWidthOf(name);
        // The loop stops at the first button that doesn't fit, even if a later, narrower one
        // would. Example: widths 300, 300, 100 against 650 reach 600, then 700, so the count is 2.
        if (total + width > availableWidth)
            break;
        total += width;
        ++count;
    }
    return count;
}

QStringList hoverKeys(int index, int selected)
{
    QStringList keys;
    // Indexes 0 to 9 get the number index + 1, plus an arrow only when they sit next to the
    // selected one. Example: index 2 with 1 selected gives "→" and "3".
    if (index < 10) {
        if (selected == index + 1)
            keys << QStringLiteral("←");
        else if (index == selected + 1)
            keys << QStringLiteral("→");
        keys << QString::number(index + 1);
    } else {
        // Past the first ten there is no number, and the arrow points from the selected variant
        // toward this one however far away it is.
        keys << (selected < index ? QStringLiteral("→") : QStringLiteral("←"));
    }
    return keys;
}

// Example: "→" and "3" become "⌥→ or ⌥3".
QString hoverTitle(const QStringList& keys)
{
    QStringList titles;
    for (const QString& key : keys)
        titles << QStringLiteral("⌥") + key;
    return titles.join(QStringLiteral(" or "));
}

} // namespace VariantNavigatorRules

} // namespace Moxary
