/*
 * Checks that a TestDirs object redirects Qt's standard folders, the home folder and QSettings
 * into a folder of its own while it lives, and puts everything back when it goes. The first test
 * compares the environment and the config location before and after one instance and expects its
 * folder to be deleted. The second nests two instances and expects the outer one's paths to return
 * once the inner one is destroyed. The inner scopes matter, since the closing checks are valid
 * only after the destructors have run.
 */
#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The optional keeps an unset variable apart from one set to an empty text; qgetenv() alone
// returns an empty array for both.
struct EnvironmentSnapshot {
    QMap<QByteArray, std::optional<QByteArray>> values;

    static EnvironmentSnapshot take() {
        EnvironmentSnapshot snapshot;
        for (const char* name :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            snapshot.values.insert(name, qEnvironmentVariableIsSet(name)
                                             ? std::optional(qgetenv(name))
                                             : std::nullopt);
        }
        return snapshot;
    }
    bool operator==(const EnvironmentSnapshot&) const = default;
};

// Writes a real settings file and syncs it, so the redirected config folder must also accept a
// write.
QString settingsFile() {
    QSettings settings(QStringLiteral("Velmora"), QStringLiteral("support-tests"));
    settings.setValue("key", 1);
    settings.sync();
    return settings.fileName();
}

TEST(TestDirsTest, EverythingWrittenGoesInsideTheFolderUntilItGoes) {
    const EnvironmentSnapshot before = EnvironmentSnapshot::take();
    const QString configBefore =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString root;
    {
        TestDirs dirs;
        ASSERT_TRUE(dirs.isValid());
        root = dirs.root();
        for (const auto location :
             {QStandardPaths::AppDataLocation, QStandardPaths::AppLocalDataLocation,
              QStandardPaths::AppConfigLocation, QStandardPaths::GenericConfigLocation,
              QStandardPaths::CacheLocation, QStandardPaths::GenericCacheLocation,
              QStandardPaths::HomeLocation}) {
            SCOPED_TRACE(int(location));
            // The added slash rejects a sibling folder: with root /tmp/a, the path /tmp/ab/x does
            // not pass.
            EXPECT_TRUE(QStandardPaths::writableLocation(location).startsWith(root + "/"))
                << QStandardPaths::writableLocation(location).toStdString();
        }
        EXPECT_EQ(QDir::homePath(), dirs.home());
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                  dirs.data());
        EXPECT_TRUE(settingsFile().startsWith(dirs.config() + "/")) << settingsFile().toStdString();
        // Leaves a file behind, so the removal checked below has a folder with content to delete.
        QFile database(dirs.filePath("cache.sqlite"));
        EXPECT_TRUE(database.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QDir(root).exists());
    EXPECT_TRUE(EnvironmentSnapshot::take() == before);
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
              configBefore);
}

TEST(TestDirsTest, NestedInstancesAreFreshAndRestoreTheOuterOne) {
    const bool testMode = QStandardPaths::isTestModeEnabled();
    // Starting with test mode on shows that the earlier mode is restored, not merely switched off.
    QStandardPaths::setTestModeEnabled(true);
    {
        TestDirs outer;
        const QString outerData =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        EXPECT_EQ(outerData, outer.data());
        {
            TestDirs inner;
            EXPECT_NE(inner.root(), outer.root());
            EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                      inner.data());
            EXPECT_TRUE(settingsFile().startsWith(inner.config() + "/"));
        }
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), outerData);
        EXPECT_TRUE(settingsFile().startsWith(outer.config() + "/"));
    }
    EXPECT_TRUE(QStandardPaths::isTestModeEnabled());
    QStandardPaths::setTestModeEnabled(testMode);
}

} // namespace
