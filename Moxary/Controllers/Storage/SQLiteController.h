#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace SQLite {
class Database;
}

namespace Moxary {

// The application's one local database, "store.sqlite3" in the support folder, over one shared
// connection that opens on first use. Failures become one log line; a database file that is not
// (or no longer) a database is reported once and the store stays unavailable for the process,
// so the application carries on without what it caches there.
class SQLiteController
{
public:
    // The kinds of failure, each with the phrase its log line starts with.
    enum class Error {
        userVersion,
        typeCasting,
        connect,
        create,
        insert,
        find,
        deleteRow,
        createIndex,
        update,
    };
    static QString phrase(Error kind);

    // What the query layer said about a failed statement.
    struct Failure
    {
        int resultCode = 0;
        QString message;
        QString statement;
    };

    static QString databasePath();
    // Tests point the store elsewhere; an empty path goes back to the support folder.
    static void setDatabasePath(const QString& path);

    // The shared connection, or none when it cannot be opened (already logged).
    static std::shared_ptr<SQLite::Database> connection();
    // Drops the cached connection; the next use opens a new one.
    static void resetConnection();

    static std::optional<std::int32_t> userVersion();
    static void setUserVersion(std::optional<std::int32_t> version);

    static void log(Error kind, const Failure& failure, bool shouldLogRemotely);

    // How long a statement waits for a database that another connection holds.
    static constexpr int busyTimeoutMilliseconds = 2000;
};

} // namespace Moxary
