#pragma once

#include "api_harness.h"
#include "base_repositories/local_persistence/app_database.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

// The JSON of tests/fixtures/conversation/conversation_repository/<name>.
QJsonValue conversationRepoFixture(const QString& name);

// Every value of `key` in the query, both decoded ("status[]" arrives as "status%5B%5D").
inline QStringList decodedQueryValues(const QUrlQuery& query, const QString& key) {
    QStringList values;
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == key) {
            values.append(value);
        }
    }
    return values;
}

// A fake backend with the API service over it, a fresh application database file and a
// fresh preferences store.
class ConversationRepoTest : public ::testing::Test {
protected:
    void SetUp() override;

    template <class T> static auto await(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        if (!result) {
            throw std::runtime_error("the call did not finish");
        }
        return std::move(*result);
    }

    TestDirs dirs;
    ApiHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
};
