/*
 * Checks how attachments are read from server JSON and how placeholder attachments are built from
 * uploaded files. The JSON tests share one fixture array, whose rows they pick by position, and
 * they separate wrong kinds that are tolerated from those that throw. The last test feeds four
 * variants of one file to buildOptimisticAttachments and compares the results in input order.
 */
#include "features/attachment/domain/build_optimistic_attachments.h"
#include "features/attachment/domain/entities/attachment_model.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Row order is part of the contract: the tests use row 0 as the complete attachment and row 6 as
// the loose one, and the expected kinds are listed by index.
QJsonArray attachmentKindsFixture() {
    return jsonFixture(testEnvPath("CONVERSATION_MODELS_FIXTURES_DIR"),
                       QStringLiteral("message_attachment_kinds.json"))
        .toArray();
}

} // namespace

TEST(AttachmentModel, KindComesFromDataTypeAndFallsBackToTypeOnlyWhenItIsMissing) {
    const QJsonArray rows = attachmentKindsFixture();
    const QList<AttachmentType> expected{AttachmentType::image, AttachmentType::video,
                                         AttachmentType::audio, AttachmentType::unknown,
                                         AttachmentType::file,  AttachmentType::unknown,
                                         AttachmentType::file};
    // Fatal, because expected.at(i) in the loop is only in range while both lists have the same
    // length.
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(AttachmentModel::fromJson(rows.at(i).toObject()).type, expected.at(i))
            << "row " << i;
    }
}

TEST(AttachmentModel, OnlyRealNumbersAndTrueBooleansCount) {
    const QJsonArray rows = attachmentKindsFixture();
    const AttachmentModel full = AttachmentModel::fromJson(rows.at(0).toObject());
    EXPECT_EQ(full.size, 1536);
    EXPECT_TRUE(full.isPurged);
    EXPECT_TRUE(full.isSpotlight);
    ASSERT_TRUE(full.purgedAt);
    EXPECT_EQ(*full.purgedAt, QDateTime(QDate(2024, 5, 2), QTime(10, 0), QTimeZone::utc()));

    // Row 6 must be readable without an exception. Its size and purge time come back absent, both
    // flags false, and the id and address empty.
    const AttachmentModel loose = AttachmentModel::fromJson(rows.at(6).toObject());
    EXPECT_EQ(loose.size, std::nullopt);
    EXPECT_FALSE(loose.isPurged);
    EXPECT_FALSE(loose.isSpotlight);
    EXPECT_EQ(loose.purgedAt, std::nullopt);
    EXPECT_TRUE(loose.id.isEmpty());
    EXPECT_TRUE(loose.fileUrl.isEmpty());
}

TEST(AttachmentModel, ANonTextKeyFailsTheRead) {
    // Each object holds a single key with the number 12, so the exception can only come from that
    // key. Missing keys are no cause, as an object with nothing but an id is accepted in the list
    // test.
    for (const char* key : {"id", "file_url", "file_name", "data_type", "purged_at"}) {
        EXPECT_THROW(AttachmentModel::fromJson(QJsonObject{{QLatin1String(key), 12}}),
                     std::exception)
            << key;
    }
}

TEST(AttachmentModel, ListSkipsWhatIsNotAnObjectAndWritesBackToAnEqualValue) {
    // Text or a lone object in place of the array gives an empty list, not an exception.
    EXPECT_TRUE(AttachmentModel::listFromJson(QJsonValue(QStringLiteral("x"))).isEmpty());
    EXPECT_TRUE(AttachmentModel::listFromJson(QJsonObject{{"id", "a"}}).isEmpty());
    // Of the three entries the null and the 4 are dropped, leaving the object.
    const QList<AttachmentModel> list =
        AttachmentModel::listFromJson(QJsonArray{QJsonObject{{"id", "a"}}, QJsonValue(), 4});
    ASSERT_EQ(list.size(), 1);

    const AttachmentModel original =
        AttachmentModel::fromJson(attachmentKindsFixture().at(0).toObject());
    // toJson has to write each compared field under a key that fromJson reads, or this round trip
    // breaks.
    const AttachmentModel reread = AttachmentModel::fromJson(original.toJson());
    EXPECT_EQ(reread, original);
    EXPECT_EQ(original.toJson().value("data_type").toString(), QStringLiteral("image"));
}

TEST(OptimisticAttachments, KindAddressAndLocalFileComeFromTheUploadedFile) {
    UploadedFile document;
    document.id = QStringLiteral("up1");
    document.filePath = QStringLiteral("/tmp/a.pdf");
    document.fileName = QStringLiteral("a.pdf");
    document.fileSize = 42;
    document.type = FileType::document;
    // The variants are copies of the document, so they share its id, path and size unless changed
    // below.
    UploadedFile video = document;
    video.type = FileType::video;
    video.uploadUrl = QStringLiteral("https://up/v.mp4");
    UploadedFile photo = document;
    photo.type = FileType::image;
    photo.thumbnailUrl = QStringLiteral("https://up/t.jpg");
    UploadedFile voice = document;
    voice.type = FileType::audio;
    voice.id.clear();

    const QList<Attachment> built = buildOptimisticAttachments({document, video, photo, voice});
    ASSERT_EQ(built.size(), 4);
    EXPECT_EQ(built[0].type, AttachmentType::file);
    // With no upload address the file address stays empty, and the local path is what points at
    // the file.
    EXPECT_TRUE(built[0].fileUrl.isEmpty());
    EXPECT_EQ(built[0].localPath, QStringLiteral("/tmp/a.pdf"));
    EXPECT_EQ(built[0].size, 42);
    EXPECT_EQ(built[0].id, QStringLiteral("up1"));
    // A video upload becomes a plain file attachment here; only images and audio keep a kind of
    // their own.
    EXPECT_EQ(built[1].type, AttachmentType::file);
    EXPECT_EQ(built[1].fileUrl, QStringLiteral("https://up/v.mp4"));
    EXPECT_EQ(built[2].type, AttachmentType::image);
    // The thumbnail goes into the resized address, not the main one.
    EXPECT_EQ(built[2].fileResizeUrl, QStringLiteral("https://up/t.jpg"));
    EXPECT_EQ(built[3].type, AttachmentType::audio);
    // An empty upload id is passed through as it is; no substitute is made up.
    EXPECT_TRUE(built[3].id.isEmpty());
    EXPECT_FALSE(built[3].isPurged);
}
