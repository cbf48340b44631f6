/*
 * Drives MessageLocalDataSource, and the sweep schedule built on it, against a real database file,
 * a preferences file and a virtual clock. Messages start as server JSON, become models and are
 * stored through the source; the tests read them back through the source or directly through the
 * DAO, which tells derived flags apart from stored content. Sync cursors live outside the
 * database, as preferences keyed by conversation, so clearing and sweeping have to treat rows and
 * cursors together. Where log lines are counted, the capture is created after the setup calls so
 * that it holds just the lines under test.
 */
#include "message_cache_fixture.h"

#include "features/conversation/data/datasources/message_store_expiry.h"

#include <QJsonArray>

namespace {

// Gives UTC text with whole seconds and a trailing Z, such as 2024-06-01T12:00:00Z for the start
// time.
QString isoAt(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODate);
}

class MessageLocalDataSourceTest : public MessageCacheFixture {
protected:
    // A server message object created `secondsAgo` before the start time.
    QJsonObject serverJson(const QString& id, qint64 secondsAgo,
                           const QString& sender = QStringLiteral("u2"), QJsonObject extra = {}) {
        const QDateTime created = startTime().addSecs(-secondsAgo);
        // Creation and update time are equal unless `extra` says otherwise, and the type is
        // "receive" even when the sender is the current user.
        QJsonObject json{{"id", id},
                         {"conversation_id", "c1"},
                         {"sender_id", sender},
                         {"sender", "Ann"},
                         {"message", "hello " + id},
                         {"created_at", isoAt(created)},
                         {"updated_at", isoAt(created)},
                         {"type", "receive"}};
        // Inserting an existing key replaces its value, so `extra` can override a default such as
        // updated_at as well as add keys.
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            json.insert(it.key(), it.value());
        }
        return json;
    }

    ChatMessageModel model(const QJsonObject& json) { return ChatMessageModel::fromJson(json); }

    // Builds models from oldest to newest, one second apart. The five-digit padding keeps text
    // order equal to age order: models("m", 5, 100) gives m00000 at 100 s ago up to m00004 at 96 s
    // ago.
    QList<ChatMessageModel> models(const QString& prefix, int count, qint64 oldestAgo) {
        QList<ChatMessageModel> result;
        for (int i = 0; i < count; ++i) {
            result << model(serverJson(
                prefix + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), oldestAgo - i));
        }
        return result;
    }

    // Keeps the order of the list, so comparing the result checks sorting as well as content.
    QStringList idsOf(const QList<ChatMessageModel>& list) {
        QStringList ids;
        for (const ChatMessageModel& m : list) {
            ids << m.id;
        }
        return ids;
    }

    // The row must exist, since the optional is dereferenced unchecked. Text that does not parse
    // comes back as an empty object.
    QJsonObject cachedJson(const QString& id) {
        return parseObject(awaitMsg(messagesDao().rowById(id))->rawJson);
    }

    // Reads the preference directly. getCursor also looks at the cached rows, so it cannot show
    // whether a cursor was really written or removed.
    std::optional<QString> storedCursor(const QString& slug) {
        return prefs->getString(QStringLiteral("msg_sync_cursor_") + slug);
    }
};

TEST_F(MessageLocalDataSourceTest, CachesServerRowsSkipsOptimisticOnesAndNormalisesType) {
    ChatMessageModel mine = model(serverJson("m1", 10, "me"));
    // Sets isMe on the model while its JSON still says "receive"; the stored type must follow the
    // flag and become "send".
    mine = MessageLocalDataSource::withDerivedIsMe(mine, QStringLiteral("me"));
    ChatMessageModel optimistic = model(serverJson("temp_abc", 5));
    ChatMessageModel plain = model(serverJson("m3", 3));
    plain.rawJson = QJsonObject(); // an entity without the server's object
    DevLogCapture log;
    // Four models go in and two are stored: temp_abc is dropped for its optimistic id and m3 for
    // its empty JSON.
    awaitMsg(source->upsertMessages("c1", {mine, model(serverJson("m2", 8)), optimistic, plain},
                                    time.now()));

    EXPECT_EQ(countRows("SELECT COUNT(*) FROM cached_messages"), 2);
    EXPECT_TRUE(log.lines.contains("MessageLocalDataSource: skip caching non-model message m3"));
    const CachedMessageRow row = *awaitMsg(messagesDao().rowById("m1"));
    EXPECT_EQ(parseObject(row.rawJson).value("type").toString(), "send");
    EXPECT_EQ(cachedJson("m2").value("type").toString(), "receive");
    EXPECT_EQ(row.updatedAt, startTime().addSecs(-10));
    EXPECT_EQ(row.createdAt, startTime().addSecs(-10));
    // The cache time is the time passed to the call, not a time from the message. The idle sweep
    // depends on it.
    EXPECT_EQ(row.cachedAt, startTime());
    // The stored object is the server's, not a re-serialisation of the entity.
    EXPECT_EQ(parseObject(row.rawJson).value("sender").toString(), "Ann");
}

TEST_F(MessageLocalDataSourceTest, CapRunsAfterEveryWriteEvenWhenNothingWasCached) {
    // Writes through the DAO, which does not apply the cap, so the table can start with one row
    // too many. The lambda is called on the spot to build the list; r00000 is the oldest, at 5000
    // s ago.
    awaitMsg(messagesDao().upsertAll([&] {
        QList<CachedMessagesCompanion> rows;
        for (int i = 0; i < 2001; ++i) {
            rows << CachedMessagesCompanion::insert(
                QStringLiteral("r%1").arg(i, 5, 10, QLatin1Char('0')), "big",
                startTime().addSecs(-5000 + i), "{}", startTime());
        }
        return rows;
    }()));
    DevLogCapture log;
    // The single message is optimistic and is not stored, yet the call must still bring the 2001
    // rows down to 2000.
    awaitMsg(source->upsertMessages("big", {model(serverJson("temp_1", 1))}, time.now()));
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM cached_messages WHERE conversation_slug = 'big'"),
              2000);
    EXPECT_FALSE(awaitMsg(messagesDao().rowById("r00000")).has_value());
    EXPECT_TRUE(log.lines.contains("MessageLocalDataSource: pruned 1 overflow messages for big"));
}

TEST_F(MessageLocalDataSourceTest, ReadsNewestFirstDropsMalformedRowsAndDerivesFlags) {
    // The good rows are 100 to 96 s old. The two malformed rows added next share a second with
    // m00003 and m00002, so they fall in the middle of the list and must drop out without
    // disturbing their neighbours.
    awaitMsg(source->upsertMessages("c1", models("m", 5, 100), time.now()));
    awaitMsg(messagesDao().upsertAll({
        CachedMessagesCompanion::insert("bad-json", "c1", startTime().addSecs(-97), "{oops",
                                        startTime()),
        CachedMessagesCompanion::insert("bad-model", "c1", startTime().addSecs(-98),
                                        R"({"id":5,"created_at":"2024-01-01T00:00:00Z"})",
                                        startTime()),
    }));
    // The column says deleted; the JSON does not.
    CachedMessagesCompanion deleted;
    // The empty braces fill the slot of the update time so that `true` reaches the deleted flag.
    deleted = CachedMessagesCompanion::insert("m00001", "c1", startTime().addSecs(-99),
                                              compactJson(serverJson("m00001", 99)), startTime(),
                                              {}, true);
    awaitMsg(messagesDao().upsert(deleted));

    DevLogCapture log;
    // The limit of 50 is above the seven stored rows, so the two missing from the result were
    // dropped by parsing and not by the limit.
    const QList<ChatMessageModel> read =
        awaitMsg(source->getMessages("c1", 50, QStringLiteral("u2")));
    EXPECT_EQ(idsOf(read), QStringList({"m00004", "m00003", "m00002", "m00001", "m00000"}));
    EXPECT_TRUE(read[0].isMe); // sender u2 is the current user
    // Index 3 is m00001, whose flag comes from the column; index 2 is m00002, a row without the
    // flag.
    EXPECT_TRUE(read[3].isDeleted);
    EXPECT_FALSE(read[2].isDeleted);
    EXPECT_TRUE(log.lines.contains("MessageLocalDataSource: row parse failed: bad-json"));
    EXPECT_TRUE(log.lines.contains("MessageLocalDataSource: row parse failed: bad-model"));

    // Without a current user no sender can match, so isMe is false for the same row that was true
    // above.
    EXPECT_FALSE(awaitMsg(source->getMessages("c1", 2, std::nullopt))[0].isMe);
    EXPECT_EQ(idsOf(awaitMsg(source->getMessages("c1", 2))), QStringList({"m00004", "m00003"}));
    // With a time: at or before it, at most 15, the limit ignored.
    EXPECT_EQ(idsOf(awaitMsg(source->getMessages("c1", 1, {}, startTime().addSecs(-98)))),
              QStringList({"m00002", "m00001", "m00000"}));
}

TEST_F(MessageLocalDataSourceTest, SystemMessagesKeepTheirIsMe) {
    // The sender id equals the current user on purpose: an ordinary message with this sender would
    // get isMe, a system message must not.
    const ChatMessageModel system = model(QJsonObject{{"message_type", "system"},
                                                      {"system_message_type", "member_joined"},
                                                      {"sender", "Ann"},
                                                      {"sender_id", "me"},
                                                      {"created_at", isoAt(startTime())}});
    EXPECT_FALSE(MessageLocalDataSource::withDerivedIsMe(system, QStringLiteral("me")).isMe);
    const ChatMessageModel mine = MessageLocalDataSource::withDerivedIsMe(
        model(serverJson("m", 1, "me")), QStringLiteral("me"));
    EXPECT_TRUE(mine.isMe);
    // Starts from a model whose flag is already true, which shows that a missing user clears the
    // flag and does not just leave it alone.
    EXPECT_FALSE(MessageLocalDataSource::withDerivedIsMe(mine, std::nullopt).isMe);
    // Deriving the flag leaves the server's object as it was.
    EXPECT_EQ(MessageLocalDataSource::withDerivedIsMe(mine, QStringLiteral("me")).rawJson,
              mine.rawJson);
}

TEST_F(MessageLocalDataSourceTest, CursorOnlyMovesForward) {
    awaitMsg(source->upsertMessages("c1", models("m", 1, 10), time.now()));
    const QString key = QStringLiteral("msg_sync_cursor_c1");
    // One call of setSyncCursor: the text stored before it, the cursor offered and whether the
    // offer must replace the text.
    struct Step {
        const char* stored; // preference text before the call; nullptr: absent
        MessageCursor candidate;
        bool written;
    };
    const QString t1 = "2024-05-01T10:00:00Z";
    const QString t2 = "2024-05-01T10:00:01Z";
    // A later time wins whatever the ids are, and at equal times the id must be greater as text:
    // "6" replaces "5", but "10" does not, because "1" sorts before "5". A candidate with an
    // unreadable time cannot replace a readable cursor, though it is written when nothing is
    // stored. Stored text that is unreadable, whether as JSON, as a time or by the type of
    // updated_since, gives way to the candidate.
    const Step steps[] = {
        {nullptr, {t1, "5"}, true},
        {R"({"updated_since":"2024-05-01T10:00:00Z","since_id":"5"})", {t1, "5"}, false},
        {R"({"updated_since":"2024-05-01T10:00:00Z","since_id":"5"})", {t1, "6"}, true},
        {R"({"updated_since":"2024-05-01T10:00:00Z","since_id":"5"})", {t1, "10"}, false},
        {R"({"updated_since":"2024-05-01T10:00:00Z","since_id":"5"})", {t2, std::nullopt}, true},
        {R"({"updated_since":"2024-05-01T10:00:01Z","since_id":null})", {t1, "9"}, false},
        {R"({"updated_since":"2024-05-01T10:00:00Z","since_id":"5"})", {"garbage", "9"}, false},
        {nullptr, {"garbage", "9"}, true},
        {R"({"updated_since":"garbage","since_id":"5"})", {t1, "1"}, true},
        {"not json", {t1, "1"}, true},
        {R"({"updated_since":7})", {t1, "1"}, true},
    };
    int stepNo = 0;
    for (const Step& step : steps) {
        if (step.stored) {
            awaitMsg(prefs->saveString(key, QString::fromUtf8(step.stored)));
        } else {
            awaitMsg(prefs->remove(key));
        }
        // Keeps the raw text, absent or not, so that a refused candidate can be shown to have left
        // the preference exactly as it was.
        const std::optional<QString> before = prefs->getString(key);
        awaitMsg(source->setSyncCursor("c1", step.candidate));
        const std::optional<QString> after = prefs->getString(key);
        if (step.written) {
            const QJsonObject json = parseObject(after.value_or(QString()));
            EXPECT_EQ(json.value("updated_since").toString(), step.candidate.updatedSince)
                << stepNo;
            // A cursor without an id has to store an explicit null. A missing key would read as
            // undefined, which is not equal to null, and fail here.
            EXPECT_EQ(json.value("since_id"), step.candidate.sinceId
                                                  ? QJsonValue(*step.candidate.sinceId)
                                                  : QJsonValue(QJsonValue::Null))
                << stepNo;
        } else {
            EXPECT_EQ(after, before) << stepNo;
        }
        ++stepNo;
    }
}

TEST_F(MessageLocalDataSourceTest, EffectiveCursorNeedsRowsAndFallsBackToTheLatestUpdate) {
    awaitMsg(prefs->saveString("msg_sync_cursor_empty",
                               R"({"updated_since":"2024-05-01T10:00:00Z","since_id":"5"})"));
    // The stored cursor is readable, but the conversation has no rows, so it must not be used:
    // syncing from it would skip messages that are no longer cached.
    EXPECT_FALSE(awaitMsg(source->getCursor("empty")).has_value());

    // The latest update time wins, not the latest creation time.
    awaitMsg(source->upsertMessages(
        "c1",
        {model(serverJson("a", 10, "u2", {{"updated_at", "2024-05-31T00:00:00Z"}})),
         model(serverJson("b", 20, "u2", {{"updated_at", "2024-06-01T11:00:00.123Z"}}))},
        time.now()));
    // Row a was created later, but b was updated later, so b's time is used. It keeps the server's
    // text with its milliseconds, and the fallback carries no id.
    EXPECT_EQ(awaitMsg(source->getCursor("c1")),
              (MessageCursor{"2024-06-01T11:00:00.123Z", std::nullopt}));

    // A stored cursor takes precedence over the time derived from the rows, here 11:30 over 11:00.
    awaitMsg(source->setSyncCursor("c1", {"2024-06-01T11:30:00Z", "b"}));
    EXPECT_EQ(awaitMsg(source->getCursor("c1")), (MessageCursor{"2024-06-01T11:30:00Z", "b"}));

    // Clearing has to remove the preference together with the rows, so both are checked.
    awaitMsg(source->clearCachedConversation("c1"));
    EXPECT_FALSE(storedCursor("c1").has_value());
    EXPECT_FALSE(awaitMsg(source->getCursor("c1")).has_value());
}

// One merge into a cached message: its JSON before, the reaction and user, whether the reaction is
// added or removed, and the JSON expected after.
struct ReactionCase {
    const char* name;
    const char* before;
    const char* reactionId;
    const char* userId;
    const char* type;
    bool added;
    const char* after; // nullptr: unchanged
};

TEST_F(MessageLocalDataSourceTest, ReactionMergeKeepsOneReactionPerUser) {
    // A user's new reaction replaces the old one, so r1 to r2 leaves the count at 1. Numeric ids
    // in the JSON match their text form: 1 and 7 are removed by "1" and "7". When both lists
    // exist, both are updated, and an entry that is not an object is kept. In the last case the
    // count is not a number, and the result, 3, equals the length of the new react_ids list,
    // "junk" included.
    const ReactionCase cases[] = {
        {"first on a bare message", R"({"id":"x"})", "r1", "u1", "👍", true,
         R"({"id":"x","react_ids":[{"id":"r1","type":"👍","user_id":"u1"}],"reacts_count":1})"},
        {"same reaction again",
         R"({"react_ids":[{"id":"r1","user_id":"u1","type":"👍"}],"reacts_count":1})", "r1", "u1",
         "👍", true, nullptr},
        {"switching type keeps the count",
         R"({"react_ids":[{"id":"r1","user_id":"u1","type":"👍"}],"reacts_count":1})", "r2", "u1",
         "❤", true, R"({"react_ids":[{"id":"r2","type":"❤","user_id":"u1"}],"reacts_count":1})"},
        {"remove without one", R"({"react_ids":[{"id":"r1","user_id":"u1","type":"👍"}]})", "r9",
         "u2", "👍", false, nullptr},
        {"remove on a bare message", R"({"id":"x"})", "r1", "u1", "👍", false, nullptr},
        {"count never below 0", R"({"reacts":[{"id":1,"user_id":7,"type":"a"}],"reacts_count":0})",
         "1", "7", "a", false, R"({"reacts":[],"reacts_count":0})"},
        {"both lists, numeric ids",
         R"({"react_ids":[{"id":1,"user_id":7,"type":"a"},"junk"],"reacts":[{"id":1,"user_id":7,"type":"a"}],"reacts_count":"n/a"})",
         "2", "8", "b", true,
         R"({"react_ids":[{"id":1,"type":"a","user_id":7},"junk",{"id":"2","type":"b","user_id":"8"}],"reacts":[{"id":1,"type":"a","user_id":7},{"id":"2","type":"b","user_id":"8"}],"reacts_count":3})"},
    };
    for (const ReactionCase& c : cases) {
        // Writes the same id for each case, so the JSON left by the previous case is replaced
        // before the merge.
        awaitMsg(messagesDao().upsert(CachedMessagesCompanion::insert(
            "msg", "c1", startTime(), QString::fromUtf8(c.before), startTime())));
        awaitMsg(source->mergeReactionIntoCache("msg", c.reactionId, c.userId, c.type, c.added));
        // Compares parsed objects, so key order and spacing in the expected texts do not matter.
        EXPECT_EQ(cachedJson("msg"), parseObject(QString::fromUtf8(c.after ? c.after : c.before)))
            << c.name;
    }
    // No cached row: nothing happens, nothing fails.
    DevLogCapture log;
    awaitMsg(source->mergeReactionIntoCache("absent", "r", "u", "t", true));
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(MessageLocalDataSourceTest, ConcurrentReactionMergesAllLand) {
    awaitMsg(messagesDao().upsert(
        CachedMessagesCompanion::insert("msg", "c1", startTime(), R"({"id":"msg"})", startTime())));
    // Started together, not awaited in between: each read-modify-write is one unit.
    std::vector<QCoro::Task<void>> running;
    for (int i = 0; i < 20; ++i) {
        // Each task has its own user, so no reaction may replace another. If two merges read the
        // same old JSON, the later write would lose the earlier reaction and the count would end
        // below 20.
        running.push_back(source->mergeReactionIntoCache("msg", QString::number(i),
                                                         QStringLiteral("u%1").arg(i), "👍", true));
    }
    for (QCoro::Task<void>& task : running) {
        // A task can be moved but not copied, so it is handed over from the vector.
        awaitMsg(std::move(task));
    }
    const QJsonObject json = cachedJson("msg");
    EXPECT_EQ(json.value("reacts_count").toInt(), 20);
    EXPECT_EQ(json.value("react_ids").toArray().size(), 20);
}

TEST_F(MessageLocalDataSourceTest, SeenMergeAddsTheReaderOnceAndSkipsMalformedRows) {
    struct Case {
        const char* id;
        const char* before;
        const char* after; // nullptr: unchanged
    };
    // In "ids" the null and the empty entry are dropped, u9 moves from unseen to seen, the absent
    // seen_count becomes the list length 2, and unseen_count stays at 0 instead of going negative.
    // In "lists" the existing counts are adjusted by one, 4 to 5 and 2 to 1, although the lists
    // are shorter than the counts. "bare" gets counts but no lists.
    const Case cases[] = {
        {"ids",
         R"({"seen_user_ids":["u1",null,""],"unseen_user_ids":["u9","u2"],"unseen_count":0})",
         R"({"seen_user_ids":["u1","u9"],"unseen_user_ids":["u2"],"seen_count":2,"unseen_count":0})"},
        {"already", R"({"seen_user_ids":["u9"],"seen_count":1})", nullptr},
        {"already-in-list", R"({"seen":[{"user_id":"u9"}]})", nullptr},
        {"lists",
         R"({"seen":[{"user_id":"u1"}],"unseen":[{"user_id":"u9"},{"user_id":"u3"}],"seen_count":4,"unseen_count":2})",
         R"({"seen":[{"user_id":"u1"},{"user_id":"u9","name":"Nine","profile":null,"seen_at":"2024-06-01T12:00:00.000Z"}],"unseen":[{"user_id":"u3"}],"seen_count":5,"unseen_count":1})"},
        {"bare", R"({})", R"({"seen_count":1,"unseen_count":0})"},
        {"broken", R"({"seen_user_ids":[)", nullptr},
    };
    QStringList ids;
    for (const Case& c : cases) {
        awaitMsg(messagesDao().upsert(CachedMessagesCompanion::insert(
            c.id, "c1", startTime(), QString::fromUtf8(c.before), startTime())));
        ids << c.id;
    }
    // An id without a row must be passed over without a log line; the exact log check below would
    // catch one.
    ids << "not-cached";
    DevLogCapture log;
    // The missing profile is written as null, and the time appears in the stored entry as UTC with
    // milliseconds.
    const SeenBy reader{"u9", "Nine", std::nullopt, startTime()};
    awaitMsg(source->mergeSeenIntoCache("c1", ids, reader));
    for (const Case& c : cases) {
        const QString raw = awaitMsg(messagesDao().rowById(c.id))->rawJson;
        if (c.after) {
            EXPECT_EQ(parseObject(raw), parseObject(QString::fromUtf8(c.after))) << c.id;
        } else {
            // Unchanged rows are compared as text, which also covers "broken", whose JSON cannot
            // be parsed.
            EXPECT_EQ(raw, QString::fromUtf8(c.before)) << c.id;
        }
    }
    EXPECT_EQ(
        log.lines,
        QStringList({"MessageLocalDataSource: mergeSeenIntoCache skipped malformed row broken"}));
    // A second merge of the same reader changes nothing.
    const QString once = awaitMsg(messagesDao().rowById("lists"))->rawJson;
    // Repeating the merge must not raise the counts again, so the check is on the exact text.
    awaitMsg(source->mergeSeenIntoCache("c1", {"lists"}, reader));
    EXPECT_EQ(awaitMsg(messagesDao().rowById("lists"))->rawJson, once);
}

TEST_F(MessageLocalDataSourceTest, ReconciledCopyKeepsACachedSeenFlag) {
    awaitMsg(source->upsertMessages("c1", {model(serverJson("m", 5, "u2", {{"is_seen", true}}))},
                                    time.now()));
    // The server's copy says unseen while the cache says seen. The flag stays true, but the other
    // fields, such as the edited text, come from the server.
    awaitMsg(source->upsertReconciledMessage(
        "c1", model(serverJson("m", 5, "u2", {{"is_seen", false}, {"message", "edited"}})),
        time.now()));
    const QJsonObject json = cachedJson("m");
    EXPECT_TRUE(json.value("is_seen").toBool());
    EXPECT_EQ(json.value("message").toString(), "edited");

    // Without a seen flag in the cache the server's copy stands as sent.
    awaitMsg(source->upsertReconciledMessage(
        "c1", model(serverJson("n", 5, "u2", {{"is_seen", false}})), time.now()));
    // The default of true makes a missing key fail the check, so the false must really be stored.
    EXPECT_FALSE(cachedJson("n").value("is_seen").toBool(true));

    DevLogCapture log;
    awaitMsg(source->markSeenUpTo("c1", startTime()));
    EXPECT_TRUE(cachedJson("n").value("is_seen").toBool());
    // Only n changes, because m is already seen; hence changed=1.
    EXPECT_EQ(log.lines, QStringList({"MessageLocalDataSource: markSeenUpTo c1 changed=1"}));
}

TEST_F(MessageLocalDataSourceTest, IdleSweepReclaimsOnlyConversationsIdleForAWeek) {
    // Eight days is past the limit of one week. It is passed below as the cache time, which
    // decides idleness; the messages' own creation times do not.
    const QDateTime old = startTime().addSecs(-8 * 86400);
    awaitMsg(source->upsertMessages("idle", models("i", 3, 900000), old));
    awaitMsg(source->upsertMessages("mixed", models("x", 2, 900000), old));
    // One row cached now keeps the whole conversation, including its two rows cached eight days
    // ago, so three rows must remain.
    awaitMsg(source->upsertMessages("mixed", models("y", 1, 10), startTime()));
    awaitMsg(source->setSyncCursor("idle", {"2024-05-01T00:00:00Z", std::nullopt}));
    awaitMsg(source->setSyncCursor("mixed", {"2024-05-01T00:00:00Z", std::nullopt}));

    DevLogCapture log;
    EXPECT_EQ(awaitMsg(source->sweepIdleConversations()), 1);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM cached_messages WHERE conversation_slug = 'idle'"),
              0);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM cached_messages WHERE conversation_slug = 'mixed'"),
              3);
    // The reclaimed conversation loses its cursor together with its rows; the one that stays keeps
    // its cursor.
    EXPECT_FALSE(storedCursor("idle").has_value());
    EXPECT_TRUE(storedCursor("mixed").has_value());
    // Stops the test when the list is empty, so that the index below is valid.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(
        "MessageLocalDataSource: sweepIdleConversations reclaimed 1 conversation(s) idle since"));
}

TEST_F(MessageLocalDataSourceTest, AgeSweepPinsTheCursorThenPrunesOldRowsBeyond500) {
    // 600 rows, all created weeks ago: the 100 oldest go, the cursor survives them.
    awaitMsg(source->upsertMessages("c1", models("m", 600, 30 * 86400), startTime()));
    // Uses its own id prefix, because rows with the same ids would be moved out of c1. With
    // exactly 500 rows it has nothing beyond the newest 500, however old they are.
    awaitMsg(source->upsertMessages("small", models("s", 500, 30 * 86400), startTime()));
    const std::optional<MessageCursor> before = awaitMsg(source->getCursor("c1"));
    ASSERT_TRUE(before.has_value());
    // Nothing is stored yet, so the cursor read above was derived from the rows.
    EXPECT_FALSE(storedCursor("c1").has_value());

    EXPECT_EQ(awaitMsg(source->sweepAgedMessages()), 100);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM cached_messages WHERE conversation_slug = 'c1'"),
              500);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM cached_messages WHERE conversation_slug = 'small'"),
              500);
    // m00000 to m00099 are the 100 oldest of 600, so m00100 is the first survivor.
    EXPECT_FALSE(awaitMsg(messagesDao().rowById("m00099")).has_value());
    EXPECT_TRUE(awaitMsg(messagesDao().rowById("m00100")).has_value());
    // The sweep has written the derived cursor to the preferences, and its value is the same as
    // before the sweep.
    EXPECT_TRUE(storedCursor("c1").has_value());
    EXPECT_EQ(awaitMsg(source->getCursor("c1")), before);
}

TEST_F(MessageLocalDataSourceTest, SweepScheduleStampsAndWaitsADayOnResume) {
    // One row more than the 500 that are kept, so the age sweep has exactly one to remove and the
    // log line can be checked word for word. They were cached just now, so the idle sweep leaves
    // them.
    awaitMsg(source->upsertMessages("c1", models("m", 501, 30 * 86400), startTime()));
    // The deleter does nothing because the fixture's unique_ptr still owns the source; a normal
    // shared_ptr would delete it a second time. The expiry object is local and is gone before the
    // fixture releases the source.
    auto shared = std::shared_ptr<MessageLocalDataSource>(source.get(), [](auto*) {});
    MessageStoreExpiry expiry(shared, prefs, &time);
    DevLogCapture log;
    awaitMsg(expiry.runBootSweep());
    EXPECT_EQ(prefs->getString("message_age_sweep_at"),
              QString::number(startTime().toMSecsSinceEpoch()));
    EXPECT_EQ(log.lines.filter("MessageStoreExpiry: ").size(), 3);
    EXPECT_TRUE(
        log.lines.contains("MessageStoreExpiry: age sweep done — 1 row(s) past retention removed"));

    // One millisecond short of 24 hours: the sweep is not due and the stamp must stay as it was.
    // The next millisecond makes it due, so the limit itself counts.
    time.advance(24LL * 3600 * 1000 - 1);
    awaitMsg(expiry.sweepAgedIfDue());
    EXPECT_EQ(prefs->getString("message_age_sweep_at"),
              QString::number(startTime().toMSecsSinceEpoch()));
    time.advance(1);
    awaitMsg(expiry.sweepAgedIfDue());
    EXPECT_EQ(prefs->getString("message_age_sweep_at"),
              QString::number(time.now().toMSecsSinceEpoch()));

    // An unreadable stamp counts as due.
    awaitMsg(prefs->saveString("message_age_sweep_at", "yesterday"));
    awaitMsg(expiry.sweepAgedIfDue());
    EXPECT_EQ(prefs->getString("message_age_sweep_at"),
              QString::number(time.now().toMSecsSinceEpoch()));
}

TEST_F(MessageLocalDataSourceTest, ClearCachedOnlyKeepsTheOutboxAndOtherPreferences) {
    awaitMsg(source->upsertMessages("c1", models("m", 3, 100), startTime()));
    // A row under a different kind of slug, written past the source. It has to go too, since the
    // table must end up empty.
    awaitMsg(messagesDao().upsert(
        CachedMessagesCompanion::insert("ask-1", "ask:session", startTime(), "{}", startTime())));
    awaitMsg(source->setSyncCursor("c1", {"2024-05-01T00:00:00Z", std::nullopt}));
    // Has another key prefix than the message cursors, so a clear that removed preferences too
    // broadly would show here.
    awaitMsg(prefs->saveString("conv_sync_cursor_x_chat", "keep"));
    // A pending message is kept apart from the cached ones and may exist nowhere else, so clearing
    // the cache must leave it.
    ChatMessage failed;
    failed.id = "temp_1";
    failed.createdAt = startTime();
    awaitMsg(source->savePending(failed, "c1"));

    awaitMsg(source->clearCachedOnly());
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM cached_messages"), 0);
    EXPECT_FALSE(storedCursor("c1").has_value());
    EXPECT_EQ(prefs->getString("conv_sync_cursor_x_chat"), QString("keep"));
    EXPECT_TRUE(awaitMsg(source->hasPendingMessages()));
}

TEST_F(MessageLocalDataSourceTest, FailuresAreLoggedAndGiveNeutralValues) {
    // The rows are stored before the connection is closed, so the empty results below come from
    // the failure and not from an empty cache.
    awaitMsg(source->upsertMessages("c1", models("m", 2, 100), startTime()));
    breakDatabase();
    DevLogCapture log;
    EXPECT_TRUE(awaitMsg(source->getMessages("c1", 10)).isEmpty());
    EXPECT_FALSE(awaitMsg(source->getCursor("c1")).has_value());
    EXPECT_EQ(awaitMsg(source->sweepIdleConversations()), 0);
    EXPECT_EQ(awaitMsg(source->sweepAgedMessages()), 0);
    EXPECT_FALSE(awaitMsg(source->hasPendingMessages()));
    awaitMsg(source->upsertMessages("c1", models("n", 1, 1), startTime()));
    awaitMsg(source->mergeReactionIntoCache("m00000", "r", "u", "t", true));
    // The order must match the calls above, one line for each, because the lines are compared by
    // index.
    const QStringList expected = {"getMessages failed for c1",
                                  "getCursor failed for c1",
                                  "sweepIdleConversations failed",
                                  "sweepAgedMessages failed",
                                  "hasPendingMessages failed",
                                  "upsertMessages failed for c1",
                                  "mergeReactionIntoCache failed for m00000"};
    ASSERT_EQ(log.lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // Checks just the start of each line, so whatever text follows the message is left open.
        EXPECT_TRUE(log.lines[i].startsWith("MessageLocalDataSource: " + expected[i]))
            << log.lines[i].toStdString();
    }
}

} // namespace
