/*
 * Loads JSON fixtures from a configured directory and gives each test its own preferences store
 * and database, both placed in the test's directories.
 */
#include "conversation_repository_fixture.h"

#include "json_fixture.h"
#include "test_env_path.h"

QJsonValue conversationRepoFixture(const QString& name) {
    return jsonFixture(testEnvPath("CONVERSATION_REPOSITORY_FIXTURES_DIR"), name);
}

void ConversationRepoTest::SetUp() {
    prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
    // A fatal failure here returns before the database is opened.
    ASSERT_TRUE(runTask(prefs->init(), 10000));
    db = std::make_unique<AppDatabase>(
        openAppDatabaseConnectionAt(dirs.filePath("app_database.sqlite")));
}
