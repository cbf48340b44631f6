/*
 * Checks that download records stay in step with the files on disk. The tests write small files,
 * record them through the repository, then compare what a lookup returns with the rows read
 * straight from the database. A lookup is not a pure read: it can drop a row or move it to another
 * path, so the order of the steps matters.
 */
#include "download_queue_fixture.h"

namespace {

// The parent folders are made first because QFile::open does not create them.
void writeSaved(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("saved");
}

using DownloadedAttachmentRecords = DownloadQueueFixture;

TEST_F(DownloadedAttachmentRecords, TheLastRecordWinsAndAGoneFileDropsItsRow) {
    const QString first = dirs.filePath("Downloads/one.pdf");
    const QString second = dirs.filePath("Downloads/two.pdf");
    writeSaved(first);
    writeSaved(second);
    const QDateTime t1 = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const QDateTime t2 = t1.addSecs(60);

    runTask(records->recordDownload("att", t1, first));
    // The same id with a time 60 seconds later must replace the row, not add one, which is why a
    // single row with the second path and t2 is expected.
    runTask(records->recordDownload("att", t2, second));
    auto rows = runTask(database->downloadedAttachmentsDao().getAll());
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first().filePath, second);
    EXPECT_EQ(rows->first().downloadedAt, t2);
    EXPECT_EQ(runTask(records->findExistingDownloadPath("att")),
              std::optional<std::optional<QString>>(second));

    // The user deletes (or moves) the saved file in the file manager.
    QFile::remove(second);
    // The in_place form builds a finished lookup that found no path. A plain nullopt would compare
    // as an outer optional without a value, which is a different outcome.
    EXPECT_EQ(runTask(records->findExistingDownloadPath("att")),
              std::optional<std::optional<QString>>(std::in_place, std::nullopt));
    // This holds because the lookup above removed the stale row; the helper reads the database
    // without touching the disk.
    EXPECT_FALSE(recordedPath("att").has_value());
    EXPECT_EQ(runTask(records->findExistingDownloadPath("never")),
              std::optional<std::optional<QString>>(std::in_place, std::nullopt));
}

TEST_F(DownloadedAttachmentRecords, ClearingForgetsRowsAndKeepsTheUsersFiles) {
    const QString saved = dirs.filePath("Downloads/kept.pdf");
    writeSaved(saved);
    runTask(records->recordDownload("a", QDateTime::currentDateTime(), saved));
    // Both rows point to one file, so clearing has two rows to forget and a single file that must
    // survive.
    runTask(records->recordDownload("b", QDateTime::currentDateTime(), saved));

    runTask(records->clearAll());

    auto rows = runTask(database->downloadedAttachmentsDao().getAll());
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(rows->isEmpty());
    EXPECT_TRUE(QFile::exists(saved));
}

TEST_F(DownloadedAttachmentRecords, PrivateFilesMoveToTheirPublicCopyWhereAPlatformHasThem) {
    const QString privateFile = dirs.filePath("private-store/p.pdf");
    const QString publicFile = dirs.filePath("Downloads/p.pdf");
    writeSaved(privateFile);
    // The second callback names the public path whether or not that file exists, so the repository
    // itself has to look at the disk before it switches. It shares the fixture's database, which
    // lets the rows be checked directly.
    auto twinned = std::make_shared<DownloadedAttachmentRepositoryImpl>(
        database->downloadedAttachmentsDao(),
        [](QString path) -> QCoro::Task<bool> { co_return path.contains("private-store"); },
        [publicFile](const QString&) -> std::optional<QString> { return publicFile; });
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    runTask(twinned->recordDownload("p", when, privateFile));

    // Without the public copy the private path stays.
    EXPECT_EQ(runTask(twinned->findExistingDownloadPath("p")),
              std::optional<std::optional<QString>>(privateFile));
    // Once the public copy exists, the same lookup returns it and deletes the private file, while
    // the row keeps its original download time.
    writeSaved(publicFile);
    EXPECT_EQ(runTask(twinned->findExistingDownloadPath("p")),
              std::optional<std::optional<QString>>(publicFile));
    EXPECT_FALSE(QFile::exists(privateFile));
    auto row = runTask(database->downloadedAttachmentsDao().findByAttachmentId("p"));
    ASSERT_TRUE(row && *row);
    EXPECT_EQ((*row)->downloadedAt, when);

    // The lookup above deleted the private file, so it is written again for a second row. Clearing
    // removes this private file along with the rows but leaves the public copy in place.
    writeSaved(privateFile);
    runTask(twinned->recordDownload("q", when, privateFile));
    runTask(twinned->clearAll());
    EXPECT_FALSE(QFile::exists(privateFile));
    EXPECT_TRUE(QFile::exists(publicFile));
}

} // namespace
