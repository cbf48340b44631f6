// The program's shutdown in the order the app runs it, with database work still queued: the
// session's container goes first (with the window), then the application object, then the
// process. Run by database_shutdown_test.cpp:
//
//   database_shutdown_child FILE kept|destroyed
//
// "kept" holds the database for the whole process, as the app does; "destroyed" lets it go
// after the application object, as a static does. Prints "late job refused" when work
// submitted after the application object is refused.

#include "base_repositories/local_persistence/app_database.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/domain/entities/chat_message.h"
#include "features/ask/presentation/providers/ask_providers.h"
#include "utils/background/background_slices.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QTimer>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdio>
#include <future>
#include <memory>

namespace {

// Holds the database thread until the application's teardown has begun, so that everything
// submitted below is still queued then.
std::promise<void> teardownBegun;

void releaseQueueAtTeardown() {
    teardownBegun.set_value();
}

QList<ask::ChatMessage> shutdownAnswers(int count) {
    QList<ask::ChatMessage> messages;
    const QDateTime base = QDateTime::fromString("2026-04-01T08:00:00.000Z", Qt::ISODateWithMs);
    for (int i = 0; i < count; ++i) {
        ask::ChatMessage m;
        m.id = QStringLiteral("m-%1").arg(i);
        m.conversationId = QStringLiteral("s1");
        m.content = QStringLiteral("Answer %1").arg(i);
        m.timestamp = base.addSecs(i);
        messages << m;
    }
    return messages;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const bool kept = qstrcmp(argv[2], "kept") == 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");

    std::shared_ptr<AppDatabase> db;
    {
        QApplication app(argc, argv);
        db = std::make_shared<AppDatabase>(openAppDatabaseConnectionAt(file));
        // Added after the database's own hook, so it runs before it.
        qAddPostRoutine(releaseQueueAtTeardown);
        QCoro::Task<void> held = db->run(
            [begun = teardownBegun.get_future().share()](SQLite::Database&) { begun.wait(); });
        {
            ProviderContainer container(
                {appDatabaseProvider.overrideWith([db](Ref&) { return db; })});
            std::shared_ptr<ask::LlmLocalDataSource> local =
                container.read(ask::llmLocalDataSourceProvider);
            // An answer's cache write, not awaited (as the chat does); its prune follows it.
            QCoro::Task<void> caching =
                local->upsertMessages(QDateTime::currentDateTimeUtc(), shutdownAnswers(300), "s1");
            // A job that hands part of its work to the application's thread pool.
            QCoro::Task<void> pooled = db->run([](SQLite::Database& sqlite) {
                const QList<int> parts =
                    runSlicesHere<int>(4000, 10, [](qsizetype from, qsizetype to) {
                        return QList<int>{int(to - from)};
                    });
                int total = 0;
                for (const int part : parts) {
                    total += part;
                }
                sqlite.exec("CREATE TABLE pooled (total INTEGER)");
                SQLite::Statement insert(sqlite, "INSERT INTO pooled VALUES (?)");
                insert.bind(1, total);
                insert.exec();
            });
        }
        // The window closed: the loop ends, then the application object goes.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
    }

    TaskResult<void> late(db->run([](SQLite::Database&) {}));
    if (late.isDone()) {
        try {
            late.get();
        } catch (const SqliteWorkerClosedError&) {
            std::puts("late job refused");
        }
    }
    std::fflush(stdout);
    if (kept) {
        // As the app's database: never destroyed.
        new std::shared_ptr<AppDatabase>(std::move(db));
    } else {
        db.reset();
    }
    return 0;
}
