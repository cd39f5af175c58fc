#pragma once

#include <QDate>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Version;
class VersionCollection;
} // namespace Quendle

namespace Moxary {

// The rows of the versions sidebar and the small decisions around them, kept apart from the
// widgets so that the grouping, the heights and the selection can be checked as tables.
namespace ScreenVersionsRows {

// One row of the list: a day header, a version, or the closing footer. `hasPrevious` means a row
// stands above in the timeline; `displaysProfile` that the row shows its creator.
struct CellType
{
    enum class Kind { header, version, footer };
    Kind kind = Kind::footer;
    QDate date;
    std::shared_ptr<Quendle::Version> version;
    bool displaysProfile = false;
    bool hasPrevious = false;
};

// What the list shows: the screen's versions (newest first), or its latest version alone while
// the list is not loaded.
std::vector<std::shared_ptr<Quendle::Version>> listedVersions(const Quendle::VersionCollection& screen);

// Groups the versions by calendar day in `zone` (groups in the order they were started, each
// version in the first group of its day) with a header per group and a footer at the end.
std::vector<CellType> makeCellTypes(const std::vector<std::shared_ptr<Quendle::Version>>& versions,
    const QTimeZone& zone = QTimeZone::systemTimeZone());

QDate calendarDay(const Quendle::Version& version, const QTimeZone& zone);

// Heights of the rows that are not versions; the first header grows while the differences hint
// shows above the list.
inline constexpr double headerHeight = 34;
inline constexpr double firstHeaderHeight = 64;
inline constexpr double firstHeaderHeightWithHint = 184;
inline constexpr double footerHeight = 120;
double height(const CellType& cell, bool isDifferencesHintShown);

// "Today", "Yesterday" or the long date in a fixed English form, whatever the user's locale.
QString headerTitle(const QDate& date, const QDate& today);

// The first version row showing the version (by identifier), if any.
std::optional<int> rowOf(const std::vector<CellType>& cells, const Quendle::Version& version);
std::optional<int> firstVersionRow(const std::vector<CellType>& cells);

// After a reload: the latest version when asked for or when nothing was selected; otherwise the
// selected version while the screen still lists that very object, else the latest.
std::shared_ptr<Quendle::Version> versionToSelect(const Quendle::VersionCollection& screen,
    bool selectingLatest, const std::shared_ptr<Quendle::Version>& noted);

// The image of the toggle button: open while compact, close while the latest version shows,
// collapse while an older one does.
QString toggleImageName(bool isCompact, bool isLatestSelected);

// Whether "Show differences" is offered: a project's screen, a wide sidebar and a loaded list
// whose oldest version is not the selected one (an older version to compare with).
bool showsDifferencesHint(const Quendle::VersionCollection& screen, bool isProject, bool isCompact,
    const Quendle::Version* selected);

// The sidebar's width when it opens: the stored one, never under the minimum.
inline constexpr double minimumWidth = 250;
inline constexpr double compactWidth = 43;
double initialWidth(std::optional<double> storedWidth);

} // namespace ScreenVersionsRows

} // namespace Moxary
