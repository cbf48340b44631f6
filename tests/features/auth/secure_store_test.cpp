/*
 * Checks that the token store reads and deletes its entry, and that the keychain store keeps a
 * secret out of log lines and files when no secret service can be reached. The first test runs
 * over an in-memory store. The second points the session bus at a path that does not exist, then
 * searches the captured log and the test directories for the secret.
 */
#include "dev_log_capture.h"
#include "test_dirs.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/keychain_secure_store.h"
#include "core/secure_store/secure_token_store.h"

#include "framework/async/coro.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

TEST(SecureTokenStore, ReadsAndDeletesTheTokenEntry) {
    auto store = std::make_shared<InMemorySecureStore>();
    SecureTokenStore tokens(store);
    EXPECT_EQ(*runTask(tokens.readToken()), QString()) << "no entry reads as signed out";
    runTask(store->write("token", "abc"));
    EXPECT_EQ(*runTask(tokens.readToken()), QStringLiteral("abc"));
    runTask(tokens.deleteToken());
    EXPECT_FALSE(store->contains("token"));
    runTask(tokens.deleteToken()); // deleting a missing entry is fine
}

TEST(KeychainSecureStore, WithoutASecretServiceSecretsStayInMemoryOnly) {
    TestDirs dirs;
    // No session bus: the store must not fall back to anything on disk.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-test-bus");
    // Capture starts before the store exists, so the notice is caught whether it is logged on
    // creation or on first use.
    DevLogCapture log;
    KeychainSecureStore store(QStringLiteral("velmora-test"));
    const QString secret = QStringLiteral("secret-token-xyz");

    runTask(store.write("token", secret));
    EXPECT_EQ(*runTask(store.read("token")), secret);
    EXPECT_EQ(log.lines.filter("in memory only").size(), 1) << "said once";
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(secret));
    }

    // Hidden files and subfolders are searched too, since a file written as a fallback could sit
    // in either.
    QDirIterator files(dirs.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(secret.toUtf8())) << file.fileName().toStdString();
    }

    runTask(store.remove("token"));
    EXPECT_EQ(*runTask(store.read("token")), std::nullopt);
}
