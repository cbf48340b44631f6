/*
 * Sends repository calls to a fake backend and checks both what arrived there and what the caller
 * got back. Network and file progress takes real time and is awaited with spinUntil, while
 * time-outs run on the harness's virtual clock. The order therefore matters: a test first waits
 * until a request or a piece of data has arrived, then advances the clock, or it would move time
 * under a timer that is not the one meant. The download tests share a 1000-byte body and judge
 * resuming by the files on disk as well as by the request headers.
 */
#include "api_harness.h"

#include "base_repositories/api/cancel_token.h"
#include "base_repositories/api/http_byte_stream.h"
#include "base_repositories/api/http_client.h"
#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// The byte at offset i is 'a' + i % 26, so offset 400 holds 'k' (400 % 26 = 10). A piece joined at
// a wrong offset shows up in a comparison unless the shift is a multiple of 26.
QByteArray fileBody() {
    QByteArray body;
    for (int i = 0; i < 1000; ++i) {
        body += char('a' + i % 26);
    }
    return body;
}

// A file route that honours "Range: bytes=N-" like a real server, with an entity tag.
FakeHttpReply rangedFile(const FakeHttpRequest& request, const QByteArray& content) {
    // A request without a range gets the whole file with status 200, which is the fresh download
    // case.
    const QByteArray range = request.header("Range");
    if (!range.startsWith("bytes=")) {
        return FakeHttpReply::bytes(200, content).withHeader("ETag", "\"v1\"");
    }
    // Takes the digits between the six characters of "bytes=" and the dash: in "bytes=400-" the
    // dash is at index 9, so three characters, "400", are read.
    const qint64 start = range.mid(6, range.indexOf('-') - 6).toLongLong();
    if (start >= content.size()) {
        return FakeHttpReply::empty(416).withHeader(
            "Content-Range", "bytes */" + QByteArray::number(content.size()));
    }
    // The last position is inclusive: from 400 on, the header reads "bytes 400-999/1000" and the
    // body has 600 bytes.
    return FakeHttpReply::bytes(206, content.mid(start))
        .withHeader("ETag", "\"v1\"")
        .withHeader("Content-Range", "bytes " + QByteArray::number(start) + '-' +
                                         QByteArray::number(content.size() - 1) + '/' +
                                         QByteArray::number(content.size()));
}

// Returns void because ASSERT_TRUE needs that. It leaves this helper alone, so after a failed open
// the calling test is marked failed but runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A missing file reads as empty, the same as an empty one; tests that care about the difference
// check QFile::exists.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(BaseApiRepoPost, TheReceiveTimeOutIs20SecondsUnlessTheCallerGivesAnother) {
    struct Case {
        std::optional<std::int64_t> given;
        std::int64_t effective;
    };
    for (const Case& c : {Case{std::nullopt, 20000}, Case{60000, 60000}}) {
        ApiHarness h;
        // The handler takes the request and leaves it unanswered, so the receive time-out is what
        // ends the call.
        h.backend.onDeferred("POST", QStringLiteral("/ai/answer"),
                             [](const FakeHttpRequest&, FakeHttpResponder*) {});
        TaskResult<HttpResponse> result(
            h.repo->post(QStringLiteral("/ai/answer"), QJsonObject{}, nullptr, c.given));
        ASSERT_TRUE(spinUntil([&] { return h.backend.requests().size() == 1; }));
        // Until the request is out, the pending timer is the connect one; advancing then would
        // test the wrong limit.
        ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, c.effective)) << c.effective;

        // Stops one millisecond short of the limit. The short real-time spin that follows gives a
        // time-out that fires too early the chance to show.
        h.time.advance(c.effective - 1);
        spinUntil([] { return false; }, 20);
        EXPECT_FALSE(result.isDone()) << c.effective;
        h.time.advance(1);
        ASSERT_TRUE(spinUntil([&] { return result.isDone(); })) << c.effective;
        EXPECT_EQ(requestErrorOf(result)->kind(), HttpErrorKind::ReceiveTimeout);
    }
}

TEST(BaseApiRepoPostStream, DeliversServerSentEventsAndGivesUpAfter30SecondsWithoutData) {
    ApiHarness h;
    // A QPointer turns null if the responder is destroyed, so the test does not hold a dangling
    // pointer between events.
    QPointer<FakeHttpResponder> responder;
    h.backend.onDeferred("POST", QStringLiteral("/message/ask"),
                         [&responder](const FakeHttpRequest&, FakeHttpResponder* r) {
                             responder = r;
                             r->beginEventStream();
                             r->writeEvent(R"({"id":7})", "meta");
                         });

    TaskResult<HttpResponse> opened(h.repo->postStream(QStringLiteral("/message/ask"), nullptr,
                                                       QJsonObject{{"question", "Hi?"}}));
    // The call completes once the response has begun; the body is still open and is read through
    // the stream afterwards.
    ASSERT_TRUE(spinUntil([&] { return opened.isDone(); }));
    ASSERT_FALSE(opened.hasFailed());
    std::shared_ptr<HttpByteStream> stream = opened.get().stream;
    ASSERT_TRUE(stream);
    const FakeHttpRequest& sent = h.backend.requests().first();
    EXPECT_EQ(sent.header("Accept"), "text/event-stream");
    EXPECT_EQ(sent.jsonObject().value("question").toString(), "Hi?");

    QByteArray received;
    // Chunks need not match event boundaries, so text is gathered until the marker turns up. Gives
    // false when a read takes too long, fails or meets the end of the stream.
    auto readUntil = [&](const QByteArray& marker) {
        while (!received.contains(marker)) {
            TaskResult<std::optional<QByteArray>> chunk(stream->next());
            // The order of these checks matters: get() rethrows the error of a failed task, so it
            // is reached only for one that is done and has not failed.
            if (!spinUntil([&] { return chunk.isDone(); }) || chunk.hasFailed() || !chunk.get()) {
                return false;
            }
            received += *chunk.get();
        }
        return true;
    };
    ASSERT_TRUE(readUntil("event: meta"));
    // An event stream has an idle limit of 30 seconds, longer than the 20 seconds of a plain post.
    ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, 30000));

    // Data within the idle window keeps the stream open.
    h.time.advance(29000);
    responder->writeEvent(R"({"text":"Hel"})", "delta");
    ASSERT_TRUE(readUntil("event: delta"));
    EXPECT_TRUE(received.contains(R"(data: {"text":"Hel"})"));
    // By now 58,000 virtual ms have passed since the first event, but just 29,000 since the last
    // one. The stream is still open because arriving data restarts the limit.
    h.time.advance(29000);
    EXPECT_FALSE(stream->isFinished());

    // The read is already waiting when the last 1000 ms bring the silence to 30,000, so the
    // time-out is reported through it.
    TaskResult<std::optional<QByteArray>> stalled(stream->next());
    h.time.advance(1000);
    ASSERT_TRUE(spinUntil([&] { return stalled.isDone(); }));
    const auto error = requestErrorOf(stalled);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), HttpErrorKind::ReceiveTimeout);
}

TEST(BaseApiRepoPostStream, TheStreamEndsWhenTheServerFinishes) {
    ApiHarness h;
    h.backend.onDeferred("POST", QStringLiteral("/llm/ask"),
                         [](const FakeHttpRequest&, FakeHttpResponder* r) {
                             r->beginEventStream();
                             r->writeEvent(R"({"text":"done"})", "done");
                             r->end();
                         });
    TaskResult<HttpResponse> opened(
        h.repo->postStream(QStringLiteral("/llm/ask"), std::make_shared<CancelToken>(), {}));
    ASSERT_TRUE(spinUntil([&] { return opened.isDone(); }));
    // Can finish only because the server closes the reply; the virtual clock is not advanced in
    // this test.
    TaskResult<QByteArray> all(opened.get().stream->readAll());
    ASSERT_TRUE(spinUntil([&] { return all.isDone(); }));
    ASSERT_FALSE(all.hasFailed());
    EXPECT_TRUE(all.get().contains("event: done"));
}

// A 416 has to reach the caller as a response, since it can mean that the part on disk is already
// complete. A 404 fails like an ordinary error.
TEST(BaseApiRepoDownloadStream, AcceptsPartialAndRangeNotSatisfiableButNotNotFound) {
    struct Case {
        int status;
        bool accepted;
    };
    ApiHarness h;
    for (const Case& c : {Case{200, true}, Case{206, true}, Case{416, true}, Case{404, false}}) {
        const QString path = QStringLiteral("/files/%1").arg(c.status);
        // The status is copied into the handler, which stays registered in the backend after this
        // turn of the loop has ended.
        h.backend.on("GET", path, [status = c.status](const FakeHttpRequest&) {
            return FakeHttpReply::bytes(status, "abc");
        });
        TaskResult<HttpResponse> result(
            h.repo->downloadStream(path, nullptr, {{"Range", "bytes=3-"}}));
        ASSERT_TRUE(spinUntil([&] { return result.isDone(); })) << c.status;
        EXPECT_EQ(result.hasFailed(), !c.accepted) << c.status;
        // The response can be read on success alone, as get() on the failed 404 task would throw.
        if (c.accepted) {
            EXPECT_EQ(result.get().statusCode, c.status);
        } else {
            EXPECT_EQ(requestErrorOf(result)->kind(), HttpErrorKind::BadResponse);
        }
        EXPECT_EQ(h.backend.requests().last().header("Range"), "bytes=3-");
    }
}

TEST(BaseApiRepoDownloadToFile, ResumesAPartWithRangeAndIfRangeAndAcceptsACompletePartOn416) {
    TestDirs dirs;
    ApiHarness h;
    const QByteArray content = fileBody();
    h.backend.on("GET", QStringLiteral("/files/sound.mp3"),
                 [content](const FakeHttpRequest& r) { return rangedFile(r, content); });
    const QString destination = dirs.filePath(QStringLiteral("sounds/sound.mp3"));
    // The part and its entity tag lie beside the destination, under the suffixes the repository
    // itself uses, so the test can plant them and look for them later.
    const QString part = destination + QLatin1String(BaseAPIRepo::partSuffix);
    const QString tag = destination + QLatin1String(BaseAPIRepo::entityTagSuffix);

    struct Case {
        const char* name;
        QByteArray partBefore; // empty: no part file
        QByteArray expectedRange;
        int expectedStatus;
    };
    const Case cases[] = {
        {"fresh download", {}, {}, 200},
        {"resume after 400 bytes", content.left(400), "bytes=400-", 206},
        {"part already complete", content, "bytes=1000-", 416},
    };
    for (const Case& c : cases) {
        // Removes the result of the case before, so that the content check proves this download
        // wrote the file.
        QFile::remove(destination);
        if (!c.partBefore.isEmpty()) {
            writeFile(part, c.partBefore);
            // The saved tag matches the one the server reports. The repository sends it as
            // If-Range, which asks for the rest only if the file is still the same.
            writeFile(tag, "\"v1\"");
        }
        TaskResult<HttpResponse> result =
            finish(h.repo->downloadToFile(QStringLiteral("/files/sound.mp3"), destination));
        ASSERT_TRUE(result.isDone()) << c.name;
        ASSERT_FALSE(result.hasFailed()) << c.name;
        EXPECT_EQ(result.get().statusCode, c.expectedStatus) << c.name;
        // For the fresh download the expected range is empty, which also matches a header that was
        // not sent.
        EXPECT_EQ(h.backend.requests().last().header("Range"), c.expectedRange) << c.name;
        if (!c.expectedRange.isEmpty()) {
            EXPECT_EQ(h.backend.requests().last().header("If-Range"), "\"v1\"") << c.name;
        }
        // Holds for all three paths: 1000 new bytes, 400 kept plus 600 fetched, or 1000 kept and
        // none fetched.
        EXPECT_EQ(readFile(destination), content) << c.name;
        // Part and tag must be gone after success, or the next download would resume from
        // leftovers.
        EXPECT_FALSE(QFile::exists(part)) << c.name;
        EXPECT_FALSE(QFile::exists(tag)) << c.name;
    }
}

TEST(BaseApiRepoDownloadToFile, AStalledDownloadKeepsItsPartForTheNextAttemptAndTheOldFile) {
    TestDirs dirs;
    ApiHarness h;
    const QByteArray content = fileBody();
    h.backend.onDeferred("GET", QStringLiteral("/files/big.bin"),
                         [content](const FakeHttpRequest&, FakeHttpResponder* r) {
                             // Sends the tag and the first 300 bytes, then goes silent without
                             // ending the reply.
                             r->begin(200, {{"ETag", "\"v2\""}});
                             r->write(content.left(300));
                         });
    const QString destination = dirs.filePath(QStringLiteral("big.bin"));
    const QString part = destination + QLatin1String(BaseAPIRepo::partSuffix);
    writeFile(destination, "previous version");

    TaskResult<HttpResponse> stalled(
        h.repo->downloadToFile(QStringLiteral("/files/big.bin"), destination));
    // Wait until the bytes are on disk before moving the clock; otherwise the time-out could
    // strike before there is a part to keep.
    ASSERT_TRUE(spinUntil([&] { return QFileInfo(part).size() == 300; }));
    h.time.advance(20000);
    ASSERT_TRUE(spinUntil([&] { return stalled.isDone(); }));
    EXPECT_EQ(requestErrorOf(stalled)->kind(), HttpErrorKind::ReceiveTimeout);
    // The old file is untouched, because new bytes go to the part file until the download is
    // complete.
    EXPECT_EQ(readFile(destination), "previous version");
    // The tag has to survive with the part, as the next attempt needs it for If-Range.
    EXPECT_EQ(readFile(destination + QLatin1String(BaseAPIRepo::entityTagSuffix)), "\"v2\"");

    // The next attempt asks only for the rest.
    h.backend.on("GET", QStringLiteral("/files/big.bin"),
                 [content](const FakeHttpRequest& r) { return rangedFile(r, content); });
    TaskResult<HttpResponse> resumed =
        finish(h.repo->downloadToFile(QStringLiteral("/files/big.bin"), destination));
    ASSERT_TRUE(resumed.isDone() && !resumed.hasFailed());
    EXPECT_EQ(h.backend.requests().last().header("Range"), "bytes=300-");
    // rangedFile looks at Range alone, so this checks that the saved tag is sent, not what happens
    // when it no longer matches.
    EXPECT_EQ(h.backend.requests().last().header("If-Range"), "\"v2\"");
    // 300 bytes kept from the stalled attempt and 700 from this one.
    EXPECT_EQ(readFile(destination), content);
}

// The gaps add up to 45,000 and 49,998 ms, both well over the 20,000 ms limit, yet no single gap
// reaches it. A limit on the whole download would fail both cases.
TEST(BaseApiRepoDownloadToFile, TheReceiveTimeOutCountsFromTheLastPieceOfTheBody) {
    const QByteArray content = fileBody();
    const struct {
        const char* name;
        // Virtual milliseconds of silence before each piece after the first.
        QList<qint64> gaps;
    } cases[] = {
        {"pieces well inside the limit, for longer than the limit in all", {15000, 15000, 15000}},
        {"a piece just before the limit runs out, counted from the one before",
         {10000, 19999, 19999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDirs dirs;
        ApiHarness h;
        QPointer<FakeHttpResponder> responder;
        h.backend.onDeferred("GET", QStringLiteral("/files/slow.bin"),
                             [&](const FakeHttpRequest&, FakeHttpResponder* r) {
                                 // Announces all 1000 bytes at the start, while the pieces
                                 // themselves are written later by the test.
                                 r->beginWithLength(200, content.size());
                                 responder = r;
                             });
        const QString destination = dirs.filePath(QStringLiteral("slow.bin"));
        const QString part = destination + QLatin1String(BaseAPIRepo::partSuffix);
        TaskResult<HttpResponse> download(
            h.repo->downloadToFile(QStringLiteral("/files/slow.bin"), destination));
        ASSERT_TRUE(spinUntil([&] { return responder != nullptr; }));
        // Three gaps separate four pieces, so a piece is 1000 / 4 = 250 bytes.
        const qsizetype piece = content.size() / (c.gaps.size() + 1);
        responder->write(content.left(piece));
        // The size of the part shows that the client has taken the piece in. Advancing before that
        // would count the gap from the piece before it.
        ASSERT_TRUE(spinUntil([&] { return QFileInfo(part).size() == piece; }));
        for (qsizetype i = 0; i < c.gaps.size(); ++i) {
            h.time.advance(c.gaps[i]);
            const bool last = i == c.gaps.size() - 1;
            // Offsets 250, 500 and 750 for the three pieces after the first.
            const qsizetype from = (i + 1) * piece;
            // The last piece takes all that is left, so no bytes are lost if the size does not
            // divide evenly.
            responder->write(last ? content.mid(from) : content.mid(from, piece));
            // The part is not checked after the last piece, because finishing the download removes
            // it.
            if (!last) {
                ASSERT_TRUE(spinUntil([&] { return QFileInfo(part).size() == from + piece; }));
            }
        }
        responder->end();
        ASSERT_TRUE(spinUntil([&] { return download.isDone(); }));
        ASSERT_FALSE(download.hasFailed()) << "no time-out while pieces keep coming";
        EXPECT_EQ(readFile(destination), content);
    }
}

TEST(BaseApiRepoDownloadBytes, KeepsTheBodyAsRawBytes) {
    ApiHarness h;
    // The length is given because the first byte is zero and would otherwise end the string at
    // once.
    const QByteArray binary("\x00\x01{\"not\":\"decoded\"}\xff", 21);
    h.backend.on("GET", QStringLiteral("/blob"),
                 [binary](const FakeHttpRequest&) { return FakeHttpReply::bytes(200, binary); });
    TaskResult<HttpResponse> result = finish(h.repo->downloadBytes(QStringLiteral("/blob")));
    ASSERT_TRUE(result.isDone() && !result.hasFailed());
    EXPECT_EQ(result.get().body, binary);
    // The decoded value stays null even though the bytes contain text that looks like JSON.
    EXPECT_TRUE(result.get().data.isNull());
}

TEST(BaseApiRepoUploadFile, SendsTheLastPathSegmentAsFileNameThenTheExtraFields) {
    TestDirs dirs;
    ApiHarness h;
    h.backend.on("POST", QStringLiteral("/call-sounds"), [](const FakeHttpRequest&) {
        return FakeHttpReply::json(201, QJsonObject{{"data", QJsonObject{{"id", 3}}}});
    });
    // A space in the folder and in the file name shows that just the last segment is sent, with
    // its space intact.
    const QString path = dirs.filePath(QStringLiteral("ring tones/My Ring.mp3"));
    writeFile(path, "ID3-audio-bytes");

    TaskResult<HttpResponse> result =
        finish(h.repo->uploadFile(path, {{"name", "Morning"}, {"type", "ringtone"}}));
    ASSERT_TRUE(result.isDone() && !result.hasFailed());

    const QList<FakeHttpPart> parts = h.backend.requests().last().multipartParts();
    // The file comes first, then the extra fields in the order they were given.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].name, "file");
    EXPECT_EQ(parts[0].fileName, "My Ring.mp3");
    EXPECT_EQ(parts[0].body, "ID3-audio-bytes");
    EXPECT_EQ(parts[1].name, "name");
    EXPECT_EQ(parts[1].body, "Morning");
    EXPECT_EQ(parts[2].name, "type");

    // An extra field named "file" takes the file's place.
    TaskResult<HttpResponse> replaced =
        finish(h.repo->uploadFile(path, {{"file", "existing-upload-7"}}));
    ASSERT_TRUE(replaced.isDone() && !replaced.hasFailed());
    const QList<FakeHttpPart> replacedParts = h.backend.requests().last().multipartParts();
    ASSERT_EQ(replacedParts.size(), 1);
    EXPECT_EQ(replacedParts[0].name, "file");
    // Without a file name the part is a plain form field, so the server gets the reference to an
    // earlier upload instead of new bytes.
    EXPECT_TRUE(replacedParts[0].fileName.isEmpty());
    EXPECT_EQ(replacedParts[0].body, "existing-upload-7");
}

TEST(BaseApiRepoGet, SendsQueryParametersFullyEncoded) {
    ApiHarness h;
    h.backend.on("GET", QStringLiteral("/search"),
                 [](const FakeHttpRequest&) { return FakeHttpReply::json(200, QJsonObject{}); });
    TaskResult<HttpResponse> result =
        finish(h.repo->get(QStringLiteral("/search"),
                           {{"q", "a+b&c=d ü"}, {"ids", QVariantList{1, 2}}, {"archived", false}}));
    ASSERT_TRUE(result.isDone() && !result.hasFailed());
    const QUrlQuery query = h.backend.requests().last().query;
    // Sent raw, '&' would end the value and '+' could be read as a space; the decoded value must
    // equal the text passed in.
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("a+b&c=d ü"));
    // A list becomes one repeated key per element, not a joined string.
    EXPECT_EQ(query.allQueryItemValues("ids"), (QStringList{"1", "2"}));
    // A false value is written out as a word rather than dropped.
    EXPECT_EQ(query.queryItemValue("archived"), "false");
}
