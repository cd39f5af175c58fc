/*
 * Maps each analytics enumeration to the text sent as a property value, using the enumerator's
 * numeric value as an index into a table kept for that enumeration. It also maps invite pop-up
 * texts back to their enumerator. Each table must list its texts in the declaration order of its
 * enumeration.
 */
#include "TrackerValues.h"

#include <array>

namespace Moxary::TrackerValues {

namespace {

// Every text overload goes through this. E is deduced from the enum passed in. at() throws
// std::out_of_range for a value past the table instead of reading beyond it.
template <std::size_t N, typename E> QString pick(const std::array<const char*, N>& texts, E value)
{
    return QString::fromUtf8(texts.at(static_cast<std::size_t>(value)));
}

// Unlike the other tables, this one sits at namespace scope because both directions of the invite
// mapping read it.
constexpr std::array<const char*, 4> invitePopUpSources { "Sidebar", "Project Card",
    "Styleguide Card", "Members Dialog" };

} // namespace

QString text(CopiedLinkTarget value)
{
    // For example, CopiedLinkTarget::tag has value 9 and gives "Tag".
    static constexpr std::array<const char*, 16> texts { "Project", "Styleguide", "Screen",
        "Component", "Component section", "Project section", "Screen section", "Spacing section",
        "Component group", "Tag", "Version", "Annotation", "Dot", "Board", "Group", "Node" };
    return pick(texts, value);
}

QString text(CopiedLinkSource value)
{
    static constexpr std::array<const char*, 7> texts { "Workspace", "Project dashboard",
        "Component", "Inspector", "Variant pop-up", "Versions panel", "Flow" };
    return pick(texts, value);
}

QString text(SearchFilterSource value)
{
    static constexpr std::array<const char*, 4> texts { "Workspace - Projects",
        "Workspace - Styleguides", "Project Dashboard", "Styleguide Components" };
    return pick(texts, value);
}

QString text(VisitedAppLocation value)
{
    static constexpr std::array<const char*, 9> texts { "Notifications", "Workspace", "Screen",
        "Screen version panel", "Screen version", "Styleguide", "Project", "Project styleguide",
        "Flow" };
    return pick(texts, value);
}

QString text(DescriptionTarget value)
{
    static constexpr std::array<const char*, 7> texts { "Project section", "Screen section",
        "Project", "Styleguide", "Component section", "Component", "Screen" };
    return pick(texts, value);
}

QString text(InspectedLayerSource value)
{
    static constexpr std::array<const char*, 3> texts { "Screen", "Component", "Component state" };
    return pick(texts, value);
}

QString text(DownloadedAssetSource value)
{
    static constexpr std::array<const char*, 3> texts { "Component detail", "Layer detail",
        "Assets tab" };
    return pick(texts, value);
}

QString text(UsedInScreenSource value)
{
    static constexpr std::array<const char*, 3> texts { "Styleguide", "Styleguide Layer Detail",
        "Screen" };
    return pick(texts, value);
}

QString text(FailedExportSource value)
{
    static constexpr std::array<const char*, 4> texts { "Sketch", "XD", "Figma", "Photoshop" };
    return pick(texts, value);
}

QString text(InvitePopUpSource value)
{
    return pick(invitePopUpSources, value);
}

std::optional<InvitePopUpSource> invitePopUpSource(const QString& text)
{
    // Linear search with exact, case-sensitive matching. "Project Card" gives projectCard, while
    // "project card" or any unknown text gives nullopt. The index found becomes the enumerator, so
    // this relies on the same order as text().
    for (std::size_t i = 0; i < invitePopUpSources.size(); ++i) {
        if (text == QLatin1String(invitePopUpSources[i]))
            return static_cast<InvitePopUpSource>(i);
    }
    return std::nullopt;
}

} // namespace Moxary::TrackerValues
