/*
 * Recognises which known service a section link points to and whether its URL may be stored. One
 * static table lists each kind with its raw name, icon name and URL keywords. Lookups by kind
 * index the table by the enum's value, while recognition scans the table in order and falls back
 * to custom.
 */
#include "SectionLinkKind.h"

#include <QStringList>

namespace Moxary {

namespace {

struct KindEntry
{
    SectionLinkKind kind;
    const char* raw;
    const char* icon;
    QStringList keywords;
};

const std::vector<KindEntry>& entries()
{
    using K = SectionLinkKind;
    // Rows must follow the enum's order, because entry() indexes by the kind's value; there are 33
    // rows.
    static const std::vector<KindEntry> table {
        { K::abstract, "abstract", "productIconsAbstract", { "abstract.com" } },
        { K::androidStudio, "androidStudio", "productIconsAndroidStudio", { "androidStudio" } },
        { K::airtable, "airtable", "productIconsAirtable", { "airtable.com" } },
        { K::appCode, "appCode", "productIconsAppCode", { "appCode" } },
        { K::asana, "asana", "productIconsAsana", { "asana.com" } },
        { K::atom, "atom", "productIconsAtom", { "atom.io" } },
        { K::balsamiq, "balsamiq", "productIconsBalsamiq", { "balsamiq.cloud", "balsamiq.com" } },
        { K::basecamp, "basecamp", "productIconsBasecamp", { "basecamp" } },
        { K::bitbucket, "bitbucket", "productIconsBitbucket", { "bitbucket.org", "bitbucket.io" } },
        { K::confluence, "confluence", "productIconsConfluence", { "confluence" } },
        { K::custom, "custom", "productIconsCustomLink", { "custom" } },
        { K::figma, "figma", "productIconsFigma", { "figma.com" } },
        { K::gitHub, "gitHub", "productIconsGitHub", { "github.com", "github.io" } },
        { K::gitLab, "gitLab", "productIconsGitlab", { "gitlab.com" } },
        { K::intellijIdea, "intellijIdea", "productIconsIntellijIidea", { "intellijIdea" } },
        { K::invision, "invision", "productIconsInVision", { "invisionapp" } },
        { K::jira, "jira", "productIconsJira", { "atlassian.net", "jira.com" } },
        { K::notion, "notion", "productIconsNotion", { "notion.so" } },
        { K::overflow, "overflow", "productIconsOverflow", { "overflow.io" } },
        { K::paper, "paper", "productIconsPaper", { "paper" } },
        { K::sketchCloud, "sketchCloud", "productIconsSketchCloud", { "sketch.cloud" } },
        { K::slack, "slack", "productIconsSlack", { "slack.com", "slack://" } },
        { K::storybook, "storybook", "productIconsStorybook", { "storybook" } },
        { K::styleguidist, "styleguidist", "productIconsStyleguidist", { "styleguidist.js" } },
        { K::sublimeText, "sublimeText", "productIconsSublimeText", { "sublimeText" } },
        { K::teams, "teams", "productIconsTeams", { "teams.microsoft.com", "msteams://" } },
        { K::trello, "trello", "productIconsTrello", { "trello.com" } },
        { K::vsCode, "vsCode", "productIconsVsCode", { "vsCode" } },
        { K::vsCodeInsider, "vsCodeInsider", "productIconsVsCodeInsider", { "vsCodeInsider" } },
        { K::webstorm, "webstorm", "productIconsWebstorm", { "webstorm" } },
        { K::whimsical, "whimsical", "productIconsWhimsical", { "whimsical.com" } },
        { K::xcode, "xcode", "productIconsXcode", { "xcode" } },
        { K::moxary, "moxary", "productIconsMoxary", { "moxary.com", "mxr.link", "mxr://" } },
    };
    return table;
}

const KindEntry& entry(SectionLinkKind kind) { return entries()[std::size_t(kind)]; }

} // namespace

const std::array<SectionLinkKind, 33>& allSectionLinkKinds()
{
    static const std::array<SectionLinkKind, 33> kinds = [] {
        std::array<SectionLinkKind, 33> made {};
        // Casting each index presumes the enum values run from 0 to 32 without gaps.
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = SectionLinkKind(i);
        return made;
    }();
    return kinds;
}

QString rawValue(SectionLinkKind kind) { return QString::fromLatin1(entry(kind).raw); }
QString iconName(SectionLinkKind kind) { return QString::fromLatin1(entry(kind).icon); }

SectionLinkKind sectionLinkKind(const QString& url)
{
    for (const KindEntry& candidate : entries()) {
        for (const QString& keyword : candidate.keywords)
            if (url.contains(keyword, Qt::CaseInsensitive))
                return candidate.kind;
    }
    return SectionLinkKind::custom;
}

bool isOpenableServiceURL(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    // Only slack and msteams are accepted as non-web schemes, and their host is not checked.
    return scheme == u"slack" || scheme == u"msteams";
}

QString menuLinkName(const QString& name)
{
    // Example: a 25-character name becomes its first 20 characters plus one appended character; a
    // 20-character name is returned unchanged.
    return name.size() >= 21 ? name.left(20) + QChar(0x2026) : name;
}

} // namespace Moxary
