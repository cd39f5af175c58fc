/*
 * Tests the row logic of the versions sidebar. makeCellTypes turns a newest-first version list
 * into header, version and footer cells grouped by local day, showing a profile whenever the
 * creator changes, and the other helpers choose header titles, row heights, the version to select
 * after a reload, whether the differences hint shows, the toggle image and the starting width. All
 * times are read in a fixed zone, so day boundaries do not depend on the machine that runs the
 * tests.
 */
#include <Moxary/Screen/Versions/ScreenVersionsRows.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Moxary;
using namespace Moxary::ScreenVersionsRows;
using Quendle::Identifier;
using Kind = CellType::Kind;

namespace {

// A fixed offset of 3600 seconds, one hour ahead of UTC.
const QTimeZone zone(3600);

// Parses an ISO date-time without a zone and reads it as wall-clock time in zone, so
// "2024-03-06T00:30:00" becomes 23:30 UTC on March 5.
Quendle::Date at(const QString& local)
{
    const QDateTime time = QDateTime::fromString(local, Qt::ISODate);
    return Quendle::Date(std::chrono::milliseconds(
        QDateTime(time.date(), time.time(), zone).toMSecsSinceEpoch()));
}

std::shared_ptr<Quendle::User> user(const char* identifier)
{
    return std::make_shared<Quendle::User>(Identifier(identifier), std::string(identifier) + "@example.com");
}

std::shared_ptr<Quendle::Version> version(const char* identifier, const QString& local,
    std::shared_ptr<Quendle::User> creator)
{
    // The version gets no snapshot; only its identifier, date and creator are given.
    return Quendle::Version::make(Identifier(identifier), nullptr, at(local), nullptr, std::move(creator));
}

// nullopt stands for a version list that is not loaded, and an empty vector for a loaded list with
// nothing in it; the tests below expect different results for the two.
std::shared_ptr<Quendle::Screen> screenWith(std::shared_ptr<Quendle::Version> latest,
    std::optional<std::vector<std::shared_ptr<Quendle::Version>>> versions)
{
    return Quendle::Screen::make(Identifier("s"), "S", "", std::move(latest), std::nullopt, std::nullopt,
        std::move(versions), std::nullopt, std::nullopt, nullptr, std::nullopt);
}

// "h" header, "v" version (uppercase: shows its profile), "f" footer; "+" marks hasPrevious.
QString shape(const std::vector<CellType>& cells)
{
    // Writes the cells as a space-separated code, so a header, a version with a profile and a
    // footer after it become "h V f+".
    QStringList parts;
    for (const auto& cell : cells) {
        QString part = cell.kind == Kind::header ? QStringLiteral("h")
            : cell.kind == Kind::footer          ? QStringLiteral("f")
            : cell.displaysProfile               ? QStringLiteral("V")
                                                 : QStringLiteral("v");
        if (cell.hasPrevious)
            part += QLatin1Char('+');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

TEST(ScreenVersionsRowsTest, groupsByLocalDayAndShowsAProfileWhenTheCreatorChanges)
{
    const auto ada = user("ada");
    const auto bo = user("bo");
    struct Case
    {
        const char* name;
        std::vector<std::shared_ptr<Quendle::Version>> versions;
        QString expected;
    };
    // Versions are listed newest first, and each expected string is the shape of the cells built
    // from them.
    const std::vector<Case> cases {
        { "empty list: a lone footer without a line", {}, "f" },
        { "one version", { version("a", "2024-03-05T10:00:00", ada) }, "h V f+" },
        { "same day, same creator",
            { version("b", "2024-03-05T18:00:00", ada), version("a", "2024-03-05T09:00:00", ada) },
            "h V v+ f+" },
        { "same day, another creator, then back",
            { version("c", "2024-03-05T18:00:00", ada), version("b", "2024-03-05T12:00:00", bo),
                version("a", "2024-03-05T09:00:00", ada) },
            "h V V+ V+ f+" },
        { "no creator never hides a profile",
            { version("b", "2024-03-05T18:00:00", nullptr), version("a", "2024-03-05T09:00:00", nullptr) },
            "h V V+ f+" },
        { "three days, the first of each shows its profile",
            { version("c", "2024-03-07T10:00:00", ada), version("b", "2024-03-06T10:00:00", ada),
                version("a", "2024-03-05T10:00:00", ada) },
            "h V h+ V+ h+ V+ f+" },
        // Just before and after local midnight are two days, whatever UTC says.
        { "local midnight divides",
            { version("b", "2024-03-06T00:30:00", ada), version("a", "2024-03-05T23:30:00", ada) },
            "h V h+ V+ f+" },
        // A day that comes back later joins its first group.
        { "out-of-order day joins the earlier group",
            { version("c", "2024-03-06T10:00:00", ada), version("b", "2024-03-05T10:00:00", ada),
                version("a", "2024-03-06T08:00:00", ada) },
            "h V v+ h+ V+ f+" },
    };
    // The zone is passed in, which is what makes the midnight case independent of UTC: 23:30 and
    // 00:30 local are 22:30 and 23:30 UTC on March 5, one UTC day but two local ones.
    for (const auto& test : cases)
        EXPECT_EQ(shape(makeCellTypes(test.versions, zone)), test.expected) << test.name;
}

TEST(ScreenVersionsRowsTest, anUnloadedListShowsTheLatestVersionAlone)
{
    const auto latest = version("b", "2024-03-05T10:00:00", user("ada"));
    // A screen whose list is not loaded still shows its latest version as a one-version list,
    // while an empty loaded list shows nothing.
    EXPECT_EQ(shape(makeCellTypes(listedVersions(*screenWith(latest, std::nullopt)), zone)), "h V f+");
    EXPECT_TRUE(listedVersions(*screenWith(latest, std::vector<std::shared_ptr<Quendle::Version>> {})).empty());
}

TEST(ScreenVersionsRowsTest, headerTitlesAndHeights)
{
    // Only today and the day before get words; any other day, tomorrow included, is written out as
    // month, day and year.
    const QDate today(2024, 3, 5);
    EXPECT_EQ(headerTitle(today, today), "Today");
    EXPECT_EQ(headerTitle(today.addDays(-1), today), "Yesterday");
    EXPECT_EQ(headerTitle(QDate(2023, 12, 24), today), "December 24, 2023");
    EXPECT_EQ(headerTitle(today.addDays(1), today), "March 6, 2024");

    // first and later differ only in their last flag; with the second argument of height true,
    // first measures 184 and later 34.
    const CellType first { Kind::header, today, nullptr, false, false };
    const CellType later { Kind::header, today, nullptr, false, true };
    const CellType footer { Kind::footer, {}, nullptr, false, true };
    EXPECT_EQ(height(first, false), 64);
    EXPECT_EQ(height(first, true), 184);
    EXPECT_EQ(height(later, true), 34);
    EXPECT_EQ(height(footer, true), 120);
}

TEST(ScreenVersionsRowsTest, reloadKeepsTheSelectedObjectOnlyWhileTheScreenListsIt)
{
    const auto ada = user("ada");
    const auto older = version("a", "2024-03-04T10:00:00", ada);
    const auto latest = version("b", "2024-03-05T10:00:00", ada);
    const auto screen = screenWith(latest, std::vector { latest, older });
    // With the second argument true, the latest version is selected whatever was selected before;
    // otherwise the previous selection is kept while the screen still lists that very object.
    EXPECT_EQ(versionToSelect(*screen, true, older), latest);
    EXPECT_EQ(versionToSelect(*screen, false, nullptr), latest);
    EXPECT_EQ(versionToSelect(*screen, false, older), older);
    // A copy with the same identifier is not the listed version any more (it was replaced).
    const auto replaced = version("a", "2024-03-04T10:00:00", ada);
    EXPECT_EQ(versionToSelect(*screen, false, replaced), latest);
}

TEST(ScreenVersionsRowsTest, differencesHintNeedsAnOlderVersionToCompareWith)
{
    const auto ada = user("ada");
    const auto older = version("a", "2024-03-04T10:00:00", ada);
    const auto latest = version("b", "2024-03-05T10:00:00", ada);
    const auto loaded = screenWith(latest, std::vector { latest, older });
    const auto unloaded = screenWith(latest, std::nullopt);
    const auto empty = screenWith(latest, std::vector<std::shared_ptr<Quendle::Version>> {});
    // The hint shows only for a version that has an older one after it in a loaded list, in a
    // project, outside compact mode.
    EXPECT_TRUE(showsDifferencesHint(*loaded, true, false, latest.get()));
    EXPECT_FALSE(showsDifferencesHint(*loaded, true, false, older.get())) << "the oldest";
    EXPECT_FALSE(showsDifferencesHint(*loaded, true, true, latest.get())) << "compact";
    EXPECT_FALSE(showsDifferencesHint(*loaded, false, false, latest.get())) << "not a project";
    EXPECT_FALSE(showsDifferencesHint(*unloaded, true, false, latest.get()));
    EXPECT_FALSE(showsDifferencesHint(*empty, true, false, latest.get()));
}

TEST(ScreenVersionsRowsTest, toggleImageAndInitialWidth)
{
    // The image name depends on both flags; the test pins three of the four combinations.
    EXPECT_EQ(toggleImageName(true, true), "icVersionOpen");
    EXPECT_EQ(toggleImageName(false, true), "icVersionClose");
    EXPECT_EQ(toggleImageName(false, false), "icVersionCollapse");

    // A missing, too small or non-finite stored width falls back to 250, while 320 is kept.
    EXPECT_EQ(initialWidth(std::nullopt), 250);
    EXPECT_EQ(initialWidth(180), 250);
    EXPECT_EQ(initialWidth(320), 320);
    EXPECT_EQ(initialWidth(std::numeric_limits<double>::quiet_NaN()), 250);
    EXPECT_EQ(initialWidth(std::numeric_limits<double>::infinity()), 250);
}
