/*
 * Gives each cache test its own preferences file and database file, and turns asynchronous calls
 * into blocking ones. Tests act through a data source and use the SQL and preference helpers to
 * check stored values or to plant broken ones. A derived SetUp() has to call this one before it
 * uses either store.
 */
#pragma once

#include "base_repositories/local_persistence/app_database.h"
#include "framework/async/coro.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

// A fresh application database file and preferences store per test.
class ListCacheFixture : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        ASSERT_TRUE(runTask(prefs->init(), 10000));
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath("app_database.sqlite")));
    }

    // Returns by value, so the result outlives the local optional. A call that does not finish
    // throws, which ends the test there.
    template <class T> static auto awaitCache(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        if (!result) {
            throw std::runtime_error("the cache call did not finish");
        }
        return std::move(*result);
    }

    // Runs one statement and returns its first column of the first row as text.
    QString scalar(const std::string& sql) {
        return awaitCache(db->run([sql](SQLite::Database& raw) {
            SQLite::Statement statement(raw, sql);
            // No row and a NULL column both give a null string, which scalarInt() then turns into
            // 0.
            if (!statement.executeStep() || statement.isColumnNull(0)) {
                return QString();
            }
            return QString::fromStdString(statement.getColumn(0).getString());
        }));
    }
    int scalarInt(const std::string& sql) { return scalar(sql).toInt(); }
    void exec(const std::string& sql) {
        awaitCache(db->run([sql](SQLite::Database& raw) { raw.exec(sql); }));
    }

    // Writes the text as given, past the data sources, so tests can store values those would not
    // write.
    void savePref(const QString& key, const QString& value) {
        ASSERT_TRUE(awaitCache(prefs->saveString(key, value)));
    }

    // Text that is not a JSON object gives an empty object, not an error.
    static QJsonObject jsonObject(const char* text) {
        return QJsonDocument::fromJson(QByteArray(text)).object();
    }

    // Declared first and so destroyed last: the database closes before the directories' owner goes
    // away.
    TestDirs dirs;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
};
