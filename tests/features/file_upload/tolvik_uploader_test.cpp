/*
 * Runs a TolvikUploader against a scripted HTTP backend and checks the two requests it makes: an
 * init call that returns a session with a token, then a multipart upload that carries that token.
 * The fixture points the app's settings at the backend, scripts both replies and builds the
 * uploader. Its upload helper drives the coroutine to the end and turns a thrown failure into a
 * value, so that a test can compare either outcome. Timeouts run on the harness's fake time, which
 * a test moves forward by hand. The last test needs no backend and checks the parsing and text
 * helpers directly.
 */
#include "api_harness.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "features/file_upload/data/tolvik/build_tolvik_uploader.h"
#include "shared/env.h"
#include "tolvik_uploader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so the server's counters start at 0 and replaced
// replies do not reach the next test.
class TolvikUploaderTest : public ::testing::Test {
protected:
    // QFile's destructor closes and flushes the file on return, so the bytes are on disk before
    // the uploader looks at the size. A failed open is reported here but does not stop the test.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dirs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The uploader's outcome: the result, or the exception it failed with.
    struct Outcome {
        // Exactly one of the two is set: the result when get() returns, the failure when it
        // throws.
        std::optional<UploadResult> result;
        std::optional<TolvikUploaderException> failure;
    };
    // Runs one upload to its end with the fixed type "image". Callbacks that capture a test's
    // locals by reference are fine here, because the call does not return while the upload is
    // still running normally.
    Outcome upload(const QString& path, const QString& name,
                   std::optional<QJsonObject> payload = std::nullopt,
                   TolvikUploader::SendProgress progress = {}) {
        auto task = uploader->upload(path, name, std::move(progress), std::move(payload),
                                     QStringLiteral("image"));
        auto done = finish(std::move(task));
        EXPECT_TRUE(done.isDone());
        Outcome outcome;
        try {
            // get() rethrows what the coroutine threw. An exception of another type is not caught
            // below and fails the test instead of passing as an upload failure.
            outcome.result = done.get();
        } catch (const TolvikUploaderException& error) {
            outcome.failure = error;
        }
        return outcome;
    }

    TestDirs dirs;
    ApiHarness h;
    UploadWiring wiring{h.backend};
    ScriptedUploadServer server{h.backend};
    // Members are built in the order they are declared and destroyed in reverse. The uploader has
    // to come last, so that the address, key, token and device overrides of the wiring are in
    // place when it is built and stay until it is gone.
    std::shared_ptr<TolvikUploader> uploader = buildTolvikUploader(h.time);
};

QByteArray header(const FakeHttpRequest& request, const char* name) {
    return request.header(QByteArrayView(name));
}

} // namespace

TEST_F(TolvikUploaderTest, InitCarriesTheSessionHeadersAndTheUploadOnlyItsToken) {
    struct Case {
        const char* name;
        bool signedIn;
        std::optional<QJsonObject> payload;
        QByteArray body;
    };
    // The signed-out case must stay last, since nothing in the loop signs in again. The bodies are
    // compared byte for byte, so spacing and key order count: "name" comes before "file_size",
    // which is not the sorted order QJsonObject keeps. The size of 11 is the length of
    // "jpeg-bytes!".
    const Case cases[] = {
        {"signed in, no payload", true, std::nullopt,
         R"({"name":"photo.JPG","type":"image","file_size":11})"},
        {"signed out, with payload", false, QJsonObject{{"conversation_id", 42}},
         R"({"name":"photo.JPG","type":"image","file_size":11,"payload":{"conversation_id":42}})"},
    };
    const QString path = writeFile(QStringLiteral("photo.JPG"), "jpeg-bytes!");
    for (const Case& c : cases) {
        // Forgets the requests of the case before; otherwise the second case would find two init
        // requests and fail the count of 1.
        h.backend.clearRequests();
        if (!c.signedIn) {
            wiring.signOut();
        }
        std::vector<std::pair<std::int64_t, std::int64_t>> progress;
        const Outcome outcome = upload(path, QStringLiteral("photo.JPG"), c.payload,
                                       [&progress](std::int64_t sent, std::int64_t total) {
                                           progress.emplace_back(sent, total);
                                       });
        ASSERT_TRUE(outcome.result) << c.name;

        const auto inits = h.backend.requestsTo(UploadWiring::initPath, "POST");
        ASSERT_EQ(inits.size(), 1) << c.name;
        const FakeHttpRequest& init = inits.first();
        EXPECT_EQ(init.body, c.body) << c.name;
        EXPECT_EQ(header(init, "Accept"), "application/json");
        EXPECT_EQ(header(init, "Content-Type"), "application/json");
        EXPECT_EQ(header(init, "X-API-KEY"), UploadWiring::apiKey);
        EXPECT_EQ(header(init, "X-DEVICE-ID"), UploadWiring::deviceId);
        // Signed out, the header has to be absent altogether; a "Bearer " with an empty token
        // would fail here.
        EXPECT_EQ(init.hasHeader("Authorization"), c.signedIn) << c.name;
        if (c.signedIn) {
            EXPECT_EQ(header(init, "Authorization"), QByteArray("Bearer ") + UploadWiring::token);
        }
        // None of the API client's interceptors ran: they would add X-VERSION.
        EXPECT_FALSE(init.hasHeader("X-VERSION")) << c.name;

        const auto uploads = h.backend.requestsTo(UploadWiring::uploadPath, "POST");
        ASSERT_EQ(uploads.size(), 1) << c.name;
        const FakeHttpRequest& sent = uploads.first();
        // The counters run on across the cases: the first upload carries "jwt-1", the second
        // "jwt-2". A token kept from the first session would therefore be noticed.
        const QByteArray expectedJwt = "Bearer jwt-" + QByteArray::number(server.inits);
        EXPECT_EQ(header(sent, "Authorization"), expectedJwt) << c.name;
        EXPECT_FALSE(sent.hasHeader("X-API-KEY")) << c.name;
        EXPECT_FALSE(sent.hasHeader("X-DEVICE-ID")) << c.name;
        EXPECT_FALSE(sent.hasHeader("X-VERSION")) << c.name;
        const QList<FakeHttpPart> parts = sent.multipartParts();
        ASSERT_EQ(parts.size(), 1) << c.name;
        EXPECT_EQ(parts[0].name, "file");
        EXPECT_EQ(parts[0].fileName, "photo.JPG");
        // The type follows from the suffix without regard to case, while the file name above keeps
        // its capital "JPG".
        EXPECT_EQ(parts[0].contentType, "image/jpeg");
        EXPECT_EQ(parts[0].body, "jpeg-bytes!");

        // Has to be an ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(progress.empty()) << c.name;
        EXPECT_EQ(progress.back().first, progress.back().second) << "the last report is complete";
        const QJsonObject session = ScriptedUploadServer::session(server.inits);
        // The upload reply holds just the id and the status. The disk, both addresses and the 900
        // match the session from the init reply, so the result joins the two replies.
        EXPECT_EQ(*outcome.result,
                  (UploadResult{QStringLiteral("up-%1").arg(server.uploads), "stored", "local",
                                session["url"].toString(), session["signed_url"].toString(), 900}));
    }
}

TEST_F(TolvikUploaderTest, FailuresAreClassifiedWithTheirStatusMessageAndBody) {
    using Reply = std::function<FakeHttpReply()>;
    struct Case {
        const char* name;
        Reply init;   // null: the scripted session
        Reply upload; // null: the scripted acceptance
        UploadFailedReason reason;
        int status;
        QString message;
        bool hasBody;
        int uploadRequests;
    };
    // The returned function holds copies of the status and the body, since it is called later,
    // when the row's turn comes.
    const auto json = [](int status, const QJsonValue& body) {
        return [status, body] { return FakeHttpReply::json(status, body); };
    };
    // These three sessions each have one fault and are otherwise complete, so the message must
    // name exactly the key that was changed.
    QJsonObject noJwt = ScriptedUploadServer::session(1);
    noJwt.remove("jwt");
    QJsonObject numericJwt = ScriptedUploadServer::session(1);
    numericJwt["jwt"] = 7;
    QJsonObject numericId = ScriptedUploadServer::session(1);
    numericId["upload_id"] = 7;
    // A row's first reply function answers the init and the second the upload. Failures in the
    // init expect 0 upload requests, because the upload must not start without a valid session. A
    // body is expected just where the reply was a JSON object; plain text, a list and an empty
    // reply leave it unset. A faulty session reports status 0, whereas an empty init reply and a
    // malformed upload reply keep their 200.
    const Case cases[] = {
        {"init not JSON",
         [] { return FakeHttpReply::text(200, "<html>"); },
         {},
         UploadFailedReason::malformedResponse,
         0,
         R"(init response missing or invalid "upload_id")",
         false,
         0},
        {"init a list",
         json(200, QJsonArray{1}),
         {},
         UploadFailedReason::malformedResponse,
         0,
         R"(init response missing or invalid "upload_id")",
         false,
         0},
        {"init empty",
         [] { return FakeHttpReply::empty(200); },
         {},
         UploadFailedReason::malformedResponse,
         200,
         "empty /api/uploads/init response",
         false,
         0},
        {"init without jwt",
         json(200, noJwt),
         {},
         UploadFailedReason::malformedResponse,
         0,
         R"(init response missing or invalid "jwt")",
         true,
         0},
        {"init jwt a number",
         json(200, numericJwt),
         {},
         UploadFailedReason::malformedResponse,
         0,
         R"(init response missing or invalid "jwt")",
         true,
         0},
        {"init upload_id a number",
         json(200, numericId),
         {},
         UploadFailedReason::malformedResponse,
         0,
         R"(init response missing or invalid "upload_id")",
         true,
         0},
        {"init refused",
         json(401, QJsonObject{{"failed_reason", "jti_consumed"}}),
         {},
         UploadFailedReason::jtiConsumed,
         401,
         "The server answered with status 401",
         true,
         0},
        {"upload id a number",
         {},
         json(200, QJsonObject{{"upload_id", 9}, {"status", "stored"}}),
         UploadFailedReason::malformedResponse,
         200,
         "malformed /upload response",
         true,
         1},
        {"token expired",
         {},
         json(401, QJsonObject{{"failed_reason", "token_expired"}, {"message", "expired"}}),
         UploadFailedReason::tokenExpired,
         401,
         "The server answered with status 401",
         true,
         1},
        {"error only",
         {},
         json(401, QJsonObject{{"error", "jwt_malformed"}}),
         UploadFailedReason::jwtMalformed,
         401,
         "The server answered with status 401",
         true,
         1},
        {"null reason beside error",
         {},
         json(422, QJsonObject{{"failed_reason", QJsonValue::Null}, {"error", "size_mismatch"}}),
         UploadFailedReason::sizeMismatch,
         422,
         "The server answered with status 422",
         true,
         1},
        {"codes compare exactly",
         {},
         json(422, QJsonObject{{"failed_reason", "Size_Mismatch"}}),
         UploadFailedReason::unknown,
         422,
         "The server answered with status 422",
         true,
         1},
        {"body not an object",
         {},
         [] { return FakeHttpReply::text(500, "oops"); },
         UploadFailedReason::unknown,
         500,
         "The server answered with status 500",
         false,
         1},
    };
    const QString path = writeFile(QStringLiteral("a.png"), "png");
    for (const Case& c : cases) {
        h.backend.clearRequests();
        // Both replies are set again for every row, so none is left over from the row before. The
        // captured row lives in the table, which outlasts the loop.
        server.initReply = [&c](int n) {
            return c.init ? c.init() : FakeHttpReply::json(200, ScriptedUploadServer::session(n));
        };
        server.uploadReply = [&c](int n, const FakeHttpRequest&) {
            return c.upload
                       ? c.upload()
                       : FakeHttpReply::json(200, QJsonObject{{"upload_id", QString::number(n)},
                                                              {"status", "stored"}});
        };
        const Outcome outcome = upload(path, QStringLiteral("a.png"));
        // Stops the test when the upload succeeded, as the next line would read an empty optional.
        ASSERT_TRUE(outcome.failure) << c.name;
        const TolvikUploaderException& error = *outcome.failure;
        EXPECT_EQ(error.reason(), c.reason) << c.name << ": " << error.what();
        EXPECT_EQ(error.statusCode(), c.status) << c.name;
        EXPECT_EQ(error.message(), c.message) << c.name;
        EXPECT_EQ(error.body().has_value(), c.hasBody) << c.name;
        // The path alone is matched here, so a request with another method would be counted too.
        EXPECT_EQ(h.backend.requestsTo(UploadWiring::uploadPath).size(), c.uploadRequests)
            << c.name;
    }
}

TEST_F(TolvikUploaderTest, LocalFaultsAndDroppedConnections) {
    // No file: nothing is sent.
    const Outcome missing = upload(dirs.filePath("gone.png"), QStringLiteral("gone.png"));
    ASSERT_TRUE(missing.failure);
    EXPECT_EQ(missing.failure->reason(), UploadFailedReason::fileUnreadable);
    EXPECT_EQ(missing.failure->statusCode(), 0);
    // The beginning of the message is compared, up to the colon; the detail after it is left open.
    EXPECT_TRUE(missing.failure->message().startsWith(
        QStringLiteral("could not read the size of ") + dirs.filePath("gone.png") + ": "));
    EXPECT_FALSE(missing.failure->body());
    EXPECT_TRUE(h.backend.requests().isEmpty());

    // The upload server drops the connection: no reply, no status.
    h.backend.onDeferred(
        "POST", UploadWiring::uploadPath,
        [](const FakeHttpRequest&, FakeHttpResponder* responder) { responder->abort(); });
    // The init is still answered by the scripted server, so the failure comes from the second
    // request.
    const Outcome dropped = upload(writeFile("b.pdf", "%PDF"), QStringLiteral("b.pdf"));
    ASSERT_TRUE(dropped.failure);
    EXPECT_EQ(dropped.failure->reason(), UploadFailedReason::unknown);
    EXPECT_EQ(dropped.failure->statusCode(), 0);
    EXPECT_FALSE(dropped.failure->body());
}

TEST_F(TolvikUploaderTest, AnUploadThatStallsEndsAfterTheUploadTimeout) {
    // An upload server that takes the connection and never reads the body.
    QTcpServer stalling;
    ASSERT_TRUE(stalling.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    QObject::connect(&stalling, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = stalling.nextPendingConnection()) {
            // Both limits are needed: Qt may hold one byte and the system is asked for a small
            // receive buffer. The sender then soon finds no more room and its progress stops.
            socket->setReadBufferSize(1);
            socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
            held << socket;
        }
    });
    // The port is known only after listen(), so the override cannot be set earlier. The uploader
    // is built anew afterwards to work with this address. The API address is unchanged, so the
    // init still reaches the fake backend, and the wiring's destructor removes this override with
    // the others.
    Env::setOverrideForTesting(QStringLiteral("TOLVIK_UPLOAD_SERVER_URL"),
                               QStringLiteral("http://127.0.0.1:%1").arg(stalling.serverPort()));
    uploader = buildTolvikUploader(h.time);
    const QString path = dirs.filePath("big.zip");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Gives the file its length of 67108864 bytes without writing them from memory. It has to
        // be far larger than the socket buffers, or the whole body would fit into them and the
        // sending would not stall.
        ASSERT_TRUE(file.resize(64 * 1024 * 1024));
    }
    std::int64_t lastSent = 0;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    // Started without the fixture's helper, which would wait for the end, while this test has to
    // act in the middle of the upload. The locals captured by reference are declared earlier and
    // so outlive the task.
    TaskResult<UploadResult> result(uploader->upload(
        path, QStringLiteral("big.zip"),
        [&](std::int64_t sent, std::int64_t) {
            lastSent = sent;
            sinceProgress.restart();
        },
        std::nullopt, QStringLiteral("file")));
    // Sending stops once the socket buffers are full; then only the idle limit is left.
    ASSERT_TRUE(spinUntil([&] { return lastSent > 0 && sinceProgress.elapsed() > 300; }, 20000));
    ASSERT_FALSE(result.isDone());
    // Fake time has not moved since the last progress, so the full limit is still ahead. Advancing
    // by exactly that much makes it fire.
    ASSERT_EQ(h.time.nextDueInMs(), 300000) << "the upload's send limit, not the init's 10 s";
    h.time.advance(300000);
    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    try {
        result.get();
        // Reached only if get() returns a result; a failure jumps to the handler.
        FAIL() << "the stalled upload succeeded";
    } catch (const TolvikUploaderException& error) {
        EXPECT_EQ(error.reason(), UploadFailedReason::unknown);
        EXPECT_EQ(error.statusCode(), 0);
        EXPECT_EQ(error.message(),
                  "No data could be sent for 300000 ms and the request was aborted");
    }
    // Deleted before the server goes out of scope. If an ASSERT returns earlier, the server
    // deletes them, as they are its children.
    qDeleteAll(held);
}

TEST(TolvikUploaderParts, MimeGuessSessionAndTextForms) {
    // None of these files exists, so the guess rests on the path's text alone. Capital suffixes
    // count like small ones; an unknown suffix or none gives no type instead of a default.
    const std::pair<const char*, std::optional<QByteArray>> mimes[] = {
        {"/x/photo.JPG", "image/jpeg"}, {"/x/a.jpeg", "image/jpeg"},
        {"/x/a.png", "image/png"},      {"/x/a.webp", "image/webp"},
        {"/x/a.gif", "image/gif"},      {"/x/a.PDF", "application/pdf"},
        {"/x/scan.tiff", std::nullopt}, {"/x/README", std::nullopt},
    };
    for (const auto& [path, mime] : mimes) {
        EXPECT_EQ(TolvikUploader::guessMime(QString::fromLatin1(path)), mime) << path;
    }

    // Optional keys that are missing or of the wrong kind become empty values and do not make the
    // session fail, unlike "upload_id" and "jwt".
    QJsonObject bare = ScriptedUploadServer::session(3);
    bare.remove("url");
    bare.remove("signed_url");
    bare["signed_url_expires_in"] = "900";
    bare["expires_at"] = "soon";
    const UploadSession session = UploadSession::fromJson(bare);
    EXPECT_EQ(session.jwt, "jwt-3");
    EXPECT_FALSE(session.url);
    EXPECT_FALSE(session.signedUrl);
    EXPECT_FALSE(session.signedUrlExpiresIn) << "a text is no integer";
    EXPECT_FALSE(session.expiresAt) << "unparsable";
    // The counterpart to the check above: a well-formed time is read, so the empty value for
    // "soon" is not simply what every input gives.
    EXPECT_TRUE(UploadSession::fromJson(ScriptedUploadServer::session(1)).expiresAt);

    // The required keys are tested in order: the first one missing is named.
    try {
        UploadSession::fromJson(QJsonObject{{"jwt", 1}});
        FAIL() << "parsed";
    } catch (const TolvikUploaderException& error) {
        EXPECT_EQ(
            error.toString(),
            R"(TolvikUploaderException(malformedResponse, 0): init response missing or invalid "upload_id")");
    }
    EXPECT_EQ(toString(UploadFailedReason::tokenExpired), "UploadFailedReason.tokenExpired");
    // With no body there is no code to read, and the reason falls back to unknown.
    EXPECT_EQ(parseFailedReason(std::nullopt), UploadFailedReason::unknown);
    EXPECT_EQ(parseFailedReason(QJsonObject{{"failed_reason", 5}, {"error", "hmac_invalid"}}),
              UploadFailedReason::unknown)
        << "a failed_reason that is present but not text is not replaced by error";
}
