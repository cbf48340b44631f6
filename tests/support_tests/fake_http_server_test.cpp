/*
 * Exercises the fake backend over real loopback connections: routing, body parsing, reply order,
 * deferred and streamed replies, and the built-in health and channel auth routes. The fixture
 * starts a new FakeBackend for each test and points an HTTP client at it. A test registers routes,
 * sends requests and then compares the reply, the backend's record of the request, or both. Tests
 * that hold a reply back keep its responder in a QPointer and answer from the test body. Channel
 * signing is also checked alone, against fixed tokens.
 */
#include "fake_backend.h"
#include "http_test_client.h"
#include "pusher_auth.h"

#include <QHttpMultiPart>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FakeHttpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp() keeps the test body from running. The client comes second
        // because the base URL needs the port the started server got.
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        client_ = std::make_unique<HttpTestClient>(backend_.httpBaseUrl());
    }

    // Declared before client_, so it is destroyed after it and the client never outlives its
    // server.
    FakeBackend backend_;
    std::unique_ptr<HttpTestClient> client_;
};

TEST_F(FakeHttpServerTest, ListensOnLoopbackWithFreePortsAndReportsABusyPort) {
    EXPECT_TRUE(backend_.httpBaseUrl().startsWith("http://127.0.0.1:"));
    EXPECT_EQ(backend_.socketUrl(), QString("ws://127.0.0.1:%1").arg(backend_.socketPort()));
    EXPECT_NE(backend_.httpPort(), 0);
    EXPECT_NE(backend_.httpPort(), backend_.socketPort());

    FakeBackend second;
    // Asks for the very port the fixture's backend holds; the start must report failure and leave
    // a message in errorString().
    EXPECT_FALSE(second.start(QHostAddress::LocalHost, backend_.httpPort()));
    EXPECT_FALSE(second.errorString().isEmpty());
}

TEST_F(FakeHttpServerTest, StopsAndStartsAgainOnTheSamePorts) {
    // Read before stop(), because the restart at the end passes both numbers explicitly.
    const quint16 httpPort = backend_.httpPort();
    const quint16 socketPort = backend_.socketPort();
    backend_.stop();
    // A stopped backend has to refuse connections at once, not accept them and leave the client
    // waiting.
    EXPECT_EQ(client_->get("/health-check").error, QNetworkReply::ConnectionRefusedError);
    // Stopped, it still keeps its ports: another server taking one would make the restart fail.
    for (const quint16 port : {httpPort, socketPort}) {
        // The port must be closed to a plain QTcpServer and to another FakeBackend alike.
        QTcpServer other;
        EXPECT_FALSE(other.listen(QHostAddress::LocalHost, port)) << port;
        FakeBackend second;
        EXPECT_FALSE(second.start(QHostAddress::LocalHost, port)) << port;
    }

    ASSERT_TRUE(backend_.start(QHostAddress::LocalHost, httpPort, socketPort));
    EXPECT_EQ(client_->get("/health-check").status, 200);
    EXPECT_EQ(backend_.socketPort(), socketPort);
}

TEST_F(FakeHttpServerTest, RouteParamsAndTheRequestRecord) {
    // Both parameters come back in the reply, so the values the handler saw can be checked from
    // the client side.
    backend_.on("GET", "/chats/{slug}/messages/{id}", [](const FakeHttpRequest& request) {
        return FakeHttpReply::json(
            200, QJsonObject{{"slug", request.param("slug")}, {"id", request.param("id")}});
    });
    QSignalSpy received(&backend_, &FakeBackend::requestReceived);

    // The encoded slash must not split the segment. Matched raw, "/chats/team%2Fa/messages/42" has
    // four segments like the route, and slug decodes to "team/a"; decoded first, it would have
    // five and match nothing.
    QNetworkRequest request =
        client_->request("/chats/team%2Fa/messages/42?page=2&q=hello%20world");
    request.setRawHeader("X-Api-Key", "key-1");
    request.setRawHeader("Authorization", "Bearer token-1");
    const HttpResult result = HttpTestClient::wait(client_->nam().get(request));

    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.json(), (QJsonObject{{"slug", "team/a"}, {"id", "42"}}));
    ASSERT_EQ(received.count(), 1);
    ASSERT_EQ(backend_.requests().size(), 1);
    const FakeHttpRequest& recorded = backend_.requests().first();
    EXPECT_EQ(recorded.method, "GET");
    // The record keeps the path twice: decoded in path, and as sent in rawPath.
    EXPECT_EQ(recorded.path, "/chats/team/a/messages/42");
    EXPECT_EQ(recorded.rawPath, "/chats/team%2Fa/messages/42");
    EXPECT_EQ(recorded.query.queryItemValue("page"), "2");
    EXPECT_EQ(recorded.query.queryItemValue("q", QUrl::FullyDecoded), "hello world");
    // Header names are looked up without regard to case, here in lower case and below in capitals.
    EXPECT_EQ(recorded.header("x-api-key"), "key-1");
    EXPECT_TRUE(recorded.hasHeader("AUTHORIZATION"));
    EXPECT_FALSE(recorded.hasHeader("X-Missing"));
    EXPECT_EQ(recorded.bearerToken(), "token-1");
    // requestsTo() takes the decoded path, and its method filter ignores case too.
    EXPECT_EQ(backend_.requestsTo("/chats/team/a/messages/42", "get").size(), 1);
    EXPECT_TRUE(backend_.requestsTo("/chats/team/a/messages/42", "POST").isEmpty());

    backend_.clearRequests();
    EXPECT_TRUE(backend_.requests().isEmpty());
}

TEST_F(FakeHttpServerTest, JsonAndFormBodiesAreReadable) {
    backend_.onJson("POST", "/items", 201, QJsonObject{{"ok", true}});

    const HttpResult json = client_->post("/items", R"({"name":"Ana","count":3,"none":null})");
    EXPECT_EQ(json.status, 201);
    EXPECT_EQ(json.json(), (QJsonObject{{"ok", true}}));
    const HttpResult form = client_->post("/items", "socket_id=1.2&channel_name=private-a%2Bb+c",
                                          "application/x-www-form-urlencoded");
    EXPECT_EQ(form.status, 201);

    const QList<FakeHttpRequest> requests = backend_.requestsTo("/items");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].jsonObject().value("name"), "Ana");
    // field() gives a JSON number as text. A null and a missing key both come back empty, so
    // field() cannot tell them apart.
    EXPECT_EQ(requests[0].field("count"), "3");
    EXPECT_EQ(requests[0].field("none"), "");
    EXPECT_EQ(requests[0].field("missing"), "");
    // A form body is not JSON, so json() is undefined, while field() still reads its pairs.
    EXPECT_TRUE(requests[1].json().isUndefined());
    EXPECT_EQ(requests[1].field("socket_id"), "1.2");
    // In form encoding a bare plus is a space and %2B a real plus, so "private-a%2Bb+c" reads
    // "private-a+b c". Turning pluses into spaces after percent-decoding would lose the real one.
    EXPECT_EQ(requests[1].field("channel_name"), "private-a+b c");
}

TEST_F(FakeHttpServerTest, MultipartBodyArrivesIntact) {
    backend_.onJson("POST", "/upload", 201, QJsonObject{{"id", 7}});
    // Every byte value, CRLFs and a fake delimiter, large enough to span many reads.
    QByteArray file;
    for (int i = 0; i < 2000; ++i) {
        file += char(i % 256);
        if (i % 97 == 0) {
            file += "\r\n--not-a-boundary\r\n";
        }
    }
    // 21 of the 2000 steps add the 20-byte delimiter, so one block is 2420 bytes and the 40 copies
    // make 96800.
    file = file.repeated(40);

    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart caption;
    caption.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="caption")");
    caption.setBody(QStringLiteral("héllo").toUtf8());
    QHttpPart attachment;
    attachment.setHeader(QNetworkRequest::ContentDispositionHeader,
                         R"(form-data; name="file"; filename="photo.bin")");
    attachment.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    attachment.setBody(file);
    multipart->append(caption);
    multipart->append(attachment);
    QNetworkReply* reply = client_->nam().post(client_->request("/upload"), multipart);
    // post() does not take ownership, and the multipart must live until the upload is over, so the
    // reply becomes its parent.
    multipart->setParent(reply);
    const HttpResult result = HttpTestClient::wait(reply);

    EXPECT_EQ(result.status, 201);
    ASSERT_EQ(backend_.requestsTo("/upload").size(), 1);
    const FakeHttpRequest request = backend_.requestsTo("/upload").first();
    // Equal sizes show that the recorded body holds as many bytes as the client announced.
    EXPECT_EQ(request.body.size(), request.header("content-length").toLongLong());
    EXPECT_TRUE(request.body.contains(file));
    const QList<FakeHttpPart> parts = request.multipartParts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].name, "caption");
    EXPECT_EQ(QString::fromUtf8(parts[0].body), QStringLiteral("héllo"));
    EXPECT_EQ(parts[1].name, "file");
    EXPECT_EQ(parts[1].fileName, "photo.bin");
    EXPECT_EQ(parts[1].contentType, "application/octet-stream");
    // The content must match to the byte: the CRLF before the real boundary belongs to the
    // delimiter, while those inside the file are data.
    EXPECT_TRUE(parts[1].body == file);
}

TEST_F(FakeHttpServerTest, UnmatchedRequestsGetTheNotFoundShape) {
    backend_.onJson("GET", "/chats/{slug}", 200, QJsonObject());
    const struct {
        QByteArray method;
        QString path;
    } cases[] = {
        {"GET", "/nothing-here"},    {"DELETE", "/chats/abc"}, // method differs
        {"GET", "/chats/abc/extra"},                           // more segments
        {"GET", "/chats/"},                                    // empty parameter
        {"POST", "/health-check"},                             // built-in route, other method
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method.toStdString() + " " + c.path.toStdString());
        // sendCustomRequest() takes the method as a value, so one call serves GET, DELETE and POST
        // cases.
        const HttpResult result = HttpTestClient::wait(
            client_->nam().sendCustomRequest(client_->request(c.path), c.method));
        EXPECT_EQ(result.status, 404);
        EXPECT_EQ(result.json(), (QJsonObject{{"message", "not found"}}));
    }
    // Requests that match no route are recorded as well: five cases, five entries.
    EXPECT_EQ(backend_.requests().size(), qsizetype(std::size(cases)));
}

TEST_F(FakeHttpServerTest, TheRouteRegisteredLastWins) {
    backend_.onJson("GET", "/me", 200, QJsonObject{{"v", 1}});
    // "*" matches every method. GET /me fits both routes and gets the later one's 2; POST /me fits
    // only this one.
    backend_.onJson("*", "/me", 200, QJsonObject{{"v", 2}});
    // The built-in health route gives way to a registered one in the same manner.
    backend_.onJson("GET", "/health-check", 503, QJsonObject{{"status", "down"}});

    EXPECT_EQ(client_->get("/me").json().value("v"), 2);
    EXPECT_EQ(client_->post("/me", "{}").json().value("v"), 2);
    EXPECT_EQ(client_->get("/health-check").status, 503);
}

TEST_F(FakeHttpServerTest, KeepAliveConnectionServesSequentialRequests) {
    backend_.onJson("GET", "/a", 200, QJsonObject());
    EXPECT_EQ(client_->get("/a").status, 200);
    EXPECT_EQ(client_->get("/a").status, 200);
    EXPECT_EQ(client_->get("/health-check").status, 200);
    // One open connection after three requests means that they did not each leave their own
    // behind.
    EXPECT_EQ(backend_.http().openConnectionCount(), 1);
}

// Chunked request bodies, 100-continue and pipelined requests answered in order, written
// byte for byte on a raw socket.
TEST_F(FakeHttpServerTest, RawConnectionParsesChunkedBodiesAndKeepsReplyOrder) {
    // Null until the handler has run, which the wait below relies on, and null again if the
    // responder is destroyed.
    QPointer<FakeHttpResponder> slow;
    backend_.onDeferred("GET", "/slow", [&](const FakeHttpRequest&, FakeHttpResponder* responder) {
        slow = responder;
    });
    backend_.on("POST", "/echo", [](const FakeHttpRequest& request) {
        return FakeHttpReply::bytes(200, "echo:" + request.body, "text/plain");
    });

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, backend_.httpPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == QTcpSocket::ConnectedState; }));
    // Both requests go out in one write, so the second is already there while the first is
    // unanswered. Chunk sizes are hexadecimal: 6 covers "hello," and E, 14, covers " chunked
    // world". The chunk extension and the trailer must not end up in the body.
    socket.write("GET /slow HTTP/1.1\r\nHost: x\r\n\r\n"
                 "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                 "Expect: 100-continue\r\n\r\n"
                 "6;ext=1\r\nhello,\r\n"
                 "E\r\n chunked world\r\n"
                 "0\r\nX-Trailer: t\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slow.isNull(); }));
    // The second request waits until the first is answered.
    EXPECT_EQ(backend_.requests().size(), 1);
    // Answering the first request lets the backend take up the second.
    slow->send(FakeHttpReply::text(200, "first"));

    QByteArray received;
    // The bytes may come in several pieces, so they are gathered until the end of the last reply
    // shows up.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        received += socket.readAll();
        return received.contains("echo:hello, chunked world");
    })) << received.toStdString();
    ASSERT_EQ(backend_.requestsTo("/echo").size(), 1);
    EXPECT_EQ(backend_.requestsTo("/echo").first().body, "hello, chunked world");
    // The blank line ties the match to the start of the first reply's body.
    const qsizetype first = received.indexOf("\r\n\r\nfirst");
    const qsizetype continued = received.indexOf("HTTP/1.1 100 Continue");
    const qsizetype echo = received.indexOf("echo:hello");
    EXPECT_GE(first, 0);
    // The interim 100 belongs to the second request. Sent before the first reply, it would read as
    // part of the answer to /slow.
    EXPECT_LT(first, continued);
    EXPECT_LT(continued, echo);
    EXPECT_EQ(socket.state(), QTcpSocket::ConnectedState);
}

TEST_F(FakeHttpServerTest, MalformedRequestLineGets400AndClose) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, backend_.httpPort());
    // The socket has already left the unconnected state, so write() queues the bytes until the
    // connection is up, and the wait below does not end before it has begun.
    socket.write("NONSENSE\r\n\r\n");
    QByteArray received;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        received += socket.readAll();
        return socket.state() == QTcpSocket::UnconnectedState;
    }));
    // Takes what arrived between the last read in the loop and the close.
    received += socket.readAll();
    EXPECT_TRUE(received.startsWith("HTTP/1.1 400")) << received.toStdString();
    // A bad connection must not affect the server's other clients.
    EXPECT_EQ(client_->get("/health-check").status, 200);
}

TEST_F(FakeHttpServerTest, DeferredReplyIsSentWhenTheTestAnswers) {
    QPointer<FakeHttpResponder> held;
    backend_.onDeferred("POST", "/later",
                        [&](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                            EXPECT_EQ(request.body, "{}");
                            held = responder;
                        });
    // Counts answers, not arrivals: the spy stays at 0 while the reply is held and reaches 1 after
    // send(). The signal's second argument is the status.
    QSignalSpy served(&backend_, &FakeBackend::requestServed);
    QNetworkReply* reply = client_->startPost("/later", "{}");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !held.isNull(); }));
    EXPECT_FALSE(reply->isFinished());
    // isOpen() tells that the held request can still be answered.
    EXPECT_TRUE(held->isOpen());
    EXPECT_EQ(served.count(), 0);
    held->send(FakeHttpReply::json(202, QJsonObject{{"queued", true}}));

    const HttpResult result = HttpTestClient::wait(reply);
    EXPECT_EQ(result.status, 202);
    EXPECT_EQ(result.json(), (QJsonObject{{"queued", true}}));
    ASSERT_EQ(served.count(), 1);
    EXPECT_EQ(served.first().at(1).toInt(), 202);
}

TEST_F(FakeHttpServerTest, StreamedServerSentEventsArriveBeforeTheEnd) {
    QPointer<FakeHttpResponder> stream;
    // The handler sends the headers and the first event, then returns with the stream open; the
    // test body writes the rest.
    backend_.onDeferred("POST", "/ai/ask", [&](const FakeHttpRequest&, FakeHttpResponder* r) {
        stream = r;
        r->beginEventStream();
        r->writeEvent(R"({"delta":"Hel"})");
    });
    QNetworkReply* reply = client_->startPost("/ai/ask", "{}");
    QByteArray body;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { body += reply->readAll(); });

    // A blank line ends an event, so this waits for one whole event, however the bytes are split.
    ASSERT_TRUE(QTest::qWaitFor([&] { return body.contains("\n\n"); }));
    EXPECT_EQ(body, "data: {\"delta\":\"Hel\"}\n\n");
    // The event is here while the reply is still running, which shows that it was not buffered
    // until the end.
    EXPECT_FALSE(reply->isFinished());
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), "text/event-stream");

    // A line break cannot stand inside a data field, so the text goes out as two data lines, after
    // the event name.
    stream->writeEvent("line one\nline two", "done");
    stream->end();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }));
    // Adds whatever the readyRead handler has not taken yet.
    body += reply->readAll();
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(body, "data: {\"delta\":\"Hel\"}\n\n"
                    "event: done\ndata: line one\ndata: line two\n\n");
    reply->deleteLater();
    // The connection stays usable after a streamed reply.
    EXPECT_EQ(client_->get("/health-check").status, 200);
}

TEST_F(FakeHttpServerTest, DelayedReplyArrivesLateOrRunsIntoTheClientTimeOut) {
    using namespace std::chrono_literals;
    backend_.on("GET", "/slow", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject{{"late", true}}).after(150ms);
    });
    // An hour is far beyond the client's limit of 100 ms, so only the time-out can end this
    // request.
    backend_.on("GET", "/never", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject()).after(1h);
    });

    const HttpResult late = client_->get("/slow");
    EXPECT_EQ(late.status, 200);
    EXPECT_EQ(late.json(), (QJsonObject{{"late", true}}));

    QNetworkRequest request = client_->request("/never");
    request.setTransferTimeout(100);
    const HttpResult timedOut = HttpTestClient::wait(client_->nam().get(request));
    EXPECT_TRUE(timedOut.finished);
    EXPECT_NE(timedOut.error, QNetworkReply::NoError);
    // Status 0 means that no response headers came, so the client gave up before any answer.
    EXPECT_EQ(timedOut.status, 0);
}

TEST_F(FakeHttpServerTest, AbortedReplyFailsTheRequest) {
    backend_.onDeferred("GET", "/drop",
                        [](const FakeHttpRequest&, FakeHttpResponder* r) { r->abort(); });
    const HttpResult result = client_->get("/drop");
    EXPECT_TRUE(result.finished);
    EXPECT_NE(result.error, QNetworkReply::NoError);
    // The request is on record, so the error comes from the dropped reply and not from a failed
    // connection.
    EXPECT_FALSE(backend_.requestsTo("/drop").isEmpty());
}

TEST_F(FakeHttpServerTest, HealthCheckAnswersUntilSwitchedOff) {
    const HttpResult on = client_->get("/health-check");
    EXPECT_EQ(on.status, 200);
    EXPECT_EQ(on.json(), (QJsonObject{{"status", "ok"}}));

    backend_.setHealthCheckEnabled(false);
    const HttpResult off = client_->get("/health-check");
    // Switched off, the route gives the same 404 body as an unknown path.
    EXPECT_EQ(off.status, 404);
    EXPECT_EQ(off.json(), (QJsonObject{{"message", "not found"}}));
}

TEST_F(FakeHttpServerTest, BroadcastAuthSignsChannelsForAuthorisedCallers) {
    // Only presence channels carry this user in their reply; private ones are signed without it.
    backend_.setPresenceUser(42, QJsonObject{{"name", "Ana"}});
    const QByteArray form = "application/x-www-form-urlencoded";
    const QByteArray json = "application/json";
    const struct {
        const char* name;
        bool enabled;
        bool bearerRequired;
        QString requiredToken;
        QByteArray bearer;
        QByteArray contentType;
        QByteArray body;
        // 403 covers a missing or wrong bearer and a channel that is neither private nor presence,
        // 422 a missing field, and 404 the switched-off route.
        int status;
    } cases[] = {
        {"no bearer",
         true,
         true,
         {},
         {},
         json,
         R"({"socket_id":"1.2","channel_name":"private-a"})",
         403},
        {"form body", true, true, {}, "t", form, "socket_id=1.2&channel_name=private-a", 200},
        {"json body",
         true,
         true,
         {},
         "t",
         json,
         R"({"socket_id":"1.2","channel_name":"private-a"})",
         200},
        {"presence",
         true,
         true,
         {},
         "t",
         json,
         R"({"socket_id":"1.2","channel_name":"presence-chat.x"})",
         200},
        {"other token", true, true, "good", "bad", form, "socket_id=1.2&channel_name=private-a",
         403},
        {"the token", true, true, "good", "good", form, "socket_id=1.2&channel_name=private-a",
         200},
        {"bearer optional", true, false, {}, {}, form, "socket_id=1.2&channel_name=private-a", 200},
        {"no channel", true, true, {}, "t", form, "socket_id=1.2", 422},
        {"public channel", true, true, {}, "t", form, "socket_id=1.2&channel_name=news", 403},
        {"switched off", false, true, {}, "t", form, "socket_id=1.2&channel_name=private-a", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one backend, so each sets both switches again and inherits nothing from
        // the case before.
        backend_.setBroadcastAuthEnabled(c.enabled);
        backend_.setBroadcastAuthBearer(c.bearerRequired, c.requiredToken);
        const HttpResult result = client_->post("/broadcast/auth", c.body, c.contentType, c.bearer);
        ASSERT_EQ(result.status, c.status);
        // Refused requests carry no signature, so there is nothing more to compare.
        if (c.status != 200) {
            continue;
        }
        const QJsonObject reply = result.json();
        // Taken from the record, as field() reads the channel from JSON and form bodies alike.
        const QString channel = backend_.http().requests().last().field("channel_name");
        const QString channelData = reply.value("channel_data").toString();
        EXPECT_EQ(reply.value("auth").toString(),
                  PusherAuth::token(backend_.appKey(), backend_.appSecret(), "1.2", channel,
                                    channelData));
        if (PusherAuth::isPresence(channel)) {
            // Compared as parsed JSON, so key order does not matter here, whereas the token above
            // covers the exact text.
            EXPECT_EQ(QJsonDocument::fromJson(channelData.toUtf8()).object(),
                      (QJsonObject{{"user_id", 42}, {"user_info", QJsonObject{{"name", "Ana"}}}}));
        } else {
            EXPECT_FALSE(reply.contains("channel_data"));
        }
    }
}

// Known answers from the Pusher protocol documentation.
TEST(PusherAuthTest, SignaturesMatchTheProtocolExamples) {
    // The part after the colon is the hex HMAC-SHA256 of "1234.1234:private-foobar", keyed with
    // the app secret.
    EXPECT_EQ(PusherAuth::token("278d425bdf160c739803", "7ada5a610fc98c20e325", "1234.1234",
                                "private-foobar"),
              "278d425bdf160c739803:"
              "58df8b0c36d6982b82c3ecf6b4662e34fe8c25bba48f5369f135bf843651c3a4");
    // For a presence channel the signed text goes on with a colon and the channel data as written,
    // so even one more space in the JSON would change the result.
    EXPECT_EQ(PusherAuth::token("278d425bdf160c739803", "7ada5a610fc98c20e325", "1234.1234",
                                "presence-foobar",
                                R"({"user_id":10,"user_info":{"name":"Mr. Channels"}})"),
              "278d425bdf160c739803:"
              "31935e7d86dba64c2a90aed31fdc61869f9b22ba9d8863bba239c03ca481bc80");
}

} // namespace
