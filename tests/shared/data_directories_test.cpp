#include "shared/data_directories.h"

#include "test_dirs.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(DataDirectories, AppDataIsCreatedInTheUsersDataFolderLegacyIsTheirDocuments) {
    TestDirs dirs;
    const QString appData = appDataDirectory();
    EXPECT_TRUE(appData.startsWith(dirs.data() + QLatin1Char('/'))) << appData.toStdString();
    EXPECT_TRUE(QDir(appData).exists());

    const QString legacy = legacyAppDataDirectory();
    EXPECT_TRUE(legacy.startsWith(dirs.home() + QLatin1Char('/'))) << legacy.toStdString();
    EXPECT_NE(legacy, appData);
}
