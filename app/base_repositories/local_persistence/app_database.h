#pragma once

#include "framework/sqlite/sqlite_worker.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>

class CacheEntriesDao;
class DownloadedAttachmentsDao;
class CachedMessagesDao;
class CachedConversationsDao;
class PendingMessagesDao;
class CachedLlmSessionsDao;
class CachedLlmMessagesDao;
class CachedCollectionsDao;
class CachedMentionableUsersDao;
class CachedCoreMemoriesDao;
class CachedNotesDao;
class CachedMentionableKeywordsDao;
class CachedMeetingMinutesDao;
class TranscriptDraftsDao;
class AudioWaveformsDao;
class MessageExpiriesDao;
class CachedPinnedMessagesDao;
class CachedCompanyMembersDao;

// The application's one SQLite database ("app_database.sqlite"). Statements run one
// at a time on the connection's own thread; callers on the UI thread await them.
// The file is opened, and created or upgraded to `schemaVersion`, by the first
// statement; an opening or migration error is kept and every later statement fails
// with it. Lives for the process (see appDatabaseProvider).
//
// Access objects are created on first use and kept; each holds this database and
// runs its statements through run() / transaction().
class AppDatabase {
public:
    static constexpr int schemaVersion = 26;

    explicit AppDatabase(std::unique_ptr<SqliteWorker> connection);
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    // Runs `job(SQLite::Database&)` on the database thread.
    template <class F> auto run(F job) { return connection_->run(std::move(job)); }
    // As run(), inside one transaction (rolled back when the job throws).
    template <class F> auto transaction(F job) {
        return connection_->runInTransaction(std::move(job));
    }
    // One raw statement without result ("VACUUM;" from the logout cleaners).
    QCoro::Task<void> customStatement(QString sql);

    SqliteWorker& connection() { return *connection_; }

    CacheEntriesDao& cacheEntriesDao();
    DownloadedAttachmentsDao& downloadedAttachmentsDao();
    CachedMessagesDao& cachedMessagesDao();
    CachedConversationsDao& cachedConversationsDao();
    PendingMessagesDao& pendingMessagesDao();
    CachedLlmSessionsDao& cachedLlmSessionsDao();
    CachedLlmMessagesDao& cachedLlmMessagesDao();
    CachedCollectionsDao& cachedCollectionsDao();
    CachedMentionableUsersDao& cachedMentionableUsersDao();
    CachedCoreMemoriesDao& cachedCoreMemoriesDao();
    CachedNotesDao& cachedNotesDao();
    CachedMentionableKeywordsDao& cachedMentionableKeywordsDao();
    CachedMeetingMinutesDao& cachedMeetingMinutesDao();
    TranscriptDraftsDao& transcriptDraftsDao();
    AudioWaveformsDao& audioWaveformsDao();
    MessageExpiriesDao& messageExpiriesDao();
    CachedPinnedMessagesDao& cachedPinnedMessagesDao();
    CachedCompanyMembersDao& cachedCompanyMembersDao();

protected:
    // The access object of type Dao, built as Dao(*this) on first use and kept.
    // Defined by each getter's source file next to the access object it returns.
    template <class Dao> Dao& dao() {
        auto& slot = daos_[std::type_index(typeid(Dao))];
        if (!slot) {
            slot = std::make_shared<Dao>(*this);
        }
        return *static_cast<Dao*>(slot.get());
    }

private:
    std::unique_ptr<SqliteWorker> connection_;
    std::map<std::type_index, std::shared_ptr<void>> daos_;
};

// A connection that opens itself on its first statement: resolves the folder
// (moving a legacy database there once), opens "app_database.sqlite", runs
// "PRAGMA secure_delete = ON;" and creates or upgrades the schema.
std::unique_ptr<SqliteWorker> openAppDatabaseConnection();
// The same on an explicit file, without relocation (tests, benchmarks, tools).
std::unique_ptr<SqliteWorker> openAppDatabaseConnectionAt(const QString& filePath);
// The opener of both: opens the file that `resolveFilePath` names (on the database
// thread), runs the secure-delete pragma and creates or upgrades the schema. Its
// first failure is kept: every later opening attempt fails with the same error.
SqliteWorker::Opener appDatabaseOpener(std::function<QString()> resolveFilePath);

// The process-wide instance, created over openAppDatabaseConnection() on the first
// call and never destroyed; its connection closes with the application object (queued
// statements finish first, see SqliteWorker).
std::shared_ptr<AppDatabase> appDatabaseSingleton();

// The process-wide database, created on first read; every container (also after a
// session reset) gets the same instance. Closed only with the application object.
extern const Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider;
