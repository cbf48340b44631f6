/*
 * Builds and upgrades the tables and indexes of the application database. migrate() is the entry:
 * it reads the version stored in the file, runs create() for a new file or upgrade() for an older
 * one, and writes the current version last. Both paths take their table text from the list in
 * tables(), so a declaration is written once and shared. The index builders are shared too, and
 * their order matters where a later one replaces an index of an earlier one.
 */
#include "base_repositories/local_persistence/app_database_schema.h"

#include "base_repositories/local_persistence/app_database.h"
#include "features/ai_mention/data/db/cached_mentionable_keywords_table.h"
#include "features/ask/data/db/cached_llm_messages_table.h"
#include "features/ask/data/db/cached_llm_sessions_table.h"
#include "features/attachment/data/db/downloaded_attachments_table.h"
#include "features/cache/data/db/cache_entries_table.h"
#include "features/collection/data/db/cached_collections_table.h"
#include "features/conversation/data/db/audio_waveforms_table.h"
#include "features/conversation/data/db/cached_conversations_table.h"
#include "features/conversation/data/db/cached_core_memories_table.h"
#include "features/conversation/data/db/cached_mentionable_users_table.h"
#include "features/conversation/data/db/cached_messages_table.h"
#include "features/conversation/data/db/cached_pinned_messages_table.h"
#include "features/conversation/data/db/message_expiries_table.h"
#include "features/conversation/data/db/pending_messages_table.h"
#include "features/meeting_minute/data/db/cached_meeting_minutes_table.h"
#include "features/meeting_minute/data/db/transcript_drafts_table.h"
#include "features/member/data/db/cached_company_members_table.h"
#include "features/notes/data/db/cached_notes_table.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QSet>

#include <stdexcept>
#include <string>

namespace app_database_schema {

namespace {

// Keeps a pointer to the declaration function rather than its text, so the text is built only when
// a statement needs it.
template <class Table> TableEntry entry() {
    return {Table::tableName, &Table::declaration};
}

void exec(SQLite::Database& db, const QString& sql) {
    db.exec(sql.toStdString());
}

// Uses the table's present declaration, whatever upgrade step asks for it. A table created on the
// way up from version 3 therefore has today's columns at once, and later steps must cope with
// that. An existing table is left as it is, even with other columns.
template <class Table> void createTable(SQLite::Database& db) {
    exec(db, createTableStatement(Table::tableName));
}

template <class Table> void dropTable(SQLite::Database& db) {
    exec(db, QStringLiteral("DROP TABLE IF EXISTS %1;").arg(QLatin1String(Table::tableName)));
}

void createCacheEntriesIndexes(SQLite::Database& db) {
    db.exec("CREATE INDEX IF NOT EXISTS idx_cache_entries_last_accessed ON cache_entries "
            "(last_accessed);");
}

// The first index here is short-lived: createMessageOrderIndex() drops it, so that function has to
// run after this one. In the reverse order both creation-time indexes would remain.
void createMessageCacheIndexes(SQLite::Database& db) {
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_messages_slug_created ON cached_messages "
            "(conversation_slug, created_at);");
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_messages_slug_updated ON cached_messages "
            "(conversation_slug, updated_at);");
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_conversations_company_type_updated ON "
            "cached_conversations (company_id, list_type, updated_at);");
}

// The three-column index serves the order by creation time with the id as tie-break
// and makes the two-column one redundant.
void createMessageOrderIndex(SQLite::Database& db) {
    // The replacement is built before the old index goes, so a failure between the two statements
    // still leaves one index for this order.
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_messages_slug_created_id ON cached_messages "
            "(conversation_slug, created_at, message_id);");
    db.exec("DROP INDEX IF EXISTS idx_cached_messages_slug_created;");
}

void createPendingMessagesIndexes(SQLite::Database& db) {
    db.exec("CREATE INDEX IF NOT EXISTS idx_pending_messages_slug ON pending_messages "
            "(conversation_slug);");
}

void createLlmCacheIndexes(SQLite::Database& db) {
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_llm_sessions_provider_updated ON "
            "cached_llm_sessions (provider, updated_at);");
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_llm_messages_session_created ON "
            "cached_llm_messages (session_id, created_at);");
}

void createCollectionCacheIndexes(SQLite::Database& db) {
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_collections_company_position ON "
            "cached_collections (company_id, position);");
}

void createMentionableUsersIndexes(SQLite::Database& db) {
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_mentionable_users_slug_updated ON "
            "cached_mentionable_users (conversation_slug, updated_at);");
}

void createCoreMemoryCacheIndexes(SQLite::Database& db) {
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_core_memories_company_type_created ON "
            "cached_core_memories (company_id, list_type, created_at);");
}

void createNoteCacheIndexes(SQLite::Database& db) {
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_notes_company_created ON cached_notes "
            "(company_id, created_at);");
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_notes_company_updated ON cached_notes "
            "(company_id, updated_at);");
}

void createMentionableKeywordsIndexes(SQLite::Database& db) {
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_mentionable_keywords_updated ON "
            "cached_mentionable_keywords (updated_at);");
}

void createMeetingMinuteCacheIndexes(SQLite::Database& db) {
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_meeting_minutes_company_meeting_at ON "
            "cached_meeting_minutes (company_id, meeting_at);");
    db.exec("CREATE INDEX IF NOT EXISTS idx_cached_meeting_minutes_company_updated_at ON "
            "cached_meeting_minutes (company_id, updated_at);");
}

// SQLite keeps user_version in the file header and reports 0 for a file where it was never set,
// which is how migrate() recognises a new database.
int storedVersion(SQLite::Database& db) {
    return db.execAndGet("PRAGMA user_version;").getInt();
}

} // namespace

// Built once, on the first call, and then shared by reference. A new table belongs in this list
// and also needs an upgrade step, since existing files never go through create().
const QList<TableEntry>& tables() {
    static const QList<TableEntry> all{
        entry<CacheEntriesTable>(),
        entry<DownloadedAttachmentsTable>(),
        entry<CachedMessagesTable>(),
        entry<CachedConversationsTable>(),
        entry<PendingMessagesTable>(),
        entry<CachedLlmSessionsTable>(),
        entry<CachedLlmMessagesTable>(),
        entry<CachedCollectionsTable>(),
        entry<CachedMentionableUsersTable>(),
        entry<CachedCoreMemoriesTable>(),
        entry<CachedNotesTable>(),
        entry<CachedMentionableKeywordsTable>(),
        entry<CachedMeetingMinutesTable>(),
        entry<TranscriptDraftsTable>(),
        entry<AudioWaveformsTable>(),
        entry<MessageExpiriesTable>(),
        entry<CachedPinnedMessagesTable>(),
        entry<CachedCompanyMembersTable>(),
    };
    return all;
}

// Names are compared as text, not by pointer. Both placeholders are filled by one arg() call, so a
// percent sequence inside the declaration would not be taken for a placeholder.
QString createTableStatement(const char* tableName) {
    for (const auto& table : tables()) {
        if (qstrcmp(table.name, tableName) == 0) {
            return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);")
                .arg(QLatin1String(table.name), table.declaration());
        }
    }
    // Reached only for a name that tables() does not list, so a table class used in an upgrade
    // step must be registered there as well.
    throw std::invalid_argument(std::string("not a table of the application database: ") +
                                tableName);
}

// Tables come first because an index needs its table. The statements carry IF NOT EXISTS, so a
// creation that stopped halfway, with the version still 0, can simply run again.
void create(SQLite::Database& db) {
    for (const auto& table : tables()) {
        exec(db, createTableStatement(table.name));
    }
    createCacheEntriesIndexes(db);
    createMessageCacheIndexes(db);
    createMessageOrderIndex(db);
    createPendingMessagesIndexes(db);
    createLlmCacheIndexes(db);
    createCollectionCacheIndexes(db);
    createMentionableUsersIndexes(db);
    createCoreMemoryCacheIndexes(db);
    createNoteCacheIndexes(db);
    createMentionableKeywordsIndexes(db);
    createMeetingMinuteCacheIndexes(db);
}

// The steps are cumulative and run in ascending order: each one applies when the file is older
// than its number. From version 24, for example, only the last two blocks run: the company members
// table is created and the mentionable keywords table is rebuilt. New steps go at the end, because
// later steps rely on tables made by earlier ones.
void upgrade(SQLite::Database& db, int from) {
    if (from < 2) {
        createTable<CacheEntriesTable>(db);
        createCacheEntriesIndexes(db);
    }
    if (from < 3) {
        createTable<DownloadedAttachmentsTable>(db);
    }
    if (from < 4) {
        createTable<CachedMessagesTable>(db);
        createTable<CachedConversationsTable>(db);
        createMessageCacheIndexes(db);
    }
    if (from < 5) {
        createTable<PendingMessagesTable>(db);
        createPendingMessagesIndexes(db);
    }
    if (from < 6) {
        createTable<CachedLlmSessionsTable>(db);
        createTable<CachedLlmMessagesTable>(db);
        createLlmCacheIndexes(db);
    }
    if (from < 7) {
        createTable<CachedCollectionsTable>(db);
        createCollectionCacheIndexes(db);
    }
    if (from < 8) {
        createTable<CachedMentionableUsersTable>(db);
        createMentionableUsersIndexes(db);
    }
    if (from < 9) {
        db.exec("DROP TABLE IF EXISTS cached_collection_details;");
    }
    if (from < 10) {
        createTable<CachedCoreMemoriesTable>(db);
        createCoreMemoryCacheIndexes(db);
    }
    if (from < 11) {
        createTable<CachedNotesTable>(db);
        createNoteCacheIndexes(db);
    }
    if (from < 12) {
        createTable<CachedMentionableKeywordsTable>(db);
        createMentionableKeywordsIndexes(db);
    }
    if (from < 13) {
        createTable<CachedMeetingMinutesTable>(db);
        createMeetingMinuteCacheIndexes(db);
    }
    // Rebuilds the table, because CREATE TABLE IF NOT EXISTS would keep the layout of a version 13
    // file. The cached rows are lost. Dropping a table also drops its indexes, so these are
    // created again. From version 12 the step above has just made the table, and it is merely made
    // twice.
    if (from < 14) {
        db.exec("DROP TABLE IF EXISTS cached_meeting_minutes;");
        createTable<CachedMeetingMinutesTable>(db);
        createMeetingMinuteCacheIndexes(db);
    }
    // The same rebuild for the notes: a file at version 11 to 14 already has this table, and only
    // a drop lets the present declaration take effect.
    if (from < 15) {
        db.exec("DROP TABLE IF EXISTS cached_notes;");
        createTable<CachedNotesTable>(db);
        createNoteCacheIndexes(db);
    }
    if (from < 16) {
        // Ticket and task caches of earlier versions; dropped again at version 23.
        db.exec("CREATE TABLE IF NOT EXISTS cached_tickets (id TEXT NOT NULL, company_id TEXT NOT "
                "NULL, context TEXT NOT NULL, position INTEGER NOT NULL, raw_json TEXT NOT NULL, "
                "cached_at INTEGER NOT NULL, PRIMARY KEY (id));");
        db.exec("CREATE TABLE IF NOT EXISTS cached_tasks (id TEXT NOT NULL, company_id TEXT NOT "
                "NULL, context TEXT NOT NULL, position INTEGER NOT NULL, raw_json TEXT NOT NULL, "
                "cached_at INTEGER NOT NULL, PRIMARY KEY (id));");
        db.exec("CREATE INDEX IF NOT EXISTS idx_cached_tickets_scope_position ON cached_tickets "
                "(company_id, context, position);");
        db.exec("CREATE INDEX IF NOT EXISTS idx_cached_tasks_scope_position ON cached_tasks "
                "(company_id, context, position);");
    }
    if (from < 17) {
        createTable<TranscriptDraftsTable>(db);
    }
    // Removes only the client lists stored under a company. Rows with an empty company_id and rows
    // of other list types stay. The table exists by now, either from the file or from step 4.
    if (from < 18) {
        db.exec(
            "DELETE FROM cached_conversations WHERE list_type = 'client' AND company_id <> '';");
    }
    if (from < 19) {
        createTable<AudioWaveformsTable>(db);
    }
    // Files at version 5 to 19 already have pending_messages, and its rows are kept by adding
    // columns instead of rebuilding. For a file older than 5 the table was just created from its
    // present declaration, so a column found there is skipped.
    if (from < 20) {
        addColumnsIfMissing(db,
                            {{QStringLiteral("message_type"), QStringLiteral("TEXT NULL")},
                             {QStringLiteral("upload_ids"), QStringLiteral("TEXT NULL")},
                             {QStringLiteral("attachments_json"), QStringLiteral("TEXT NULL")}});
    }
    if (from < 20) {
        createTable<MessageExpiriesTable>(db);
    }
    // A version 20 file has this table already, so it is dropped to get the present declaration.
    // Its rows are not carried over.
    if (from < 21) {
        dropTable<MessageExpiriesTable>(db);
        createTable<MessageExpiriesTable>(db);
    }
    // Swaps the two-column message index for the three-column one in files that already had the
    // cache.
    if (from < 22) {
        createMessageOrderIndex(db);
    }
    // Undoes step 16. A file from before version 16 creates both tables and drops them in the same
    // run, while a file at 16 to 22 loses its stored rows here.
    if (from < 23) {
        db.exec("DROP TABLE IF EXISTS cached_tickets;");
        db.exec("DROP TABLE IF EXISTS cached_tasks;");
    }
    if (from < 24) {
        createTable<CachedPinnedMessagesTable>(db);
    }
    if (from < 25) {
        createTable<CachedCompanyMembersTable>(db);
    }
    // A file at version 12 to 25 holds this table already, so it is rebuilt with its index, and
    // the cached keywords start empty.
    if (from < 26) {
        db.exec("DROP TABLE IF EXISTS cached_mentionable_keywords;");
        createTable<CachedMentionableKeywordsTable>(db);
        createMentionableKeywordsIndexes(db);
    }
}

// Works on pending_messages only. SQLite's ADD COLUMN has no IF NOT EXISTS form, so the existing
// columns are read first. That makes the step repeatable: if a run stopped after adding
// message_type, the next one skips it and adds the remaining two.
void addColumnsIfMissing(SQLite::Database& db, const QList<QPair<QString, QString>>& columns) {
    QSet<QString> present;
    SQLite::Statement info(db, "PRAGMA table_info('pending_messages');");
    while (info.executeStep()) {
        present.insert(QString::fromStdString(info.getColumn("name").getString()));
    }
    for (const auto& [name, declaration] : columns) {
        if (!present.contains(name)) {
            exec(db, QStringLiteral("ALTER TABLE pending_messages ADD COLUMN %1 %2;")
                         .arg(name, declaration));
        }
    }
}

// A stored version of 0 leads to create(), 24 to the upgrade steps above 24, and 26 to no change
// at all.
void migrate(SQLite::Database& db) {
    const int stored = storedVersion(db);
    if (stored == 0) {
        create(db);
    } else if (stored != AppDatabase::schemaVersion) {
        // A version above ours (a newer build wrote the file) matches no step.
        upgrade(db, stored);
    }
    // Written only after the steps succeeded. An exception from them skips this line, so the next
    // open sees the old version and goes through the same steps again.
    if (stored != AppDatabase::schemaVersion) {
        db.exec("PRAGMA user_version = " + std::to_string(AppDatabase::schemaVersion) + ";");
    }
}

} // namespace app_database_schema
