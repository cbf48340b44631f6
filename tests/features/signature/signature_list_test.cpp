/*
 * Drives the signature datasource and the paged signature list against a scripted HTTP backend,
 * checking the requests sent and the results or state that come back. The remote tests call the
 * datasource directly, so they see raw requests, failure messages and log lines. The list tests go
 * through the providers: they fill the page table, call start(), wait for the first page, then run
 * loadMore or refresh. Page numbers put into heldPages or failPages keep a reply back or make it
 * fail, which lets a test fix the order of events. Those tables have to be set before the call
 * that should meet them.
 */
#include "signature_test_support.h"

#include "dev_log_capture.h"

#include <functional>

class SignatureRemoteTest : public SignatureFixture {
protected:
    void SetUp() override {
        SignatureFixture::SetUp();
        // Built straight on the harness's HTTP service, so no list state or provider stands
        // between a call and its request.
        remote = std::make_shared<SignatureRemoteDatasource>(*h.service);
    }
    std::shared_ptr<SignatureRemoteDatasource> remote;
};

TEST_F(SignatureRemoteTest, SendsEachCallAsTheServerExpects) {
    // The create is answered with a fixed row, while the update's row carries the id matched from
    // the path.
    h.backend.onJson("POST", "/signatures", 201,
                     QJsonObject{{"data", signatureRow("9", "Board approval")}});
    h.backend.on("POST", "/signatures/{id}", [](const FakeHttpRequest& request) {
        return FakeHttpReply::json(200, QJsonObject{{"data", signatureRow(request.param("id"))}});
    });
    struct Case {
        const char* name;
        std::function<void()> call;
        QByteArray method;
        QString rawPath;
        QString query;
        // Undefined marks a case whose body is not checked; an empty object would still be
        // compared.
        QJsonValue body;
    };
    // The id a/b?c holds two characters with a meaning in addresses: unencoded, the slash would
    // split the path and the question mark would start a query. Encoded, it stays one segment,
    // a%2Fb%3Fc, and the query is empty.
    const Case cases[] = {
        {"page 2", [&] { runTask(remote->getSignatures(2)); }, "GET", "/signatures",
         "page=2&per_page=30", QJsonValue(QJsonValue::Undefined)},
        {"create without an image",
         [&] { runTask(remote->createSignature("Formal", "[]", std::nullopt)); }, "POST",
         "/signatures", "", QJsonObject{{"name", "Formal"}, {"content", "[]"}}},
        {"update is a POST to the template's encoded path",
         [&] { runTask(remote->updateSignature("a/b?c", "Formal", "[]", QStringLiteral("up-1"))); },
         "POST", "/signatures/a%2Fb%3Fc", "",
         QJsonObject{{"name", "Formal"}, {"content", "[]"}, {"upload_id", "up-1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = h.backend.requests().size();
        c.call();
        // The loop must stop here when nothing was sent, because last() would then return an
        // earlier case's request. Exactly one more also rules out a second, repeated request.
        ASSERT_EQ(h.backend.requests().size(), before + 1);
        const FakeHttpRequest& sent = h.backend.requests().last();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.rawPath, c.rawPath);
        EXPECT_EQ(sent.query.toString(), c.query);
        if (!c.body.isUndefined()) {
            // The whole object is compared, so an extra key fails too: the create case without an
            // image must not send upload_id, not even as null.
            EXPECT_EQ(QJsonValue(sent.jsonObject()), c.body);
        }
    }
}

TEST_F(SignatureRemoteTest, TurnsEveryFailureIntoItsMessageAndLogLine) {
    struct Case {
        const char* name;
        FakeHttpReply reply;
        // True runs getSignatures(1) against GET, false runs createSignature against POST.
        bool list;
        // Empty when the wording is not pinned; the failure must then still carry some text.
        QString message;
        // Matched as a part of a line, which leaves the text after the colon open. Empty means
        // that no line naming the datasource may appear.
        QString logLine;
    };
    // An unexpected status gives a fixed message and no log line, and the server's own "bad" is
    // not shown. A body of the wrong shape is logged; a save without a data object gets both the
    // fixed message and a log line.
    const Case cases[] = {
        // 4xx and 5xx fail in the HTTP stack as server errors; these are the other statuses.
        {"list refused", FakeHttpReply::json(202, QJsonObject{}), true,
         "Failed to fetch signatures", ""},
        {"list data not a list", FakeHttpReply::json(200, QJsonObject{{"data", "x"}}), true, "",
         "SignatureRemoteDatasource: Fetch signatures error: "},
        {"list row of the wrong kind",
         FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 7}}}}}), true,
         "", "SignatureRemoteDatasource: Fetch signatures error: "},
        {"save refused", FakeHttpReply::json(202, QJsonObject{{"message", "bad"}}), false,
         "Failed to save signature", ""},
        {"save without a data object", FakeHttpReply::json(200, QJsonObject{{"data", "x"}}), false,
         "Failed to save signature",
         "SignatureRemoteDatasource: Signature create returned no data object"},
        {"save row of the wrong kind",
         FakeHttpReply::json(201, QJsonObject{{"data", QJsonObject{{"name", 3}}}}), false, "",
         "SignatureRemoteDatasource: Signature create error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeHttpReply reply = c.reply;
        // The same route is registered again for each case, so the newest handler has to win. It
        // holds its own copy of the reply because it stays registered after this round's local is
        // gone.
        h.backend.on(c.list ? "GET" : "POST", "/signatures",
                     [reply](const FakeHttpRequest&) { return reply; });
        // A fresh capture per round keeps an earlier case's lines from satisfying or breaking this
        // one.
        DevLogCapture log;
        // The two calls return different result types, so each branch copies its message here for
        // the shared checks. Still unset after the call means the call succeeded, which fails the
        // test.
        std::optional<QString> failure;
        if (c.list) {
            const auto result = runTask(remote->getSignatures(1));
            ASSERT_TRUE(result);
            if (result->failure()) {
                failure = result->failure()->message;
            }
        } else {
            const auto result = runTask(remote->createSignature("Formal", "[]", std::nullopt));
            ASSERT_TRUE(result);
            if (result->failure()) {
                failure = result->failure()->message;
            }
        }
        ASSERT_TRUE(failure.has_value());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(*failure, c.message);
        } else {
            EXPECT_FALSE(failure->isEmpty());
        }
        if (!c.logLine.isEmpty()) {
            EXPECT_FALSE(log.lines.filter(c.logLine).isEmpty())
                << log.lines.join('\n').toStdString();
        } else {
            EXPECT_TRUE(log.lines.filter("SignatureRemoteDatasource").isEmpty())
                << log.lines.join('\n').toStdString();
        }
    }
}

TEST_F(SignatureRemoteTest, AnAbsentDataListIsAnEmptyPageWithTheMetaPaging) {
    // The data key is sent as JSON null and reads as no rows, unlike the text value in the failure
    // table, which fails the call. Paging comes from the meta block alone: page 1 of 2 means more
    // to load even though this page is empty.
    h.backend.onJson("GET", "/signatures", 200,
                     QJsonObject{{"data", QJsonValue()},
                                 {"meta", QJsonObject{{"current_page", 1}, {"last_page", 2}}}});
    DevLogCapture log;
    const auto result = runTask(remote->getSignatures(1));
    ASSERT_TRUE(result && result->success());
    EXPECT_TRUE(result->success()->data.signatures.isEmpty());
    EXPECT_TRUE(result->success()->data.hasMore());
    EXPECT_EQ(log.lines.filter("Signatures fetched: 0 (page 1)").size(), 1);
}

class SignatureListTest : public SignatureFixture {};

TEST_F(SignatureListTest, PagesThroughTheListAndFillsTheUploadCache) {
    // Page 1 holds s1 and s2 plus three shapes of image. Of these, s3 alone has both an id and an
    // address, so it is the one that can fill the cache: up-4 has no address, and an image sent as
    // text is not read as an image.
    QJsonArray first = signatureRows(1, 2);
    first.append(signatureRow("s3", "With image", "[]",
                              QJsonObject{{"id", "up-3"}, {"url", "https://cdn.test/3.png"}}));
    first.append(signatureRow("s4", "Only an id", "[]", QJsonObject{{"id", "up-4"}}));
    first.append(signatureRow("s5", "Image as text", "[]", "up-5"));
    pages[1] = signaturePage(first, 1, 2);
    // Rows s4 to s6, then s7. Five rows and four rows give seven in the list, since two ids
    // repeat.
    QJsonArray second = signatureRows(4, 6);
    second.append(signatureRow("s7", "Later image", "[]",
                               QJsonObject{{"id", "up-7"}, {"url", "https://cdn.test/7.png"}}));
    pages[2] = signaturePage(second, 2, 2);
    start();
    ASSERT_TRUE(spinUntil([&] { return listLoaded(); }));
    EXPECT_EQ(shownIds(), (QStringList{"s1", "s2", "s3", "s4", "s5"}));
    EXPECT_TRUE(listState().value().hasNext);
    runTask(list().loadMore());
    // s4 and s5 of page 2 repeat rows already listed.
    EXPECT_EQ(shownIds(), (QStringList{"s1", "s2", "s3", "s4", "s5", "s6", "s7"}));
    EXPECT_FALSE(listState().value().hasNext);
    EXPECT_EQ(listState().value().currentPage, 2);
    // The cache gathers over the pages: up-3 from page 1 is still there after page 2 adds up-7.
    EXPECT_EQ(container->read(signatureUploadCacheProvider).state(),
              (QHash<QString, QString>{{"up-3", "https://cdn.test/3.png"},
                                       {"up-7", "https://cdn.test/7.png"}}));
    runTask(list().loadMore());
    EXPECT_EQ(pageRequests(3), 0) << "no page after the last";
}

TEST_F(SignatureListTest, ARefreshDuringANextPageDropsThatPage) {
    pages[1] = signaturePage(signatureRows(1, 2), 1, 3);
    pages[2] = signaturePage(signatureRows(3, 4), 2, 3);
    pages[3] = signaturePage(signatureRows(5, 6), 3, 3);
    start();
    ASSERT_TRUE(spinUntil([&] { return listLoaded(); }));
    // Loading page 2 first moves the list on, so the refresh takes currentPage from 2 back to 1
    // while page 3 is under way.
    runTask(list().loadMore());
    ASSERT_EQ(shownIds(), (QStringList{"s1", "s2", "s3", "s4"}));
    heldPages.insert(3);
    // TaskResult starts the task without waiting for it; runTask would wait for a reply that is
    // being held. The wait below makes sure the request has arrived before the refresh begins.
    TaskResult<void> paging(list().loadMore());
    ASSERT_TRUE(spinUntil([&] { return held.count(3) > 0; }));
    EXPECT_TRUE(listState().value().isLoadingMore);
    pages[1] = signaturePage(signatureRows(10, 11), 1, 3);
    runTask(list().refresh());
    EXPECT_EQ(shownIds(), (QStringList{"s10", "s11"}));
    // If the late reply were appended, the list would read s10, s11, s5, s6.
    release(3);
    ASSERT_TRUE(spinUntil([&] { return paging.isDone(); }));
    EXPECT_EQ(shownIds(), (QStringList{"s10", "s11"})) << "page 3 of the old list is dropped";
    EXPECT_EQ(listState().value().currentPage, 1);
}

TEST_F(SignatureListTest, ARefreshThatLeavesThePageWhereItWasStillDropsTheOldPage) {
    pages[1] = signaturePage(signatureRows(1, 2), 1, 2);
    pages[2] = signaturePage(signatureRows(3, 4), 2, 2);
    start();
    ASSERT_TRUE(spinUntil([&] { return listLoaded(); }));
    // Here currentPage is 1 both before and after the refresh, so page 2 still looks like the next
    // page and a check of page numbers would accept it. The old load has to be told apart by the
    // refresh itself; otherwise the list would read s8, s9, s3, s4.
    heldPages.insert(2);
    TaskResult<void> paging(list().loadMore());
    ASSERT_TRUE(spinUntil([&] { return held.count(2) > 0; }));
    pages[1] = signaturePage(signatureRows(8, 9), 1, 2);
    runTask(list().refresh());
    release(2);
    ASSERT_TRUE(spinUntil([&] { return paging.isDone(); }));
    EXPECT_EQ(shownIds(), (QStringList{"s8", "s9"}));
}

TEST_F(SignatureListTest, AFailedNextPageKeepsTheRowsUntilRetry) {
    pages[1] = signaturePage(signatureRows(1, 2), 1, 2);
    pages[2] = signaturePage(signatureRows(3, 4), 2, 2);
    failPages.insert(2);
    start();
    ASSERT_TRUE(spinUntil([&] { return listLoaded(); }));
    DevLogCapture log;
    runTask(list().loadMore());
    EXPECT_EQ(shownIds(), (QStringList{"s1", "s2"}));
    // The failure sits beside the rows in the list's value, so the rows stay readable.
    ASSERT_TRUE(listState().value().pagingError.has_value());
    EXPECT_FALSE(listState().value().isLoadingMore);
    EXPECT_EQ(log.lines.filter("SignatureListNotifier: page 2 failed: ").size(), 1);
    // The server answers again before the plain loadMore, so the unchanged request count shows
    // that the stored error blocks the call.
    failPages.clear();
    runTask(list().loadMore());
    EXPECT_EQ(pageRequests(2), 1) << "without retry a paging error stops loading";
    // The retry asks for page 2 again: the failed load did not move the list's position.
    runTask(list().loadMore(true));
    EXPECT_EQ(pageRequests(2), 2);
    EXPECT_EQ(shownIds(), (QStringList{"s1", "s2", "s3", "s4"}));
    EXPECT_FALSE(listState().value().pagingError.has_value());
}

TEST_F(SignatureListTest, AFirstPageFailureIsTheListsErrorAndARefreshKeepsTheRowsOnScreen) {
    failPages.insert(1);
    start();
    ASSERT_TRUE(spinUntil([&] { return !listState().isLoading(); }));
    EXPECT_TRUE(listState().hasError());
    failPages.clear();
    // There are no rows to keep after a failed first page, so the provider is rebuilt from the
    // start.
    container->invalidate(signatureListProvider);
    ASSERT_TRUE(spinUntil([&] { return listLoaded(); }));
    EXPECT_EQ(shownIds(), (QStringList{"s1", "s2", "s3"}));
    // Holding page 1 opens a window in which the state during the refresh can be checked.
    heldPages.insert(1);
    TaskResult<void> refreshing(list().refresh());
    ASSERT_TRUE(spinUntil([&] { return held.count(1) > 0; }));
    EXPECT_FALSE(listState().isLoading()) << "a refresh shows no loading state";
    EXPECT_EQ(shownIds(), (QStringList{"s1", "s2", "s3"}));
    release(1);
    ASSERT_TRUE(spinUntil([&] { return refreshing.isDone(); }));
}
