/*
 * Follows a message from the moment the user sends it until it is a server row, a failed row or an
 * edited one. A send puts a temporary row into the list at once; the reply or the echo on the
 * channel then replaces it, and a failure turns it into a failed row that is also kept in the
 * outbox. Since reply and echo can come in either order, the tests count rows by id and by status
 * to catch lost and doubled messages. Held requests are released by index, which lets each test
 * choose the order of events. The last tests cover edits and the place of an inserted row.
 */
#include "chat_state_fixture.h"

#include "features/conversation/domain/repositories/message_repository.h"

namespace {

// Looks only at temporary rows, so a server row with the same status is not counted as a pending
// or failed send.
QList<ChatMessage> rowsWithStatus(const MessageState& s, MessageStatus status) {
    QList<ChatMessage> out;
    for (const ChatMessage& m : s.messages) {
        if (m.status == status && m.id.startsWith("temp_")) {
            out.append(m);
        }
    }
    return out;
}

// Returns a count instead of a yes or no, because a message shown twice is one of the errors
// looked for.
int rowsWithId(const MessageState& s, const QString& id) {
    return int(std::count_if(s.messages.cbegin(), s.messages.cend(),
                             [&](const ChatMessage& m) { return m.id == id; }));
}

} // namespace

// Every order in which the send's reply and its echo on the channel can arrive.
TEST_F(ChatStateTest, TheLifeOfOneSentMessage) {
    enum class Step { reply, failure, echo };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool serverRow; // s1 is in the list afterwards (once)
        bool failedRow; // a failed temporary row stays
        bool cached;    // s1 is in the message cache
        int outboxRows;
        bool returns;
        bool error;
    };
    // An echo proves that the server has the message, so a failure after it returns true, sets no
    // error and leaves no failed row. After a failure the call has already returned false, and a
    // later echo can only clean up the row and the outbox. In this table an echo that comes while
    // the request is open does not fill the cache; the reply, or an echo after the failure, does.
    const Case cases[] = {
        {"reply, then echo", {Step::reply, Step::echo}, true, false, true, 0, true, false},
        {"echo, then reply", {Step::echo, Step::reply}, true, false, true, 0, true, false},
        {"failure, no echo", {Step::failure}, false, true, false, 1, false, true},
        {"echo, then failure", {Step::echo, Step::failure}, true, false, false, 0, true, false},
        {"failure, then echo", {Step::failure, Step::echo}, true, false, true, 0, false, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString slug = QStringLiteral("life-%1").arg(index);
        MessageNotifier& n = openSettled(slug, QJsonArray{chatRow("m1", 1)});
        hold("POST", "/message/send");
        // Held requests of earlier cases still count, so the current number is also the index of
        // the request that this case is about to send.
        const int held = heldCount();
        TaskResult<bool> sending(n.sendMessage("  hello  ", MessageType::text));
        // The temporary row must exist as soon as the call returns, before the request has reached
        // the backend.
        ASSERT_EQ(rowsWithStatus(n.state(), MessageStatus::sending).size(), 1);
        ASSERT_TRUE(until([&] { return heldCount() == held + 1; }));
        for (Step step : c.steps) {
            switch (step) {
            case Step::reply:
                // The reply carries the trimmed text, whereas the echo below keeps the spaces;
                // both must lead to the same single row.
                release(held, 200, sentReply("s1", 30, "hello"));
                ASSERT_TRUE(until([&] { return sending.isDone(); }));
                break;
            case Step::failure:
                release(held, 500, QJsonObject{{"message", "down"}});
                ASSERT_TRUE(until([&] { return sending.isDone(); }));
                break;
            case Step::echo:
                // The server broadcasts the text as sent, untrimmed by nobody but the server.
                n.handleNewMessage(newMessageEvent("s1", 30, "  hello  ", true));
                break;
            }
        }
        drainEvents();
        ASSERT_TRUE(sending.isDone());
        EXPECT_EQ(sending.get(), c.returns);
        EXPECT_EQ(rowsWithId(n.state(), "s1"), c.serverRow ? 1 : 0);
        EXPECT_EQ(rowsWithStatus(n.state(), MessageStatus::failed).size(), c.failedRow ? 1 : 0);
        // Whatever the order, no row may be left that looks as if it were still being sent.
        EXPECT_TRUE(rowsWithStatus(n.state(), MessageStatus::sending).isEmpty());
        EXPECT_EQ(n.state().error.has_value(), c.error);
        // When no cached row is expected this holds at once, so it is the drain above that gives
        // an unwanted write the time to appear.
        ASSERT_TRUE(until([&] { return cachedIds(slug).contains("s1") == c.cached; }));
        EXPECT_EQ(outbox(slug).size(), c.outboxRows);
        ++index;
    }
}

// The server stored the send, then the connection broke before its answer: the request is
// not sent again behind the user's back, and the echo turns the failed row into the message.
TEST_F(ChatStateTest, ASendWhoseAnswerIsLostReachesTheServerOnceAndShowsOnce) {
    MessageNotifier& n = openSettled("lost", QJsonArray{chatRow("m1", 1)});
    // The connection breaks instead of giving an error status, so the client cannot know whether
    // the message was stored. Sending it again on its own could post it twice.
    h.backend.onDeferred("POST", "/message/send",
                         [](const FakeHttpRequest&, FakeHttpResponder* r) { r->abort(); });

    TaskResult<bool> sending(n.sendMessage("hello", MessageType::text));
    ASSERT_TRUE(until([&] { return sending.isDone(); }));
    drainEvents();
    EXPECT_EQ(h.backend.requestsTo("/message/send").size(), 1);
    EXPECT_EQ(rowsWithStatus(n.state(), MessageStatus::failed).size(), 1);

    // The echo has the same text as the failed row, and that is how the two are brought together.
    n.handleNewMessage(newMessageEvent("s1", 30, "hello", true));
    drainEvents();
    EXPECT_EQ(h.backend.requestsTo("/message/send").size(), 1);
    EXPECT_EQ(rowsWithId(n.state(), "s1"), 1);
    EXPECT_TRUE(rowsWithStatus(n.state(), MessageStatus::failed).isEmpty());
    // Only m1 and s1 remain: the failed row was replaced, not joined by a second one.
    EXPECT_EQ(n.state().messages.size(), 2);
}

// Two sends open at once: the echo of the second must not take the first one's row, or the
// first one's later failure finds no row and the message is lost.
TEST_F(ChatStateTest, WithTwoSendsOpenAnEchoTakesOnlyTheRowOfItsOwnMessage) {
    MessageNotifier& n = openSettled("two", QJsonArray{chatRow("m1", 1)});
    hold("POST", "/message/send");
    TaskResult<bool> first(n.sendMessage("alpha", MessageType::text));
    TaskResult<bool> second(n.sendMessage("beta", MessageType::text));
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));

    // Another device of the user sent something else meanwhile: a new row, both stay.
    n.handleNewMessage(newMessageEvent("other", 31, "gamma", true));
    ASSERT_TRUE(until([&] { return rowsWithId(n.state(), "other") == 1; }));
    // The text gamma matches neither open send, so no temporary row may be used up for it.
    EXPECT_EQ(rowsWithStatus(n.state(), MessageStatus::sending).size(), 2);

    // The spaces around the text must not prevent the match, and beta is the second open send, so
    // simply taking the oldest open row would remove alpha.
    n.handleNewMessage(newMessageEvent("sB", 32, " beta ", true));
    ASSERT_EQ(rowsWithId(n.state(), "sB"), 1);
    const QList<ChatMessage> open = rowsWithStatus(n.state(), MessageStatus::sending);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.first().content, "alpha");

    // The first request fails: its row shows failed and goes to the outbox.
    const int requestA =
        h.backend.requestsTo("/message/send").first().field("message") == "alpha" ? 0 : 1;
    // The two requests may reach the backend in either order, so the index of the alpha request
    // was found from its body.
    release(requestA, 500, QJsonObject{{"message", "down"}});
    ASSERT_TRUE(until([&] { return first.isDone(); }));
    EXPECT_FALSE(first.get());
    const QList<ChatMessage> failed = rowsWithStatus(n.state(), MessageStatus::failed);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().content, "alpha");
    // Only alpha is kept for a retry; beta has been confirmed by its echo and must not be offered
    // again.
    ASSERT_EQ(outbox("two").size(), 1);
    EXPECT_EQ(outbox("two").first().content, "alpha");

    // With two held requests, one minus the index of alpha is the index of beta. Its row was
    // already replaced by the echo, so the reply must find sB and not add it again.
    release(1 - requestA, 200, sentReply("sB", 32, "beta"));
    ASSERT_TRUE(until([&] { return second.isDone(); }));
    EXPECT_TRUE(second.get());
    EXPECT_EQ(rowsWithId(n.state(), "sB"), 1);
    // The four rows are m1, other, sB and the failed alpha.
    EXPECT_EQ(n.state().messages.size(), 4);
}

TEST_F(ChatStateTest, TheRowTypeFollowsTheUploadsWhileTheRequestKeepsTheGivenType) {
    const auto upload = [](const QString& id, FileType type) {
        UploadedFile f;
        f.id = id;
        f.fileName = id;
        f.type = type;
        f.uploadUrl = QStringLiteral("https://files.test/") + id;
        return f;
    };
    // The row type is what the list shows and the sent type is what the request carries; the two
    // may differ.
    struct Case {
        const char* name;
        MessageType type;
        std::optional<QStringList> uploadIds;
        std::optional<QList<UploadedFile>> previews;
        MessageType rowType;
        int attachments;
        const char* sentType;
    };
    // Uploads of one kind give the row that kind, and a mix gives a file. Ids without previews
    // also give a file, with no attachments, since nothing tells what they are.
    const Case cases[] = {
        {"two images", MessageType::text, QStringList{"i1", "i2"},
         QList<UploadedFile>{upload("i1", FileType::image), upload("i2", FileType::image)},
         MessageType::image, 2, "text"},
        {"an image and a PDF", MessageType::text, QStringList{"i1", "d1"},
         QList<UploadedFile>{upload("i1", FileType::image), upload("d1", FileType::document)},
         MessageType::file, 2, "text"},
        {"a voice message", MessageType::audio, QStringList{"a1"},
         QList<UploadedFile>{upload("a1", FileType::audio)}, MessageType::audio, 1, "audio"},
        {"upload ids without previews", MessageType::text, QStringList{"x1"}, std::nullopt,
         MessageType::file, 0, "text"},
        {"plain text", MessageType::text, std::nullopt, std::nullopt, MessageType::text, 0, "text"},
    };
    MessageNotifier& n = openSettled("types", QJsonArray{chatRow("m1", 1)});
    // Each send fails on purpose, which leaves a failed row that can be dismissed before the next
    // case.
    h.backend.onJson("POST", "/message/send", 500, QJsonObject{{"message", "down"}});
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskResult<bool> sending(
            n.sendMessage("look", c.type, c.uploadIds, {.attachmentPreviews = c.previews}));
        // Read right after the call, before events run, while the row still has the type chosen on
        // sending.
        const QList<ChatMessage> rows = rowsWithStatus(n.state(), MessageStatus::sending);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().messageType, c.rowType);
        EXPECT_EQ(rows.first().attachments.size(), c.attachments);
        EXPECT_EQ(rows.first().uploadIds, c.uploadIds);
        ASSERT_TRUE(until([&] { return sending.isDone(); }));
        ++sent;
        ASSERT_EQ(requests("/message/send"), sent);
        EXPECT_EQ(h.backend.requestsTo("/message/send").last().field("type"),
                  QString::fromLatin1(c.sentType));
        // Without this the failed rows would pile up, and the first one found in the next case
        // would be an old one.
        n.dismissFailedMessage(rowsWithStatus(n.state(), MessageStatus::failed).first().id);
    }
    EXPECT_TRUE(rowsWithStatus(n.state(), MessageStatus::failed).isEmpty());
}

// A failed send survives a restart in the outbox and is retried with its reply, but
// without the spotlight uploads and the self-delete window of the first request.
TEST_F(ChatStateTest, AnOutboxRowSurvivesARestartAndIsRetriedWithItsReplyOnly) {
    MessageNotifier& n = openSettled("box", QJsonArray{chatRow("m1", 1), chatRow("m2", 2)});
    h.backend.onJson("POST", "/message/send", 500, QJsonObject{{"message", "down"}});
    // The replied message is copied into an object of its own, so it does not depend on the list
    // of the notifier.
    auto replyTo = std::make_shared<ChatMessage>(*n.state().messageById("m2"));
    TaskResult<bool> sending(n.sendMessage("answer", MessageType::text, std::nullopt,
                                           {.expiry = MessageExpiry{60},
                                            .replyTo = replyTo,
                                            .spotlightUploadIds = QStringList{"sp1"}}));
    ASSERT_TRUE(until([&] { return sending.isDone(); }));
    EXPECT_FALSE(sending.get());
    // Shows that the first request did carry the reply, the spotlight uploads and the self-delete
    // time. Without this, their absence from the retry would prove nothing.
    const QJsonObject first = h.backend.requestsTo("/message/send").last().jsonObject();
    EXPECT_EQ(first.value("reply_to_id").toString(), "m2");
    EXPECT_TRUE(first.contains("spotlight_upload_ids"));
    EXPECT_TRUE(first.contains("auto_delete_seconds"));
    // The outbox row must be written before the restart, since it is the only source for the
    // failed message afterwards.
    ASSERT_TRUE(until([&] { return outbox("box").size() == 1; }));

    restart();
    h.backend.onJson("POST", "/message/send", 200, sentReply("s7", 40, "answer"));
    // No rows are passed for this opening, so the failed row found next has been read back from
    // the outbox.
    MessageNotifier& again = openSettled("box", QJsonArray{});
    const QList<ChatMessage> restored = rowsWithStatus(again.state(), MessageStatus::failed);
    ASSERT_EQ(restored.size(), 1);
    // Stops the test before the pointer is followed on the next line if the reply was not
    // restored.
    ASSERT_TRUE(restored.first().replyTo);
    EXPECT_EQ(restored.first().replyTo->id, "m2");

    finish(again.retryMessage(restored.first().id));
    const QJsonObject retried = h.backend.requestsTo("/message/send").last().jsonObject();
    EXPECT_EQ(retried.value("message").toString(), "answer");
    EXPECT_EQ(retried.value("reply_to_id").toString(), "m2");
    EXPECT_FALSE(retried.contains("spotlight_upload_ids"));
    EXPECT_FALSE(retried.contains("auto_delete_seconds"));
    EXPECT_EQ(rowsWithId(again.state(), "s7"), 1);
    EXPECT_TRUE(rowsWithStatus(again.state(), MessageStatus::failed).isEmpty());
    // A row left in the outbox would come back as failed on the next opening, although the message
    // has been sent.
    ASSERT_TRUE(until([&] { return outbox("box").isEmpty(); }));
}

TEST_F(ChatStateTest, EditsAreNotOptimisticAndASecondEditIsDropped) {
    MessageNotifier& n = openSettled("edit", QJsonArray{chatRow("m1", 1, true), chatRow("m2", 2)});
    hold("POST", "/message/m1/edit");
    TaskResult<void> editing(n.editMessage("m1", "fixed"));
    // The flag is set while the request is open, but the old text stays until the server confirms
    // the new one.
    EXPECT_TRUE(n.state().isEditing);
    EXPECT_EQ(n.state().messageById("m1")->content, "Text m1");
    TaskResult<void> second(n.editMessage("m1", "again"));
    // A second edit during the first ends at once without a request; the count below stays at one.
    EXPECT_TRUE(second.isDone());
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    drainEvents();
    EXPECT_EQ(requests("/message/m1/edit"), 1);

    QJsonObject edited = chatRow("m1", 1, true);
    edited.insert("message", "fixed");
    edited.insert("is_edited", true);
    release(0, 200, QJsonObject{{"data", edited}});
    ASSERT_TRUE(until([&] { return editing.isDone(); }));
    EXPECT_FALSE(n.state().isEditing);
    EXPECT_EQ(n.state().messageById("m1")->content, "fixed");
    // The edited message replaces the old row in its place, so neither the order nor the number of
    // rows changes.
    EXPECT_EQ(messageIds(n.state().messages), (QStringList{"m1", "m2"}));

    h.backend.onJson("POST", "/message/m1/edit", 500, QJsonObject{{"message", "down"}});
    finish(n.editMessage("m1", "broken"));
    EXPECT_TRUE(n.state().error);
    // A failed edit leaves the last confirmed text, which is fixed, and not the rejected one.
    EXPECT_EQ(n.state().messageById("m1")->content, "fixed");
    n.clearError();
    EXPECT_FALSE(n.state().error);
}

TEST(MessageInsertionTest, SortedInsertGoesAfterEqualRowsAndSkipsKnownIds) {
    // The minute goes straight into a QTime, so it must lie between 0 and 59 to give a valid time.
    const auto row = [](const QString& id, int minute) {
        ChatMessage m;
        m.id = id;
        m.createdAt = QDateTime(QDate(2024, 5, 1), QTime(9, minute), Qt::UTC);
        return m;
    };
    // The rows b and d share minute 2 on purpose, to show how a tie is settled.
    const MessageList list{row("a", 1), row("b", 2), row("d", 2), row("e", 3)};
    struct Case {
        ChatMessage message;
        qsizetype index;
    };
    // The indexes fit an order by time and then by id. At minute 2, c lands between b and d at
    // index 2, a second b goes right after the first, and e goes after d at index 3.
    const Case cases[] = {
        {row("c", 2), 2}, {row("b", 2), 2}, {row("z", 0), 0}, {row("f", 4), 4}, {row("e", 2), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.id.toStdString());
        EXPECT_EQ(MessageNotifier::sortedInsertIndex(list, c.message), c.index);
    }
    // The id b is already known, so even with a later time the same list comes back; the equal
    // data pointer shows that it was not copied.
    EXPECT_EQ(MessageNotifier::addNewMessageSorted(list, row("b", 9)).constData(),
              list.constData());
    EXPECT_EQ(messageIds(MessageNotifier::addNewMessageSorted(list, row("c", 2))),
              (QStringList{"a", "b", "c", "d", "e"}));
}
