/*
 * Exercises SharedPrefUtils, a string store kept in a JSON file, through separate instances over
 * one path. Each instance must finish init() before use; the fixture's open() does that and so
 * plays the part of a restarted process. Writes change memory at once and reach the file through
 * tasks, which await() runs to their end. A user object takes a longer path: it is turned into
 * JSON, encrypted with the key from Env and stored as the string "user", and reading goes back
 * through the same steps. Later tests break one step at a time and check what is returned and
 * logged.
 */
#include "utils/shared_pref_utils.h"

#include "dev_log_capture.h"
#include "test_dirs.h"

#include "framework/async/coro.h"
#include "shared/encryption_service.h"
#include "shared/env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <vector>

namespace {

struct User {
    int id = 0;
    QString name;
};

QJsonObject userToJson(const User& user) {
    return {{QStringLiteral("id"), user.id}, {QStringLiteral("name"), user.name}};
}

// QJsonValue holds numbers as doubles, so isDouble() also accepts whole numbers such as 42. A
// missing or non-numeric id throws, which the tests use as an object that its own converter
// refuses.
User userFromJson(const QJsonObject& json) {
    if (!json.value(QStringLiteral("id")).isDouble()) {
        throw std::invalid_argument("no id");
    }
    return {json.value(QStringLiteral("id")).toInt(),
            json.value(QStringLiteral("name")).toString()};
}

// Runs a task to its end and hands back its value. An exception thrown by the task reaches the
// caller, as the checks for std::logic_error need; a timeout throws std::runtime_error, a type
// that those checks do not accept.
template <class T> T await(QCoro::Task<T> task) {
    auto result = runTask(std::move(task));
    if (!result) {
        throw std::runtime_error("task did not finish");
    }
    // A void task has no value to move out, so that branch must not even be compiled.
    if constexpr (!std::is_void_v<T>) {
        return std::move(*result);
    }
}

class SharedPrefUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"),
                                   QStringLiteral("0123456789abcdef"));
    }
    // Overrides live outside the fixture, and some tests replace the key, so it is cleared to keep
    // it from reaching the next test.
    void TearDown() override { Env::clearOverridesForTesting(); }

    // A loaded store over the test's file, as a fresh process would see it.
    std::unique_ptr<SharedPrefUtils> open() {
        auto prefs = std::make_unique<SharedPrefUtils>(path);
        await(prefs->init());
        return prefs;
    }

    // Must stay ahead of path, whose initialiser calls it.
    TestDirs dirs;
    QString path = dirs.filePath(QStringLiteral("config/app/shared_preferences.json"));
};

// The mask drops the file type bits: a regular file with mode 0100600 gives 0600. A failed stat
// gives -1, which no masked mode can equal.
int permissionsOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0
               ? static_cast<int>(info.st_mode & 0777)
               : -1;
}

} // namespace

TEST_F(SharedPrefUtilsTest, ValuesSurviveANewInstanceInAnOwnerOnlyFile) {
    {
        auto prefs = open();
        EXPECT_TRUE(await(prefs->saveString(QStringLiteral("app_language"), QStringLiteral("my"))));
        EXPECT_TRUE(await(prefs->saveBool(QStringLiteral("is_dark_mode"), true)));
        EXPECT_TRUE(await(prefs->saveString(QStringLiteral("note_draft_7"), QString())));
        EXPECT_TRUE(await(prefs->saveString(QStringLiteral("gone"), QStringLiteral("x"))));
        EXPECT_TRUE(await(prefs->remove(QStringLiteral("gone"))));
        // Removing a key that was never stored also reports success.
        EXPECT_TRUE(await(prefs->remove(QStringLiteral("never_there"))));
    }
    // Read and write for the owner, and nothing for group or others.
    EXPECT_EQ(permissionsOf(path), 0600);

    auto reopened = open();
    EXPECT_EQ(reopened->getString(QStringLiteral("app_language")), QStringLiteral("my"));
    EXPECT_EQ(reopened->getString(QStringLiteral("is_dark_mode")), QStringLiteral("true"));
    // An empty value is kept as a value. Only a missing key, like the one below, reads as nullopt.
    EXPECT_EQ(reopened->getString(QStringLiteral("note_draft_7")), QString());
    EXPECT_EQ(reopened->getString(QStringLiteral("gone")), std::nullopt);
    // The keys are expected in alphabetical order, without the removed one.
    EXPECT_EQ(reopened->keys(),
              QStringList({QStringLiteral("app_language"), QStringLiteral("is_dark_mode"),
                           QStringLiteral("note_draft_7")}));
}

TEST_F(SharedPrefUtilsTest, WritesReachTheFileInTheOrderTheyWereMade) {
    {
        auto prefs = open();
        // Holds fifty writes that have been started but not awaited, so they are in progress
        // together.
        std::vector<TaskResult<bool>> writes;
        for (int i = 0; i < 50; ++i) {
            writes.emplace_back(prefs->saveString(QStringLiteral("k"), QString::number(i)));
        }
        // Memory has the last value at once.
        EXPECT_EQ(prefs->getString(QStringLiteral("k")), QStringLiteral("49"));
        // Keeps the event loop turning until every write is done, for at most 5000 ms; only then
        // are their results read.
        ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
            [&] {
                for (const auto& w : writes) {
                    if (!w.isDone()) {
                        return false;
                    }
                }
                return true;
            },
            5000));
        for (auto& w : writes) {
            EXPECT_TRUE(w.get());
        }
    }
    // A new instance knows only the file. An earlier write landing last would show up here as a
    // number below 49.
    EXPECT_EQ(open()->getString(QStringLiteral("k")), QStringLiteral("49"));
}

TEST_F(SharedPrefUtilsTest, BooleansAreTextAndOnlyTrueInAnyCaseReadsTrue) {
    auto prefs = open();
    // The default applies only to an absent key. A stored "1" with default true still reads false,
    // because a stored text other than "true" in some casing is false.
    const struct {
        const char* stored; // nullptr: absent
        std::optional<bool> defaultValue;
        std::optional<bool> expected;
    } cases[] = {
        {"true", std::nullopt, true},
        {"TRUE", std::nullopt, true},
        {"True", false, true},
        {"false", true, false},
        {"yes", std::nullopt, false},
        {"1", true, false},
        {"", true, false},
        {nullptr, std::nullopt, std::nullopt},
        {nullptr, true, true},
        {nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        if (c.stored) {
            await(prefs->saveString(QStringLiteral("flag"), QString::fromLatin1(c.stored)));
        } else {
            // The previous row has left a value under the same key, so an absent one has to be
            // made by removing it.
            await(prefs->remove(QStringLiteral("flag")));
        }
        EXPECT_EQ(prefs->getBool(QStringLiteral("flag"), c.defaultValue), c.expected);
    }
    await(prefs->saveBool(QStringLiteral("flag"), false));
    EXPECT_EQ(prefs->getString(QStringLiteral("flag")), QStringLiteral("false"));
}

TEST_F(SharedPrefUtilsTest, UseBeforeInitFailsAndInitLoadsOnlyOnce) {
    SharedPrefUtils prefs(path);
    EXPECT_FALSE(prefs.isLoaded());
    EXPECT_THROW(prefs.getString(QStringLiteral("k")), std::logic_error);
    EXPECT_THROW(prefs.keys(), std::logic_error);
    // The failure comes out when the task is awaited, hence the await() inside the check, while
    // the plain getters throw directly.
    EXPECT_THROW(await(prefs.saveString(QStringLiteral("k"), QStringLiteral("v"))),
                 std::logic_error);

    await(prefs.init());
    await(prefs.saveString(QStringLiteral("k"), QStringLiteral("v")));
    // With the file gone, a second load would come up empty. The value surviving the next init()
    // shows that nothing was read again.
    QFile::remove(path);
    await(prefs.init());
    EXPECT_EQ(prefs.getString(QStringLiteral("k")), QStringLiteral("v"));
}

TEST_F(SharedPrefUtilsTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The file is written before any store exists, so its directory has to be made here.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // JSON cut off in the middle of a string, as an interrupted write would leave it.
    file.write("{\"user\": \"trunc");
    file.close();

    // Created before open(), because the message is logged while init() loads the file.
    DevLogCapture log;
    auto prefs = open();
    EXPECT_TRUE(prefs->keys().isEmpty());
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("SharedPrefUtils: preferences file unreadable, starting empty")));
    // Saving after the bad load writes the normal file again. The copy set aside must still hold
    // the original bytes afterwards.
    await(prefs->saveString(QStringLiteral("k"), QStringLiteral("v")));

    QFile aside(path + QStringLiteral(".corrupt"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{\"user\": \"trunc"));
}

TEST_F(SharedPrefUtilsTest, TheUserIsStoredEncryptedAndReadBack) {
    {
        auto prefs = open();
        EXPECT_TRUE(await(prefs->saveObject(userToJson, User{42, QStringLiteral("Aung")})));
        // Shows the name is already unreadable in memory; the raw file is searched separately
        // below.
        const QString stored = *prefs->getString(QStringLiteral("user"));
        EXPECT_FALSE(stored.contains(QStringLiteral("Aung")));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Aung"));

    // Only the file and the key are shared with the instance that saved, so the user must come
    // back from those two alone.
    const std::optional<User> user = open()->getObject(userFromJson);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, 42);
    EXPECT_EQ(user->name, QStringLiteral("Aung"));
}

TEST_F(SharedPrefUtilsTest, AnUnreadableUserIsNothingAndOnlyTheKindOfErrorIsLogged) {
    auto prefs = open();
    EXPECT_EQ(prefs->getObject(userFromJson), std::nullopt);

    await(prefs->saveObject(userToJson, User{1, QStringLiteral("A")}));
    // Keeps the text encrypted under the fixture's key. The key is replaced next, which makes this
    // the "another key" row.
    const QString otherKey = *prefs->getString(QStringLiteral("user"));
    Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"),
                               QStringLiteral("fedcba9876543210"));
    // Encrypted under the new key, so these two decrypt properly and fail later: the first is
    // valid JSON but an array, the second an object without the id that userFromJson() demands.
    const QString notJson = EncryptionService::instance().encryptText(QStringLiteral("[1, 2]"));
    const QString noId =
        EncryptionService::instance().encryptText(QStringLiteral("{\"name\":\"B\"}"));

    // Only a failed decryption is logged. The two rows that fail after it return nothing silently.
    const struct {
        const char* label;
        QString stored;
        bool logged;
    } cases[] = {
        {"not base64", QStringLiteral("%%secret-looking%%"), true},
        {"another key", otherKey, true},
        {"not a JSON object", notJson, false},
        {"refused by fromJson", noId, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        await(prefs->saveString(QStringLiteral("user"), c.stored));
        // Starts capturing after the save, so the lines counted come from getObject() alone.
        DevLogCapture log;
        EXPECT_EQ(prefs->getObject(userFromJson), std::nullopt);
        if (c.logged) {
            ASSERT_EQ(log.lines.size(), 1);
            EXPECT_TRUE(log.lines[0].startsWith(
                QStringLiteral("SharedPrefUtils: decrypt failed key=user (")))
                << log.lines[0].toStdString();
            // The log may name the key and the kind of error but must not repeat the stored text.
            EXPECT_FALSE(log.lines[0].contains(c.stored));
        } else {
            EXPECT_TRUE(log.lines.isEmpty());
        }
    }
}

TEST_F(SharedPrefUtilsTest, WithoutAnEncryptionKeyTheUserIsNeitherSavedNorRead) {
    auto prefs = open();
    // Saved while the fixture's key is still set, so the read at the end finds a user it cannot
    // decrypt rather than no user.
    await(prefs->saveObject(userToJson, User{1, QStringLiteral("A")}));
    Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"), QStringLiteral(""));
    // Written as a try block because the message matters too: it has to name the setting that is
    // missing.
    try {
        await(prefs->saveObject(userToJson, User{2, QStringLiteral("B")}));
        ADD_FAILURE() << "saved without a key";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("SH_ENCRYPT_KEY"), std::string::npos);
    }
    DevLogCapture log;
    EXPECT_EQ(prefs->getObject(userFromJson), std::nullopt);
    EXPECT_EQ(log.lines.size(), 1);
}
