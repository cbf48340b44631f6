/*
 * Drives the development backend's chat routes and its socket server as two signed-in users and
 * checks what each of them gets back. Writes go over HTTP, and their effect is then read in up to
 * three places: the reply, a later list or sync, and the event on a subscribed channel. A test
 * therefore subscribes before it makes the change it wants to hear about. The sync tests carry a
 * cursor from one request to the next, so the order of their writes is part of what they check.
 * gtest builds a new fixture with a newly seeded backend for each test, so changes do not leak
 * between tests.
 */
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_world.h"
#include "fake_backend.h"
#include "pusher_test_client.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSet>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace conversation_routes_test {

// User 1 takes part in both conversations. User 2 is only in the freight one, so kGeneral serves
// for the refusals and kFreight for what the two users share.
const QString kGeneral = QStringLiteral("shwe-pyi-general");
const QString kFreight = QStringLiteral("shwe-pyi-golden-land-freight");

// The status stays 0 when no HTTP answer came in time, so a timeout fails any check for a real
// code. The raw body is kept beside the parsed JSON because file downloads are not JSON, and
// because failure messages print it; for such bodies `json` is an empty object.
struct ChatReply {
    int status = 0;
    QJsonObject json;
    QByteArray body;
};

// Compact one-line JSON, used to print an unexpected frame in a failure message.
QString text(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The seeded world on loopback; Aung Min Thu (user 1) and Su Myat Noe (user 2) signed in.
class DevConversationRoutes : public ::testing::Test {
protected:
    // Both accounts are looked up by id and dereferenced at once, so the seed must hold users 1
    // and 2. The device ids differ, and the two tokens are kept apart so that a test can choose
    // who is asking.
    void SetUp() override {
        seedWorld(backend_);
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        nam_.setProxy(QNetworkProxy::NoProxy);
        DevAccounts& accounts = DevAccounts::of(backend_);
        aung_ = accounts.signIn(*accounts.user("1"), "device-a", "desktop", "Test PC");
        su_ = accounts.signIn(*accounts.user("2"), "device-b", "desktop", "Test PC");
    }

    // One blocking call for each verb, which is why it uses sendCustomRequest and not get() or
    // post(). The wait spins an event loop on this thread, so socket clients and timers living
    // here can make progress meanwhile. Error statuses are returned like any other, body included,
    // which lets the refusal tests read the message.
    ChatReply send(const QByteArray& verb, const QString& pathAndQuery, const QString& token,
                   const QJsonObject& body = {}) {
        QNetworkRequest request(QUrl(backend_.httpBaseUrl() + pathAndQuery));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // An empty token leaves the header out altogether. The test without a token, the debug
        // routes and the file downloads depend on that.
        if (!token.isEmpty()) {
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        }
        // An empty object means no body at all, not the two bytes "{}".
        const QByteArray bytes =
            body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        QNetworkReply* reply = nam_.sendCustomRequest(request, verb, bytes);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The loop is the timer's context object, so a timer still pending when this function
        // returns is dropped together with the loop and cannot call into a dead object.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        // A reply that has already finished will not signal again, and exec() would then sit until
        // the timer ends it.
        if (!reply->isFinished()) {
            loop.exec();
        }
        ChatReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.json = QJsonDocument::fromJson(result.body).object();
        reply->deleteLater();
        return result;
    }
    // The "?" is added even when the query is empty, so `{}` gives "/path?". Paths that already
    // carry their own query must go through send() instead.
    ChatReply get(const QString& path, const QUrlQuery& query, const QString& token) {
        return send("GET", path + "?" + query.toString(QUrl::FullyEncoded), token);
    }

    // Keeps the server's order, since the paging and newest-first checks compare these lists
    // element by element.
    QStringList slugs(const QJsonArray& rows) {
        QStringList list;
        for (const QJsonValue& row : rows) {
            list.append(row.toObject().value("slug").toString());
        }
        return list;
    }

    // Pages through a sync route from `cursor` until the server has no more; the rows in
    // order. `cursor` ends at the last page's next cursor.
    QList<QJsonObject> drain(const QString& path, QUrlQuery query, const QString& token,
                             std::pair<QString, QString>& cursor, const QString& moreKey,
                             bool metaNested) {
        QList<QJsonObject> rows;
        // The bound turns a server that keeps promising more into a failed test and not an endless
        // one. The longest run it allows at 20 rows a page is 1000 rows, so a larger seed needs a
        // larger page.
        for (int pages = 0; pages < 50; ++pages) {
            // Each page starts from a copy, because addQueryItem appends: on the shared query, the
            // second page would carry two `since` values.
            QUrlQuery q = query;
            // An empty cursor sends no `since`, which asks for the whole set from the beginning.
            if (!cursor.first.isEmpty()) {
                q.addQueryItem("since", cursor.first);
                q.addQueryItem("since_id", cursor.second);
            }
            const ChatReply reply = get(path, q, token);
            EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
            // The message sync puts its cursor and its more flag under "meta", while the
            // conversation sync has them at the top level of the reply.
            const QJsonObject meta = metaNested ? reply.json.value("meta").toObject() : reply.json;
            EXPECT_FALSE(reply.json.value("reset").toBool());
            const QJsonArray page = reply.json.value("data").toArray();
            for (const QJsonValue& row : page) {
                rows.append(row.toObject());
            }
            // An empty page leaves the cursor as it was, so the caller still holds the last usable
            // position.
            if (!page.isEmpty()) {
                const std::pair<QString, QString> next{meta.value("next_since").toString(),
                                                       meta.value("next_since_id").toString()};
                // Time and id are compared as a pair. Two pages may end on the same timestamp and
                // still count as progress when the id differs; with both equal, the next request
                // would fetch the same rows again.
                EXPECT_NE(next, cursor) << "the cursor must move while rows come";
                cursor = next;
            }
            // A flag that is absent reads as false, so a wrong `moreKey` ends the run after one
            // page and shows up as too few rows.
            if (!meta.value(moreKey).toBool()) {
                return rows;
            }
        }
        ADD_FAILURE() << "sync did not end";
        return rows;
    }

    // A socket subscribed to `channel`, signed the way /broadcast/auth signs it.
    std::unique_ptr<PusherTestClient> listen(const QString& channel) {
        // The caller owns the returned socket, and it has to outlive every wait on the channel.
        auto socket = std::make_unique<PusherTestClient>();
        const QString socketId = socket->connectTo(backend_.socketUrl(), backend_.appKey());
        EXPECT_FALSE(socketId.isEmpty());
        // A presence signature covers the member data as well as the socket id and channel, so the
        // very same string must be signed and sent. The listener joins as user 1 whichever test
        // calls it. Other channels are signed without member data.
        if (channel.startsWith("presence-")) {
            const QString data = R"({"user_id":"1","user_info":{"name":"Aung Min Thu"}})";
            socket->subscribe(channel, backend_.authToken(socketId, channel, data), data);
        } else {
            socket->subscribe(channel, backend_.authToken(socketId, channel));
        }
        // Waiting for the confirmation means the subscription is in place when this returns, so an
        // event caused by the caller's next request cannot slip past.
        EXPECT_FALSE(socket->waitForEvent("pusher_internal:subscription_succeeded").isEmpty());
        return socket;
    }

    // Members are destroyed in reverse order, so the network manager and the replies it owns go
    // before the backend they talk to.
    FakeBackend backend_;
    QNetworkAccessManager nam_;
    QString aung_;
    QString su_;
};

TEST_F(DevConversationRoutes, ListsShowEachUsersOwnConversationsAndTheSyncReachesCurrent) {
    // The list, the sync and the check below all start from these same filters. Only then must the
    // 14 rows, the seven pages and the final cursor agree with each other.
    const QUrlQuery chat{{"company_id", "1"}, {"ai_action", "none"}, {"is_external_enabled", "0"}};
    const ChatReply list = get("/conversation/list", chat, aung_);
    ASSERT_EQ(list.status, 200) << list.body.toStdString();
    const QJsonArray rows = list.json.value("data").toArray();
    const QStringList listed = slugs(rows);
    EXPECT_EQ(
        QSet<QString>(listed.begin(), listed.end()),
        (QSet<QString>{kGeneral, "shwe-pyi-operations", "shwe-pyi-dm-102", "shwe-pyi-site-updates",
                       "shwe-pyi-pricing-committee", "shwe-pyi-new-warehouse-crew",
                       "shwe-pyi-photo-log", "shwe-pyi-rendering-showcase",
                       "shwe-pyi-procurement-desk", "shwe-pyi-sales-floor", "shwe-pyi-yard-b",
                       "shwe-pyi-mandalay-branch", "shwe-pyi-night-shift", "shwe-pyi-media-desk"}));
    // The two showcases are older than every other chat, so they come last, the photo log
    // oldest.
    ASSERT_GE(listed.size(), 2);
    EXPECT_EQ(listed.last(), QStringLiteral("shwe-pyi-photo-log"));
    EXPECT_EQ(listed[listed.size() - 2], QStringLiteral("shwe-pyi-rendering-showcase"));
    for (const QJsonValue& row : rows) {
        const QJsonObject c = row.toObject();
        EXPECT_TRUE(c.value("id").isString());
        EXPECT_TRUE(c.value("latest_message").toObject().value("id").isString());
        // Timestamps are compared as text here and in the tests below. That gives time order only
        // while the server writes them all in one fixed-width UTC form, such as
        // 2999-01-01T00:00:00.000Z.
        EXPECT_GE(c.value("updated_at").toString(), c.value("created_at").toString());
    }
    // A direct chat is named after the other person.
    for (const QJsonValue& row : rows) {
        // The set check above already demands this slug, so the loop cannot pass quietly because
        // the row is absent.
        if (row.toObject().value("slug") == "shwe-pyi-dm-102") {
            EXPECT_EQ(row.toObject().value("name").toString(), "Thandar Aye");
        }
    }

    // Paging: newest change first, two a page.
    QUrlQuery paged = chat;
    paged.addQueryItem("per_page", "2");
    paged.addQueryItem("page", "2");
    const ChatReply second = get("/conversation/list", paged, aung_);
    // Page 2 at two a page is the third and fourth row of the full list, hence mid(2, 2). The 14
    // rows make 14 / 2 = 7 pages.
    EXPECT_EQ(slugs(second.json.value("data").toArray()), listed.mid(2, 2));
    EXPECT_EQ(second.json.value("meta").toObject().value("last_page").toInt(), 7);

    const QUrlQuery reports{
        {"company_id", "1"}, {"ai_action", "feed"}, {"is_external_enabled", "0"}};
    // Five report conversations and the report page's "Daily Field Reports".
    EXPECT_EQ(get("/conversation/list", reports, aung_).json.value("data").toArray().size(), 6);
    // The client list spans companies: both companies' users share the freight conversation.
    const QUrlQuery client{{"ai_action", "none"}, {"is_external_enabled", "1"}};
    // Here the order counts too, since lists and not sets are compared. No company is given in the
    // query, and user 2 gets only the conversation that both users belong to.
    EXPECT_EQ(slugs(get("/conversation/list", client, aung_).json.value("data").toArray()),
              (QStringList{kFreight, "shwe-pyi-mandalay-cement", "shwe-pyi-members-2000"}));
    EXPECT_EQ(slugs(get("/conversation/list", client, su_).json.value("data").toArray()),
              QStringList{kFreight});
    const QUrlQuery suChat{
        {"company_id", "3"}, {"ai_action", "none"}, {"is_external_enabled", "0"}};
    for (const QString& slug :
         slugs(get("/conversation/list", suChat, su_).json.value("data").toArray())) {
        EXPECT_TRUE(slug.startsWith("golden-land-")) << slug.toStdString();
    }

    // The sync from nothing brings every row once, then the check says current.
    QUrlQuery syncQuery = chat;
    // Two rows a page makes the 14 conversations take several requests, so the cursor is handed on
    // repeatedly and not just read once.
    syncQuery.addQueryItem("per_page", "2");
    std::pair<QString, QString> cursor;
    const QList<QJsonObject> synced =
        drain("/conversation/sync", syncQuery, aung_, cursor, "has_next", false);
    EXPECT_EQ(synced.size(), 14);
    QUrlQuery check = chat;
    // The check takes only the time half of the cursor. A `since` equal to the newest change
    // counts as current, so the comparison on the server must be strictly later.
    check.addQueryItem("since", cursor.first);
    const ChatReply current = get("/conversation/check", check, aung_);
    EXPECT_FALSE(current.json.value("need_to_sync").toBool()) << current.body.toStdString();
    EXPECT_FALSE(current.json.value("reset").toBool());
    EXPECT_EQ(current.json.value("latest_updated_at").toString(), cursor.first);

    // A cursor later than anything here (left from another run of the backend) resets.
    QUrlQuery future = chat;
    future.addQueryItem("since", "2999-01-01T00:00:00.000Z");
    EXPECT_TRUE(get("/conversation/check", future, aung_).json.value("reset").toBool());
    EXPECT_TRUE(get("/conversation/sync", future, aung_).json.value("reset").toBool());
    // A time that cannot be parsed is refused with 422. It is neither taken as no cursor nor
    // answered with a reset.
    QUrlQuery bad = chat;
    bad.addQueryItem("since", "yesterday");
    EXPECT_EQ(get("/conversation/check", bad, aung_).status, 422);
}

TEST_F(DevConversationRoutes, ThePhotoLogPagesItsImagesThroughTheImageSearch) {
    // 40 images at 30 a page give two pages, the second with the remaining 10. The asserts on 30
    // and then 40 rows catch a page that is short or repeats the wrong number of rows.
    const QUrlQuery first{
        {"slug", "shwe-pyi-photo-log"}, {"type[]", "image"}, {"page", "1"}, {"per_page", "30"}};
    const ChatReply page = get("/message/search", first, aung_);
    ASSERT_EQ(page.status, 200) << page.body.toStdString();
    const QJsonArray rows = page.json.value("data").toArray();
    ASSERT_EQ(rows.size(), 30);
    const QJsonObject meta = page.json.value("meta").toObject();
    EXPECT_EQ(meta.value("total").toInt(), 40);
    EXPECT_EQ(meta.value("last_page").toInt(), 2);
    EXPECT_EQ(meta.value("current_page").toInt(), 1);

    QUrlQuery next = first;
    // QUrlQuery can hold the same key twice, so the old page number has to go before the new one
    // is added.
    next.removeQueryItem("page");
    next.addQueryItem("page", "2");
    QJsonArray all = rows;
    for (const QJsonValue& row : get("/message/search", next, aung_).json.value("data").toArray()) {
        all.append(row);
    }
    ASSERT_EQ(all.size(), 40);
    int pictures = 0;
    int selfDeleting = 0;
    for (const QJsonValue& value : all) {
        const QJsonObject row = value.toObject();
        EXPECT_EQ(row.value("message_type").toString(), QStringLiteral("image"));
        const QJsonArray attachments = row.value("attachments").toArray();
        // Counts attachments and not messages: 40 messages must hold at least 50 pictures, so some
        // of them carry more than one.
        pictures += int(attachments.size());
        for (const QJsonValue& a : attachments) {
            EXPECT_TRUE(a.toObject().value("file_url").toString().contains("/dev-files/"));
        }
        // The key's presence marks the message that deletes itself. The counter after the loop
        // makes sure that exactly one row went through these checks.
        if (row.contains("auto_delete_seconds")) {
            ++selfDeleting;
            EXPECT_EQ(row.value("auto_delete_seconds").toInt(), 120);
            EXPECT_EQ(row.value("sender_id").toString(), QStringLiteral("104"));
            EXPECT_EQ(attachments.size(), 3);
        }
    }
    EXPECT_EQ(selfDeleting, 1);
    EXPECT_GE(pictures, 50);

    // The pictures are real JPEG files.
    const QString fileUrl = all.first()
                                .toObject()
                                .value("attachments")
                                .toArray()
                                .first()
                                .toObject()
                                .value("file_url")
                                .toString();
    // Only the path of the file's URL is used, because send() puts the backend's base URL in front
    // of it.
    const ChatReply file = get(QUrl(fileUrl).path(), {}, aung_);
    EXPECT_EQ(file.status, 200);
    // Looks at the first bytes of the body, so an error page or placeholder text sent with status
    // 200 would not pass.
    EXPECT_TRUE(file.body.startsWith("\xFF\xD8")) << "a JPEG";
}

TEST_F(DevConversationRoutes, SeededMessagesReadAsTheAppExpects) {
    const ChatReply page =
        get("/message/list", {{"slug", kGeneral}, {"page", "1"}, {"per_page", "30"}}, aung_);
    ASSERT_EQ(page.status, 200) << page.body.toStdString();
    const QJsonArray rows = page.json.value("data").toArray();
    ASSERT_EQ(rows.size(), 30);
    const QJsonObject meta = page.json.value("meta").toObject();
    // The range and the page count work together. At 30 a page a total of 30 would fill one page,
    // so two pages narrow the total to between 31 and 60.
    EXPECT_GE(meta.value("total").toInt(), 30);
    EXPECT_LE(meta.value("total").toInt(), 60);
    EXPECT_EQ(meta.value("last_page").toInt(), 2);
    EXPECT_TRUE(page.json.value("last_seen").toObject().value("message_id").isString());
    // Newest first.
    EXPECT_GT(rows.first().toObject().value("created_at").toString(),
              rows.last().toObject().value("created_at").toString());

    // Every kind the chat shows is somewhere in the conversation.
    QJsonArray all = rows;
    for (const QJsonValue& row : get("/message/list", {{"slug", kGeneral}, {"page", "2"}}, aung_)
                                     .json.value("data")
                                     .toArray()) {
        all.append(row);
    }
    // Filled while walking both pages and tested once after the loop, because no single message is
    // expected to show every kind.
    bool image = false, file = false, reply = false, reaction = false, system = false,
         myanmar = false;
    for (const QJsonValue& row : all) {
        const QJsonObject m = row.toObject();
        EXPECT_TRUE(m.value("id").isString());
        const QJsonArray attachments = m.value("attachments").toArray();
        if (!attachments.isEmpty()) {
            const QJsonObject a = attachments.first().toObject();
            const QString url = a.value("file_url").toString();
            // Files above the throttle size trickle out at a person's download pace; the
            // bytes are what is checked here, so this one comes at once.
            const QStringList path = QUrl(url).path().split(u'/', Qt::SkipEmptyParts);
            // A path such as /dev-files/7/plan.pdf splits into three parts, and the middle one
            // goes into the throttle route. 1LL << 30 is 1073741824, far more than a seeded file
            // needs in one step. The setting is sent before the download, which would otherwise
            // already be running at the slow pace.
            if (path.size() == 3 && path.first() == QLatin1String("dev-files")) {
                EXPECT_EQ(send("POST",
                               QStringLiteral("/debug/files/%1/throttle?bytes=%2&ms=1")
                                   .arg(path.at(1))
                                   .arg(1LL << 30),
                               QString())
                              .status,
                          200);
            }
            // Asked for without a token, so attachments must be readable by their address alone.
            const ChatReply bytes = send("GET", QUrl(url).path(), QString());
            EXPECT_EQ(bytes.status, 200) << url.toStdString();
            // An image counts only if the bytes that arrive also begin like a PNG. For other files
            // the declared type is enough.
            image = image || (a.value("data_type") == "image" && bytes.body.startsWith("\x89PNG"));
            file = file || a.value("data_type") == "file";
        }
        reply = reply || m.value("reply_to").toObject().value("id") == m.value("reply_to_id");
        reaction = reaction || !m.value("reacts").toArray().isEmpty();
        if (m.value("message_type") == "system") {
            system = m.value("system_message_type") == "member_joined" &&
                     m.value("message").toString().endsWith(" joined the group");
        }
        const QString body = m.value("message").toString();
        // U+1000 to U+109F is the Myanmar block of Unicode. It lies in the range that one UTF-16
        // unit can hold, so looking at single QChars is enough.
        myanmar = myanmar || std::any_of(body.begin(), body.end(), [](QChar c) {
                      return c.unicode() >= 0x1000 && c.unicode() <= 0x109F;
                  });
    }
    EXPECT_TRUE(image);
    EXPECT_TRUE(file);
    EXPECT_TRUE(reply);
    EXPECT_TRUE(reaction);
    EXPECT_TRUE(system);
    EXPECT_TRUE(myanmar);
}

TEST_F(DevConversationRoutes, EveryChangeShowsUpInTheNextMessageSync) {
    const QUrlQuery slug{{"slug", kGeneral}};
    QUrlQuery syncQuery = slug;
    // This route names its page size "limit", unlike the "per_page" of the conversation sync.
    syncQuery.addQueryItem("limit", "20");
    std::pair<QString, QString> cursor;
    const QList<QJsonObject> seeded =
        drain("/message/sync", syncQuery, aung_, cursor, "has_more", true);
    // A set drops repeats, so it has as many entries as there are rows only if no id came twice.
    // The total from the list below then shows that none was left out either.
    QSet<QString> ids;
    for (const QJsonObject& m : seeded) {
        ids.insert(m.value("id").toString());
    }
    EXPECT_EQ(ids.size(), seeded.size()) << "a row came twice";
    EXPECT_EQ(
        seeded.size(),
        get("/message/list", slug, aung_).json.value("meta").toObject().value("total").toInt());
    QUrlQuery check = slug;
    // The value is copied into the query here. `check` goes on asking about this first position
    // even after a later drain has moved `cursor`, and the test relies on that when it asks again
    // after the changes.
    check.addQueryItem("since", cursor.first);
    EXPECT_FALSE(get("/message/check", check, aung_).json.value("need_to_sync").toBool());

    // Someone else's message to react to and pin; an own message to edit and delete.
    QString othersId;
    // There is no break, so the last fitting message wins. Messages that are already pinned are
    // passed over, because the pin further down has to be a real change.
    for (const QJsonObject& m : seeded) {
        if (m.value("sender_id") != "1" && m.value("message_type") == "text" &&
            !m.value("is_pinned").toBool()) {
            othersId = m.value("id").toString();
        }
    }
    ASSERT_FALSE(othersId.isEmpty());
    const ChatReply sent = send("POST", "/message/send", aung_,
                                {{"slug", kGeneral},
                                 {"type", "text"},
                                 {"message", "Stock count at 4 PM"},
                                 {"upload_ids", QJsonArray()}});
    ASSERT_EQ(sent.status, 201) << sent.body.toStdString();
    const QString ownId = sent.json.value("data").toObject().value("id").toString();
    // The edit never shows in the next sync as a row of its own, since the later deletion of the
    // same message replaces it.
    const ChatReply edited =
        send("POST", "/message/" + ownId + "/edit", aung_, {{"message", "Stock count at 5 PM"}});
    ASSERT_EQ(edited.status, 200) << edited.body.toStdString();
    EXPECT_TRUE(edited.json.value("data").toObject().value("is_edited").toBool());
    const ChatReply reacted =
        send("POST", "/message/" + othersId + "/react", aung_, {{"type", "👍"}});
    ASSERT_EQ(reacted.status, 200) << reacted.body.toStdString();
    const ChatReply pinned =
        send("POST", "/message/" + othersId + "/pin", aung_, {{"slug", kGeneral}});
    ASSERT_EQ(pinned.status, 200);
    EXPECT_TRUE(pinned.json.value("data").toObject().value("is_pinned").toBool());
    // The deletion must stay the last write. The sync orders rows by their latest change, so the
    // message pinned before it comes first and this one second; swapping the two steps would swap
    // the expected ids.
    ASSERT_EQ(send("DELETE", "/message/" + ownId, aung_).status, 200);

    const ChatReply changed = get("/message/check", check, aung_);
    EXPECT_TRUE(changed.json.value("need_to_sync").toBool()) << changed.body.toStdString();
    // drain() overwrites the cursor, so the old position is kept for the check that each row is
    // newer than it.
    const std::pair<QString, QString> before = cursor;
    const QList<QJsonObject> delta =
        drain("/message/sync", syncQuery, aung_, cursor, "has_more", true);
    QStringList deltaIds;
    for (const QJsonObject& m : delta) {
        deltaIds.append(m.value("id").toString());
        EXPECT_GT(m.value("updated_at").toString(), before.first);
    }
    // Each row once, at its last change: the reaction and pin of one, the deletion of the other.
    EXPECT_EQ(deltaIds, (QStringList{othersId, ownId}));
    const QJsonObject others = delta.first();
    EXPECT_TRUE(others.value("is_pinned").toBool());
    EXPECT_EQ(others.value("reacts").toArray().last().toObject().value("type").toString(), "👍");
    // A deleted message still comes through the sync, marked as deleted. That is how a client with
    // a stored copy learns to remove it.
    EXPECT_TRUE(delta.last().value("is_deleted").toBool());
    // The check was answered before the drain, yet it names the time at which the drain ends.
    // Reading through the sync therefore adds no change of its own.
    EXPECT_EQ(changed.json.value("latest_updated_at").toString(), cursor.first);

    // The pinned list and its own sync see the pin; removing the reaction is another change.
    const ChatReply pinnedList = get("/message/pinned-list", slug, aung_);
    QStringList pinnedIds;
    for (const QJsonValue& m : pinnedList.json.value("data").toArray()) {
        pinnedIds.append(m.toObject().value("id").toString());
    }
    EXPECT_EQ(pinnedIds.first(), othersId);
    // The newest reaction is the last in the array, so this picks the one just added even when the
    // seeded message already had others.
    const QString reactionId = reacted.json.value("data")
                                   .toObject()
                                   .value("reacts")
                                   .toArray()
                                   .last()
                                   .toObject()
                                   .value("id")
                                   .toString();
    // The refusal is tried first, and the removal after it must still find the reaction. In the
    // other order there would be nothing left for user 2 to be refused.
    EXPECT_EQ(send("DELETE", "/message/" + othersId + "/react/" + reactionId, su_).status, 403);
    ASSERT_EQ(send("DELETE", "/message/" + othersId + "/react/" + reactionId, aung_).status, 200);
    const QList<QJsonObject> last =
        drain("/message/sync", syncQuery, aung_, cursor, "has_more", true);
    // Exactly one row: the sync continues from the cursor of the previous drain and does not bring
    // the earlier changes again.
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last.first().value("id").toString(), othersId);
}

TEST_F(DevConversationRoutes, SendIsAnnouncedAndSeenReceiptsAndChecksAreAnswered) {
    // Two views of one message: the conversation's channel, and user 2's own channel, which is
    // told of conversations that are not open. Both must be subscribed before the send.
    auto chat = listen("presence-chat." + kFreight);
    auto suChannel = listen("private-App.Models.User.2");

    const ChatReply sent = send("POST", "/message/send", aung_,
                                {{"slug", kFreight},
                                 {"type", "text"},
                                 {"message", "Truck leaves at 6 AM"},
                                 {"upload_ids", QJsonArray()}});
    ASSERT_EQ(sent.status, 201) << sent.body.toStdString();
    const QJsonObject reply = sent.json.value("data").toObject();
    EXPECT_EQ(reply.value("type").toString(), "send");

    const QJsonObject frame = chat->waitForEvent("NewMessage");
    ASSERT_FALSE(frame.isEmpty());
    const QJsonObject announced = frameData(frame);
    // Compares the JSON values themselves, so an id sent as a number in one place and as a string
    // in the other would fail.
    EXPECT_EQ(announced.value("id"), reply.value("id"));
    EXPECT_EQ(announced.value("sender_id").toString(), "1");
    EXPECT_EQ(announced.value("message").toString(), "Truck leaves at 6 AM");
    // Complete for the app without a detail call: reply_to_id present and null, plain text.
    EXPECT_TRUE(announced.contains("reply_to_id"));
    EXPECT_TRUE(announced.value("reply_to_id").isNull());
    EXPECT_EQ(announced.value("message_type").toString(), "text");
    EXPECT_FALSE(announced.value("has_attachments").toBool());
    // A new message has equal times. The checks below build on this, because the seen mark is what
    // moves `updated_at` past `created_at`.
    EXPECT_EQ(announced.value("updated_at"), announced.value("created_at"));

    const QJsonObject modified = frameData(suChannel->waitForEvent("ConversationModified"));
    EXPECT_EQ(modified.value("slug").toString(), kFreight);
    EXPECT_EQ(modified.value("latest_message").toObject().value("id"), reply.value("id"));
    // At least one and not exactly one, so unread messages from the seed do not matter.
    EXPECT_GE(modified.value("unseen_messages_count").toInt(), 1);

    // Su reads it: her whisper is answered with MessageSeen on the conversation's channel.
    suChannel->send({{"event", "client-message-seen"},
                     {"channel", "private-App.Models.User.2"},
                     {"data", QJsonObject{{"message_id", reply.value("id")}}}});
    // The whisper goes out on user 2's private channel but its effect is heard on the
    // conversation's channel, where the sender listens.
    const QJsonObject seen = frameData(chat->waitForEvent("MessageSeen"));
    EXPECT_TRUE(seen.value("message_ids").toArray().contains(reply.value("id")))
        << text(seen).toStdString();
    EXPECT_EQ(seen.value("seen_by").toObject().value("user_id").toString(), "2");
    // Being seen is stored on the message and moves its `updated_at`, so a client that was offline
    // for the event can still pick it up through a sync.
    const ChatReply detail = send("GET", "/message/" + reply.value("id").toString(), aung_);
    EXPECT_TRUE(
        detail.json.value("data").toObject().value("seen_user_ids").toArray().contains("2"));
    EXPECT_GT(detail.json.value("data").toObject().value("updated_at").toString(),
              reply.value("updated_at").toString());

    // The message check whispered on the user's channel comes back there with the gate fields.
    suChannel->send(
        {{"event", "client-message-check"},
         {"channel", "private-App.Models.User.2"},
         {"data", QJsonObject{{"slug", kFreight}, {"since", reply.value("created_at")}}}});
    // The question used the message's creation time as `since`. At sending that was also its last
    // change, so it is the seen mark that makes the answer true.
    const QJsonObject check = frameData(suChannel->waitForEvent("client-message-check"));
    EXPECT_EQ(check.value("conversation_slug").toString(), kFreight);
    EXPECT_TRUE(check.value("need_to_sync").toBool()) << text(check).toStdString();
    EXPECT_EQ(check.value("last_seen").toObject().value("message_id"), reply.value("id"));

    suChannel->send({{"event", "client-conversation-check"},
                     {"channel", "private-App.Models.User.2"},
                     {"data", QJsonObject{{"ai_action", "none"},
                                          {"is_external_enabled", true},
                                          {"since", QJsonValue::Null}}}});
    const QJsonObject listCheck = frameData(suChannel->waitForEvent("client-conversation-check"));
    // A null `since` stands for a client that holds nothing yet, and with conversations to show
    // the answer is to sync.
    EXPECT_TRUE(listCheck.value("need_to_sync").toBool()) << text(listCheck).toStdString();
    EXPECT_TRUE(listCheck.contains("latest_updated_at"));
}

TEST_F(DevConversationRoutes, PresenceIsSignedForTheAskingUserSoWhispersNameTheirSender) {
    const QString channel = "presence-chat." + kFreight;
    // Each user's socket subscribes with what /broadcast/auth signed for that user's token.
    const auto join = [&](const QString& token, const QString& expectedId) {
        auto socket = std::make_unique<PusherTestClient>();
        const QString socketId = socket->connectTo(backend_.socketUrl(), backend_.appKey());
        EXPECT_FALSE(socketId.isEmpty());
        const ChatReply auth = send("POST", "/broadcast/auth", token,
                                    {{"socket_id", socketId}, {"channel_name", channel}});
        EXPECT_EQ(auth.status, 200) << auth.body.toStdString();
        const QString channelData = auth.json.value("channel_data").toString();
        const QJsonObject member = QJsonDocument::fromJson(channelData.toUtf8()).object();
        // The id in the signed member data has to be a JSON number. toInteger() gives 0 for a
        // string, so "1" would arrive here as "0" and fail.
        EXPECT_EQ(QString::number(member.value("user_id").toInteger()), expectedId)
            << channelData.toStdString();
        // Passed on exactly as received. The signature covers the text of the member data, so
        // writing the JSON out again could change the text and break it.
        socket->subscribe(channel, auth.json.value("auth").toString(), channelData);
        EXPECT_FALSE(socket->waitForEvent("pusher_internal:subscription_succeeded").isEmpty());
        return socket;
    };
    auto aungSocket = join(aung_, "1");
    auto suSocket = join(su_, "2");

    // Su claims to be Aung in the payload; the relayed frame says who sent it.
    suSocket->send({{"event", "client-user-typing"},
                    {"channel", channel},
                    {"data", QJsonObject{{"user_id", "1"}, {"is_typing", true}}}});
    const QJsonObject relayed = aungSocket->waitForEvent("client-user-typing");
    ASSERT_FALSE(relayed.isEmpty());
    // The id at the top of the frame comes from the subscription and not from the sender's
    // payload. The payload claims user 1, and the frame must still say 2.
    EXPECT_EQ(relayed.value("user_id").toInteger(), 2) << text(relayed).toStdString();
}

TEST_F(DevConversationRoutes, OtherPeoplesConversationsAreRefused) {
    QString aungOwn;
    QString someoneElses;
    for (const QJsonValue& row :
         get("/message/list", {{"slug", kGeneral}, {"per_page", "60"}}, aung_)
             .json.value("data")
             .toArray()) {
        const QJsonObject m = row.toObject();
        // Only text messages qualify. The assignment below picks its target by sender, and each
        // later match replaces the earlier one, so both variables end on the last fitting row of
        // the page.
        if (m.value("message_type") != "text") {
            continue;
        }
        (m.value("sender_id") == "1" ? aungOwn : someoneElses) = m.value("id").toString();
    }
    ASSERT_FALSE(aungOwn.isEmpty());
    ASSERT_FALSE(someoneElses.isEmpty());
    // A snapshot of the whole message. After the refusals it is compared in full, so a reaction,
    // pin or seen mark that got stored despite a 403 would show.
    const QJsonObject ownBefore =
        send("GET", "/message/" + aungOwn, aung_).json.value("data").toObject();

    // The field order is the order of the braces in the table below. `what` appears in the failure
    // message, since one loop runs all the cases.
    struct Case {
        const char* what;
        QByteArray verb;
        QString path;
        QString token;
        QJsonObject body;
        int status;
    };
    // 401 is for a request without a token, 404 for a slug or id that does not exist, and 403 for
    // something that exists but is closed to the asker. The two company cases show that the list
    // route checks membership as well as the message routes do.
    const QList<Case> cases = {
        {"another company's messages", "GET", "/message/list?slug=" + kGeneral, su_, {}, 403},
        {"another company's check", "GET", "/message/check?slug=" + kGeneral, su_, {}, 403},
        {"another company's sync", "GET", "/message/sync?slug=" + kGeneral, su_, {}, 403},
        {"sending there",
         "POST",
         "/message/send",
         su_,
         {{"slug", kGeneral}, {"message", "hi"}},
         403},
        {"reacting there", "POST", "/message/" + aungOwn + "/react", su_, {{"type", "👍"}}, 403},
        {"pinning there", "POST", "/message/" + aungOwn + "/pin", su_, {}, 403},
        {"a seen mark there", "POST", "/message/seen/" + aungOwn, su_, {}, 403},
        {"colleagues' private chat",
         "GET",
         "/message/list?slug=shwe-pyi-dm-101-103",
         aung_,
         {},
         403},
        {"a company she is not in", "GET", "/conversation/list?company_id=1", su_, {}, 403},
        {"a pending registration", "GET", "/conversation/list?company_id=2", aung_, {}, 403},
        {"editing another's message",
         "POST",
         "/message/" + someoneElses + "/edit",
         aung_,
         {{"message", "changed"}},
         403},
        {"deleting another's message", "DELETE", "/message/" + someoneElses, aung_, {}, 403},
        {"an unknown slug", "GET", "/message/list?slug=no-such-chat", aung_, {}, 404},
        {"an unknown message", "GET", "/message/999999", aung_, {}, 404},
        {"without a token", "GET", "/message/list?slug=" + kGeneral, QString(), {}, 401},
    };
    for (const Case& c : cases) {
        const ChatReply reply = send(c.verb, c.path, c.token, c.body);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.toStdString();
        // Every refusal must also explain itself in a "message" string and not only by its status.
        EXPECT_TRUE(reply.json.value("message").isString()) << c.what;
    }
    // The refused writes changed nothing.
    EXPECT_EQ(send("GET", "/message/" + aungOwn, aung_).json.value("data").toObject(), ownBefore);

    // Path segments are percent-decoded.
    EXPECT_EQ(send("GET", "/conversation/shwe%2Dpyi%2Dgeneral/mentionable-users", aung_).status,
              200);
}

} // namespace conversation_routes_test

namespace conversation_routes_test {

// These four make up user 1's whole chat list in company 3. Seeding that user into another such
// conversation breaks the set check below.
const QString kBacklog = QStringLiteral("golden-land-muse-border");
const QString kHistory = QStringLiteral("golden-land-shipment-log");
const QString kDirect = QStringLiteral("golden-land-dm-1-2");
const QString kBoard = QStringLiteral("golden-land-board-room");

TEST_F(DevConversationRoutes, SharedSeedsHoldAHistoryABacklogADirectChatAndAConfidentialGroup) {
    const QUrlQuery chat{{"company_id", "3"}, {"ai_action", "none"}, {"is_external_enabled", "0"}};
    // Keyed by slug because the order does not matter here. Looking up a slug that is not listed
    // gives an empty object, so the checks on counts, types and names fail and nothing crashes.
    QHash<QString, QJsonObject> listed;
    for (const QJsonValue& row :
         get("/conversation/list", chat, aung_).json.value("data").toArray()) {
        listed.insert(row.toObject().value("slug").toString(), row.toObject());
    }
    EXPECT_EQ(QSet<QString>(listed.keyBegin(), listed.keyEnd()),
              (QSet<QString>{kHistory, kBacklog, kDirect, kBoard}));
    EXPECT_EQ(listed[kBacklog].value("unseen_messages_count").toInt(), 200);
    EXPECT_TRUE(listed[kBoard].value("is_confidential").toBool());
    EXPECT_FALSE(listed[kDirect].value("is_confidential").toBool());
    EXPECT_EQ(listed[kDirect].value("type").toString(), "private");
    // The name depends on who reads: user 1 sees the other person's name on the shared direct
    // chat.
    EXPECT_EQ(listed[kDirect].value("name").toString(), "Su Myat Noe");

    EXPECT_EQ(get("/message/list", {{"slug", kHistory}}, aung_)
                  .json.value("meta")
                  .toObject()
                  .value("total")
                  .toInt(),
              2000);
    // The backlog's unread run is others' messages, the newest first in the list.
    const QJsonArray newest = get("/message/list", {{"slug", kBacklog}, {"per_page", "100"}}, aung_)
                                  .json.value("data")
                                  .toArray();
    // The page holds 100 rows and the unread run is 200 long, so the run covers the entire page.
    // Every row on it must therefore be unseen and from someone else.
    for (const QJsonValue& row : newest) {
        EXPECT_NE(row.toObject().value("sender_id").toString(), "1");
        EXPECT_FALSE(row.toObject().value("is_seen").toBool());
    }
    // Su sees the same shared conversations in her company.
    EXPECT_EQ(get("/message/list", {{"slug", kDirect}}, su_).status, 200);
}

TEST_F(DevConversationRoutes, LongMessagesComeCutWithSeeMoreAndTheSeeMoreRouteGivesThemWhole) {
    // Each row overwrites one of the two by its `see_more` flag, so they end as the last cut and
    // the last uncut message of the page.
    QJsonObject cut;
    QJsonObject whole;
    for (const QJsonValue& row :
         get("/message/list", {{"slug", kGeneral}, {"per_page", "100"}}, aung_)
             .json.value("data")
             .toArray()) {
        const QJsonObject m = row.toObject();
        (m.value("see_more").toBool() ? cut : whole) = m;
    }
    ASSERT_FALSE(cut.isEmpty());
    // The limit itself is still allowed uncut. A cut message has exactly that length, with size()
    // counting UTF-16 units and not visible characters.
    EXPECT_LE(whole.value("message").toString().size(), DevChatWorld::kSeeMoreChars);
    EXPECT_EQ(cut.value("message").toString().size(), DevChatWorld::kSeeMoreChars);

    const ChatReply full =
        send("GET", "/message/" + cut.value("id").toString() + "/see-more", aung_);
    ASSERT_EQ(full.status, 200) << full.body.toStdString();
    const QJsonObject body = full.json.value("data").toObject();
    EXPECT_FALSE(body.value("see_more").toBool());
    EXPECT_GT(body.value("message").toString().size(), DevChatWorld::kSeeMoreChars);
    // The cut text must be a plain beginning of the full one. An ellipsis added by the server
    // would fail here, and also in the length check above.
    EXPECT_TRUE(body.value("message").toString().startsWith(cut.value("message").toString()));
    // The detail stays cut, like the list.
    EXPECT_TRUE(send("GET", "/message/" + cut.value("id").toString(), aung_)
                    .json.value("data")
                    .toObject()
                    .value("see_more")
                    .toBool());
    EXPECT_EQ(send("GET", "/message/999999/see-more", aung_).status, 404);
    // The full text is guarded like the message itself, so this route opens no way around
    // membership.
    EXPECT_EQ(send("GET", "/message/" + cut.value("id").toString() + "/see-more", su_).status, 403);
}

TEST_F(DevConversationRoutes, ForwardsAndBulkDeletesAreAnnouncedAndRefusedAsAWhole) {
    const QString target = QStringLiteral("shwe-pyi-dm-102");
    auto channel = listen("presence-chat." + target);
    // This local string hides the helper function of the same name for the rest of the test, so
    // text(...) cannot be called in here.
    QString text;
    QString image;
    QString older;
    for (const QJsonValue& row :
         get("/message/list", {{"slug", kGeneral}, {"per_page", "100"}}, aung_)
             .json.value("data")
             .toArray()) {
        const QJsonObject m = row.toObject();
        // The list is newest first. The first short text fills `text` and each later one replaces
        // `older`, so for A, B, C they end as A and C. Cut messages are left out because whole
        // texts are compared further down.
        if (m.value("message_type") == "text" && !m.value("see_more").toBool()) {
            (text.isEmpty() ? text : older) = m.value("id").toString();
        } else if (m.value("message_type") == "image") {
            image = m.value("id").toString();
        }
    }
    ASSERT_FALSE(text.isEmpty());
    ASSERT_FALSE(image.isEmpty());

    const ChatReply forwarded =
        send("POST", "/message/" + text + "/forward", aung_, {{"slug", target}});
    ASSERT_EQ(forwarded.status, 201) << forwarded.body.toStdString();
    const QJsonObject copy = forwarded.json.value("data").toObject();
    EXPECT_TRUE(copy.value("is_forwarded").toBool());
    EXPECT_EQ(copy.value("sender_id").toString(), "1");
    EXPECT_EQ(frameData(channel->waitForEvent("NewMessage")).value("id"), copy.value("id"));

    // A message with attachments is announced slim: the client fetches the rest.
    ASSERT_EQ(send("POST", "/message/" + image + "/forward", aung_, {{"slug", target}}).status,
              201);
    // The absent `reply_to_id` is what tells this apart from a complete announcement, where the
    // key is present even if it is null.
    const QJsonObject slim = frameData(channel->waitForEvent("NewMessage"));
    EXPECT_TRUE(slim.value("has_attachments").toBool()) << text.toStdString();
    EXPECT_FALSE(slim.contains("reply_to_id"));
    EXPECT_FALSE(slim.contains("attachments"));
    EXPECT_EQ(slim.value("message_type").toString(), "image");

    const auto targetTotal = [&] {
        return get("/message/list", {{"slug", target}}, aung_)
            .json.value("meta")
            .toObject()
            .value("total")
            .toInt();
    };
    // Taken after the two single forwards, so the later counts measure the bulk request alone.
    const int before = targetTotal();
    // The newer id is named first on purpose. The copies must come back with the older message
    // first, which shows that the order comes from the messages and not from the request.
    const ChatReply bulk = send("POST", "/message/forward-bulk", aung_,
                                {{"slug", target}, {"message_ids", QJsonArray{text, older}}});
    ASSERT_EQ(bulk.status, 201) << bulk.body.toStdString();
    const QJsonArray copies = bulk.json.value("data").toArray();
    ASSERT_EQ(copies.size(), 2);
    // Oldest first, whatever order they were named in.
    const auto textOf = [&](const QString& messageId) {
        return send("GET", "/message/" + messageId, aung_)
            .json.value("data")
            .toObject()
            .value("message")
            .toString();
    };
    EXPECT_EQ(copies[0].toObject().value("message").toString(), textOf(older));
    EXPECT_EQ(copies[1].toObject().value("message").toString(), textOf(text));
    EXPECT_EQ(targetTotal(), before + 2);

    // A bulk request stands or falls as a whole. The case with one good and one unknown id must
    // give 404 and copy nothing, and the total after the loop proves that no case left a copy
    // behind. The message from the confidential group is looked up while this table is built, so
    // that group must hold at least one.
    const struct {
        const char* what;
        QString path;
        QJsonObject body;
        int status;
    } refusals[] = {
        {"no ids", "/message/forward-bulk", {{"slug", target}, {"message_ids", QJsonArray()}}, 422},
        {"one unknown id",
         "/message/forward-bulk",
         {{"slug", target}, {"message_ids", QJsonArray{text, "999999"}}},
         404},
        {"a target of another company",
         "/message/forward-bulk",
         {{"slug", "golden-land-general"}, {"message_ids", QJsonArray{text}}},
         403},
        {"out of a confidential group",
         "/message/forward-bulk",
         {{"slug", target},
          {"message_ids", QJsonArray{get("/message/list", {{"slug", kBoard}}, aung_)
                                         .json.value("data")
                                         .toArray()
                                         .first()
                                         .toObject()
                                         .value("id")}}},
         403},
        {"delete without ids", "/message/delete-bulk", {{"message_ids", "1"}}, 422},
        {"delete of an unknown id",
         "/message/delete-bulk",
         {{"message_ids", QJsonArray{"999999"}}},
         404},
    };
    for (const auto& refusal : refusals) {
        const ChatReply reply = send("POST", refusal.path, aung_, refusal.body);
        EXPECT_EQ(reply.status, refusal.status) << refusal.what << " " << reply.body.toStdString();
    }
    EXPECT_EQ(targetTotal(), before + 2);

    // Bulk delete takes the user's own messages and leaves others' alone.
    const QString own = copy.value("id").toString();
    const QString someoneElses = text;
    const ChatReply deleted = send("POST", "/message/delete-bulk", aung_,
                                   {{"message_ids", QJsonArray{own, someoneElses}}});
    ASSERT_EQ(deleted.status, 200) << deleted.body.toStdString();
    // The search above did not look at who wrote `text`, so the expected result is worked out
    // here. If user 1 wrote it, both ids are deleted; otherwise only the forwarded copy is, and
    // the other id is left out of the answer without an error.
    const bool textIsOwn =
        send("GET", "/message/" + text, aung_).json.value("data").toObject().value("sender_id") ==
        "1";
    EXPECT_EQ(deleted.json.value("deleted_ids").toArray(),
              textIsOwn ? (QJsonArray{own, someoneElses}) : QJsonArray{own});
    // Only the copy is expected on this channel: `text` belongs to kGeneral, and this socket
    // listens to the target conversation.
    EXPECT_EQ(frameData(channel->waitForEvent("MessageDeleted")).value("message_id").toString(),
              own);
    EXPECT_TRUE(send("GET", "/message/" + own, aung_)
                    .json.value("data")
                    .toObject()
                    .value("is_deleted")
                    .toBool());
}

TEST_F(DevConversationRoutes, ConfidentialityIsTurnedOnForGoodAndAnnounced) {
    const QString slug = QStringLiteral("shwe-pyi-operations");
    auto own = listen("private-App.Models.User.1");
    // Asks the server anew on each call. A conversation that is not listed also reads as false, so
    // the later true shows both that it is listed and that the flag is set.
    const auto confidential = [&] {
        for (const QJsonValue& row :
             get("/conversation/list",
                 {{"company_id", "1"}, {"ai_action", "none"}, {"is_external_enabled", "0"}}, aung_)
                 .json.value("data")
                 .toArray()) {
            if (row.toObject().value("slug") == slug) {
                return row.toObject().value("is_confidential").toBool();
            }
        }
        return false;
    };
    EXPECT_FALSE(confidential());
    // Turning it off is refused as invalid input and not as a lack of rights. The 403 below is for
    // user 2, who is not in that conversation.
    EXPECT_EQ(
        send("POST", "/conversation/" + slug + "/confidential", aung_, {{"enabled", 0}}).status,
        422);
    EXPECT_EQ(
        send("POST", "/conversation/shwe-pyi-general/confidential", su_, {{"enabled", 1}}).status,
        403);
    ASSERT_EQ(
        send("POST", "/conversation/" + slug + "/confidential", aung_, {{"enabled", 1}}).status,
        200);
    EXPECT_TRUE(confidential());
    const QJsonObject modified = frameData(own->waitForEvent("ConversationModified"));
    EXPECT_EQ(modified.value("slug").toString(), slug);
    EXPECT_TRUE(modified.value("is_confidential").toBool());
    // Turning it on again is accepted and not an error. This also shows that JSON true is taken as
    // well as the number 1 used above.
    EXPECT_EQ(
        send("POST", "/conversation/" + slug + "/confidential", aung_, {{"enabled", true}}).status,
        200);
}

TEST_F(DevConversationRoutes, TheActiveNowCheckIsAnsweredOnTheAskersChannel) {
    auto suChannel = listen("private-App.Models.User.2");
    ASSERT_EQ(get("/conversation/list", {{"ai_action", "none"}}, aung_).status, 200);
    // `lastActive` says whether a time is expected as a string; null and an absent key both count
    // as none. The unknown id 999 gets a normal answer, offline without a time, so the asker is
    // not left waiting.
    const struct {
        const char* peer;
        const char* presence;
        bool lastActive;
    } rows[] = {
        {"201", "available", true},
        {"202", "away", true},
        {"1", "available", true},
        {"999", "offline", false},
    };
    for (const auto& row : rows) {
        suChannel->send({{"event", "client-active-now-check"},
                         {"channel", "private-App.Models.User.2"},
                         {"data", QJsonObject{{"user_id", row.peer}}}});
        const QJsonObject reply = frameData(suChannel->waitForEvent("client-active-now-check"));
        // All answers share one event name, so the echoed id is what ties each answer to its
        // question.
        EXPECT_EQ(reply.value("user_id").toString(), row.peer);
        EXPECT_EQ(reply.value("presence_status").toString(), row.presence) << row.peer;
        EXPECT_EQ(reply.value("last_active_at").isString(), row.lastActive) << row.peer;
    }
}

TEST_F(DevConversationRoutes, TheDevelopmentControlActsAsAnotherMember) {
    auto chat = listen("presence-chat." + kDirect);
    // Sends no token: the debug route takes the acting member from the body or picks one itself.
    const auto act = [&](const QJsonObject& body) {
        return send("POST", "/debug/chat", QString(), body);
    };
    const ChatReply posted =
        act({{"slug", kDirect}, {"action", "post"}, {"message", "Hello from Su"}});
    ASSERT_EQ(posted.status, 200) << posted.body.toStdString();
    // No "as" was given, and in this direct chat the control chose user 2, the partner of the user
    // a developer would be signed in as.
    EXPECT_EQ(posted.json.value("as").toString(), "2");
    const QJsonObject arrived = frameData(chat->waitForEvent("NewMessage"));
    EXPECT_EQ(arrived.value("sender_id").toString(), "2");
    EXPECT_EQ(arrived.value("message").toString(), "Hello from Su");
    const QString id = posted.json.value("message_id").toString();
    EXPECT_EQ(arrived.value("id").toString(), id);

    // Without a message id the edit must land on the message just posted, the actor's own. The
    // reaction below works the other way round and picks a message by someone else.
    ASSERT_EQ(act({{"slug", kDirect}, {"action", "edit"}, {"message", "Hello again"}}).status, 200);
    EXPECT_EQ(frameData(chat->waitForEvent("MessageModified")).value("id").toString(), id);
    EXPECT_EQ(send("GET", "/message/" + id, aung_).json.value("data").toObject().value("message"),
              "Hello again");

    const ChatReply reacted = act({{"slug", kDirect}, {"action", "react"}, {"type", "❤️"}});
    ASSERT_EQ(reacted.status, 200);
    const QJsonObject reaction = frameData(chat->waitForEvent("MessageReacted"));
    EXPECT_EQ(reaction.value("user_id").toString(), "2");
    EXPECT_EQ(reaction.value("type").toString(), "❤️");
    EXPECT_NE(reacted.json.value("message_id").toString(), id) << "Su reacts to someone else's";

    // Here the id is given outright, so the pin does not depend on which message the control would
    // pick.
    ASSERT_EQ(act({{"slug", kDirect}, {"action", "pin"}, {"message_id", id}}).status, 200);
    EXPECT_EQ(frameData(chat->waitForEvent("MessagePinned")).value("message_id").toString(), id);

    ASSERT_EQ(act({{"slug", kDirect}, {"action", "typing"}}).status, 200);
    const QJsonObject typing = chat->waitForEvent("client-user-typing");
    // The frame's own sender id is a number, while the id inside the payload is a string. Clients
    // read both, so both forms are checked.
    EXPECT_EQ(typing.value("user_id").toInteger(), 2);
    EXPECT_EQ(typing.value("data").toObject().value("user_id").toString(), "2");
    EXPECT_TRUE(typing.value("data").toObject().value("is_typing").toBool());

    // Comes after the edit and the pin, which need the message to exist. Like the edit, it finds
    // the message without being given an id.
    ASSERT_EQ(act({{"slug", kDirect}, {"action", "delete"}}).status, 200);
    EXPECT_EQ(frameData(chat->waitForEvent("MessageDeleted")).value("message_id").toString(), id);

    // A colleague of a group acts as well.
    ASSERT_EQ(act({{"slug", kGeneral}, {"action", "post"}, {"as", "103"}}).status, 200);

    // An unknown conversation is 404, while an actor outside the conversation or an unknown action
    // is 422. The last case has user 1 try to edit what user 2 wrote, which counts as nothing
    // found and not as forbidden.
    const struct {
        const char* what;
        QJsonObject body;
        int status;
    } refusals[] = {
        {"unknown conversation", {{"slug", "nope"}, {"action", "post"}}, 404},
        {"not a member", {{"slug", kDirect}, {"action", "post"}, {"as", "201"}}, 422},
        {"unknown action", {{"slug", kDirect}, {"action", "dance"}}, 422},
        {"nothing of the actor's to edit",
         {{"slug", kDirect}, {"action", "edit"}, {"as", "1"}, {"message_id", id}},
         404},
    };
    for (const auto& refusal : refusals) {
        EXPECT_EQ(act(refusal.body).status, refusal.status) << refusal.what;
    }
}

TEST_F(DevConversationRoutes, TheMentionableUsersCheckIsAnsweredByWhisperAndOverHttp) {
    auto suChannel = listen("private-App.Models.User.2");
    // Question and answer use the same event name on the same channel. Each call waits for its
    // answer before returning, so two questions are never open at once.
    const auto whisper = [&](const QJsonValue& since) {
        suChannel->send({{"event", "client-mentionable-users-check"},
                         {"channel", "private-App.Models.User.2"},
                         {"data", QJsonObject{{"slug", kFreight}, {"since", since}}}});
        return frameData(suChannel->waitForEvent("client-mentionable-users-check"));
    };
    // Having no cursor is not the same as having a stale one: the client is told to sync but not
    // to reset.
    const QJsonObject cold = whisper(QJsonValue::Null);
    EXPECT_EQ(cold.value("conversation_slug").toString(), kFreight);
    EXPECT_TRUE(cold.value("need_to_sync").toBool()) << text(cold).toStdString();
    EXPECT_FALSE(cold.value("reset").toBool());
    const QString latest = cold.value("latest_updated_at").toString();
    ASSERT_FALSE(latest.isEmpty());

    // Handing the server's own latest time back as `since` must end the exchange, or a client
    // would sync forever.
    const QJsonObject current = whisper(latest);
    EXPECT_FALSE(current.value("need_to_sync").toBool()) << text(current).toStdString();

    const QString path = "/conversation/" + kFreight + "/mentionable-users";
    const ChatReply list = get(path, {}, su_);
    ASSERT_EQ(list.status, 200) << list.body.toStdString();
    // 100 a page is meant to bring everyone at once, which `has_next` confirms below. Only then
    // can the two sizes be compared without paging.
    const ChatReply sync = get(path + "/sync", {{"per_page", "100"}}, su_);
    ASSERT_EQ(sync.status, 200) << sync.body.toStdString();
    EXPECT_EQ(sync.json.value("data").toArray().size(), list.json.value("data").toArray().size());
    EXPECT_FALSE(sync.json.value("has_next").toBool());
    // Uses the time learned by whisper, so the HTTP route and the socket have to judge by the same
    // clock.
    const ChatReply check = get(path + "/check", {{"since", latest}}, su_);
    ASSERT_EQ(check.status, 200) << check.body.toStdString();
    EXPECT_FALSE(check.json.value("need_to_sync").toBool());
    EXPECT_EQ(get(path + "/check", {{"since", "yesterday"}}, su_).status, 422);
}

TEST_F(DevConversationRoutes, AGroupIsCreatedInvitationsAreAnsweredAndSettingsKept) {
    const ChatReply created = send("POST", "/conversation/create", aung_,
                                   {{"type", "group"},
                                    {"company_id", "1"},
                                    {"ai_action", "none"},
                                    {"is_external_enabled", 0},
                                    {"include_company_owner", 1},
                                    {"name", "Night shift"}});
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    const QJsonObject group = created.json.value("data").toObject();
    EXPECT_EQ(group.value("name").toString(), "Night shift");
    // Filters that match what the group was created with, so the new group has to appear in this
    // list.
    const QUrlQuery chat{{"company_id", "1"}, {"ai_action", "none"}, {"is_external_enabled", "0"}};
    const ChatReply listed = get("/conversation/list", chat, aung_);
    EXPECT_TRUE(
        slugs(listed.json.value("data").toArray()).contains(group.value("slug").toString()));

    // Nobody was invited, so there is nothing to accept; the segment is the id.
    EXPECT_EQ(send("POST", "/conversation/accept-invitation/" + group.value("id").toString(), aung_)
                  .status,
              404);
    // Points into the backend's own store and not at a copy, so the changes below take effect for
    // the next request and the effect of that request can be read back here.
    DevChatWorld::Conversation* stored =
        DevChatWorld::of(backend_).conversation(group.value("slug").toString());
    ASSERT_TRUE(stored);
    // An invited person who has not answered is in both lists. User 2 is put there by hand,
    // because the group was created without inviting anyone.
    stored->participantIds.append("2");
    stored->pendingIds.append("2");
    EXPECT_EQ(send("POST", "/conversation/decline-invitation/" + stored->id, su_).status, 200);
    // Declining takes the person out of the participants as well, not just off the list of open
    // invitations.
    EXPECT_FALSE(stored->participantIds.contains("2"));

    EXPECT_EQ(send("POST", "/settings", aung_,
                   {{"key", "conversation_sorting"}, {"value", "sort_by_unread_count"}})
                  .status,
              200);
    // A value without a key is refused. The exact comparison below would also catch a stray row
    // stored by it.
    EXPECT_EQ(send("POST", "/settings", aung_, {{"value", "x"}}).status, 422);
    const ChatReply settings = send("GET", "/settings", aung_);
    EXPECT_EQ(settings.json.value("data").toArray(),
              (QJsonArray{QJsonObject{{"key", "conversation_sorting"},
                                      {"value", "sort_by_unread_count"},
                                      {"source", "user"}}}));
    // Su chose a dark theme and large text on another device; one row is the server's own
    // default. Aung's saves are his alone.
    EXPECT_EQ(send("GET", "/settings", su_).json.value("data").toArray(),
              (QJsonArray{QJsonObject{{"key", "conversation_sorting"},
                                      {"value", "sort_by_unread_count"},
                                      {"source", "default"}},
                          QJsonObject{{"key", "font_size"}, {"value", "large"}, {"source", "user"}},
                          QJsonObject{{"key", "theme"}, {"value", "dark"}, {"source", "user"}}}));
}

TEST_F(DevConversationRoutes, ArchivingMovesAConversationBetweenTheListAndTheArchive) {
    const QUrlQuery chat{{"company_id", "1"}, {"ai_action", "none"}, {"is_external_enabled", "0"}};
    // The page size is not given, so the 30 rows are the route's default.
    const QJsonObject firstPage = get("/conversation/archived", {{"page", "1"}}, aung_).json;
    EXPECT_EQ(firstPage.value("data").toArray().size(), 30);
    EXPECT_EQ(firstPage.value("meta").toObject().value("last_page").toInt(), 2)
        << "more than 30 archived conversations are seeded";
    EXPECT_EQ(
        get("/conversation/archived", {{"page", "1"}}, su_).json.value("data").toArray().size(), 0)
        << "Su takes part in none of them";

    // Subscribed before anything is archived. User 1's private channel carries the archive events
    // as well as the ban events at the end.
    auto aungChannel = listen("private-App.Models.User.1");
    // For a non-member the archive route answers 404, where the message routes answer 403.
    EXPECT_EQ(send("POST", "/conversation/" + kGeneral + "/archive", su_).status, 404)
        << "not a member";
    const ChatReply archived = send("POST", "/conversation/" + kGeneral + "/archive", aung_);
    ASSERT_EQ(archived.status, 200) << archived.body.toStdString();
    // The reply carries the conversation's row with the person who archived it, so a client can
    // move it into the archive without another request.
    const QJsonObject row = archived.json.value("data").toObject();
    EXPECT_EQ(row.value("slug").toString(), kGeneral);
    EXPECT_EQ(row.value("archived_by").toObject().value("name").toString(), "Aung Min Thu");
    EXPECT_EQ(frameData(aungChannel->waitForEvent("ConversationArchived")).value("slug").toString(),
              kGeneral);
    EXPECT_FALSE(slugs(get("/conversation/list", chat, aung_).json.value("data").toArray())
                     .contains(kGeneral));
    EXPECT_EQ(
        slugs(get("/conversation/archived", {{"page", "1"}}, aung_).json.value("data").toArray())
            .first(),
        kGeneral)
        << "the newest archive comes first";
    // An archived conversation can't be archived again. This has to be asked before the unarchive
    // below, after which the same request would find it once more.
    EXPECT_EQ(send("POST", "/conversation/" + kGeneral + "/archive", aung_).status, 404);

    ASSERT_EQ(send("POST", "/conversation/" + kGeneral + "/unarchive", aung_).status, 200);
    EXPECT_EQ(
        frameData(aungChannel->waitForEvent("ConversationUnarchived")).value("slug").toString(),
        kGeneral);
    EXPECT_TRUE(slugs(get("/conversation/list", chat, aung_).json.value("data").toArray())
                    .contains(kGeneral));

    // The development control tells the signed-in user of a ban and of its end.
    const auto act = [&](const char* action) {
        return send("POST", "/debug/chat", QString(),
                    {{"slug", kGeneral}, {"action", QString::fromLatin1(action)}});
    };
    // The ban comes first so that there is one to lift. Its event names the conversation under
    // "conversation_slug", where the archive events use "slug".
    ASSERT_EQ(act("ban").status, 200);
    EXPECT_EQ(frameData(aungChannel->waitForEvent("ConversationMemberBanned"))
                  .value("conversation_slug")
                  .toString(),
              kGeneral);
    ASSERT_EQ(act("unban").status, 200);
    EXPECT_FALSE(aungChannel->waitForEvent("ConversationMemberUnbanned").isEmpty());
}

} // namespace conversation_routes_test
