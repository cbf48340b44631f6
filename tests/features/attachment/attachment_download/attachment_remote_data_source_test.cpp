/*
 * Drives AttachmentRemoteDataSourceImpl against a fake HTTP server and checks the request sent,
 * the bytes left on disk, the progress calls and the log lines. A streamed download keeps two
 * files: the partial at the target path and a side file next to it that holds the ETag and the
 * total length on separate lines. Tests prepare those two files to stand for an earlier attempt,
 * start a download, then compare both files afterwards. Back-off waits run on the virtual clock in
 * api.time, so a test first spins until the expected wait is pending and then advances the clock
 * by hand.
 */
#include "base_repositories/api/cancel_token.h"
#include "features/attachment/data/datasources/attachment_remote_data_source_impl.h"
#include "features/attachment/data/datasources/download_content_range.h"
#include "result_data.h"

#include "api_harness.h"
#include "dev_log_capture.h"
#include "fake_http_responder.h"
#include "ranged_file_server.h"
#include "test_dirs.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Fills the array with a run of 23 characters that repeats, 'a' to 'w' for the default seed.
// Content written at a wrong offset then differs from the expected bytes unless the shift is a
// multiple of 23: byte 600 is 'c', since 600 % 23 is 2, while byte 0 is 'a'.
QByteArray patternBytes(int size, char seed = 'a') {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = char(seed + i % 23);
    }
    return bytes;
}

// Returns an empty array both for an empty file and for one that cannot be opened, so a comparison
// with non-empty content also proves that the file exists.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when the function returns, so the bytes are on disk before a download starts.
// A failed ASSERT leaves only this helper; the calling test records the failure and carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Gives each test its own folder, fake server and data source. source is built on *api.service and
// declared after api, so it is destroyed before the service it uses.
class StreamedDownload : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dirs.isValid());
        files.route(api.backend.http(), QStringLiteral("/files/doc.bin"));
        source = std::make_unique<AttachmentRemoteDataSourceImpl>(*api.service);
        target = dirs.filePath(QStringLiteral("doc.part"));
        // Here the side file is doc.part.etag. Tests write and read it by this path, so the suffix
        // must agree with the one the data source uses.
        side = target + QStringLiteral(".etag");
    }

    // Starts the download; progress calls are recorded.
    std::unique_ptr<TaskResult<Result<>>> start(std::shared_ptr<CancelToken> token = nullptr) {
        return std::make_unique<TaskResult<Result<>>>(source->downloadFileTo(
            std::move(token), url(),
            [this](std::int64_t stored, std::int64_t total) {
                // Both numbers are byte counts for the whole file, not for the current reply;
                // total is -1 when the length is unknown. The callback writes into the fixture,
                // which must therefore outlive the task.
                progress.append({stored, total});
            },
            target));
    }
    // Waits in real time but does not advance api.time, so it suits downloads that finish without
    // a back-off. Tests that expect a retry call start() and move the clock themselves.
    Result<> run() {
        auto result = start();
        // EXPECT is used because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(spinUntil([&] { return result->isDone(); }, 10000));
        return result->get();
    }
    QString url() const { return api.url(QStringLiteral("/files/doc.bin")); }

    TestDirs dirs;
    ApiHarness api;
    RangedFileServer files;
    std::unique_ptr<AttachmentRemoteDataSourceImpl> source;
    QString target;
    QString side;
    QList<std::pair<std::int64_t, std::int64_t>> progress;
};

TEST(DownloadContentRangeParse, ReadsTheFormsAServerSends) {
    struct Case {
        QByteArray header;
        bool parses;
        // With parses set to true, nullopt means that the header had "*" in this place. For rows
        // that must not parse, start and total are not compared.
        std::optional<std::int64_t> start;
        std::optional<std::int64_t> total;
    };
    const Case cases[] = {
        {"bytes 600-999/1000", true, 600, 1000},
        {"  bytes 0-0/1  ", true, 0, 1},
        {"bytes */1000", true, std::nullopt, 1000},
        {"bytes 600-999/*", true, 600, std::nullopt},
        {"bytes */*", true, std::nullopt, std::nullopt},
        {"Bytes 600-999/1000", false, {}, {}},
        {"bytes 600-/1000", false, {}, {}},
        {"bytes=600-999/1000", false, {}, {}},
        {"", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        const auto range = DownloadContentRange::parse(c.header);
        ASSERT_EQ(range.has_value(), c.parses);
        if (range) {
            EXPECT_EQ(range->start, c.start);
            EXPECT_EQ(range->total, c.total);
        }
    }
    // A default QByteArray is null, whereas the "" row above is empty but not null; both must be
    // turned down.
    EXPECT_FALSE(DownloadContentRange::parse(QByteArray()).has_value());
}

TEST_F(StreamedDownload, FirstDownloadWritesTheSideFileAndReportsEveryChunk) {
    const QByteArray content = patternBytes(700'000);
    files.setContent(QStringLiteral("/files/doc.bin"), content);

    ASSERT_TRUE(run().isSuccess());

    EXPECT_EQ(readAll(target), content);
    // The side file holds the ETag with its quotes, a newline and the total in decimal. A later
    // attempt needs both lines: the tag to ask for a resume, the total to work out the stored
    // fraction.
    EXPECT_EQ(readAll(side), files.etag(QStringLiteral("/files/doc.bin")) + "\n700000");
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), std::make_pair(std::int64_t(700'000), std::int64_t(700'000)));
    for (const auto& [stored, total] : progress) {
        EXPECT_EQ(total, 700'000);
    }
    ASSERT_EQ(files.served().size(), 1);
    // Nothing was stored beforehand, so the request must ask for the whole file.
    EXPECT_TRUE(files.served().first().range.isEmpty());
}

// What is on disk before the attempt, and what the server's file is, against the request
// sent and the file left behind.
TEST_F(StreamedDownload, ResumesOnlyFromAPartialWithAMatchingTag) {
    // The length of 1000 is also built into the table, the side files and the overlong case below,
    // so these have to change together.
    const QByteArray content = patternBytes(1000);
    struct Case {
        const char* name;
        int storedBytes; // a prefix of the content (or longer than it)
        const char* tag; // side-file tag: "match", "old", "" or nullptr for no side file
        QByteArray expectedRange;
        QList<int> statuses;
    };
    // The "match" and "old" rows send the same range; only the reply tells them apart, 206 to
    // append and 200 to start over. Without a usable tag no range is sent at all. A 416 ends the
    // download when the stored length equals the file's length, but at 1200 of 1000 bytes the
    // partial is wrong and a second request fetches the file whole.
    const Case cases[] = {
        {"matching tag resumes", 600, "match", "bytes=600-", {206}},
        {"changed file restarts", 600, "old", "bytes=600-", {200}},
        {"empty tag is ignored", 600, "", "", {200}},
        {"no side file is ignored", 600, nullptr, "", {200}},
        {"complete partial gets 416", 1000, "match", "bytes=1000-", {416}},
        {"longer partial is fetched again", 1200, "match", "bytes=1200-", {416, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.setContent(QStringLiteral("/files/doc.bin"), content);
        // The cases share one fixture, so requests and progress left by the previous case would
        // spoil the checks of the next.
        files.clearServed();
        progress.clear();
        QByteArray stored = content.left(c.storedBytes);
        // left() returns at most the 1000 bytes there are, so the 1200 case gets 200 further bytes
        // from another seed. For 600 the count is max(0, -400), which adds nothing.
        stored += patternBytes(qMax(0, c.storedBytes - 1000), 'Q');
        writeFile(target, stored);
        QFile::remove(side);
        if (c.tag) {
            const QByteArray tag = QByteArray(c.tag) == "match"
                                       ? files.etag(QStringLiteral("/files/doc.bin"))
                                   : QByteArray(c.tag) == "old" ? QByteArray("\"old\"")
                                                                : QByteArray();
            // For the empty tag this writes "\n1000": the side file exists and has a total, but
            // its first line is blank.
            writeFile(side, tag + "\n1000");
        }

        ASSERT_TRUE(run().isSuccess());

        EXPECT_EQ(readAll(target), content);
        QList<int> statuses;
        for (const auto& served : files.served()) {
            statuses.append(served.status);
        }
        EXPECT_EQ(statuses, c.statuses);
        // Looks at the first request only; in the overlong case the second one follows the 416.
        EXPECT_EQ(files.served().first().range, c.expectedRange);
        if (c.statuses.contains(200)) {
            // Rewritten from its start: progress restarts below the stored length.
            ASSERT_FALSE(progress.isEmpty());
            EXPECT_LE(progress.first().first, 1000);
            EXPECT_EQ(readAll(side), files.etag(QStringLiteral("/files/doc.bin")) + "\n1000");
        }
    }
}

TEST_F(StreamedDownload, ADroppedTransferResumesFromTheStoredLength) {
    const QByteArray content = patternBytes(500'000);
    files.setContent(QStringLiteral("/files/doc.bin"), content);
    files.dropAfter(QStringLiteral("/files/doc.bin"), 200'000, 2);
    DevLogCapture log;

    auto result = start();
    // Each break stored new bytes, so no back-off wait runs out of retries.
    for (int i = 0; i < 5 && !result->isDone(); ++i) {
        ASSERT_TRUE(
            spinUntil([&] { return result->isDone() || api.time.nextDueInMs() == 2000; }, 10000));
        if (!result->isDone()) {
            api.time.advance(2000);
        }
    }
    ASSERT_TRUE(spinUntil([&] { return result->isDone(); }, 10000));
    ASSERT_TRUE(result->get().isSuccess());

    EXPECT_EQ(readAll(target), content);
    // Qt may resend a request on its own when a kept-alive connection closes, so the
    // attempts are read from the log rather than from the server.
    const QStringList resumes = log.lines.filter(QStringLiteral("resume: offset="));
    ASSERT_GE(resumes.size(), 2);
    EXPECT_TRUE(resumes.first().contains(QStringLiteral("offset=0 status=200")));
    EXPECT_TRUE(resumes.last().contains(QStringLiteral("status=206")));
    EXPECT_TRUE(resumes.last().contains(QStringLiteral("append=true")));
    // Together with append=true this shows that the last attempt went on from stored bytes rather
    // than from the start.
    EXPECT_FALSE(resumes.last().contains(QStringLiteral("offset=0 ")));
    EXPECT_EQ(files.served().last().status, 206);
}

TEST_F(StreamedDownload, ThreeBreaksWithoutNewBytesThenAFourthFail) {
    const QByteArray content = patternBytes(1000);
    files.setContent(QStringLiteral("/files/doc.bin"), content);
    writeFile(target, content.left(300));
    writeFile(side, files.etag(QStringLiteral("/files/doc.bin")) + "\n1000");
    // A break after 0 bytes leaves the partial at 300, so no attempt makes headway and the retry
    // count is not reset.
    files.dropAfter(QStringLiteral("/files/doc.bin"), 0, 100);
    DevLogCapture log;

    auto result = start();
    // The wait grows by 2000 ms with each retry in a row. The 12 seconds pass on the virtual clock
    // only.
    const std::int64_t waits[] = {2000, 4000, 6000};
    for (std::int64_t wait : waits) {
        ASSERT_TRUE(spinUntil([&] { return api.time.nextDueInMs() == wait; }, 10000));
        api.time.advance(wait);
    }
    ASSERT_TRUE(spinUntil([&] { return result->isDone(); }, 10000));
    EXPECT_TRUE(result->get().isFailure());
    // One first attempt and three retries make four requests, each from offset 300. The fourth
    // break is not followed by another wait, which is why only three retry lines are logged.
    EXPECT_EQ(log.lines.filter(QStringLiteral("resume: offset=300 status=206")).size(), 4);
    EXPECT_EQ(log.lines.filter(QStringLiteral("Streamed download broke, retry")).size(), 3);
    // What was stored stays for a later resume.
    EXPECT_EQ(readAll(target), content.left(300));
}

TEST_F(StreamedDownload, ACancelDuringTheSecondBackOffEndsAtOnce) {
    files.setContent(QStringLiteral("/files/doc.bin"), patternBytes(1000));
    writeFile(target, patternBytes(1000).left(300));
    writeFile(side, files.etag(QStringLiteral("/files/doc.bin")) + "\n1000");
    files.dropAfter(QStringLiteral("/files/doc.bin"), 0, 100);
    auto token = std::make_shared<CancelToken>();
    DevLogCapture log;

    auto result = start(token);
    ASSERT_TRUE(spinUntil([&] { return api.time.nextDueInMs() == 2000; }, 10000));
    api.time.advance(2000);
    ASSERT_TRUE(spinUntil([&] { return api.time.nextDueInMs() == 4000; }, 10000));
    // Uses up 1000 of the 4000 ms, so the cancel arrives in the middle of the wait with 3000 ms
    // still to go.
    api.time.advance(1000);
    token->cancel();

    // Checked without spinning or advancing the clock: cancel() itself has to finish the task.
    ASSERT_TRUE(result->isDone());
    EXPECT_TRUE(result->get().isFailure());
    // The first attempt and the one after the 2000 ms wait; the cancelled wait must not lead to a
    // third.
    EXPECT_EQ(log.lines.filter(QStringLiteral("resume: offset=")).size(), 2);
}

TEST_F(StreamedDownload, RepliesThatAreNotTheFileAreNotRetried) {
    for (int status : {404, 500}) {
        SCOPED_TRACE(status);
        api.backend.onJson("GET", QStringLiteral("/files/missing.bin"), status,
                           QJsonObject{{"message", "no"}});
        // Starts the count afresh for each status, so the size check below covers one download.
        api.backend.clearRequests();
        auto result = std::make_unique<TaskResult<Result<>>>(source->downloadFileTo(
            nullptr, api.url(QStringLiteral("/files/missing.bin")), {}, target));
        // The clock is not advanced here, so a back-off would leave the task unfinished and this
        // wait would time out.
        ASSERT_TRUE(spinUntil([&] { return result->isDone(); }, 10000));
        EXPECT_TRUE(result->get().isFailure());
        EXPECT_EQ(api.backend.requestsTo(QStringLiteral("/files/missing.bin")).size(), 1);
    }
}

TEST_F(StreamedDownload, UnknownLengthsAcceptAnyFinalLength) {
    // A chunked reply without Content-Length, and a 206 whose complete length is "*".
    api.backend.onDeferred("GET", QStringLiteral("/files/chunked.bin"),
                           [](const FakeHttpRequest&, FakeHttpResponder* responder) {
                               // No Content-Length is given, so the client cannot know the total.
                               // This makes it report -1 and leave the second line of the side
                               // file blank.
                               responder->begin(200, {{"ETag", "\"c1\""}});
                               responder->write("hello ");
                               responder->write("world");
                               responder->end();
                           });
    auto chunked = std::make_unique<TaskResult<Result<>>>(source->downloadFileTo(
        nullptr, api.url(QStringLiteral("/files/chunked.bin")),
        [this](std::int64_t stored, std::int64_t total) {
            progress.append({stored, total});
        },
        target));
    ASSERT_TRUE(spinUntil([&] { return chunked->isDone(); }, 10000));
    ASSERT_TRUE(chunked->get().isSuccess());
    EXPECT_EQ(readAll(target), "hello world");
    EXPECT_EQ(readAll(side), "\"c1\"\n");
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().second, -1);

    api.backend.on("GET", QStringLiteral("/files/star.bin"), [](const FakeHttpRequest& request) {
        // "hello world" has 11 bytes. The partial belongs to the target path and not to the
        // address, so this download from another address resumes what the chunked one left.
        EXPECT_EQ(request.header("Range"), "bytes=11-");
        return FakeHttpReply::bytes(206, "!!!")
            .withHeader("Content-Range", "bytes 11-13/*")
            .withHeader("ETag", "\"c1\"");
    });
    auto star = std::make_unique<TaskResult<Result<>>>(
        source->downloadFileTo(nullptr, api.url(QStringLiteral("/files/star.bin")), {}, target));
    ASSERT_TRUE(spinUntil([&] { return star->isDone(); }, 10000));
    ASSERT_TRUE(star->get().isSuccess());
    // Three bytes appended to 11 give 14, which fits the range 11-13; the "*" leaves no total to
    // check the result against.
    EXPECT_EQ(readAll(target), "hello world!!!");
}

TEST_F(StreamedDownload, ARangeStartingElsewhereIsDiscardedAndFetchedWhole) {
    const QByteArray content = patternBytes(1000);
    int calls = 0;
    api.backend.on("GET", QStringLiteral("/files/odd.bin"), [&](const FakeHttpRequest& request) {
        ++calls;
        if (!request.header("Range").isEmpty()) {
            // The client asks for bytes from 600 and gets them from 100. Appending these 900 bytes
            // to the 600 stored would give a broken file of 1500.
            return FakeHttpReply::bytes(206, content.mid(100))
                .withHeader("Content-Range", "bytes 100-999/1000")
                .withHeader("ETag", "\"t\"");
        }
        return FakeHttpReply::bytes(200, content).withHeader("ETag", "\"t\"");
    });
    writeFile(target, content.left(600));
    writeFile(side, "\"t\"\n1000");

    auto result = std::make_unique<TaskResult<Result<>>>(
        source->downloadFileTo(nullptr, api.url(QStringLiteral("/files/odd.bin")), {}, target));
    ASSERT_TRUE(spinUntil([&] { return result->isDone() || api.time.nextDueInMs() == 2000; }));
    // The partial must be gone while the back-off is still pending. With nothing stored, the retry
    // sends no Range header and gets the whole file with a 200.
    EXPECT_FALSE(QFile::exists(target));
    api.time.advance(2000);
    ASSERT_TRUE(spinUntil([&] { return result->isDone(); }, 10000));
    ASSERT_TRUE(result->get().isSuccess());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(readAll(target), content);
}

TEST_F(StreamedDownload, TheStoredFractionFollowsTheSideFile) {
    struct Case {
        const char* name;
        int stored;
        QByteArray sideFile; // null: none
        // nullopt means that nothing is stored, while 0.0 means that bytes are stored but how far
        // they reach is unknown. A total of 500 below 600 stored bytes counts as unknown too and
        // does not give 1.2.
        std::optional<double> fraction;
    };
    const Case cases[] = {
        {"600 of 1000", 600, "\"t\"\n1000", 0.6},
        {"no second line", 600, "\"t\"", 0.0},
        {"total below stored", 600, "\"t\"\n500", 0.0},
        {"no side file", 600, QByteArray(), 0.0},
        {"nothing stored", 0, "\"t\"\n1000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target);
        QFile::remove(side);
        // For 0 no file is created, so that case covers a missing partial with a side file left
        // behind.
        if (c.stored > 0) {
            writeFile(target, patternBytes(c.stored));
        }
        if (!c.sideFile.isNull()) {
            writeFile(side, c.sideFile);
        }
        EXPECT_EQ(source->partialDownloadProgress(target), c.fraction);
        // Must also cope with a missing partial or a missing side file, as two of the cases have
        // only one of them.
        source->discardPartialDownload(target);
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_FALSE(QFile::exists(side));
    }
}

TEST_F(StreamedDownload, BytesInMemoryAndAddressesWithoutTheirSignatureInTheLog) {
    files.setContent(QStringLiteral("/files/doc.bin"), "picture");
    api.backend.on("GET", QStringLiteral("/files/empty.bin"),
                   [](const FakeHttpRequest&) { return FakeHttpReply::bytes(200, QByteArray()); });
    DevLogCapture log;

    auto bytes = runTask(source->downloadFileBytes(url() + QStringLiteral("?signature=s3cr3t")));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(dataCopy(*bytes), std::optional<QByteArray>("picture"));

    auto empty = runTask(source->downloadFileBytes(api.url(QStringLiteral("/files/empty.bin"))));
    ASSERT_TRUE(empty.has_value());
    // A body of zero bytes counts as an error here even though the status is 200.
    EXPECT_EQ(empty->error(), std::optional<QString>(QStringLiteral("Empty response body")));

    auto refused = runTask(source->downloadFileBytes(QStringLiteral("file:///etc/passwd")));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->isFailure());

    EXPECT_FALSE(log.lines.join('\n').contains(QStringLiteral("s3cr3t")));
    // Proves that the download was logged at all; otherwise the check above would pass on an empty
    // log.
    EXPECT_TRUE(log.lines.join('\n').contains(QStringLiteral("Downloading attachment bytes: ")));
}

} // namespace
