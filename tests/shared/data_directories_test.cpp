#include "shared/data_directories.h"

#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

TEST(DataDirectories, TemporaryFolderIsPrivateAndRefusedWhenSomeoneElsePlantedALink) {
    TestDirs dirs;
    const QString temp = appTemporaryDirectory();
    ASSERT_FALSE(temp.isEmpty());
    EXPECT_TRUE(temp.startsWith(dirs.temp() + QLatin1Char('/'))) << temp.toStdString();
    const QFileInfo info(temp);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_EQ(appTemporaryDirectory(), temp);

    // A link planted under the folder's name is never followed.
    ASSERT_TRUE(QDir(temp).removeRecursively());
    const QString elsewhere = dirs.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, temp));
    EXPECT_TRUE(appTemporaryDirectory().isEmpty());
}
