#pragma once

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_values.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/db/cached_messages_dao.h"
#include "features/conversation/data/db/pending_messages_dao.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "utils/shared_pref_utils.h"

#include "dev_log_capture.h"
#include "test_dirs.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// Waits for a task of the code under test on the real event loop.
template <class T> auto awaitMsg(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 20000);
    if (!result) {
        throw std::runtime_error("the task did not finish");
    }
    return std::move(*result);
}

inline QString compactJson(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

inline QJsonObject parseObject(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// A real database file, a preferences file of its own and virtual time.
class MessageCacheFixture : public ::testing::Test {
protected:
    // Whole seconds, like every time that comes back from the database.
    static QDateTime startTime() { return QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC); }

    void SetUp() override {
        ASSERT_TRUE(dirs.isValid());
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        awaitMsg(prefs->init());
        openDatabase();
    }

    void openDatabase() {
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath("app_database.sqlite")));
        source = std::make_unique<MessageLocalDataSource>(db->cachedMessagesDao(),
                                                          db->pendingMessagesDao(), prefs, &time);
    }

    // Closes the database object and opens a new one on the same file (a restart).
    void reopenDatabase() {
        source.reset();
        db.reset();
        openDatabase();
    }

    // Makes every later statement fail.
    void breakDatabase() { db->connection().close(); }

    CachedMessagesDao& messagesDao() { return db->cachedMessagesDao(); }

    int countRows(const QString& sql) {
        return awaitMsg(db->run([sql](SQLite::Database& d) {
            SQLite::Statement s(d, sql.toStdString());
            return s.executeStep() ? s.getColumn(0).getInt() : -1;
        }));
    }

    TestDirs dirs;
    VirtualTimeSource time{startTime()};
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<MessageLocalDataSource> source;
};
