/*
 * Supplies the application's SQLite database: the opener that prepares, opens and migrates the
 * file, the access object getters, and the one process-wide instance. Building an AppDatabase
 * touches no file. The first statement makes the worker call the opener, which resolves the path,
 * opens the file and migrates it before the statement can run. The getters share one map, which
 * keeps an access object per type for as long as the database lives.
 */
#include "base_repositories/local_persistence/app_database.h"

#include "base_repositories/local_persistence/app_database_schema.h"
#include "base_repositories/local_persistence/database_relocation.h"
#include "features/ai_mention/data/db/cached_mentionable_keywords_dao.h"
#include "features/ask/data/db/cached_llm_messages_dao.h"
#include "features/ask/data/db/cached_llm_sessions_dao.h"
#include "features/attachment/data/db/downloaded_attachments_dao.h"
#include "features/cache/data/db/cache_entries_dao.h"
#include "features/collection/data/db/cached_collections_dao.h"
#include "features/meeting_minute/data/db/cached_meeting_minutes_dao.h"
#include "features/meeting_minute/data/db/transcript_drafts_dao.h"
#include "features/member/data/db/cached_company_members_dao.h"
#include "features/notes/data/db/cached_notes_dao.h"

#include "framework/sqlite/private_files.h"

#include <QDir>

#include <SQLiteCpp/Database.h>

AppDatabase::AppDatabase(std::unique_ptr<SqliteWorker> connection)
    : connection_(std::move(connection)) {
}

AppDatabase::~AppDatabase() {
    // Coroutines the closing resumes may still reach the access objects: they go after it.
    connection_->close();
}

// The text becomes a std::string before the job is queued, so the job owns its copy and shares no
// QString with the caller's thread.
QCoro::Task<void> AppDatabase::customStatement(QString sql) {
    auto statement = run([sql = sql.toStdString()](SQLite::Database& db) { db.exec(sql); });
    co_await statement;
}

// Like the getters below, this needs the full access object type from its include, because dao()
// constructs it. The returned reference stays valid as long as this database.
CacheEntriesDao& AppDatabase::cacheEntriesDao() {
    return dao<CacheEntriesDao>();
}

DownloadedAttachmentsDao& AppDatabase::downloadedAttachmentsDao() {
    return dao<DownloadedAttachmentsDao>();
}

CachedLlmSessionsDao& AppDatabase::cachedLlmSessionsDao() {
    return dao<CachedLlmSessionsDao>();
}

CachedLlmMessagesDao& AppDatabase::cachedLlmMessagesDao() {
    return dao<CachedLlmMessagesDao>();
}

CachedCollectionsDao& AppDatabase::cachedCollectionsDao() {
    return dao<CachedCollectionsDao>();
}

CachedNotesDao& AppDatabase::cachedNotesDao() {
    return dao<CachedNotesDao>();
}

CachedMentionableKeywordsDao& AppDatabase::cachedMentionableKeywordsDao() {
    return dao<CachedMentionableKeywordsDao>();
}

CachedMeetingMinutesDao& AppDatabase::cachedMeetingMinutesDao() {
    return dao<CachedMeetingMinutesDao>();
}

TranscriptDraftsDao& AppDatabase::transcriptDraftsDao() {
    return dao<TranscriptDraftsDao>();
}

CachedCompanyMembersDao& AppDatabase::cachedCompanyMembersDao() {
    return dao<CachedCompanyMembersDao>();
}

SqliteWorker::Opener appDatabaseOpener(std::function<QString()> resolveFilePath) {
    // The worker would call the opener again for the next statement; a database that
    // failed to open or migrate stays failed for the process instead, so no statement
    // ever runs on a half-upgraded schema.
    auto failure = std::make_shared<std::exception_ptr>();
    // The error slot is a shared_ptr so that copies of this std::function see the same failure.
    return [resolveFilePath = std::move(resolveFilePath),
            failure]() -> std::unique_ptr<SQLite::Database> {
        // After a failed migration, for example, the second call rethrows here and neither
        // resolves the path nor touches the file again.
        if (*failure) {
            std::rethrow_exception(*failure);
        }
        try {
            const QString file = resolveFilePath();
            private_files::prepareDatabaseFile(file);
            // The last argument is the busy timeout: a statement waits up to 5000 ms for another
            // connection's lock before it fails.
            auto db = std::make_unique<SQLite::Database>(
                file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 5000);
            // Set before the migration, so content that the upgrade steps delete is already
            // overwritten with zeros.
            db->exec("PRAGMA secure_delete = ON;");
            app_database_schema::migrate(*db);
            return db;
        } catch (...) {
            *failure = std::current_exception();
            throw;
        }
    };
}

std::unique_ptr<SqliteWorker> openAppDatabaseConnection() {
    return std::make_unique<SqliteWorker>(
        appDatabaseOpener([] {
            // Resolved inside the opener, not while the worker is built: a relocation thus runs on
            // the first statement, and an error from it is kept like an open error.
            return QDir(resolveDatabaseDirectory())
                .filePath(QLatin1String(database_relocation_detail::databaseFileName));
        }),
        QStringLiteral("app_database"));
}

std::unique_ptr<SqliteWorker> openAppDatabaseConnectionAt(const QString& filePath) {
    return std::make_unique<SqliteWorker>(appDatabaseOpener([filePath] { return filePath; }),
                                          QStringLiteral("app_database"));
}

std::shared_ptr<AppDatabase> appDatabaseSingleton() {
    // Never destroyed: the database outlives every container; its connection closes with
    // the application object.
    static auto* const instance = new std::shared_ptr<AppDatabase>(
        std::make_shared<AppDatabase>(openAppDatabaseConnection()));
    // Hands out a copy of the pointer. The static one keeps its own reference, so the count never
    // reaches zero when callers let go.
    return *instance;
}

const Provider<std::shared_ptr<AppDatabase>>
    appDatabaseProvider([](Ref&) { return appDatabaseSingleton(); }, {.name = "appDatabase"});
