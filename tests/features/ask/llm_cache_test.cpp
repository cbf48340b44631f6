/*
 * Drives the SQLite cache of chat sessions and messages at two levels: the two DAOs directly, and
 * the LlmLocalDataSource built on top of them. Rows enter as companions written straight to a DAO,
 * or as models that the data source turns into rows; the tests then read them back through either
 * level. The fixture's DAOs and the data source work on the same db, so a row planted at one level
 * is visible at the other. The operations are asynchronous, and await or awaitVoid has to finish a
 * write before its result is checked.
 */
#include "ask_fixture.h"

#include "dev_log_capture.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/data/db/cached_llm_messages_dao.h"
#include "features/ask/data/db/cached_llm_sessions_dao.h"
#include "features/ask/data/models/llm_message_mapper.h"

#include <QJsonDocument>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using ask::ChatMessage;
using ask::LlmLocalDataSource;
using ask::LlmMessageMapper;

namespace {

// Offsets are counted from 10:00 UTC on one fixed day, so llmAt(3, 250) is
// 2024-03-01T10:00:03.250Z. QTime wraps at midnight without moving the date, so an offset of 14
// hours (50400 seconds) or more would sort before the others.
QDateTime llmAt(int second, int ms = 0) {
    return QDateTime(QDate(2024, 3, 1), QTime(10, 0).addSecs(second).addMSecs(ms), Qt::UTC);
}

// The varying second goes into the creation time, while the cached time stays at llmAt(0). The raw
// JSON is an empty object, so these rows suit checks on ids, order and counts, not on message
// content.
CachedLlmMessagesCompanion llmMessageRow(const QString& id, const QString& session, int second) {
    return CachedLlmMessagesCompanion::insert(id, session, llmAt(second), QStringLiteral("{}"),
                                              llmAt(0));
}

CachedLlmSessionsCompanion llmSessionRow(const QString& id, const QString& provider, int second,
                                         const QString& title = QStringLiteral("t")) {
    return CachedLlmSessionsCompanion::insert(id, provider, QStringLiteral("cfg"), title,
                                              llmAt(second), QStringLiteral("{}"), llmAt(0));
}

ChatMessage llmMessage(const QString& id, int second, bool mine = false,
                       const QString& content = QStringLiteral("hi")) {
    ChatMessage message;
    message.id = id;
    message.conversationId = QStringLiteral("s1");
    message.content = content;
    // The 250 ms fraction lets a test tell the time kept in the raw JSON from the time column,
    // which holds whole seconds.
    message.timestamp = llmAt(second, 250);
    message.isMe = mine;
    return message;
}

// The deletion flag is a raw JSON value so that a test can leave the key out (Undefined, the
// default), send a real boolean, or send a string such as "true".
ChatHistorySessionModel llmSession(const QString& id, int second,
                                   const QJsonValue& deleted = QJsonValue::Undefined) {
    QJsonObject json{{"id", id},
                     {"llm_config_id", "cfg"},
                     {"provider", "openai"},
                     {"title", "Title " + id},
                     {"created_at", llmAt(second).toString(Qt::ISODateWithMs)},
                     {"updated_at", llmAt(second, 123).toString(Qt::ISODateWithMs)}};
    if (!deleted.isUndefined()) {
        json.insert("is_deleted", deleted);
    }
    return ChatHistorySessionModel::fromJson(json);
}

} // namespace

// GoogleTest builds a new fixture object for every test. The helpers reach storage through the
// inherited db, and the id helpers sort their results, so assertions made with them check which
// rows exist, not the order a query returns.
class LlmCacheTest : public AskTest {
protected:
    CachedLlmSessionsDao& sessions() { return db->cachedLlmSessionsDao(); }
    CachedLlmMessagesDao& messages() { return db->cachedLlmMessagesDao(); }
    // Builds a new source at each call. A temporary one lasts until the end of the full
    // expression, which is long enough when the task is awaited in that same statement.
    LlmLocalDataSource local() { return LlmLocalDataSource(sessions(), messages()); }

    QStringList messageIds(const QString& session) {
        QStringList ids;
        for (const CachedLlmMessageRow& row : await(messages().messagesForSession(session))) {
            ids << row.messageId;
        }
        ids.sort();
        return ids;
    }
    QStringList sessionIds(const QString& provider) {
        QStringList ids = await(sessions().sessionIdsForProvider(provider));
        ids.sort();
        return ids;
    }
    // Rows are one second apart, and the index is padded to four digits, so sorting the ids as
    // text also sorts them by age: "s1-0000" is the oldest and "s1-0500" the last of 501.
    void seedMessages(const QString& session, int count, int firstSecond = 0) {
        QList<CachedLlmMessagesCompanion> rows;
        for (int i = 0; i < count; ++i) {
            rows << llmMessageRow(QStringLiteral("%1-%2").arg(session).arg(i, 4, 10, QChar('0')),
                                  session, firstSecond + i);
        }
        awaitVoid(messages().upsertAll(rows));
    }
};

// Checks both sides of the limit: 501 rows lose one, exactly 500 lose none, and a short session is
// left alone.
TEST_F(LlmCacheTest, PruneKeepsTheNewestFiveHundred) {
    struct Case {
        int rows;
        int deleted;
    };
    for (const Case c : {Case{501, 1}, Case{500, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.rows);
        // The cases share one database. Without this, the 500 case would start with s1-0001 to
        // s1-0500 left by the first case, add s1-0000 again, and prune one row instead of none.
        await(messages().deleteAll());
        seedMessages("s1", c.rows);
        // Two rows of another session show that the prune counts and deletes within the named
        // session, not across the table.
        seedMessages("other", 2);
        EXPECT_EQ(await(messages().pruneSessionBeyond("s1")), c.deleted);
        const QStringList kept = messageIds("s1");
        EXPECT_EQ(kept.size(), std::min(c.rows, 500));
        if (c.deleted == 1) {
            EXPECT_FALSE(kept.contains("s1-0000")) << "the oldest goes";
        }
        EXPECT_EQ(messageIds("other").size(), 2);
    }
}

TEST_F(LlmCacheTest, ReconcileKeepsOnlyListedSessionsAndNoMessagesGo) {
    awaitVoid(
        sessions().upsertAll({llmSessionRow("a", "openai", 1), llmSessionRow("b", "openai", 2),
                              llmSessionRow("c", "gemini", 3)}));
    awaitVoid(messages().upsertAll({llmMessageRow("m1", "a", 1), llmMessageRow("m2", "b", 2)}));

    DevLogCapture log;
    // The first list names the ids to keep, the last the rows to write. Of a and b, a is unlisted
    // and goes, b stays without being rewritten, and d is added. The result counts pruned rows,
    // hence 1, and c is untouched because it belongs to gemini.
    EXPECT_EQ(await(sessions().reconcileProvider({"b", "d"}, "openai",
                                                 {llmSessionRow("d", "openai", 4)})),
              1);
    EXPECT_EQ(sessionIds("openai"), QStringList({"b", "d"}));
    // Matches a whole captured line, not a part of one, so a change to the prefix, the wording or
    // the counts breaks this check.
    EXPECT_TRUE(log.lines.contains(
        "CachedLlmSessionsDao: [CachedLlmSessionsDao] reconcileProvider provider=openai "
        "upserts=1 pruned=1"))
        << log.lines.join('\n').toStdString();

    // Nothing to keep: every row of the provider goes, no message row does.
    EXPECT_EQ(await(sessions().reconcileProvider({}, "openai", {})), 2);
    EXPECT_TRUE(sessionIds("openai").isEmpty());
    EXPECT_EQ(sessionIds("gemini"), QStringList{"c"});
    // Reconciling at this level touches session rows alone: m1 outlives session a, which was
    // pruned above.
    EXPECT_EQ(messageIds("a"), QStringList{"m1"});
    EXPECT_EQ(messageIds("b"), QStringList{"m2"});
}

// Callers may pass an empty list without checking first: deletes report 0 rows and upserts do
// nothing.
TEST_F(LlmCacheTest, EmptyIdListsRunNoStatement) {
    // With the tables gone any statement would throw.
    await(db->run([](SQLite::Database& d) {
        d.exec("DROP TABLE cached_llm_sessions; DROP TABLE cached_llm_messages;");
        return 0;
    }));
    EXPECT_EQ(await(sessions().deleteByIds({})), 0);
    EXPECT_EQ(await(messages().deleteBySessionIds({})), 0);
    EXPECT_EQ(await(messages().deleteByIds({})), 0);
    awaitVoid(sessions().upsertAll({}));
    awaitVoid(messages().upsertAll({}));
}

TEST_F(LlmCacheTest, TimesKeepWholeSecondsAndNewestTiesGoToTheGreaterId) {
    awaitVoid(messages().upsertAll(
        {CachedLlmMessagesCompanion::insert("m1", "s1", llmAt(0, 900), "{}", llmAt(0))}));
    const QList<CachedLlmMessageRow> rows = await(messages().messagesForSession("s1"));
    ASSERT_EQ(rows.size(), 1);
    // The fraction is cut off, not rounded: 10:00:00.900 is stored as 10:00:00, where rounding
    // would give 10:00:01.
    EXPECT_EQ(rows[0].createdAt.toMSecsSinceEpoch(), llmAt(0).toMSecsSinceEpoch());

    awaitVoid(
        sessions().upsertAll({llmSessionRow("s-b", "openai", 5), llmSessionRow("s-c", "openai", 5),
                              llmSessionRow("s-a", "openai", 5)}));
    // All three rows share second 5, so the id decides. They were inserted as s-b, s-c, s-a, so
    // neither the first nor the last insertion would give s-c.
    EXPECT_EQ(await(sessions().newestRowForProvider("openai"))->sessionId, "s-c");
    EXPECT_FALSE(await(sessions().newestRowForProvider("none")).has_value());

    // m3 is written before m2 with the same time, so insertion order would pick m2; the greater id
    // must win. The earlier m1 is out of the running at second 0.
    awaitVoid(messages().upsertAll({llmMessageRow("m3", "s1", 9), llmMessageRow("m2", "s1", 9)}));
    EXPECT_EQ(await(messages().newestRowForSession("s1"))->messageId, "m3");
}

TEST_F(LlmCacheTest, UpsertReplacesEveryColumnProviderIncluded) {
    awaitVoid(sessions().upsertAll({llmSessionRow("s1", "openai", 1, "old")}));
    // Everything but the id differs from the first write, so a column left out of the update would
    // show its old value. The provider is not part of the row's identity: the same id moves from
    // openai to gemini instead of existing under both.
    CachedLlmSessionsCompanion moved = CachedLlmSessionsCompanion::insert(
        "s1", "gemini", "cfg2", "new", llmAt(7), "{\"id\":\"s1\"}", llmAt(8));
    awaitVoid(sessions().upsertAll({moved}));

    EXPECT_TRUE(sessionIds("openai").isEmpty());
    const QList<CachedLlmSessionRow> rows = await(sessions().sessionsForProvider("gemini"));
    ASSERT_EQ(rows.size(), 1);
    const CachedLlmSessionRow expected{"s1",
                                       "gemini",
                                       "cfg2",
                                       "new",
                                       llmAt(7).toLocalTime(),
                                       "{\"id\":\"s1\"}",
                                       llmAt(8).toLocalTime()};
    EXPECT_EQ(rows[0].toColumns().size(), 7u);
    EXPECT_EQ(rows[0].toJson(), expected.toJson());
}

TEST_F(LlmCacheTest, RecordsNameTheMissingColumnAndReadPrefixedRows) {
    CachedLlmSessionsCompanion partial = llmSessionRow("s1", "openai", 1);
    partial.title.reset();
    // The missing field is reported by its member name, as the cachedAt case below also shows, not
    // by its column name cached_at. checkInsert turns the same gap into an exception.
    EXPECT_EQ(partial.missingForInsert(), QString("title"));
    EXPECT_THROW(partial.checkInsert(), std::invalid_argument);
    CachedLlmMessagesCompanion noCachedAt = llmMessageRow("m1", "s1", 1);
    noCachedAt.cachedAt.reset();
    EXPECT_EQ(noCachedAt.missingForInsert(), QString("cachedAt"));
    // An unset field is left out of the column list altogether: five fields less the missing one
    // gives 4.
    EXPECT_EQ(noCachedAt.toColumns().size(), 4u);

    const CachedLlmMessageRow row{"m1", "s1", llmAt(1), "{}", llmAt(2)};
    CachedLlmMessageRow other = row;
    EXPECT_EQ(qHash(row), qHash(other));
    // The cached time takes part in equality, so two rows with the same content but cached at
    // different times are not equal.
    other.cachedAt = llmAt(3);
    EXPECT_NE(row, other);
    EXPECT_EQ(row.toJson().value("createdAt").toInteger(), llmAt(1).toMSecsSinceEpoch());
    EXPECT_TRUE(row.toString().startsWith("CachedLlmMessageRow(messageId: m1, sessionId: s1"));

    awaitVoid(sessions().upsertAll({llmSessionRow("s1", "openai", 1)}));
    const CachedLlmSessionRow read = await(db->run([](SQLite::Database& d) {
        // Every column is aliased with a "t." prefix, as a join might do to keep equal names
        // apart. The reader is given "t" without the dot and must find the columns under the
        // prefixed names.
        SQLite::Statement st(d, "SELECT session_id AS \"t.session_id\", provider AS "
                                "\"t.provider\", llm_config_id AS \"t.llm_config_id\", title AS "
                                "\"t.title\", updated_at AS \"t.updated_at\", raw_json AS "
                                "\"t.raw_json\", cached_at AS \"t.cached_at\" FROM "
                                "cached_llm_sessions");
        // The statement has to be stepped onto a row before its columns can be read. The record is
        // built inside the lambda because the statement is destroyed when it returns.
        st.executeStep();
        return CachedLlmSessionRow::fromStatement(st, "t");
    }));
    EXPECT_EQ(read.sessionId, "s1");
    EXPECT_EQ(read.provider, "openai");
}

// ---- local data source --------------------------------------------------

TEST_F(LlmCacheTest, OnlyServerIdsAreCachedAndRoundTrip) {
    ChatMessage server = llmMessage("srv-1", 3, true, "Mingalaba 😀");
    Attachment file;
    file.id = "f1";
    file.type = AttachmentType::image;
    file.fileUrl = "https://x/f.png";
    file.size = 12;
    server.attachments = {file};
    // Ids starting with user_ or ai_, and the empty id, are dropped before storage; of the five
    // messages srv-1 alone remains. Its emoji and attachment check that text beyond the basic
    // plane and nested data survive the JSON.
    awaitVoid(local().upsertMessages(llmAt(0),
                                     {llmMessage("user_1", 1), llmMessage("ai_stream_2", 2),
                                      llmMessage("ai_3", 3), llmMessage("", 4), server},
                                     "s1"));
    EXPECT_EQ(messageIds("s1"), QStringList{"srv-1"});

    const QList<ChatMessage> back = await(local().getMessages("s1"));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].id, server.id);
    EXPECT_EQ(back[0].conversationId, "s1");
    EXPECT_TRUE(back[0].isMe);
    // The sender name was never set on the message; for one marked isMe, reading it back yields
    // "You".
    EXPECT_EQ(back[0].senderName, "You");
    EXPECT_EQ(back[0].content, server.content);
    EXPECT_EQ(back[0].attachments, server.attachments);
    // The 250 ms survive, although the time column keeps whole seconds, because the message is
    // rebuilt from its raw JSON.
    EXPECT_EQ(back[0].timestamp.toMSecsSinceEpoch(), server.timestamp.toMSecsSinceEpoch());
    // The cursor is the stored text, fraction included.
    EXPECT_EQ(await(local().getMessageCursor("s1"))->createdAt, "2024-03-01T10:00:03.250Z");
}

TEST_F(LlmCacheTest, WritesStartedTogetherLandInTheOrderTheyWereAsked) {
    // A chat cached twice in a row (an answer settling, then the next question): the rows
    // are made where they are written, and the later snapshot must still be the one kept.
    LlmLocalDataSource source = local();
    ChatMessage answer = llmMessage("srv-1", 1, false, "First words");
    // A named source is used because both tasks outlive the statement that starts them; a
    // temporary from local() would be destroyed while they still needed it.
    QCoro::Task<void> first = source.upsertMessages(llmAt(0), {answer}, "s1");
    answer.content = "First words and the rest";
    // QCoro tasks start running when called, so this write is requested before the first has been
    // awaited. If the two landed in reverse, srv-1 would end up with "First words" again.
    QCoro::Task<void> second =
        source.upsertMessages(llmAt(1), {answer, llmMessage("srv-2", 2, true, "Next")}, "s1");
    awaitVoid(std::move(first));
    awaitVoid(std::move(second));
    const QList<ChatMessage> back = await(source.getMessages("s1"));
    ASSERT_EQ(back.size(), 2);
    for (const ChatMessage& message : back) {
        EXPECT_EQ(message.content, message.id == "srv-1" ? "First words and the rest" : "Next");
    }
}

TEST_F(LlmCacheTest, FlaggedSessionsArePurgedWithTheirMessages) {
    awaitVoid(messages().upsertAll({llmMessageRow("m-a", "a", 1), llmMessageRow("m-b", "b", 1),
                                    llmMessageRow("m-c", "c", 1)}));
    // Three forms of the flag: absent for a, boolean true for b, and a string for c. The boolean
    // alone counts as a deletion, and it takes b's messages along with its session.
    awaitVoid(local().upsertSessions(
        llmAt(0), "openai",
        {llmSession("a", 1), llmSession("b", 2, true), llmSession("c", 3, "true")}));
    EXPECT_EQ(sessionIds("openai"), QStringList({"a", "c"}));
    EXPECT_TRUE(messageIds("b").isEmpty());
    EXPECT_EQ(messageIds("c"), QStringList{"m-c"}) << "the text \"true\" is not a deletion";

    // The session cursor is the server's own text.
    EXPECT_EQ(await(local().getSessionCursor("openai"))->updatedAt, "2024-03-01T10:00:03.123Z");
}

TEST_F(LlmCacheTest, ReconcileOfThirtyLeavesExactlyThirty) {
    QList<ChatHistorySessionModel> old;
    for (int i = 0; i < 40; ++i) {
        old << llmSession(QStringLiteral("old%1").arg(i), i);
    }
    awaitVoid(local().upsertSessions(llmAt(0), "openai", old));
    awaitVoid(messages().upsertAll({llmMessageRow("m-old", "old0", 1)}));
    QList<ChatHistorySessionModel> page;
    for (int i = 0; i < 30; ++i) {
        page << llmSession(QStringLiteral("new%1").arg(i), 100 + i);
    }
    // No id in the page matches an old one, so all 40 old sessions must go and the 30 new ones
    // stay. A merge would leave 70.
    awaitVoid(local().reconcileSessions(llmAt(0), "openai", page));
    EXPECT_EQ(sessionIds("openai").size(), 30);
    EXPECT_TRUE(sessionIds("openai").first().startsWith("new"));
    // Dropping out of the page is not a deletion: the messages of old0 stay, unlike those of a
    // session flagged as deleted.
    EXPECT_EQ(messageIds("old0"), QStringList{"m-old"});
    // Sessions come back newest first; new29 has the highest offset, 100 + 29 = 129 seconds.
    EXPECT_EQ(await(local().getSessions("openai")).first().id, "new29");
}

TEST_F(LlmCacheTest, UnreadableRowsAreSkippedWithTheirLines) {
    // The rows are planted through the DAO, which takes the raw text as given. "{nope" is not JSON
    // at all, while "[1]" is valid JSON but not an object; both must be skipped without costing
    // the readable row.
    awaitVoid(messages().upsertAll(
        {CachedLlmMessagesCompanion::insert("bad", "s1", llmAt(1), "{nope", llmAt(0)),
         CachedLlmMessagesCompanion::insert("arr", "s1", llmAt(2), "[1]", llmAt(0)),
         CachedLlmMessagesCompanion::insert(
             "ok", "s1", llmAt(3),
             QString::fromUtf8(
                 QJsonDocument(LlmMessageMapper::toJson(llmMessage("ok", 3))).toJson()),
             llmAt(0))}));
    awaitVoid(sessions().upsertAll({CachedLlmSessionsCompanion::insert(
        "sx", "openai", "cfg", "t", llmAt(1), "not json", llmAt(0))}));

    // Capture has to begin before the reads, since the parse failures are logged while rows are
    // being read.
    DevLogCapture log;
    const QList<ChatMessage> read = await(local().getMessages("s1"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].id, "ok");
    EXPECT_TRUE(await(local().getSessions("openai")).isEmpty());
    const QString all = log.lines.join('\n');
    EXPECT_TRUE(all.contains("LlmLocalDataSource: message row parse failed: bad"));
    EXPECT_TRUE(all.contains("LlmLocalDataSource: message row parse failed: arr"));
    EXPECT_TRUE(all.contains("LlmLocalDataSource: session row parse failed: sx"));
}

TEST_F(LlmCacheTest, FailuresAreLoggedNeverThrown) {
    // With both tables dropped, any statement fails, so each call below goes through its own error
    // path. An exception that escaped would surface at the await and fail the test.
    await(db->run([](SQLite::Database& d) {
        d.exec("DROP TABLE cached_llm_sessions; DROP TABLE cached_llm_messages;");
        return 0;
    }));
    DevLogCapture log;
    LlmLocalDataSource source = local();
    // The id must be one the filter accepts. With ai_1, say, the batch would be empty, and an
    // empty batch runs no statement that could fail.
    awaitVoid(source.upsertMessages(llmAt(0), {llmMessage("m1", 1)}, "s1"));
    awaitVoid(source.upsertSessions(llmAt(0), "openai", {llmSession("a", 1)}));
    // An empty page still has to reach the database, because it means that none of the provider's
    // sessions are to be kept.
    awaitVoid(source.reconcileSessions(llmAt(0), "openai", {}));
    // After a failure, reads give the same answer as an empty cache: an empty list, or a cursor
    // without a value.
    EXPECT_TRUE(await(source.getMessages("s1")).isEmpty());
    EXPECT_TRUE(await(source.getSessions("openai")).isEmpty());
    EXPECT_FALSE(await(source.getMessageCursor("s1")).has_value());
    EXPECT_FALSE(await(source.getSessionCursor("openai")).has_value());
    awaitVoid(source.purgeMessagesByIds({"a", "b"}));
    awaitVoid(source.deleteSessionMessages("s1"));
    awaitVoid(source.deleteSession("s1"));
    awaitVoid(source.deleteByProvider("openai"));
    awaitVoid(source.clearAll());
    const QString all = log.lines.join('\n');
    for (const char* line :
         {"upsertMessages failed for s1", "upsertSessions failed for openai",
          "reconcileSessions failed for openai", "getMessages failed for s1",
          "getSessions failed for openai", "getMessageCursor failed for s1",
          "getSessionCursor failed for openai", "purgeMessagesByIds failed (2 ids)",
          "deleteSessionMessages failed for s1", "deleteSession failed for s1",
          "deleteByProvider failed for openai", "clearAll failed"}) {
        EXPECT_TRUE(all.contains(QStringLiteral("LlmLocalDataSource: ") + line)) << line;
    }
}

TEST_F(LlmCacheTest, DeletingAndTheCursorWithoutATime) {
    awaitVoid(local().upsertSessions(llmAt(0), "openai", {llmSession("a", 1), llmSession("b", 2)}));
    awaitVoid(local().upsertSessions(llmAt(0), "gemini", {llmSession("g", 2)}));
    QJsonObject noTime = LlmMessageMapper::toJson(llmMessage("m-a", 1));
    // The time is removed from the JSON while the row's own column still holds llmAt(1). The empty
    // cursor below shows that the column is not used as a substitute.
    noTime.remove("created_at");
    awaitVoid(messages().upsertAll(
        {CachedLlmMessagesCompanion::insert(
             "m-a", "a", llmAt(1), QString::fromUtf8(QJsonDocument(noTime).toJson()), llmAt(0)),
         llmMessageRow("m-b", "b", 1), llmMessageRow("m-g", "g", 1)}));
    EXPECT_FALSE(await(local().getMessageCursor("a")).has_value());

    // Message rows carry no provider, so the ones to delete must be found through the provider's
    // sessions. m-a and m-b go with a and b, while m-g stays because session g belongs to gemini.
    awaitVoid(local().deleteByProvider("openai"));
    EXPECT_TRUE(sessionIds("openai").isEmpty());
    EXPECT_TRUE(messageIds("a").isEmpty());
    EXPECT_TRUE(messageIds("b").isEmpty());
    EXPECT_EQ(messageIds("g"), QStringList{"m-g"});

    awaitVoid(local().clearAll());
    EXPECT_TRUE(sessionIds("gemini").isEmpty());
    EXPECT_TRUE(messageIds("g").isEmpty());
}
