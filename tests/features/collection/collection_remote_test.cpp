/*
 * Drives CollectionRemoteDatasource against the harness's fake backend and checks both ends of a
 * call: the request that went out and the result made from the reply. SetUp registers default
 * replies, and a test that needs another status or body registers the same method and path again
 * before it calls. The datasource's calls return tasks, which runTask drives so that the outcome
 * can be read on the next line.
 */
#include "api_harness.h"

#include "features/collection/data/datasources/collection_remote_datasource.h"
#include "framework/async/coro.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

class CollectionRemoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        remote = std::make_shared<CollectionRemoteDatasource>(*h.service);
        h.backend.onJson("GET", "/collections", 200,
                         QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}}}}});
        h.backend.onJson("GET", "/collections/sync", 200, QJsonObject{{"data", QJsonArray()}});
        h.backend.onJson("GET", "/collections/check", 200, QJsonObject{{"reset", false}});
        h.backend.onJson("POST", "/collections", 201,
                         QJsonObject{{"data", QJsonObject{{"id", "9"}, {"title", "New"}}}});
        h.backend.onJson("POST", "/collections/9", 200,
                         QJsonObject{{"data", QJsonObject{{"id", "9"}, {"title", "Renamed"}}}});
        h.backend.onJson("POST", "/collections/9/conversations", 201, QJsonObject());
        h.backend.onJson("DELETE", "/collections/9/conversations/c1", 204, QJsonObject());
        h.backend.onJson("GET", "/collections/9/conversations/sync", 200,
                         QJsonObject{{"data", QJsonArray()}});
        h.backend.onJson("GET", "/collections/9/conversations/check", 200,
                         QJsonObject{{"need_to_sync", true}});
    }

    // Declared before remote, so it is destroyed after it: the datasource is built on the
    // harness's service.
    ApiHarness h;
    std::shared_ptr<CollectionRemoteDatasource> remote;
};

TEST_F(CollectionRemoteTest, SendsEachCallAsTheServerExpects) {
    struct Case {
        const char* name;
        // Wrapping each call in a function<void()> lets calls with different result types share
        // one table. The results are dropped, since this test looks only at the request.
        std::function<void()> call;
        QByteArray method;
        // The path is compared in its encoded form; once decoded, a%2Fb could not be told from the
        // two segments a and b.
        QString rawPath;
        QString query;
        QJsonValue body;
    };
    // Undefined marks a request that must have no body at all, which is different from JSON null
    // or an empty object.
    const QJsonValue noBody(QJsonValue::Undefined);
    // syncCollections takes the id before the time, while the query has since before since_id.
    // Both are strings, so swapped arguments would still compile; the cursor case catches that,
    // with "4" expected in since_id.
    const Case cases[] = {
        {"sync without a cursor sends only the page size",
         [&] { runTask(remote->syncCollections(std::nullopt, std::nullopt)); }, "GET",
         "/collections/sync", "per_page=30", noBody},
        {"sync with a cursor",
         [&] { runTask(remote->syncCollections("4", "2026-03-02T09:00:00Z")); }, "GET",
         "/collections/sync", "per_page=30&since=2026-03-02T09:00:00Z&since_id=4", noBody},
        {"create without a conversation sends no conversation_id",
         [&] { runTask(remote->createCollection("#2437E0", std::nullopt, "x", "New")); }, "POST",
         "/collections", "",
         QJsonObject{{"title", "New"}, {"color_code", "#2437E0"}, {"icon", "x"}}},
        {"create with a conversation",
         [&] { runTask(remote->createCollection("#2437E0", QStringLiteral("c1"), "x", "New")); },
         "POST", "/collections", "",
         QJsonObject{{"title", "New"},
                     {"color_code", "#2437E0"},
                     {"icon", "x"},
                     {"conversation_id", "c1"}}},
        {"update", [&] { runTask(remote->updateCollection("#E53935", "y", "9", "Renamed")); },
         "POST", "/collections/9", "",
         QJsonObject{{"title", "Renamed"}, {"color_code", "#E53935"}, {"icon", "y"}}},
        {"file a conversation", [&] { runTask(remote->addConversationToCollection("9", "c1")); },
         "POST", "/collections/9/conversations", "", QJsonObject{{"conversation_id", "c1"}}},
        {"take it out", [&] { runTask(remote->removeConversationFromCollection("9", "c1")); },
         "DELETE", "/collections/9/conversations/c1", "", noBody},
        {"an id with a slash stays one segment",
         [&] { runTask(remote->getCollectionDetail(QStringLiteral("a/b"))); }, "GET",
         "/collections/a%2Fb", "", noBody},
        {"the conversations' check",
         [&] { runTask(remote->checkCollectionConversations("9", "2026-03-02T09:00:00Z")); }, "GET",
         "/collections/9/conversations/check", "since=2026-03-02T09:00:00Z", noBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, last() could return the request of an earlier case when the current call
        // sends nothing.
        h.backend.clearRequests();
        // The reply does not matter here: SetUp registers none for /collections/a%2Fb, and the
        // request is still recorded.
        c.call();
        // ASSERT leaves the test at this point, because last() must not be called on an empty
        // list.
        ASSERT_FALSE(h.backend.requests().isEmpty());
        const FakeHttpRequest request = h.backend.requests().last();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.rawPath, c.rawPath);
        // Full decoding lets the expected text hold the colons of a time as they are, whether or
        // not they were sent percent-encoded.
        EXPECT_EQ(request.query.toString(QUrl::FullyDecoded), c.query);
        if (c.body.isUndefined()) {
            EXPECT_TRUE(request.body.isEmpty()) << request.body.toStdString();
        } else {
            EXPECT_EQ(request.json(), c.body);
        }
    }
}

TEST_F(CollectionRemoteTest, AcceptsOnlyEachCallsStatuses) {
    struct Case {
        const char* name;
        int status;
        bool succeeds;
        QString failure;
    };
    // 202 is also a 2xx status and is still refused, so success depends on the statuses the call
    // accepts and not on the whole range.
    const Case cases[] = {
        {"204 is success", 204, true, QString()},
        {"200 is success", 200, true, QString()},
        {"202 is refused", 202, false, QStringLiteral("Failed to delete collection")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registering the route again in each round makes the new status take the place of the one
        // before.
        h.backend.onJson("DELETE", "/collections/5", c.status, QJsonObject());
        const auto result = runTask(remote->deleteCollection("5"));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->isSuccess(), c.succeeds);
        if (!c.succeeds) {
            EXPECT_EQ(result->failure()->message, c.failure);
        }
    }
    // The body is a valid empty list, so only the 201 can be the cause of this failure.
    h.backend.onJson("GET", "/collections", 201, QJsonObject{{"data", QJsonArray()}});
    const auto list = runTask(remote->getCollections());
    ASSERT_TRUE(list && list->failure());
    EXPECT_EQ(list->failure()->message, QStringLiteral("Failed to fetch collections"));
}

TEST_F(CollectionRemoteTest, RefusesBadShapesAndEmptyIdsWithoutARequest) {
    // An object where the list should be is a failure, not an empty list.
    h.backend.onJson("GET", "/collections", 200, QJsonObject{{"data", QJsonObject()}});
    const auto notAList = runTask(remote->getCollections());
    ASSERT_TRUE(notAList);
    EXPECT_TRUE(notAList->isFailure());

    // One entry that is not an object fails the whole list, although the entry before it is well
    // formed. The sync page model skips such entries instead.
    h.backend.onJson("GET", "/collections", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}}, "stray"}}});
    const auto strayEntry = runTask(remote->getCollections());
    ASSERT_TRUE(strayEntry);
    EXPECT_TRUE(strayEntry->isFailure());

    // The list calls above did send requests, so they are cleared to let the last check speak for
    // the empty ids alone.
    h.backend.clearRequests();
    const auto detail = runTask(remote->getCollectionDetail(QString()));
    // The collection id is valid here, which shows that an empty conversation id is enough to stop
    // the call.
    const auto removal = runTask(remote->removeConversationFromCollection("9", QString()));
    ASSERT_TRUE(detail && removal);
    EXPECT_TRUE(detail->isFailure());
    EXPECT_TRUE(removal->isFailure());
    EXPECT_TRUE(h.backend.requests().isEmpty());
}

TEST_F(CollectionRemoteTest, ReadsTheListInReplyOrder) {
    // Sorting by title or by numeric id would swap these two rows, so the checks below hold only
    // if the reply's order is kept. The first id is a number and must be read as text.
    h.backend.onJson("GET", "/collections", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 42}, {"title", "B"}},
                                                     QJsonObject{{"id", "7"}, {"title", "A"}}}}});
    const auto result = runTask(remote->getCollections());
    ASSERT_TRUE(result && result->isSuccess());
    const QList<Collection> rows = result->success()->data;
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).id, QStringLiteral("42"));
    EXPECT_EQ(rows.at(1).title, QStringLiteral("A"));
}

} // namespace
