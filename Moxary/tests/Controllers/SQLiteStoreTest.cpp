/*
 * Tests the shared SQLite connection and the image URL cache table built on it. Each test points
 * the controller at a database file in its own temporary folder and installs a recording log sink,
 * and TearDown clears both so that no later test keeps the folder or the sink. The tests cover
 * reuse and reset of the connection, its busy timeout of 2000 ms, logging and retry when the
 * folder is missing, a corrupt file that is reported once and left unchanged, image URLs keyed by
 * hash and barrel with a hit count, and a write blocked by another connection's exclusive lock.
 */
#include <Moxary/Controllers/Storage/ImageURLTable.h>
#include <Moxary/Controllers/Storage/SQLiteController.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <QFile>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>

using namespace Moxary;

namespace {

class SQLiteStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log = Testing::RecordingLogSink::install();
        path = folder.filePath(QStringLiteral("store.sqlite3"));
        // The path must be set before the first call to connection(), since the connection opens
        // at that path.
        SQLiteController::setDatabasePath(path);
    }
    void TearDown() override
    {
        // Clearing the path happens before the QTemporaryDir member is destroyed and removes its
        // folder.
        SQLiteController::setDatabasePath({});
        Logger::setSinks({});
    }

    QTemporaryDir folder;
    QString path;
    std::shared_ptr<Testing::RecordingLogSink> log;
};

} // namespace

TEST_F(SQLiteStoreTest, SharesOneConnectionThatWaitsTwoSecondsWhenBusy)
{
    const auto first = SQLiteController::connection();
    ASSERT_TRUE(first);
    // A second call returns the same shared connection object.
    EXPECT_EQ(SQLiteController::connection(), first);
    EXPECT_EQ(first->execAndGet("PRAGMA busy_timeout").getInt(), 2000);
    // A new database file starts with user_version 0.
    EXPECT_EQ(SQLiteController::userVersion(), 0);

    // After a reset the next call opens a new connection, which gets the same 2000 ms busy
    // timeout.
    SQLiteController::resetConnection();
    const auto second = SQLiteController::connection();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->execAndGet("PRAGMA busy_timeout").getInt(), 2000);
    EXPECT_TRUE(log->texts().isEmpty());
}

TEST_F(SQLiteStoreTest, MissingFolderIsLoggedAndRetriedOnTheNextUse)
{
    SQLiteController::setDatabasePath(folder.filePath(QStringLiteral("missing/store.sqlite3")));
    // The folder "missing" does not exist, so opening fails with one log line, and the folder is
    // not created.
    EXPECT_FALSE(SQLiteController::connection());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("missing"))));
    ASSERT_EQ(log->texts().size(), 1);
    EXPECT_TRUE(log->texts().first().startsWith(QStringLiteral("Connecting to database failed ")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("missing")));
    // The failure is not remembered: once the folder exists, the next call connects.
    EXPECT_TRUE(SQLiteController::connection());
}

TEST_F(SQLiteStoreTest, CorruptFileIsReportedOnceAndTheCacheIsLeftAlone)
{
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' are not a valid SQLite file.
        file.write(QByteArray(4096, 'x'));
    }
    // createTable gives back an error flagged as a connection failure; find and insert then fail
    // without throwing.
    EXPECT_EQ(ImageURLTable::createTable().value().connect, true);
    EXPECT_FALSE(ImageURLTable::find(QStringLiteral("h"), QStringLiteral("b")));
    ImageURLTable::insert(
        QStringLiteral("https://x/a.png"), QStringLiteral("h"), QStringLiteral("b"));
    // One line for the whole run, and the user's file is not replaced.
    EXPECT_EQ(log->texts().size(), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file still holds exactly the bytes written above.
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
}

TEST_F(SQLiteStoreTest, ImageUrlsAreKeptPerBarrelAndCountedWhenFound)
{
    // createTable returns an empty result on success and can be called again on a table that
    // already exists.
    ASSERT_FALSE(ImageURLTable::createTable());
    ASSERT_FALSE(ImageURLTable::createTable());
    const auto database = SQLiteController::connection();
    // Two named indexes exist on image_urls; names starting with "sqlite_" belong to SQLite itself
    // and are not counted.
    EXPECT_EQ(
        database
            ->execAndGet("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                         "'image_urls' AND name NOT LIKE 'sqlite_%'")
            .getInt(),
        2);

    ImageURLTable::insert(QString(), QStringLiteral("h"), QStringLiteral("b1"));
    ImageURLTable::insert(QStringLiteral("https://x/a.png"), QString(), QStringLiteral("b1"));
    ImageURLTable::insert(
        QStringLiteral("https://x/a.png"), QStringLiteral("h"), QStringLiteral("b1"));
    ImageURLTable::insert(
        QStringLiteral("https://x/b.png"), QStringLiteral("h"), QStringLiteral("b2"));
    ImageURLTable::insert(
        QStringLiteral("https://x/c.png"), QStringLiteral("h"), QStringLiteral("b1"));
    EXPECT_EQ(database->execAndGet("SELECT count(*) FROM image_urls").getInt(), 2);

    // The duplicate pair is refused with SQLite's own sentence and the statement.
    const QStringList lines = log->texts();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Inserting row failed with error ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral(", in INSERT INTO")));

    // Each find counts a hit, so the first lookup reads 1 with hitDate still equal to createDate,
    // and the second reads 2.
    const auto first = ImageURLTable::find(QStringLiteral("h"), QStringLiteral("b1"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->urlString, QStringLiteral("https://x/a.png"));
    EXPECT_EQ(first->hitCount, 1);
    EXPECT_TRUE(first->createDate.isValid());
    EXPECT_EQ(first->hitDate, first->createDate);
    EXPECT_EQ(ImageURLTable::find(QStringLiteral("h"), QStringLiteral("b1"))->hitCount, 2);
    EXPECT_EQ(ImageURLTable::find(QStringLiteral("h"), QStringLiteral("b2"))->urlString,
        QStringLiteral("https://x/b.png"));
    // The same barrel with an unknown hash finds nothing.
    EXPECT_FALSE(ImageURLTable::find(QStringLiteral("other"), QStringLiteral("b1")));
}

TEST_F(SQLiteStoreTest, WriteAgainstAnExclusiveLockFailsAfterTheWaitAndIsLogged)
{
    ASSERT_FALSE(ImageURLTable::createTable());
    // A second, separate connection takes an exclusive lock, so the insert waits out the 2 s busy
    // timeout and then fails.
    SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE);
    other.exec("BEGIN EXCLUSIVE");
    ImageURLTable::insert(
        QStringLiteral("https://x/a.png"), QStringLiteral("h"), QStringLiteral("b1"));
    other.exec("ROLLBACK");

    const QStringList lines = log->texts();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Inserting row failed ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("locked")));
    // After the rollback the same shared connection writes again, and the row is then found.
    ImageURLTable::insert(
        QStringLiteral("https://x/a.png"), QStringLiteral("h"), QStringLiteral("b1"));
    EXPECT_TRUE(ImageURLTable::find(QStringLiteral("h"), QStringLiteral("b1")));
}
