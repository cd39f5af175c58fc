/*
 * Turns a screen's versions into the rows of the versions list: one header per calendar day,
 * version rows under it, and one closing footer. It also gives row heights, header titles and row
 * lookups. makeCellTypes builds the list that height, rowOf and firstVersionRow read. The other
 * functions choose the version to select, the toggle image, whether the differences hint shows and
 * the starting width.
 */
#include "ScreenVersionsRows.h"

#include <Quendle/User.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Moxary::ScreenVersionsRows {

std::vector<std::shared_ptr<Quendle::Version>> listedVersions(const Quendle::VersionCollection& screen)
{
    std::vector<std::shared_ptr<Quendle::Version>> versions;
    // The full list when it is loaded, minus null entries; otherwise just the latest version, or
    // nothing.
    if (const auto& list = screen.versions()) {
        for (const auto& version : *list) {
            if (version)
                versions.push_back(version);
        }
    } else if (screen.latestVersion()) {
        versions.push_back(screen.latestVersion());
    }
    return versions;
}

QDate calendarDay(const Quendle::Version& version, const QTimeZone& zone)
{
    // The create date becomes milliseconds since the epoch and is then read as a day in the given
    // zone, so one instant can fall on different days in different zones.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
        version.createDate().time_since_epoch())
                                  .count();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, zone).date();
}

namespace {

bool hasSameCreator(const Quendle::Version& previous, const Quendle::Version& version)
{
    // Versions without a creator never count as having the same creator.
    return previous.creator() && version.creator()
        && previous.creator()->identifier == version.creator()->identifier;
}

} // namespace

std::vector<CellType> makeCellTypes(
    const std::vector<std::shared_ptr<Quendle::Version>>& versions, const QTimeZone& zone)
{
    struct Group
    {
        QDate date;
        std::vector<std::shared_ptr<Quendle::Version>> versions;
    };
    // Days are grouped in the order first met; a later version of an earlier day joins that day's
    // group instead of starting a new one.
    std::vector<Group> groups;
    for (const auto& version : versions) {
        if (!version)
            continue;
        const QDate day = calendarDay(*version, zone);
        const auto found = std::find_if(
            groups.begin(), groups.end(), [&](const Group& group) { return group.date == day; });
        if (found != groups.end())
            found->versions.push_back(version);
        else
            groups.push_back({ day, { version } });
    }
    std::vector<CellType> cells;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        // The last field marks whether a row has one above it; only the first header lacks one.
        cells.push_back({ CellType::Kind::header, group.date, nullptr, false, g > 0 });
        for (std::size_t k = 0; k < group.versions.size(); ++k) {
            const auto& version = group.versions[k];
            // The first row of a day always shows the profile. Example: creators X, X, Y on one
            // day show it on the first and third version rows only.
            const bool displaysProfile = k == 0 || !hasSameCreator(*group.versions[k - 1], *version);
            cells.push_back(
                { CellType::Kind::version, group.date, version, displaysProfile, g > 0 || k > 0 });
        }
    }
    // The footer always ends the list; with no versions it is the only cell and has no previous
    // row.
    cells.push_back({ CellType::Kind::footer, QDate(), nullptr, false, !cells.empty() });
    return cells;
}

double height(const CellType& cell, bool isDifferencesHintShown)
{
    // Only headers and the footer have fixed heights; version rows return 0.
    switch (cell.kind) {
    case CellType::Kind::header:
        if (cell.hasPrevious)
            return headerHeight;
        // The first header is taller while the differences hint is shown.
        return isDifferencesHintShown ? firstHeaderHeightWithHint : firstHeaderHeight;
    case CellType::Kind::footer:
        return footerHeight;
    case CellType::Kind::version:
        break;
    }
    return 0;
}

QString headerTitle(const QDate& date, const QDate& today)
{
    if (date == today)
        return QStringLiteral("Today");
    if (date == today.addDays(-1))
        return QStringLiteral("Yesterday");
    // Older days use a fixed US English format with the full month name, the day and a four-digit
    // year, whatever the user's locale.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MMMM d, yyyy"));
}

std::optional<int> rowOf(const std::vector<CellType>& cells, const Quendle::Version& version)
{
    for (std::size_t row = 0; row < cells.size(); ++row) {
        const auto& cell = cells[row];
        // Compares by identifier, so another object of the same version matches; headers and the
        // footer are skipped.
        if (cell.kind == CellType::Kind::version && cell.version
            && cell.version->identifier() == version.identifier())
            return int(row);
    }
    return std::nullopt;
}

std::optional<int> firstVersionRow(const std::vector<CellType>& cells)
{
    for (std::size_t row = 0; row < cells.size(); ++row) {
        if (cells[row].kind == CellType::Kind::version)
            return int(row);
    }
    return std::nullopt;
}

std::shared_ptr<Quendle::Version> versionToSelect(const Quendle::VersionCollection& screen,
    bool selectingLatest, const std::shared_ptr<Quendle::Version>& noted)
{
    // Falls back to the latest version whenever the noted version is not in the loaded list, which
    // is searched by pointer.
    if (selectingLatest || !noted)
        return screen.latestVersion();
    if (const auto& versions = screen.versions()) {
        if (std::find(versions->cbegin(), versions->cend(), noted) != versions->cend())
            return noted;
    }
    return screen.latestVersion();
}

QString toggleImageName(bool isCompact, bool isLatestSelected)
{
    // Compact always uses the open image; otherwise the image depends on whether the latest
    // version is selected.
    if (isCompact)
        return QStringLiteral("icVersionOpen");
    return isLatestSelected ? QStringLiteral("icVersionClose") : QStringLiteral("icVersionCollapse");
}

bool showsDifferencesHint(const Quendle::VersionCollection& screen, bool isProject, bool isCompact,
    const Quendle::Version* selected)
{
    // Shown only for a project, at full width, when the selection is not the last entry of the
    // loaded list.
    if (!isProject || isCompact || !selected)
        return false;
    const auto& versions = screen.versions();
    if (!versions || versions->empty() || !versions->back())
        return false;
    return versions->back()->identifier() != selected->identifier();
}

double initialWidth(std::optional<double> storedWidth)
{
    // Missing or non-finite widths fall back to the minimum, and stored widths below it are raised
    // to it.
    if (!storedWidth || !std::isfinite(*storedWidth))
        return minimumWidth;
    return std::max(minimumWidth, *storedWidth);
}

} // namespace Moxary::ScreenVersionsRows
