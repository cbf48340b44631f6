/*
 * Runs failed messages through the outbox of the local data source and checks what comes back.
 * Most tests write rows with savePending, or straight through the DAO when a column must hold odd
 * data, then read them with pendingForSlug and compare. Both that read and the explicit sweep drop
 * rows whose uploads are too old, measured against the fixture's movable clock. The last test
 * breaks the database first and expects neutral results and log lines instead of exceptions.
 */
#include "message_cache_fixture.h"

#include "features/attachment/domain/entities/attachment.h"

namespace {

class MessageOutboxTest : public MessageCacheFixture {
protected:
    // The age is subtracted from startTime(), so a larger number means an older message. The
    // content is built from the id, which lets a test predict the text of a restored message
    // without keeping the original.
    ChatMessage failedMessage(const QString& id, qint64 secondsAgo) {
        ChatMessage message;
        message.id = id;
        message.conversationId = "c1";
        message.content = "text of " + id;
        message.createdAt = startTime().addSecs(-secondsAgo);
        message.timestamp = message.createdAt;
        message.status = MessageStatus::failed;
        message.isMe = true;
        return message;
    }

    // The sender's id, name and avatar are supplied by the reader. failedMessage() sets none of
    // them, so the "me" values a test sees on a restored message come from these arguments and not
    // from the row.
    QList<ChatMessage> restore(const QString& slug) {
        return awaitMsg(source->pendingForSlug(slug, "me", "Me Myself", QString("me.png")));
    }

    // Goes past savePending to the DAO, so that a column can hold null, unknown names or broken
    // JSON. Rows land in the conversation "raw" and are dated startTime(), which keeps those with
    // uploads well inside the seven-day limit.
    void writeRawRow(const QString& tempId, const std::optional<QString>& type,
                     const std::optional<QString>& uploads,
                     const std::optional<QString>& attachments) {
        PendingMessagesCompanion row =
            PendingMessagesCompanion::insert(tempId, "raw", "body", startTime());
        row.messageType = type;
        row.uploadIds = uploads;
        row.attachmentsJson = attachments;
        awaitMsg(db->pendingMessagesDao().upsert(row));
    }
};

TEST_F(MessageOutboxTest, FailedMessageSurvivesARestartWithEverythingItNeedsToRetry) {
    ChatMessage message = failedMessage("temp_1", 60);
    message.messageType = MessageType::image;
    message.uploadIds = QStringList({"up1", "up2"});
    Attachment picture;
    picture.id = "up1";
    picture.type = AttachmentType::image;
    picture.fileUrl = "https://files/p.png";
    picture.fileName = QString("p.png");
    picture.size = 2048;
    // The local path and the spotlight flag get non-default values so that their loss after the
    // restart can be seen.
    picture.localPath = QString("/tmp/p.png");
    picture.isSpotlight = true;
    message.attachments = {picture};
    auto quoted = std::make_shared<ChatMessage>(failedMessage("m-quoted", 3600));
    quoted->senderId = "u7";
    quoted->senderName = "Quinn";
    message.replyTo = quoted;
    awaitMsg(source->savePending(message, "c1"));

    // Everything checked below has to come from stored rows, because the database is reopened
    // between the save and the read.
    reopenDatabase();

    const QList<ChatMessage> restored = restore("c1");
    // A fatal check, since restored[0] on an empty list would be out of range.
    ASSERT_EQ(restored.size(), 1);
    const ChatMessage& back = restored[0];
    EXPECT_EQ(back.id, "temp_1");
    EXPECT_EQ(back.conversationId, "c1");
    EXPECT_EQ(back.senderId, "me");
    EXPECT_EQ(back.senderName, "Me Myself");
    EXPECT_EQ(back.senderAvatar, QString("me.png"));
    EXPECT_EQ(back.content, "text of temp_1");
    EXPECT_EQ(back.status, MessageStatus::failed);
    EXPECT_TRUE(back.isMe);
    EXPECT_EQ(back.messageType, MessageType::image);
    EXPECT_EQ(back.createdAt, startTime().addSecs(-60));
    EXPECT_EQ(back.timestamp, back.createdAt);
    EXPECT_EQ(back.uploadIds, QStringList({"up1", "up2"}));
    ASSERT_EQ(back.attachments.size(), 1);
    Attachment expected = picture;
    expected.localPath.reset(); // previews keep no local path and no spotlight flag
    expected.isSpotlight = false;
    EXPECT_EQ(back.attachments[0], expected);
    ASSERT_TRUE(back.replyTo);
    EXPECT_EQ(back.replyTo->id, "m-quoted");
    EXPECT_EQ(back.replyTo->senderName, "Quinn");
    EXPECT_EQ(back.replyTo->content, "text of m-quoted");
    // Of the quoted message only the id, sender name and content survive. "u7" comes back empty,
    // the status is sent instead of failed, and the creation time is borrowed from the outer
    // message: 60 seconds before the start, not the 3600 it was built with.
    EXPECT_TRUE(back.replyTo->senderId.isEmpty());
    EXPECT_EQ(back.replyTo->status, MessageStatus::sent);
    EXPECT_EQ(back.replyTo->createdAt, back.createdAt);
}

TEST_F(MessageOutboxTest, RowsWithUploadsExpireAfterSevenDays) {
    const qint64 week = 7 * 86400;
    struct Case {
        const char* id;
        qint64 ago;
        bool uploads;
        bool restored;
    };
    // The limit is inclusive: with uploads, an age of 604800 seconds is expired and 604799 is not.
    // The 30-day row shows that age alone does not matter, as it has no uploads and stays.
    const Case cases[] = {
        {"temp_exactly_week", week, true, false},
        {"temp_week_minus_1s", week - 1, true, true},
        {"temp_month_no_uploads", 30 * 86400, false, true},
        {"temp_fresh", 10, true, true},
    };
    for (const Case& c : cases) {
        ChatMessage message = failedMessage(c.id, c.ago);
        if (c.uploads) {
            message.uploadIds = QStringList({"u"});
        }
        awaitMsg(source->savePending(message, "c1"));
    }
    DevLogCapture log;
    QStringList ids;
    for (const ChatMessage& m : restore("c1")) {
        ids << m.id;
    }
    // Oldest first.
    EXPECT_EQ(ids, QStringList({"temp_month_no_uploads", "temp_week_minus_1s", "temp_fresh"}));
    EXPECT_TRUE(log.lines.contains("MessageLocalDataSource: outbox row temp_exactly_week expired "
                                   "— uploads no longer redeemable"));
    // Reading also deletes: four rows were saved, and the expired one is gone from the table, not
    // merely left out of the result.
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM pending_messages"), 3);

    // One second later the next row crosses the line; the sweep takes it.
    time.advance(1000);
    // The row saved at 604799 seconds is now 604800 old and goes, while temp_fresh is only 11
    // seconds old and stays. The return value is the number of rows removed.
    EXPECT_EQ(awaitMsg(source->sweepExpiredPendingUploads()), 1);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM pending_messages"), 2);
}

TEST_F(MessageOutboxTest, StoredColumnsDecodeLeniently) {
    struct Case {
        const char* id;
        std::optional<QString> type;
        std::optional<QString> uploads;
        std::optional<QString> attachments;
        MessageType expectedType;
        std::optional<QStringList> expectedUploads;
        QStringList expectedAttachmentIds;
    };
    // The bare 7 between the two objects is skipped without spoiling its neighbours, so a1 and a2
    // are both expected. The second object also lacks several keys that the first one carries as
    // null.
    const QString twoPreviews =
        R"([{"id":"a1","data_type":"file","file_url":"u","file_resize_url":null,"file_name":null,"size":null},7,{"id":"a2","data_type":"audio","file_url":"v"}])";
    // One bad column must not cost the user the message. A null or unknown type falls back to
    // text, an empty uploads column means no list rather than a list with one empty id, and
    // attachments that are broken JSON or not an array come back empty.
    const Case cases[] = {
        {"temp_a", std::nullopt, std::nullopt, std::nullopt, MessageType::text, std::nullopt, {}},
        {"temp_b",
         QString("sticker"),
         QString(""),
         QString(""),
         MessageType::text,
         std::nullopt,
         {}},
        {"temp_c",
         QString("audio"),
         QString("x,y"),
         twoPreviews,
         MessageType::audio,
         QStringList({"x", "y"}),
         {"a1", "a2"}},
        {"temp_d",
         QString("system"),
         std::nullopt,
         QString("{not json"),
         MessageType::system,
         std::nullopt,
         {}},
        {"temp_e",
         QString("file"),
         std::nullopt,
         QString(R"({"id":"a"})"),
         MessageType::file,
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        writeRawRow(c.id, c.type, c.uploads, c.attachments);
    }
    DevLogCapture log;
    const QList<ChatMessage> restored = restore("raw");
    ASSERT_EQ(restored.size(), 5);
    for (const ChatMessage& m : restored) {
        // Rows are matched by id because all five share one creation time, so their order says
        // nothing. The lookup finds an entry as long as the rows in "raw" come from this table.
        const Case& c = *std::find_if(std::begin(cases), std::end(cases),
                                      [&](const Case& k) { return m.id == k.id; });
        EXPECT_EQ(m.messageType, c.expectedType) << c.id;
        EXPECT_EQ(m.uploadIds, c.expectedUploads) << c.id;
        QStringList attachmentIds;
        for (const Attachment& a : m.attachments) {
            attachmentIds << a.id;
        }
        EXPECT_EQ(attachmentIds, c.expectedAttachmentIds) << c.id;
        EXPECT_FALSE(m.replyTo) << c.id;
    }
    // Empty text, broken JSON and a lone JSON object all yield no attachments, yet just one of the
    // five rows is reported.
    EXPECT_EQ(log.lines.filter("outbox attachments unreadable").size(), 1);
}

TEST_F(MessageOutboxTest, SavingAgainReplacesAndClearingEmptiesEveryConversation) {
    awaitMsg(source->savePending(failedMessage("temp_1", 5), "c1"));
    ChatMessage second = failedMessage("temp_1", 5);
    second.content = "second try";
    // The message id is the key: the second save of temp_1 replaces the first, so one row with the
    // newer text is left.
    awaitMsg(source->savePending(second, "c1"));
    awaitMsg(source->savePending(failedMessage("temp_2", 5), "other"));

    const QList<ChatMessage> restored = restore("c1");
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored[0].content, "second try");
    // Reads the raw row to show that unset optional fields are stored as null and not as empty
    // text, while the type is written by name even when it is the default.
    const PendingMessageRow row = awaitMsg(db->pendingMessagesDao().pendingForSlug("c1"))[0];
    EXPECT_FALSE(row.uploadIds.has_value());
    EXPECT_FALSE(row.attachmentsJson.has_value());
    EXPECT_FALSE(row.replyToId.has_value());
    EXPECT_EQ(row.messageType, QString("text"));

    EXPECT_TRUE(awaitMsg(source->hasPendingMessages()));
    awaitMsg(source->removePending("temp_1"));
    // The question spans conversations: temp_1 is gone from "c1", but temp_2 in "other" still
    // counts.
    EXPECT_TRUE(awaitMsg(source->hasPendingMessages()));
    DevLogCapture log;
    awaitMsg(source->clearOutboxOnly());
    EXPECT_FALSE(awaitMsg(source->hasPendingMessages()));
    // Only temp_2 was left to delete, hence removed=1. Comparing the whole list also proves that
    // hasPendingMessages logs nothing here.
    EXPECT_EQ(log.lines,
              QStringList({"PendingMessagesDao: [PendingMessagesDao] deleteAll removed=1"}));
}

TEST_F(MessageOutboxTest, OutboxFailuresAreLoggedAndNeutral) {
    breakDatabase();
    DevLogCapture log;
    awaitMsg(source->savePending(failedMessage("temp_1", 5), "c1"));
    EXPECT_TRUE(restore("c1").isEmpty());
    EXPECT_EQ(awaitMsg(source->sweepExpiredPendingUploads()), 0);
    awaitMsg(source->clearOutboxOnly());
    // Must stay in the order of the calls above, one entry for each, because the lines are
    // compared by index.
    const QStringList expected = {"savePending failed for temp_1", "pendingForSlug failed for c1",
                                  "sweepExpiredPendingUploads failed", "clearOutboxOnly failed"};
    ASSERT_EQ(log.lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // Only the start of the line is fixed; what follows the message may vary.
        EXPECT_TRUE(log.lines[i].startsWith("MessageLocalDataSource: " + expected[i]));
    }
}

} // namespace
