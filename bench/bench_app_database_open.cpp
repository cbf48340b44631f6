// Opening the application database and reading a conversation list is the first
// thing the chat screen waits for after start-up.
#include "base_repositories/local_persistence/app_database.h"

#include "framework/async/coro.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Measures how long it takes to open an existing SQLite file through AppDatabase and read one page
// of conversations from it. The file is built once, on the first call for its path: AppDatabase
// creates the tables, then a plain SQLiteCpp connection fills them. Google Benchmark may run the
// timed function several times with different iteration counts, and all those runs share the same
// file, which lives in a temporary directory until the process ends.
constexpr int kConversations = 500;
constexpr int kMessages = 100000;

const std::string& databasePath() {
    static QTemporaryDir dir;
    // The static initialiser runs the seeding once; later calls just return the stored path. It
    // reads dir, so dir has to be declared first, which also means it is destroyed last.
    static const std::string path = [] {
        const QString file = dir.filePath(QStringLiteral("app_database.sqlite"));
        {
            // Creates the schema.
            AppDatabase database(openAppDatabaseConnectionAt(file));
            // An empty result means the 30 seconds ran out. The inserts below need the tables, so
            // there is no point in going on.
            if (!runTask(database.customStatement(QStringLiteral("SELECT 1;")), 30000)) {
                throw std::runtime_error("creating the database timed out");
            }
        }
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        // One transaction covers all 103,000 inserts. Without it SQLite would commit after every
        // row, and without the commit at the end the destructor would roll everything back.
        SQLite::Transaction transaction(db);
        const std::string messageJson =
            R"({"id":"%","message":"A message of ordinary length that someone sent to the group","type":"text","user":{"id":"u1","name":"Someone"},"reactions":[],"seen_by":[]})";
        SQLite::Statement message(
            db, "INSERT INTO cached_messages (message_id, conversation_slug, created_at, "
                "updated_at, is_deleted, raw_json, cached_at) VALUES (?, ?, ?, ?, 0, ?, ?)");
        for (int i = 0; i < kMessages; ++i) {
            message.bind(1, "m" + std::to_string(i));
            // Spreads the messages evenly, 200 to a slug: m0, m500 and m1000 all land in slug-0.
            message.bind(2, "slug-" + std::to_string(i % kConversations));
            message.bind(3, 1700000000 + i);
            message.bind(4, 1700000000 + i);
            message.bind(5, messageJson);
            message.bind(6, 1700000000 + i);
            message.exec();
            // A stepped statement must be reset before it can take new values. Old bindings
            // survive a reset, but all six are overwritten on the next pass.
            message.reset();
        }
        const std::string conversationJson =
            R"({"id":"%","slug":"slug","name":"A conversation","unread_count":3,"latest_message":{"id":"m1","message":"A message of ordinary length"},"members":[{"id":"u1"},{"id":"u2"}]})";
        SQLite::Statement conversation(
            db, "INSERT INTO cached_conversations (conversation_id, company_id, list_type, slug, "
                "updated_at, raw_json, cached_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        // The same 500 conversation ids are stored under six pairs of company and list type, 3,000
        // rows in all, so the timed query has to pick its 500 out of them.
        for (const char* company : {"c1", "c2", "c3"}) {
            for (const char* listType : {"chat", "report"}) {
                for (int i = 0; i < kConversations; ++i) {
                    conversation.bind(1, "conv-" + std::to_string(i));
                    conversation.bind(2, company);
                    conversation.bind(3, listType);
                    conversation.bind(4, "slug-" + std::to_string(i));
                    conversation.bind(5, 1700000000 + i);
                    conversation.bind(6, conversationJson);
                    conversation.bind(7, 1700000000);
                    conversation.exec();
                    conversation.reset();
                }
            }
        }
        transaction.commit();
        return file.toStdString();
    }();
    return path;
}

void BM_OpenDatabaseAndReadConversationList(benchmark::State& state) {
    // Fetched before the loop so that seeding stays out of the measured time.
    const QString path = QString::fromStdString(databasePath());
    for (auto _ : state) {
        auto database = std::make_unique<AppDatabase>(openAppDatabaseConnectionAt(path));
        auto list = database->run([](SQLite::Database& db) {
            SQLite::Statement select(db, "SELECT raw_json FROM cached_conversations WHERE "
                                         "company_id = ? AND list_type = ? ORDER BY updated_at "
                                         "DESC LIMIT 200");
            select.bind(1, "c2");
            select.bind(2, "chat");
            QStringList rows;
            while (select.executeStep()) {
                // SQLite may reuse the column's text buffer on the next step, so the text is
                // copied into a QString here.
                rows << QString::fromUtf8(select.getColumn(0).getText());
            }
            return rows;
        });
        auto rows = runTask(std::move(list), 10000);
        // Empty means a timeout. Otherwise 500 rows match and LIMIT cuts them to 200, conv-499
        // down to conv-300.
        if (!rows || rows->size() != 200) {
            state.SkipWithError("the conversation list was not read");
            break;
        }
        state.PauseTiming();
        // Closes the connection with the clock stopped, so the next pass opens the file afresh and
        // only opening and reading are timed.
        database.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDatabaseAndReadConversationList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken the flags it knows out of argv, so whatever remains is a
    // mistyped option.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
