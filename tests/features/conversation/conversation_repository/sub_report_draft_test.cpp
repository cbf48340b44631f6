/*
 * Saves sub-report drafts to the preferences store, loads them again and checks what is restored,
 * altered or dropped. The first test goes through the service for both directions, while the
 * second writes JSON straight into the store to feed the loader unusual entries. Real files in a
 * temporary directory matter as well, because an entry whose file is gone does not come back.
 */
#include "conversation_repository_fixture.h"

#include "features/conversation/data/services/sub_report_draft_persistence_service.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class SubReportDraftTest : public ConversationRepoTest {
protected:
    QString makeFile(const QString& name) {
        const QString path = dirs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
        return path;
    }

    // The size of 2048 differs from the four bytes makeFile writes, so an equal restored file
    // shows that the saved size is returned and not measured again. The fixed creation time lets
    // two calls with the same arguments compare equal.
    UploadedFile picked(const QString& id, const QString& path, UploadStatus status) {
        UploadedFile file;
        file.id = id;
        file.filePath = path;
        file.fileName = id + ".png";
        file.fileSize = 2048;
        file.mimeType = "image/png";
        file.source = FileSource::gallery;
        file.type = FileType::image;
        file.uploadStatus = status;
        // An unfinished file gets 0.4 and not zero, so that the reset to 0.0 on loading is
        // visible.
        file.uploadProgress = status == UploadStatus::completed ? 1.0 : 0.4;
        file.uploadUrl = "https://upload.example/" + id;
        file.createdAt = QDateTime::fromString("2026-03-01T08:00:00Z", Qt::ISODate);
        return file;
    }

    void settle() {
        // Waits for the files key of chat-1 alone, so a test has to save files under that id
        // before calling this.
        ASSERT_TRUE(spinUntil([&] { return prefs->containsKey("sub_report_draft_files_chat-1"); }));
    }
};

} // namespace

TEST_F(SubReportDraftTest, CompletedFilesComeBackWithTheirUploadIdsAndTheRestAsPending) {
    SubReportDraftPersistenceService service(prefs);
    const QString done = makeFile("done.png");
    const QString halfway = makeFile("halfway.png");
    // Only the path is built and no file is written, which makes f2 an entry whose file has
    // disappeared.
    const QString gone = dirs.filePath("gone.png");
    service.saveDraftBody("chat-1", "  body as typed ");
    service.saveDraftFiles("chat-1",
                           {picked("f1", done, UploadStatus::completed),
                            picked("f2", gone, UploadStatus::completed),
                            picked("f3", halfway, UploadStatus::uploading)},
                           {{"f1", "up-1"}, {"f2", "up-2"}, {"f3", "up-3"}});
    settle();

    EXPECT_EQ(service.loadDraftBody("chat-1"), QString("  body as typed "));
    const auto [files, uploadIds] = service.loadDraftFiles("chat-1");
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], picked("f1", done, UploadStatus::completed));
    EXPECT_EQ(files[1].id, QString("f3"));
    EXPECT_EQ(files[1].uploadStatus, UploadStatus::pending);
    EXPECT_EQ(files[1].uploadProgress, 0.0);
    EXPECT_EQ(files[1].source, FileSource::gallery);
    // f3 was saved with up-3 but comes back as pending, so its upload id is left out; the id of f2
    // goes away with its entry.
    EXPECT_EQ(uploadIds, (QMap<QString, QString>{{"f1", "up-1"}}));

    service.clearDraft("chat-1");
    // The removal is waited for by polling, and both keys have to go, since body and files are
    // stored separately.
    ASSERT_TRUE(spinUntil([&] {
        return !prefs->containsKey("sub_report_draft_files_chat-1") &&
               !prefs->containsKey("sub_report_draft_chat-1");
    }));
    // A cleared body reads as no value, which differs from a draft saved as an empty string.
    EXPECT_EQ(service.loadDraftBody("chat-1"), std::nullopt);
    EXPECT_TRUE(service.loadDraftFiles("chat-1").first.isEmpty());
}

TEST_F(SubReportDraftTest, UnknownNamesFallBackAndADamagedListRestoresNothing) {
    SubReportDraftPersistenceService service(prefs);
    const QString path = makeFile("a.pdf");
    // The entry has no upload status, file name or size and still loads, so missing fields are
    // tolerated here. An unreadable creation date is replaced by a valid one.
    const QJsonObject unknownNames{{"id", "f1"},         {"filePath", path},
                                   {"source", "drone"},  {"type", "hologram"},
                                   {"createdAt", "bad"}, {"apiFileId", "up-1"}};
    await(prefs->saveString("sub_report_draft_files_k",
                            QString::fromUtf8(QJsonDocument(QJsonArray{unknownNames}).toJson())));
    const auto [files, ids] = service.loadDraftFiles("k");
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].source, FileSource::file);
    EXPECT_EQ(files[0].type, FileType::other);
    EXPECT_TRUE(files[0].createdAt.isValid());
    EXPECT_TRUE(ids.isEmpty()); // not completed, so its upload id is not trusted

    // The four texts are an object in place of a list, a string among the entries, an entry
    // without an id and a size given as text. The last three start with the entry that loaded on
    // its own above, so an empty result shows that one bad element discards the whole list.
    const QString damaged[] = {
        QString("{\"not\":\"a list\"}"),
        QString::fromUtf8(QJsonDocument(QJsonArray{unknownNames, "text"}).toJson()),
        QString::fromUtf8(
            QJsonDocument(QJsonArray{unknownNames, QJsonObject{{"filePath", path}}}).toJson()),
        QString::fromUtf8(QJsonDocument(QJsonArray{unknownNames, QJsonObject{{"id", "f2"},
                                                                             {"filePath", path},
                                                                             {"fileSize", "big"}}})
                              .toJson()),
    };
    for (const QString& text : damaged) {
        await(prefs->saveString("sub_report_draft_files_k", text));
        const auto restored = service.loadDraftFiles("k");
        EXPECT_TRUE(restored.first.isEmpty()) << text.toStdString();
        EXPECT_TRUE(restored.second.isEmpty());
    }
}
