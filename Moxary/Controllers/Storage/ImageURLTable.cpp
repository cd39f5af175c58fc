/*
 * Keeps a SQLite table that maps a barrel identifier and a content hash to an uploaded image URL,
 * with a use counter and two dates. Every method borrows the shared connection from
 * SQLiteController and returns quietly when there is none. Statement failures go through
 * SQLiteController::log and are never reported remotely. createTable has to succeed before insert
 * or find can work. find counts each successful lookup through hit, so a lookup writes as well as
 * reads.
 */
#include "ImageURLTable.h"

#include "SQLiteController.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

namespace Moxary {

namespace {

// Only SQLite exceptions carry a result code; any other exception leaves it at zero, which log
// treats as a failure that is not a constraint failure.
SQLiteController::Failure failureFrom(const std::exception& exception, const char* statement)
{
    SQLiteController::Failure failure;
    failure.message = QString::fromUtf8(exception.what());
    failure.statement = QString::fromUtf8(statement);
    if (const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&exception))
        failure.resultCode = sqlite->getErrorCode();
    return failure;
}

// Stored dates carry no zone, so the parsed time is declared UTC to match how createTable writes
// them; text in another format gives an invalid date rather than an error.
QDateTime parseDate(const std::string& text)
{
    QDateTime date = QDateTime::fromString(
        QString::fromStdString(text), QLatin1String(ImageURLTable::dateFormat));
    date.setTimeSpec(Qt::UTC);
    return date;
}

constexpr const char* insertStatement
    = "INSERT INTO \"image_urls\" (\"barrel_id\", \"hash\", \"url\") VALUES (?, ?, ?)";
constexpr const char* findStatement
    = "SELECT \"id\", \"barrel_id\", \"hash\", \"url\", \"hit_count\", \"hit_date\", "
      "\"create_date\" FROM \"image_urls\" WHERE ((\"barrel_id\" = ?) AND (\"hash\" = ?)) LIMIT 1";
// Only the counter changes; hit_date is left as it was when the row was inserted.
constexpr const char* hitStatement
    = "UPDATE \"image_urls\" SET \"hit_count\" = (\"hit_count\" + 1) WHERE (\"id\" = ?)";

} // namespace

std::optional<ImageURLTable::Failure> ImageURLTable::createTable()
{
    const auto database = SQLiteController::connection();
    // Failure{true} lets the caller tell a missing connection apart from a failed CREATE, which
    // returns Failure{false}.
    if (!database)
        return Failure { true };
    // The creation time is written into the definition as the two date defaults.
    const std::string now
        = QDateTime::currentDateTimeUtc().toString(QLatin1String(dateFormat)).toStdString();
    // IF NOT EXISTS keeps the first definition, so rows inserted later all default to the moment
    // the table was first created, because insert never binds either date.
    const std::string statement = "CREATE TABLE IF NOT EXISTS \"image_urls\" ("
                                  "\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                                  "\"barrel_id\" TEXT NOT NULL, "
                                  "\"hash\" TEXT NOT NULL, "
                                  "\"url\" TEXT NOT NULL, "
                                  "\"hit_count\" INTEGER NOT NULL DEFAULT (1), "
                                  "\"hit_date\" TEXT NOT NULL DEFAULT ('"
        + now + "'), \"create_date\" TEXT NOT NULL DEFAULT ('" + now
        + "'), UNIQUE (\"barrel_id\", \"hash\"))";
    try {
        database->exec(statement);
    } catch (const std::exception& exception) {
        SQLiteController::log(
            SQLiteController::Error::create, failureFrom(exception, statement.c_str()), false);
        return Failure { false };
    }
    // Index failures are logged inside createIndexes and do not make table creation fail.
    createIndexes();
    return std::nullopt;
}

void ImageURLTable::createIndexes()
{
    const auto database = SQLiteController::connection();
    if (!database)
        return;
    const char* statements[] = {
        "CREATE INDEX IF NOT EXISTS \"index_image_urls_on_barrel_id\" ON \"image_urls\" "
        "(\"barrel_id\")",
        "CREATE INDEX IF NOT EXISTS \"index_image_urls_on_hash\" ON \"image_urls\" (\"hash\")",
    };
    // The first failing statement ends the loop, so a failure on the barrel_id index leaves the
    // hash index unmade for this call.
    for (const char* statement : statements) {
        try {
            database->exec(statement);
        } catch (const std::exception& exception) {
            SQLiteController::log(
                SQLiteController::Error::createIndex, failureFrom(exception, statement), false);
            return;
        }
    }
}

void ImageURLTable::insert(const QString& url, const QString& hash, const QString& barrelIdentifier)
{
    const auto database = SQLiteController::connection();
    if (!database)
        return;
    // Empty values are skipped without a log; a repeated barrel and hash pair breaks the UNIQUE
    // constraint and is logged together with its statement.
    if (barrelIdentifier.isEmpty() || hash.isEmpty() || url.isEmpty())
        return;
    try {
        SQLite::Statement query(*database, insertStatement);
        query.bind(1, barrelIdentifier.toStdString());
        query.bind(2, hash.toStdString());
        query.bind(3, url.toStdString());
        query.exec();
    } catch (const std::exception& exception) {
        SQLiteController::log(
            SQLiteController::Error::insert, failureFrom(exception, insertStatement), false);
    }
}

std::optional<ImageURLTable::Row> ImageURLTable::find(
    const QString& hash, const QString& barrelIdentifier)
{
    const auto database = SQLiteController::connection();
    if (!database)
        return std::nullopt;
    Row row;
    try {
        SQLite::Statement query(*database, findStatement);
        query.bind(1, barrelIdentifier.toStdString());
        query.bind(2, hash.toStdString());
        // Finding no matching row is not a failure and logs nothing.
        if (!query.executeStep())
            return std::nullopt;
        row.identifier = query.getColumn(0).getInt64();
        row.barrelIdentifier = QString::fromStdString(query.getColumn(1).getString());
        row.hash = QString::fromStdString(query.getColumn(2).getString());
        row.urlString = QString::fromStdString(query.getColumn(3).getString());
        row.hitCount = query.getColumn(4).getInt64();
        row.hitDate = parseDate(query.getColumn(5).getString());
        row.createDate = parseDate(query.getColumn(6).getString());
    } catch (const std::exception& exception) {
        SQLiteController::log(
            SQLiteController::Error::find, failureFrom(exception, findStatement), false);
        return std::nullopt;
    }
    // The count is raised after the row was read. For example, a first find on a new row returns
    // hitCount 1 and leaves 2 stored.
    hit(row.identifier);
    return row;
}

void ImageURLTable::hit(std::int64_t identifier)
{
    const auto database = SQLiteController::connection();
    if (!database)
        return;
    try {
        SQLite::Statement query(*database, hitStatement);
        query.bind(1, static_cast<int64_t>(identifier));
        query.exec();
    } catch (const std::exception& exception) {
        SQLiteController::log(
            SQLiteController::Error::update, failureFrom(exception, hitStatement), false);
    }
}

} // namespace Moxary
