/*
 * Checks how a JSON list of attachments is read, field by field, against a table that pairs each
 * fixture row with its expected values. The second test separates input that counts as no
 * attachments from input that must throw.
 */
#include "ticket_comments_fixture.h"

#include "core/types/json_fields.h"
#include "features/request_ticket/data/models/request_ticket_attachment_model.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

TEST(RequestTicketAttachment, ReadsEachObjectOfTheList) {
    const QList<RequestTicketAttachment> read =
        requestTicketAttachmentsFromJson(commentsFixture(QStringLiteral("attachments.json")));
    struct Row {
        const char* id;
        const char* name;
        const char* sizeLabel;
        // The size is kept as sent, even 0 or -3, and nullopt means none was given; in all of
        // those cases the label is empty. Otherwise the label counts in steps of 1024: 2048 gives
        // "2.0 KB" and 1572864 / 1048576 gives "1.5 MB".
        std::optional<qint64> size;
        // Set for images that have an address; the PDF and the DOCX can be opened but have no
        // preview.
        std::optional<QString> previewUrl;
        // The address of the file that can be opened, when one can.
        std::optional<QString> opens;
    } const rows[] = {
        {"a-1", "screen.png", "2.0 KB", 2048, QStringLiteral("https://files.example/a-1.png"),
         QStringLiteral("https://files.example/a-1.png")},
        // A purged image keeps its name and size but shows and opens nothing.
        {"a-2", "old.png", "512 B", 512, std::nullopt, std::nullopt},
        {"a-3", "quote.pdf", "1.5 MB", 1572864, std::nullopt,
         QStringLiteral("https://files.example/a-3.pdf")},
        {"a-4", "lost.png", "", 0, std::nullopt, std::nullopt},
        // The address stays as the server sent it, a stored path included.
        {"a-5", "", "", std::nullopt, std::nullopt, QStringLiteral("/storage/a-5.docx")},
        {"a-6", "", "", -3, QStringLiteral("https://files.example/a-6.jpg"),
         QStringLiteral("https://files.example/a-6.jpg")},
    };
    // The loop uses one index for both lists, so their sizes must agree first.
    ASSERT_EQ(read.size(), std::size(rows));
    for (qsizetype i = 0; i < read.size(); ++i) {
        const Row& row = rows[i];
        const RequestTicketAttachment& got = read[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(got.id, QLatin1String(row.id));
        EXPECT_EQ(got.name, QLatin1String(row.name));
        EXPECT_EQ(got.sizeLabel, QLatin1String(row.sizeLabel));
        EXPECT_EQ(got.size, row.size);
        EXPECT_EQ(got.previewUrl, row.previewUrl);
        EXPECT_EQ(got.localPath, std::nullopt);
        // Stops the test on a mismatch, because the block below dereferences row.opens whenever
        // the attachment is present.
        ASSERT_EQ(got.attachment.has_value(), row.opens.has_value());
        if (got.attachment) {
            EXPECT_EQ(got.attachment->fileUrl, *row.opens);
            EXPECT_EQ(got.attachment->id, got.id);
        }
    }
}

TEST(RequestTicketAttachment, NonListsGiveNoneAndWrongTypesFailTheRead) {
    for (const QJsonValue& value :
         {QJsonValue(), QJsonValue(QJsonValue::Null), QJsonValue(QStringLiteral("a-1")),
          QJsonValue(QJsonObject{{"id", "a-1"}}), QJsonValue(QJsonArray())}) {
        // A lone object is not taken as a list of one; like null or a string, it gives no
        // attachments.
        EXPECT_TRUE(requestTicketAttachmentsFromJson(value).isEmpty());
    }
    for (const QJsonObject& bad : {QJsonObject{{"id", 7}}, QJsonObject{{"file_name", true}},
                                   QJsonObject{{"file_url", QJsonArray()}}}) {
        // Once the value is a list, one wrongly typed field in an element fails the whole read
        // instead of dropping that element.
        EXPECT_THROW(requestTicketAttachmentsFromJson(QJsonArray{bad}), JsonShapeError);
    }
}

} // namespace
