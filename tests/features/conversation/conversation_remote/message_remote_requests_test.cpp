/*
 * Checks what the message data source sends: method, raw path, query and JSON body. Each table row
 * runs its call on a new fixture, and the fake backend records the request, which is read back
 * once the task has finished. The replies only have to be good enough for the call to succeed, as
 * the interest lies in the request. Expected queries are listed in the order sortedQuery gives, by
 * key and then by value, so a new row must follow that order to match.
 */
#include "message_remote_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Ids, slugs and reaction keys that would add a segment or a query if sent raw.
const QString kId = QStringLiteral("m/1?x");
// Written out by hand so that the expectation does not depend on an encoder: the slash becomes %2F
// and the question mark %3F.
const QString kIdRaw = QStringLiteral("m%2F1%3Fx");
const QString kSlug = QStringLiteral("team/a?b=1");
// The equals sign is encoded as well, as %3D, although it would not split the path.
const QString kSlugRaw = QStringLiteral("team%2Fa%3Fb%3D1");

using Q = QList<QPair<QString, QString>>;

} // namespace

// The route pattern matches only if the id stays one segment. Sent raw, m/1?x would add a segment
// at the slash and start the query at the question mark.
TEST(MessageRemoteRequests, EveryIdAndSlugIsOneEncodedPathSegment) {
    struct Case {
        const char* name;
        RemoteCall call;
        QByteArray method;
        QString route;
        // The path before decoding. A decoded path could not show whether the slash was sent as
        // %2F or as a separator.
        QString rawPath;
        QJsonValue body; // undefined: no JSON body
    };
    using S = MessageRemoteDataSourceImpl;
    // A raw # would start a fragment, and the rest of the id would not reach the server.
    const QString c = QStringLiteral("c#2");
    const QString cRaw = QStringLiteral("c%232");
    // The emoji is four bytes in UTF-8, F0 9F 91 8D, and each byte is encoded on its own. The
    // slash after it tests the separator in the same key.
    const QString r = QStringLiteral("👍/1");
    const QString rRaw = QStringLiteral("%F0%9F%91%8D%2F1");
    // Undefined differs from a JSON null, so it can mark the rows whose body is not compared.
    const QJsonValue none(QJsonValue::Undefined);
    // Encoding applies to the path alone. The slug of pin and the key of react travel in the body
    // and are expected there unchanged, while removing a reaction puts the same key in the path,
    // encoded.
    const Case cases[] = {
        {"edit",
         [&](S& s) {
             // With both upload lists empty the body holds nothing but the message; the empty
             // lists are not sent.
             return remoteOutcome(s.editMessage({"hi", kId, {}, {}}));
         },
         "POST", "/message/{id}/edit", "/message/" + kIdRaw + "/edit",
         QJsonObject{{"message", "hi"}}},
        {"seen", [&](S& s) { return remoteOutcome(s.seenMessage(kId)); }, "POST",
         "/message/seen/{id}", "/message/seen/" + kIdRaw, none},
        {"pin", [&](S& s) { return remoteOutcome(s.pinMessage(kId, kSlug)); }, "POST",
         "/message/{id}/pin", "/message/" + kIdRaw + "/pin", QJsonObject{{"slug", kSlug}}},
        {"unpin", [&](S& s) { return remoteOutcome(s.unpinMessage(kId, kSlug)); }, "POST",
         "/message/{id}/unpin", "/message/" + kIdRaw + "/unpin", QJsonObject{{"slug", kSlug}}},
        {"detail", [&](S& s) { return remoteOutcome(s.getMessageDetail(kId)); }, "GET",
         "/message/{id}", "/message/" + kIdRaw, none},
        {"see more", [&](S& s) { return remoteOutcome(s.seeMoreMessage(kId)); }, "GET",
         "/message/{id}/see-more", "/message/" + kIdRaw + "/see-more", none},
        {"buzz",
         [&](S& s) {
             // JSON arrays compare in order, so the user ids must be sent in the order given.
             return remoteOutcome(s.buzzMessage(kId, {"u1", "u2"}));
         },
         "POST", "/message/{id}/buzz", "/message/" + kIdRaw + "/buzz",
         QJsonObject{{"user_ids", QJsonArray{"u1", "u2"}}}},
        {"react", [&](S& s) { return remoteOutcome(s.reactMessage(r, kId)); }, "POST",
         "/message/{id}/react", "/message/" + kIdRaw + "/react", QJsonObject{{"type", r}}},
        {"remove reaction", [&](S& s) { return remoteOutcome(s.removeReaction(kId, r)); }, "DELETE",
         "/message/{id}/react/{r}", "/message/" + kIdRaw + "/react/" + rRaw, none},
        {"delete", [&](S& s) { return remoteOutcome(s.deleteMessage(kId)); }, "DELETE",
         "/message/{id}", "/message/" + kIdRaw, none},
        {"forward", [&](S& s) { return remoteOutcome(s.forwardMessage(kId, kSlug)); }, "POST",
         "/message/{id}/forward", "/message/" + kIdRaw + "/forward", QJsonObject{{"slug", kSlug}}},
        {"auto-delete", [&](S& s) { return remoteOutcome(s.autoDelete(kId)); }, "DELETE",
         "/message/{id}/auto-delete", "/message/" + kIdRaw + "/auto-delete", none},
        {"start auto-delete", [&](S& s) { return remoteOutcome(s.startAutoDelete(kId)); }, "POST",
         "/message/{id}/auto-delete/start", "/message/" + kIdRaw + "/auto-delete/start", none},
        {"edit logs", [&](S& s) { return remoteOutcome(s.getEditLogs(kId)); }, "GET",
         "/message/{id}/edit-logs", "/message/" + kIdRaw + "/edit-logs", none},
        {"create comment", [&](S& s) { return remoteOutcome(s.createComment("ok", kId, kSlug)); },
         "POST", "/message/{id}/comments", "/message/" + kIdRaw + "/comments",
         QJsonObject{{"slug", kSlug}, {"content", "ok"}}},
        {"edit comment", [&](S& s) { return remoteOutcome(s.editComment(c, "ok", kId)); }, "POST",
         "/message/{id}/comments/{c}", "/message/" + kIdRaw + "/comments/" + cRaw,
         QJsonObject{{"content", "ok"}}},
        {"react comment", [&](S& s) { return remoteOutcome(s.reactComment(c, kId, r)); }, "POST",
         "/message/{id}/comments/{c}/react", "/message/" + kIdRaw + "/comments/" + cRaw + "/react",
         QJsonObject{{"type", r}}},
        {"remove comment reaction",
         [&](S& s) { return remoteOutcome(s.removeCommentReact(c, kId, r)); }, "DELETE",
         "/message/{id}/comments/{c}/react/{r}",
         "/message/" + kIdRaw + "/comments/" + cRaw + "/react/" + rRaw, none},
        {"delete comment", [&](S& s) { return remoteOutcome(s.deleteComment(c, kId)); }, "DELETE",
         "/message/{id}/comments/{c}", "/message/" + kIdRaw + "/comments/" + cRaw, none},
        {"comments", [&](S& s) { return remoteOutcome(s.getComments(kId, kSlug)); }, "GET",
         "/message/{id}/comments", "/message/" + kIdRaw + "/comments", none},
        {"mentionable users", [&](S& s) { return remoteOutcome(s.getMentionableUsers(kSlug)); },
         "GET", "/conversation/{slug}/mentionable-users",
         "/conversation/" + kSlugRaw + "/mentionable-users", none},
        {"mentionable sync",
         [&](S& s) { return remoteOutcome(s.syncMentionableUsers({}, kSlug, {})); }, "GET",
         "/conversation/{slug}/mentionable-users/sync",
         "/conversation/" + kSlugRaw + "/mentionable-users/sync", none},
        {"mentionable check",
         [&](S& s) { return remoteOutcome(s.checkMentionableUsers({}, kSlug)); }, "GET",
         "/conversation/{slug}/mentionable-users/check",
         "/conversation/" + kSlugRaw + "/mentionable-users/check", none},
    };
    for (const Case& k : cases) {
        MessageRemoteFixture f;
        // One body serves all the rows, since each of these operations accepts it with status 200.
        f.h.backend.onJson(k.method, k.route, 200, remoteFixture("message_single.json"));
        auto outcome = runTask(k.call(f.source));
        ASSERT_TRUE(outcome.has_value()) << k.name;
        EXPECT_EQ(*outcome, std::nullopt) << k.name << ": " << outcome->value_or("").toStdString();
        // Must hold before first() is called, and it also shows that each call makes a single
        // request.
        ASSERT_EQ(f.h.backend.requests().size(), 1) << k.name;
        const FakeHttpRequest& sent = f.h.backend.requests().first();
        EXPECT_EQ(sent.method, k.method) << k.name;
        EXPECT_EQ(sent.rawPath, k.rawPath) << k.name;
        // Rows marked none skip the comparison, so a body sent by one of them would go unnoticed
        // here.
        if (!k.body.isUndefined()) {
            EXPECT_EQ(sent.json(), k.body) << k.name;
        }
    }
}

// Covers an empty id, an empty slug and the id "..". Dots are not changed by percent-encoding, so
// /message/../comments could be resolved to /comments and reach another resource.
TEST(MessageRemoteRequests, AnEmptyIdIsRefusedBeforeAnythingIsSent) {
    MessageRemoteFixture f;
    auto edit = runTask(remoteOutcome(f.source.editMessage({"hi", QString(), {}, {}})));
    auto comment = runTask(remoteOutcome(f.source.createComment("ok", QStringLiteral(".."), "s")));
    auto mention = runTask(remoteOutcome(f.source.getMentionableUsers(QString())));
    ASSERT_TRUE(edit && comment && mention);
    const QString generic = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    EXPECT_EQ(*edit, generic);
    EXPECT_EQ(*comment, generic);
    EXPECT_EQ(*mention, generic);
    // The generic text alone would not prove much, because no route is registered here and a sent
    // request would fail too. The empty record shows that the refusal came first.
    EXPECT_TRUE(f.h.backend.requests().isEmpty());
}

// Filters that are not set are left out of the query, while per_page goes out in each row, as 30
// unless the query says otherwise.
TEST(MessageRemoteRequests, TheMessageListSendsOnlyItsGivenFilters) {
    struct Case {
        const char* name;
        MessageListQuery query;
        QString path;
        Q expected;
    };
    MessageListQuery around;
    around.slug = kSlug;
    // Page 3 is given together with a message id, and the expected query has no page: the message
    // id takes its place.
    around.page = 3;
    around.messageId = QStringLiteral("m9");
    MessageListQuery filtered;
    filtered.slug = QStringLiteral("s1");
    // This flag switches the path from /message/list to /message/search.
    filtered.search = true;
    // Sent raw, this would read as two parameters, content=a and b=c. The expected pair is plain
    // text because sortedQuery decodes it.
    filtered.content = QStringLiteral("a&b=c");
    // Empty but not null, just like the link below, yet the two are treated differently: an empty
    // file name is dropped, whereas an empty link is sent as a key without a value.
    filtered.fileName = QStringLiteral("");
    filtered.link = QStringLiteral("");
    // Each type becomes its own type[] pair. The row expects file before image only because the
    // pairs are sorted.
    filtered.types = {QStringLiteral("image"), QStringLiteral("file")};
    filtered.perPage = 50;
    // No slug is set, so the query must not contain a slug key at all.
    MessageListQuery plain;
    plain.page = 2;
    const Case cases[] = {
        {"around a message",
         around,
         "/message/list",
         {{"message_id", "m9"}, {"per_page", "30"}, {"slug", kSlug}}},
        {"search with types",
         filtered,
         "/message/search",
         {{"content", "a&b=c"},
          {"link", ""},
          {"per_page", "50"},
          {"slug", "s1"},
          {"type[]", "file"},
          {"type[]", "image"}}},
        {"plain page", plain, "/message/list", {{"page", "2"}, {"per_page", "30"}}},
    };
    for (const Case& c : cases) {
        MessageRemoteFixture f;
        f.h.backend.onJson("GET", c.path, 200, remoteFixture("message_list_page.json"));
        auto result = runTask(f.source.getMessageList(c.query));
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_TRUE(result->isSuccess()) << c.name;
        // Counts only GET requests to the expected path, so a call that picks the wrong one of
        // list and search fails here.
        ASSERT_EQ(f.h.backend.requestsTo(c.path, "GET").size(), 1) << c.name;
        EXPECT_EQ(sortedQuery(f.h.backend.requestsTo(c.path, "GET").first()), c.expected) << c.name;
    }
}

// The message and pinned calls, and the mentionable check, send since even when it is empty. The
// mentionable sync is the exception: without a cursor it leaves since out altogether.
TEST(MessageRemoteRequests, SyncAndCheckAlwaysSendSinceAndSinceIdOnlyWhenSet) {
    struct Case {
        const char* name;
        RemoteCall call;
        // A concrete path with the slug filled in, because it serves both to register the route
        // and to look up the request.
        QString path;
        Q expected;
    };
    using S = MessageRemoteDataSourceImpl;
    // An empty since_id counts as not set: the pinned sync passes an empty string and expects no
    // such key. Its limit of 15 is not passed by the caller either.
    const Case cases[] = {
        {"sync without cursor",
         [](S& s) { return remoteOutcome(s.syncMessages(50, QString(), "s1", std::nullopt)); },
         "/message/sync",
         {{"limit", "50"}, {"since", ""}, {"slug", "s1"}}},
        {"sync with cursor",
         [](S& s) {
             // The arguments are limit, since id, slug and since. The id comes before the slug and
             // the time comes last, which is easy to mix up as all three are texts.
             return remoteOutcome(s.syncMessages(100, "m7", "s1", "2024-05-01T09:00:00Z"));
         },
         "/message/sync",
         {{"limit", "100"}, {"since", "2024-05-01T09:00:00Z"}, {"since_id", "m7"}, {"slug", "s1"}}},
        {"check",
         [](S& s) { return remoteOutcome(s.checkMessages(std::nullopt, "s1")); },
         "/message/check",
         {{"since", ""}, {"slug", "s1"}}},
        {"pinned page",
         [](S& s) { return remoteOutcome(s.getPinnedMessages("s1", 2)); },
         "/message/pinned-list",
         {{"page", "2"}, {"per_page", "30"}, {"slug", "s1"}}},
        {"pinned sync",
         [](S& s) { return remoteOutcome(s.syncPinnedMessages("", "s1", "t1")); },
         "/message/pinned-list/sync",
         {{"limit", "15"}, {"since", "t1"}, {"slug", "s1"}}},
        {"pinned check",
         [](S& s) { return remoteOutcome(s.checkPinnedMessages("t1", "s1")); },
         "/message/pinned-list/check",
         {{"since", "t1"}, {"slug", "s1"}}},
        {"mentionable sync without cursor",
         [](S& s) { return remoteOutcome(s.syncMentionableUsers("", "s1", std::nullopt)); },
         "/conversation/s1/mentionable-users/sync",
         {{"per_page", "30"}}},
        {"mentionable sync with cursor",
         [](S& s) { return remoteOutcome(s.syncMentionableUsers("u9", "s1", "t1")); },
         "/conversation/s1/mentionable-users/sync",
         {{"per_page", "30"}, {"since", "t1"}, {"since_id", "u9"}}},
        {"mentionable check",
         [](S& s) { return remoteOutcome(s.checkMentionableUsers(std::nullopt, "s1")); },
         "/conversation/s1/mentionable-users/check",
         {{"since", ""}}},
    };
    for (const Case& c : cases) {
        MessageRemoteFixture f;
        // One reply without rows fits both the sync pages and the checks, so the table needs no
        // reply column.
        f.h.backend.onJson("GET", c.path, 200, remoteFixture("sync_meta_only.json"));
        auto outcome = runTask(c.call(f.source));
        ASSERT_TRUE(outcome.has_value()) << c.name;
        EXPECT_EQ(*outcome, std::nullopt) << c.name << ": " << outcome->value_or("").toStdString();
        ASSERT_EQ(f.h.backend.requestsTo(c.path, "GET").size(), 1) << c.name;
        const FakeHttpRequest sent = f.h.backend.requestsTo(c.path, "GET").first();
        EXPECT_EQ(sortedQuery(sent), c.expected) << c.name;
        // A missing cursor goes out as a key without a value, not as the text "null".
        EXPECT_FALSE(sent.query.toString().contains(QLatin1String("null"))) << c.name;
    }
}

// The body is compared as a whole, so a field that should have been left out fails a row just as a
// missing one does.
TEST(MessageRemoteRequests, SendAndEditBodiesCarryOnlyTheGivenOptionalFields) {
    struct Case {
        const char* name;
        RemoteCall call;
        QString path;
        QJsonObject body;
    };
    using S = MessageRemoteDataSourceImpl;
    // Leaves the optional fields unset. upload_ids is still expected as an empty array, unlike the
    // spotlight, reply and auto-delete fields, which must be absent.
    SendMessageRequest bare;
    bare.message = QStringLiteral("hi");
    bare.slug = QStringLiteral("s1");
    bare.type = QStringLiteral("text");
    // Starts from the bare request, so the two expected bodies differ just in the fields set
    // below.
    SendMessageRequest full = bare;
    full.type = QStringLiteral("image");
    full.uploadIds = {QStringLiteral("up1")};
    // The same upload is listed twice on purpose: spotlight ids are sent in addition to upload_ids
    // and do not replace them.
    full.spotlightUploadIds = {QStringLiteral("up1")};
    full.replyToId = QStringLiteral("m0");
    full.autoDeleteSeconds = 60;
    // The send rows hold references to the two requests above, which therefore have to stay alive
    // until the loop is done.
    const Case cases[] = {
        {"bare send", [&](S& s) { return remoteOutcome(s.sendMessage(bare)); }, "/message/send",
         QJsonObject{
             {"slug", "s1"}, {"type", "text"}, {"message", "hi"}, {"upload_ids", QJsonArray{}}}},
        {"full send", [&](S& s) { return remoteOutcome(s.sendMessage(full)); }, "/message/send",
         QJsonObject{{"slug", "s1"},
                     {"type", "image"},
                     {"message", "hi"},
                     {"upload_ids", QJsonArray{"up1"}},
                     {"spotlight_upload_ids", QJsonArray{"up1"}},
                     {"reply_to_id", "m0"},
                     {"auto_delete_seconds", 60}}},
        {"edit with uploads",
         [](S& s) {
             // The lists are told apart by their ids: old1 must arrive under remove_upload_ids and
             // new1 under upload_ids, so a swap would show.
             return remoteOutcome(s.editMessage({"new", "m1", {"old1"}, {"new1"}}));
         },
         "/message/m1/edit",
         QJsonObject{{"message", "new"},
                     {"upload_ids", QJsonArray{"new1"}},
                     {"remove_upload_ids", QJsonArray{"old1"}}}},
        {"bulk forward",
         [](S& s) {
             return remoteOutcome(s.forwardMessagesBulk({"m1", "m2"}, "s2"));
         },
         "/message/forward-bulk",
         QJsonObject{{"slug", "s2"}, {"message_ids", QJsonArray{"m1", "m2"}}}},
        {"bulk delete", [](S& s) { return remoteOutcome(s.deleteMessagesBulk({"m1"})); },
         "/message/delete-bulk", QJsonObject{{"message_ids", QJsonArray{"m1"}}}},
    };
    for (const Case& c : cases) {
        MessageRemoteFixture f;
        // Status 201 is accepted by each of these operations, the edit and the bulk calls
        // included.
        f.h.backend.onJson("POST", c.path, 201, remoteFixture("message_single.json"));
        auto outcome = runTask(c.call(f.source));
        ASSERT_TRUE(outcome.has_value()) << c.name;
        EXPECT_EQ(*outcome, std::nullopt) << c.name;
        ASSERT_EQ(f.h.backend.requestsTo(c.path, "POST").size(), 1) << c.name;
        // The order of keys does not matter in this comparison, but the order of ids inside the
        // arrays does.
        EXPECT_EQ(f.h.backend.requestsTo(c.path, "POST").first().jsonObject(), c.body) << c.name;
    }
}
