#include "SQLiteController.h"

#include <Moxary/Controllers/Logging/Logger.h>

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Error.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <mutex>
#include <sqlite3.h>

namespace Moxary {

namespace {

// Guards the cached connection, the overridden path and the unusable flag; it is never held while
// logging.
std::mutex connectionMutex;
std::shared_ptr<SQLite::Database> cachedConnection;
QString overriddenPath;
// Set once the file turned out not to be a database: nothing will make it one during this run.
bool storeUnusable = false;

SQLiteController::Failure failureFrom(
    const std::exception& exception, const QString& statement = {})
{
    SQLiteController::Failure failure;
    failure.message = QString::fromUtf8(exception.what());
    failure.statement = statement;
    if (const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&exception))
        failure.resultCode = sqlite->getErrorCode();
    return failure;
}

// CORRUPT is grouped with NOTADB, so a damaged file also makes the store unavailable for the rest
// of the run.
bool isNotADatabase(int resultCode)
{
    return resultCode == SQLITE_NOTADB || resultCode == SQLITE_CORRUPT;
}

} // namespace

QString SQLiteController::phrase(Error kind)
{
    // Each enumerator has a case; the empty fallback is reached only by a value outside the enum.
    switch (kind) {
    case Error::userVersion:
        return QStringLiteral("Getting user_version");
    case Error::typeCasting:
        return QStringLiteral("Casting user_version type");
    case Error::connect:
        return QStringLiteral("Connecting to database");
    case Error::create:
        return QStringLiteral("Creating table");
    case Error::insert:
        return QStringLiteral("Inserting row");
    case Error::find:
        return QStringLiteral("Finding row");
    case Error::deleteRow:
        return QStringLiteral("Deleting row");
    case Error::createIndex:
        return QStringLiteral("Creating index");
    case Error::update:
        return QStringLiteral("Updating row");
    }
    return {};
}

QString SQLiteController::databasePath()
{
    {
        std::lock_guard lock(connectionMutex);
        if (!overriddenPath.isEmpty())
            return overriddenPath;
    }
    return ApplicationIdentity::applicationSupportDirectoryPath()
        + QStringLiteral("/store.sqlite3");
}

void SQLiteController::setDatabasePath(const QString& path)
{
    std::lock_guard lock(connectionMutex);
    overriddenPath = path;
    // Dropping the connection and clearing the unusable flag make the next connection() open the
    // new path from scratch, even if the old file was corrupt.
    cachedConnection.reset();
    storeUnusable = false;
}

std::shared_ptr<SQLite::Database> SQLiteController::connection()
{
    // The path is read before the lock is taken, because databasePath locks the same non-recursive
    // mutex itself.
    const QString path = databasePath();
    std::unique_lock lock(connectionMutex);
    // A cached connection is reused without checking the path again.
    if (cachedConnection)
        return cachedConnection;
    if (storeUnusable)
        return nullptr;
    try {
        // FULLMUTEX opens the handle in SQLite's serialized mode, so one shared handle can be used
        // from several threads.
        auto database = std::make_shared<SQLite::Database>(path.toStdString(),
            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX);
        // Waiting up to two seconds for another connection is what keeps a concurrent upload
        // from failing at once; no retry-count handler replaces the wait.
        database->setBusyTimeout(busyTimeoutMilliseconds);
        // Opening is lazy: only a first read shows whether the file is a database at all.
        database->exec("PRAGMA schema_version");
        // Only a connection that passed the probe is cached; a failed open leaves the cache empty,
        // so the next call tries again unless the file was marked unusable.
        cachedConnection = database;
        return cachedConnection;
    } catch (const std::exception& exception) {
        const Failure failure = failureFrom(exception);
        const bool corrupt = isNotADatabase(failure.resultCode);
        // Example: a plain text file at the path fails the probe with NOTADB, so it is reported
        // remotely once and later calls return null without opening it. A failure with another
        // code is logged only locally and is retried on the next call.
        if (corrupt)
            storeUnusable = true;
        // Unlocked before logging, so the logger never runs under the connection mutex.
        lock.unlock();
        log(Error::connect, failure, corrupt);
        return nullptr;
    }
}

void SQLiteController::resetConnection()
{
    std::lock_guard lock(connectionMutex);
    cachedConnection.reset();
}

std::optional<std::int32_t> SQLiteController::userVersion()
{
    const auto database = connection();
    if (!database)
        return std::nullopt;
    try {
        SQLite::Statement query(*database, "PRAGMA user_version");
        // A result that is not an integer, or no row at all, falls through to the type-casting
        // report and yields none.
        if (query.executeStep() && query.getColumn(0).isInteger())
            return static_cast<std::int32_t>(query.getColumn(0).getInt64());
        const QString value
            = query.hasRow() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
        Moxary::Error error(ApplicationIdentity::errorDomain(QStringLiteral("SQLite")), -1);
        error.setUserInfoValue(QStringLiteral("user_version"), value);
        // This failure has result code 0, so log takes the general branch and reports an error
        // that carries the description.
        log(Error::typeCasting, Failure { 0, error.description(), {} }, true);
    } catch (const std::exception& exception) {
        log(Error::userVersion, failureFrom(exception, QStringLiteral("PRAGMA user_version")),
            true);
    }
    return std::nullopt;
}

void SQLiteController::setUserVersion(std::optional<std::int32_t> version)
{
    // None is a no-op, so callers can pass a version that may be missing straight through.
    if (!version)
        return;
    const auto database = connection();
    if (!database)
        return;
    try {
        database->exec("PRAGMA user_version = " + std::to_string(*version));
    } catch (const std::exception& exception) {
        log(Error::update, failureFrom(exception), false);
    }
}

void SQLiteController::log(Error kind, const Failure& failure, bool shouldLogRemotely)
{
    // A constraint failure puts the phrase, the message and the statement into one line and is
    // reported without an error object. Every other failure keeps the message as a separate detail
    // and reports it wrapped in an error with the result code.
    if (failure.resultCode == SQLITE_CONSTRAINT) {
        const QString message = phrase(kind) + QStringLiteral(" failed with error ")
            + failure.message + QStringLiteral(", in ")
            + (failure.statement.isEmpty() ? QStringLiteral("(no statement)") : failure.statement);
        Logger::log(Logger::Level::error, message);
        if (shouldLogRemotely)
            Logger::report(Logger::Level::error, message, std::nullopt);
        return;
    }
    const QString message = phrase(kind) + QStringLiteral(" failed");
    Logger::log(Logger::Level::error, message, failure.message);
    if (shouldLogRemotely) {
        Logger::report(Logger::Level::error, message,
            Moxary::Error(ApplicationIdentity::errorDomain(QStringLiteral("SQLite")),
                failure.resultCode, failure.message));
    }
}

} // namespace Moxary
