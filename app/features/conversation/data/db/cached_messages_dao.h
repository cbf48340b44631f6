#pragma once

#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/db/cached_message_row.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace SQLite {
class Database;
}

// Every statement on cached_messages. Newest first means created_at descending,
// then message_id descending (as text). Catches nothing.
class CachedMessagesDao {
public:
    explicit CachedMessagesDao(AppDatabase& database) : database_(database) {}

    // One transaction: all rows or none. Logs the count; an empty list runs nothing.
    QCoro::Task<void> upsertAll(QList<CachedMessagesCompanion> companions);
    QCoro::Task<void> upsert(CachedMessagesCompanion companion);
    QCoro::Task<QList<CachedMessageRow>> messagesForSlug(int limit, QString slug);
    // At most 15 rows created at or before `before`, newest first.
    QCoro::Task<QList<CachedMessageRow>> messagesBefore(QDateTime before, QString slug);
    // Greatest updated_at (rows without one last), ties by message_id descending.
    QCoro::Task<std::optional<CachedMessageRow>> newestRowForSlug(QString slug);
    QCoro::Task<std::optional<CachedMessageRow>> rowById(QString messageId);
    QCoro::Task<int> updateRawJson(QString messageId, QString rawJson);
    QCoro::Task<int> markSeenUpTo(QString slug, QDateTime upTo);
    QCoro::Task<int> deleteBySlug(QString slug);
    QCoro::Task<int> deleteByIds(QStringList messageIds);
    QCoro::Task<int> deleteAll();
    // Keeps the `keep` newest rows of the slug (one transaction).
    QCoro::Task<int> pruneSlugBeyond(int keep, QString slug);
    // Deletes rows beyond the 500 newest that were created before the cut-off.
    QCoro::Task<int> pruneAgedBeyond(QDateTime cutoff, QString slug);
    QCoro::Task<QStringList> slugsWithMoreThan(int threshold);
    QCoro::Task<QStringList> idleSlugs(QDateTime cutoff);
    QCoro::Task<int> deleteIdleBySlug(QString slug, QDateTime cutoff);

    // Runs `job(SQLite::Database&)` in one transaction; the job may use Sql below.
    template <class F> auto transaction(F job) { return database_.transaction(std::move(job)); }

    static constexpr int agePruneKeep = 500;
    static constexpr int beforeWindow = 15;

    // The statements themselves, for use inside one job on the database thread.
    struct Sql {
        static void upsert(SQLite::Database& db, const QList<CachedMessagesCompanion>& companions);
        static QList<CachedMessageRow> messagesForSlug(SQLite::Database& db, int limit,
                                                       const QString& slug);
        static QList<CachedMessageRow> messagesBefore(SQLite::Database& db, const QDateTime& before,
                                                      const QString& slug);
        static std::optional<CachedMessageRow> newestRowForSlug(SQLite::Database& db,
                                                                const QString& slug);
        static std::optional<CachedMessageRow> rowById(SQLite::Database& db,
                                                       const QString& messageId);
        static int updateRawJson(SQLite::Database& db, const QString& messageId,
                                 const QString& rawJson);
        static int markSeenUpTo(SQLite::Database& db, const QString& slug, const QDateTime& upTo);
        static int deleteBySlug(SQLite::Database& db, const QString& slug);
        static int deleteByIds(SQLite::Database& db, const QStringList& messageIds);
        static int deleteAll(SQLite::Database& db);
        static int pruneSlugBeyond(SQLite::Database& db, int keep, const QString& slug);
        static int pruneAgedBeyond(SQLite::Database& db, const QDateTime& cutoff,
                                   const QString& slug);
        static QStringList slugsWithMoreThan(SQLite::Database& db, int threshold);
        static QStringList idleSlugs(SQLite::Database& db, const QDateTime& cutoff);
        static int deleteIdleBySlug(SQLite::Database& db, const QString& slug,
                                    const QDateTime& cutoff);
        // (createdAt seconds, messageId) of the n-th newest row, if there are n rows.
        static std::optional<std::pair<qint64, QString>> nthNewest(SQLite::Database& db, int n,
                                                                   const QString& slug);
        static int countForSlug(SQLite::Database& db, const QString& slug);
    };

private:
    AppDatabase& database_;
};
