#include "features/member/data/db/cached_company_members_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <QSet>
#include <QStringList>
#include <QThreadPool>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr const char* kUpsertCompanyMember =
    "INSERT INTO cached_company_members (company_id, member_id, raw_json, cached_at) "
    "VALUES (?, ?, ?, ?) ON CONFLICT(company_id, member_id) DO UPDATE SET "
    "raw_json = excluded.raw_json, cached_at = excluded.cached_at";
constexpr qsizetype kCompanyMembersPerDelete = 500;
// Parts per reading thread: enough that the threads that run finish the part of one that
// was held up, few enough that each part is worth its seek.
constexpr int kCompanyMemberPartsPerThread = 4;

// A missing value binds NULL, which the table refuses.
void bindCompanyMemberText(SQLite::Statement& statement, int index,
                           const std::optional<QString>& value) {
    if (value) {
        db_statements::bindText(statement, index, *value);
    } else {
        statement.bind(index);
    }
}

// One prepared statement for the whole batch.
void writeCompanyMembers(SQLite::Database& db,
                         const std::vector<CachedCompanyMembersCompanion>& rows) {
    SQLite::Statement upsert(db, kUpsertCompanyMember);
    for (const CachedCompanyMembersCompanion& row : rows) {
        bindCompanyMemberText(upsert, 1, row.companyId);
        bindCompanyMemberText(upsert, 2, row.memberId);
        bindCompanyMemberText(upsert, 3, row.rawJson);
        if (row.cachedAt) {
            upsert.bind(4, static_cast<int64_t>(db_values::fromDateTime(*row.cachedAt)));
        } else {
            upsert.bind(4);
        }
        upsert.exec();
        upsert.reset();
    }
}

// One part of a company's rows by rowid range. The company test goes without the index, so
// the range reads the table's pages in order instead of seeking each row from the index.
constexpr const char* kSelectCompanyMembersPart =
    "SELECT raw_json FROM cached_company_members "
    "WHERE rowid BETWEEN ?1 AND ?2 AND +company_id = ?3";

} // namespace

// Read connections of pool threads with their prepared part statement, kept for the next read.
struct CompanyMemberReaders {
    struct Reader {
        std::unique_ptr<SQLite::Database> db;
        std::unique_ptr<SQLite::Statement> select;
    };

    Reader take(const std::string& file) {
        {
            std::lock_guard lock(mutex);
            if (file != path) {
                // Connections to a file this database no longer uses are dropped.
                idle.clear();
                path = file;
            }
            if (!idle.empty()) {
                Reader reader = std::move(idle.back());
                idle.pop_back();
                return reader;
            }
        }
        Reader reader;
        // Not read-only: a read-only connection could not roll back a journal left behind.
        reader.db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE, 5000);
        reader.select = std::make_unique<SQLite::Statement>(*reader.db, kSelectCompanyMembersPart);
        return reader;
    }

    void give(Reader reader, const std::string& file) {
        std::lock_guard lock(mutex);
        if (file == path) {
            idle.push_back(std::move(reader));
        }
    }

    std::mutex mutex;
    std::string path;
    std::vector<Reader> idle;
};

namespace {

// One read of a company's rows in parts; shared by the database thread and the pool threads
// that help it, which may start after every part is taken.
struct CompanyMembersPartRead {
    std::string file;
    QString companyId;
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    std::function<void(int, QByteArrayView)> visit;
    std::shared_ptr<CompanyMemberReaders> readers;

    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable allRead;
    int read = 0;
    std::exception_ptr failure;

    int parts() const { return static_cast<int>(ranges.size()); }

    void readPart(SQLite::Statement& select, int part) {
        try {
            select.bind(1, static_cast<int64_t>(ranges[part].first));
            select.bind(2, static_cast<int64_t>(ranges[part].second));
            db_statements::bindText(select, 3, companyId);
            while (select.executeStep()) {
                const SQLite::Column column = select.getColumn(0);
                visit(part, QByteArrayView(column.getText(), column.getBytes()));
            }
            select.reset();
        } catch (...) {
            // The statement must not keep its read lock.
            select.tryReset();
            finish(std::current_exception());
            throw;
        }
        finish(nullptr);
    }

    void finish(std::exception_ptr error) {
        {
            std::lock_guard lock(mutex);
            if (error && !failure) {
                failure = error;
            }
            ++read;
        }
        allRead.notify_all();
    }

    // A pool thread: takes parts until none is left; a connection only when it got one.
    void help() {
        int part = next.fetch_add(1);
        if (part >= parts()) {
            return;
        }
        CompanyMemberReaders::Reader reader;
        try {
            reader = readers->take(file);
        } catch (...) {
            // No connection: this part fails, the others go on.
            finish(std::current_exception());
            part = next.fetch_add(1);
        }
        for (; part < parts(); part = next.fetch_add(1)) {
            if (!reader.select) {
                finish(std::make_exception_ptr(std::runtime_error("no read connection")));
                continue;
            }
            try {
                readPart(*reader.select, part);
            } catch (...) {
                // Recorded; a connection that failed is not kept.
                reader = {};
            }
        }
        if (reader.select) {
            readers->give(std::move(reader), file);
        }
    }

    // The database thread: takes parts on its own connection, then waits for the others.
    void run(SQLite::Database& db) {
        SQLite::Statement select(db, kSelectCompanyMembersPart);
        for (int part = next.fetch_add(1); part < parts(); part = next.fetch_add(1)) {
            try {
                readPart(select, part);
            } catch (...) {
            }
        }
        std::unique_lock lock(mutex);
        allRead.wait(lock, [this] { return read == parts(); });
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
};

} // namespace

CachedCompanyMembersDao::CachedCompanyMembersDao(AppDatabase& db)
    : db_(db), readers_(std::make_shared<CompanyMemberReaders>()) {
}

CachedCompanyMembersDao::~CachedCompanyMembersDao() = default;

QCoro::Task<void>
CachedCompanyMembersDao::replaceForCompany(QString companyId,
                                           std::vector<CachedCompanyMembersCompanion> rows) {
    const auto count = rows.size();
    auto task = db_.transaction([companyId, rows = std::move(rows)](SQLite::Database& db) {
        // Rows that stay are updated in place; only the members who left are deleted, which
        // gives the same table as deleting the company's rows first, for a fraction of the
        // writes.
        QSet<QString> kept;
        kept.reserve(static_cast<qsizetype>(rows.size()));
        for (const CachedCompanyMembersCompanion& row : rows) {
            if (row.memberId) {
                kept.insert(*row.memberId);
            }
        }
        QStringList leaving;
        SQLite::Statement select(
            db, "SELECT member_id FROM cached_company_members WHERE company_id = ?");
        db_statements::bindText(select, 1, companyId);
        while (select.executeStep()) {
            const QString memberId = db_statements::text(select.getColumn(0));
            if (!kept.contains(memberId)) {
                leaving.append(memberId);
            }
        }
        for (qsizetype start = 0; start < leaving.size(); start += kCompanyMembersPerDelete) {
            const QStringList chunk = leaving.mid(start, kCompanyMembersPerDelete);
            SQLite::Statement remove(db, "DELETE FROM cached_company_members WHERE company_id = ? "
                                         "AND member_id IN (" +
                                             db_statements::placeholders(chunk.size()) + ")");
            db_statements::bindText(remove, 1, companyId);
            db_statements::bindTexts(remove, 2, chunk);
            remove.exec();
        }
        writeCompanyMembers(db, rows);
    });
    co_await task;
    devLogAs<CachedCompanyMembersDao>(
        QStringLiteral("replaceForCompany companyId=%1 count=%2").arg(companyId).arg(count));
}

QCoro::Task<void>
CachedCompanyMembersDao::upsertAll(std::vector<CachedCompanyMembersCompanion> rows) {
    if (rows.empty()) {
        co_return;
    }
    const auto count = rows.size();
    auto task = db_.transaction(
        [rows = std::move(rows)](SQLite::Database& db) { writeCompanyMembers(db, rows); });
    co_await task;
    devLogAs<CachedCompanyMembersDao>(QStringLiteral("upsertAll count=%1").arg(count));
}

QCoro::Task<std::vector<CachedCompanyMemberRow>>
CachedCompanyMembersDao::membersForCompany(QString companyId) {
    auto task = db_.run([companyId](SQLite::Database& db) {
        SQLite::Statement select(db, "SELECT company_id, member_id, raw_json, cached_at "
                                     "FROM cached_company_members WHERE company_id = ?");
        db_statements::bindText(select, 1, companyId);
        std::vector<CachedCompanyMemberRow> rows;
        while (select.executeStep()) {
            rows.push_back(CachedCompanyMemberRow{
                .companyId = db_statements::text(select.getColumn(0)),
                .memberId = db_statements::text(select.getColumn(1)),
                .rawJson = db_statements::text(select.getColumn(2)),
                .cachedAt = db_statements::dateTime(select.getColumn(3)),
            });
        }
        return rows;
    });
    std::vector<CachedCompanyMemberRow> rows = co_await task;
    co_return rows;
}

QCoro::Task<int> CachedCompanyMembersDao::visitRawJsonForCompany(
    QString companyId, int threads, qsizetype minPartRows, std::function<void(int, qsizetype)> plan,
    std::function<void(int, QByteArrayView)> visit) {
    auto task = db_.run([companyId, threads, minPartRows, plan = std::move(plan),
                         visit = std::move(visit), readers = readers_](SQLite::Database& db) {
        SQLite::Statement span(db, "SELECT count(*), min(rowid), max(rowid) "
                                   "FROM cached_company_members WHERE company_id = ?");
        db_statements::bindText(span, 1, companyId);
        span.executeStep();
        const std::int64_t count = span.getColumn(0).getInt64();
        if (count == 0) {
            return 0;
        }
        const std::int64_t first = span.getColumn(1).getInt64();
        const std::int64_t last = span.getColumn(2).getInt64();
        span.reset();

        auto read = std::make_shared<CompanyMembersPartRead>();
        // A database without a file (in memory) cannot be opened twice: its thread reads alone.
        const char* file = sqlite3_db_filename(db.getHandle(), "main");
        read->file = file ? file : "";
        read->companyId = companyId;
        read->visit = visit;
        read->readers = readers;
        const int readers = std::max(1, threads);
        const std::int64_t parts = std::clamp<std::int64_t>(
            count / std::max<qsizetype>(1, minPartRows), 1, kCompanyMemberPartsPerThread * readers);
        const std::int64_t width = (last - first + parts) / parts;
        for (std::int64_t from = first; from <= last; from += width) {
            read->ranges.emplace_back(from, std::min(last, from + width - 1));
        }
        plan(read->parts(), static_cast<qsizetype>(count));
        const int helpers = std::min(readers, read->parts()) - 1;
        for (int helper = 0; !read->file.empty() && helper < helpers; ++helper) {
            QThreadPool::globalInstance()->start([read] { read->help(); });
        }
        read->run(db);
        return read->parts();
    });
    const int parts = co_await task;
    co_return parts;
}

QCoro::Task<int> CachedCompanyMembersDao::deleteAll() {
    auto task = db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM cached_company_members;"); });
    const int deleted = co_await task;
    co_return deleted;
}
