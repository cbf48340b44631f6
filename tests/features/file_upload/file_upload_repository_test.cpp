/*
 * Drives the upload use case, the repository and the upload probe against a scripted HTTP backend
 * on virtual time, and checks the results, the requests sent and the log lines. Several tests go
 * through run(), which starts the use case and then fires the retry waits one by one until the
 * task ends; others call the repository or the probe directly. The fixture holds the state they
 * share: the scripted replies, the requests the backend has seen, and the draws and waits recorded
 * during retries. Loops that make several uploads clear the recorded requests first, so that a
 * count belongs to one upload.
 */
#include "api_harness.h"
#include "dev_log_capture.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "features/file_upload/data/repositories/file_upload_repository_impl.h"
#include "features/file_upload/data/tolvik/build_tolvik_uploader.h"
#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "tolvik_uploader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Joins a real repository and use case to a fake backend, clock and random draw. GoogleTest builds
// a new fixture for every test, so scripted replies and recorded waits never carry over from one
// test to the next; within one test they do, and a loop has to reset what it counts.
class FileUploadRepositoryTest : public ::testing::Test {
protected:
    // The QFile closes on return, which flushes the bytes before anything reads the path.
    // WriteOnly truncates, so calling this again with the same name replaces the file instead of
    // adding one.
    QString writeFile(const QString& name, const QByteArray& bytes = "content") {
        const QString path = dirs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A file of `size` bytes that takes no room on disk.
    QString sparseFile(const QString& name, qint64 size) {
        const QString path = dirs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }

    // Runs the use case, firing the retry waits on virtual time. Fails the test when a
    // timer other than a retry wait would have to fire.
    Result<UploadedFile> run(const QString& path, const QString& name,
                             std::optional<FileUploadType> type = std::nullopt,
                             std::optional<QJsonObject> payload = std::nullopt) {
        UploadFileUseCase::Params params;
        params.filePath = path;
        params.fileName = name;
        params.typeOverride = type;
        params.payload = std::move(payload);
        TaskResult<Result<UploadedFile>> result(useCase->call(std::move(params)));
        // A pass ends in one of three ways: the task is done, a retry wait is recorded and fired,
        // or nothing settles. The last one fails the test and leaves the loop, since advancing a
        // timer of another kind would hide the fault.
        for (;;) {
            // A retry wait is the only timer left once the failed attempt is over.
            const bool settled = spinUntil([&] {
                // 4000 ms is the longest retry wait these tests expect, 500 doubled three times. A
                // lone timer due later than that is not taken for a retry wait, and neither is one
                // of several pending timers.
                return result.isDone() ||
                       (h.time.pendingTimers() == 1 && h.time.nextDueInMs() <= 4000);
            });
            EXPECT_TRUE(settled);
            if (result.isDone() || !settled) {
                break;
            }
            // The wait must be read before the clock moves, because advancing fires this timer and
            // the next reading would belong to another one.
            waits.push_back(*h.time.nextDueInMs());
            h.time.advanceToNextTimer();
        }
        EXPECT_TRUE(result.isDone());
        return result.get();
    }

    // An attempt that gets past the local file check asks for a session first, so this number also
    // tells how many attempts reached the backend.
    int initRequests() const { return h.backend.requestsTo(UploadWiring::initPath).size(); }

    // Members are built in this order and destroyed in reverse. The wiring and the server take the
    // backend inside h, the repository takes the clock inside h and writes to draws, and the use
    // case takes the repository, so each must stay below what it uses.
    TestDirs dirs;
    ApiHarness h;
    UploadWiring wiring{h.backend};
    ScriptedUploadServer server{h.backend};
    std::vector<std::int64_t> draws; // the maxima asked of the random draw
    std::vector<std::int64_t> waits;
    std::shared_ptr<FileUploadRepositoryImpl> repository =
        std::make_shared<FileUploadRepositoryImpl>(buildTolvikUploader(h.time), h.time,
                                                   [this](std::int64_t max) {
                                                       // Returning the maximum makes the jitter
                                                       // predictable: the wait is half the step plus the
                                                       // draw, so the first retry asks for a draw up to 250
                                                       // and waits 250 + 250 = 500 ms.
                                                       draws.push_back(max);
                                                       return max;
                                                   });
    std::shared_ptr<UploadFileUseCase> useCase = std::make_shared<UploadFileUseCase>(repository);
};

} // namespace

// Five attempts have four gaps between them, so draws, waits and retry lines all come in fours.
// The fifth failure is not followed by a wait; it ends the upload with the connection message and
// one final "failed" line.
TEST_F(FileUploadRepositoryTest, ARefusedConnectionIsTriedFiveTimesWithGrowingWaits) {
    const QString path = writeFile("report.pdf");
    h.refuseConnections();
    DevLogCapture log;
    const Result<UploadedFile> result = run(path, "report.pdf");
    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.error(), "upload_connection_error");
    // The steps are 500, 1000, 2000 and 4000 ms. Half of each is fixed and the other half is
    // drawn, which is why the maxima asked for are half the waits below.
    EXPECT_EQ(draws, (std::vector<std::int64_t>{250, 500, 1000, 2000}));
    EXPECT_EQ(waits, (std::vector<std::int64_t>{500, 1000, 2000, 4000}));
    EXPECT_EQ(
        log.lines.filter("transient failure (status=0 reason=UploadFailedReason.unknown)").size(),
        4);
    EXPECT_EQ(log.lines.filter("tolvik_uploader.upload retry ").size(), 4);
    EXPECT_EQ(log.lines
                  .filter("FileUploadRepository: tolvik_uploader.upload retry 4/4: "
                          "name=report.pdf type=file")
                  .size(),
              1);
    EXPECT_EQ(log.lines
                  .filter("tolvik_uploader.upload failed: reason=UploadFailedReason.unknown "
                          "status=0 sentName=report.pdf sentType=file payload=null")
                  .size(),
              1);

    // The waits of the real draw stay inside their bands.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        // For attempt 3 the step is 500 << 2 = 2000, so half is 1000 and the wait must lie between
        // 1000 and 2000 ms, both ends included.
        const std::int64_t half = (500LL << (attempt - 1)) / 2;
        for (int i = 0; i < 20; ++i) {
            const std::int64_t drawn =
                FileUploadRepositoryImpl::retryWaitMs(attempt, [](std::int64_t max) {
                    // bounded() leaves out its upper limit, so one is added to let the draw reach
                    // max itself, as the fixture's fake draw does. The cast to quint64 picks the
                    // 64-bit overload.
                    return static_cast<std::int64_t>(
                        QRandomGenerator::global()->bounded(static_cast<quint64>(max) + 1));
                });
            EXPECT_GE(drawn, half);
            EXPECT_LE(drawn, 2 * half);
        }
    }
}

// The cases cover the two stages of an attempt: the session request and the upload itself. A case
// passes when the message is the expected one, a single session was asked for and no wait was
// recorded; together these show that the first failure was final.
TEST_F(FileUploadRepositoryTest, FailuresThatRetryingCannotMendEndAtOnce) {
    struct Case {
        const char* name;
        std::function<FakeHttpReply(int)> init;
        std::function<FakeHttpReply(int)> upload;
        QString message;
    };
    // The init step succeeds here, so the outcome of a case depends on its upload reply alone.
    const auto acceptedInit = [](int n) {
        return FakeHttpReply::json(200, ScriptedUploadServer::session(n));
    };
    // The session is complete except for the jwt, so the message has to name that very field.
    QJsonObject noJwt = ScriptedUploadServer::session(1);
    noJwt.remove("jwt");
    // Both blocked cases give the same message, whether the reason sits in failed_reason or in the
    // error of the upstream body. The expired token keeps its surrounding blanks, so server text
    // is passed on untrimmed.
    const Case cases[] = {
        {"extension blocked", acceptedInit,
         [](int) {
             return FakeHttpReply::json(
                 422, QJsonObject{{"failed_reason", "extension_blocked"}, {"message", "blocked"}});
         },
         "upload_file_type_blocked"},
        {"mime blocked upstream", acceptedInit,
         [](int) {
             return FakeHttpReply::json(
                 422, QJsonObject{{"upstream_body", QJsonObject{{"error", "mime_blocked"}}}});
         },
         "upload_file_type_blocked"},
        {"token expired keeps the server's words", acceptedInit,
         [](int) {
             return FakeHttpReply::json(401, QJsonObject{{"failed_reason", "token_expired"},
                                                         {"message", "  Token has expired. "}});
         },
         "  Token has expired. "},
        {"a 4xx upstream inside a 503", acceptedInit,
         [](int) {
             // The outer 503 alone would be retried; the upstream 413 makes the failure final. The
             // text is also taken from the upstream body: its message is blank and its
             // failed_reason is null, so both are passed over and error supplies
             // "payload_too_large" ahead of the outer message.
             return FakeHttpReply::json(
                 503, QJsonObject{{"upstream_status", 413},
                                  {"upstream_body", QJsonObject{{"message", " "},
                                                                {"failed_reason", QJsonValue::Null},
                                                                {"error", "payload_too_large"}}},
                                  {"message", "Service Unavailable"}});
         },
         "payload_too_large"},
        {"a malformed init", [noJwt](int) { return FakeHttpReply::json(200, noJwt); }, nullptr,
         R"(init response missing or invalid "jwt")"},
    };
    const QString path = writeFile("photo.png");
    for (const Case& c : cases) {
        // Requests and waits pile up over the life of the fixture, so without these resets the
        // second case would count two sessions.
        h.backend.clearRequests();
        waits.clear();
        server.initReply = c.init;
        server.uploadReply = [&c](int n, const FakeHttpRequest&) {
            // The malformed init has no upload script, and calling an empty std::function would
            // throw. The 500 stands in, and reaching it would show up as a wrong message.
            return c.upload ? c.upload(n) : FakeHttpReply::empty(500);
        };
        const Result<UploadedFile> result = run(path, "photo.png");
        ASSERT_TRUE(result.isFailure()) << c.name;
        EXPECT_EQ(result.error(), c.message) << c.name;
        EXPECT_EQ(initRequests(), 1) << c.name;
        EXPECT_TRUE(waits.empty()) << c.name;
    }

    // A 5xx without an upstream 4xx is retried, and a later success wins.
    h.backend.clearRequests();
    server.initReply = acceptedInit;
    // Counts uploads within this recovery only; the lambda holds it by reference, so it has to
    // outlive the run below.
    int attempts = 0;
    server.uploadReply = [&attempts](int, const FakeHttpRequest&) {
        return ++attempts == 1 ? FakeHttpReply::json(502, QJsonObject{{"error", "bad_gateway"}})
                               : FakeHttpReply::json(200, QJsonObject{{"upload_id", "up-ok"},
                                                                      {"status", "stored"}});
    };
    const Result<UploadedFile> recovered = run(path, "photo.png");
    ASSERT_TRUE(recovered.isSuccess());
    EXPECT_EQ(recovered.data()->id, "up-ok");
    EXPECT_EQ(initRequests(), 2) << "a new session for the second attempt";
    EXPECT_EQ(waits.size(), 1u);
}

// Calls the repository step by step, because run() leaves no gap between validation and upload in
// which to delete the file. Zero session requests show that the file is checked again before the
// backend is contacted.
TEST_F(FileUploadRepositoryTest, AFileThatVanishesAfterValidationIsMissingAndNotRetried) {
    const QString path = writeFile("notes.txt");
    auto validated = finish(repository->validateFile(path));
    ASSERT_TRUE(validated.get().isSuccess());
    ASSERT_TRUE(QFile::remove(path));
    auto uploaded =
        finish(repository->uploadFile("notes.txt", path, {}, std::nullopt, std::nullopt));
    ASSERT_TRUE(uploaded.isDone());
    EXPECT_EQ(uploaded.get().error(), "upload_file_missing");
    EXPECT_EQ(initRequests(), 0);
}

// The path that is both absent and of a refused type must report the absence, which pins the
// existence check ahead of the type check. The oversized files carry an allowed extension, so that
// size alone can refuse them.
TEST_F(FileUploadRepositoryTest, ValidationChecksExistenceTypeSizeInThatOrder) {
    struct Case {
        const char* name;
        QString path;
        std::optional<QString> failure;
    };
    const QString allowed = FileUploadRepositoryImpl::allowedExtensions().join(", ");
    // The count guards the list as a whole, while the checks at the end of the test pin its order,
    // which users see because the refusal message quotes it in full.
    ASSERT_EQ(FileUploadRepositoryImpl::allowedExtensions().size(), 75);
    // The limit is 200 * 1024 * 1024 = 209715200 bytes and is itself accepted. One byte more
    // rounds to one decimal as 200.0 MB, so that message shows the same figure twice. 1610612736
    // is 1.5 * 1024^3, hence "1.5 GB".
    const Case cases[] = {
        {"exactly 200 MiB", sparseFile("big.zip", 209715200), std::nullopt},
        {"one byte more", sparseFile("bigger.zip", 209715201),
         "File size (200.0 MB) exceeds maximum allowed size (200.0 MB)"},
        {"gigabytes", sparseFile("huge.zip", 1610612736),
         "File size (1.5 GB) exceeds maximum allowed size (200.0 MB)"},
        {"upper-case extension", writeFile("Report.PDF"), std::nullopt},
        {"no extension", writeFile("README"), "File type not allowed. Allowed types: " + allowed},
        {"last extension only", writeFile("archive.tar.gz"),
         "File type not allowed. Allowed types: " + allowed},
        {"known kind, not allowed", writeFile("song.aac"),
         "File type not allowed. Allowed types: " + allowed},
        {"missing", dirs.filePath("absent.pdf"),
         "File does not exist: " + dirs.filePath("absent.pdf")},
        {"missing and of a refused type", dirs.filePath("absent.exe"),
         "File does not exist: " + dirs.filePath("absent.exe")},
    };
    for (const Case& c : cases) {
        auto validated = finish(repository->validateFile(c.path), 20000);
        ASSERT_TRUE(validated.isDone()) << c.name;
        const Result<bool> result = validated.get();
        // A case without a failure text expects no error at all, so this one comparison covers
        // both accepted and refused files.
        EXPECT_EQ(result.error(), c.failure) << c.name;
    }
    EXPECT_TRUE(allowed.startsWith("pdf, xls, xlsx, doc, docx, psd, ai, jpg"));
    EXPECT_TRUE(allowed.endsWith("bat, ps1, cmd, vbs, wsf"));
}

// The size a picked file's metadata carries reads as every other size the app shows.
TEST_F(FileUploadRepositoryTest, MetadataWritesTheSizeAsEverySizeIsWritten) {
    // Units step by 1024. Below that the count is whole bytes without a decimal, and from 1024 on
    // there is one decimal: 1572864 / 1048576 = 1.5 MB.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 B"},       {29, "29 B"},        {1023, "1023 B"},
        {1024, "1.0 KB"}, {1572864, "1.5 MB"}, {1073741824, "1.0 GB"},
    };
    for (const auto& [bytes, expected] : cases) {
        const QString path = sparseFile(QStringLiteral("size-%1.txt").arg(bytes), bytes);
        auto metadata = finish(repository->getFileMetadata(path));
        ASSERT_TRUE(metadata.isDone()) << bytes;
        const QVariantMap* fields = metadata.get().data();
        ASSERT_NE(fields, nullptr) << bytes;
        // The exact byte count stays available beside the text, which loses precision through
        // rounding.
        EXPECT_EQ(fields->value(QStringLiteral("fileSize")).toLongLong(), bytes);
        EXPECT_EQ(fields->value(QStringLiteral("formattedSize")).toString(),
                  QString::fromLatin1(expected))
            << bytes;
    }
}

// Without an override, images and audio get their own wire type, while video and documents are
// sent as "file"; an override replaces that type. The kind in the result still follows the name,
// so the company profile logo stays an image.
TEST_F(FileUploadRepositoryTest, TheUploadTypeAndTheResultFollowTheNameAndTheSession) {
    struct Case {
        const char* name;
        std::optional<FileUploadType> type;
        const char* wire;
        FileType kind;
        const char* mime;
    };
    // The m4a row shows that kind and MIME type are looked up separately: the file counts as audio
    // although its MIME type falls back to the generic one. The MOV row shows that case in the
    // extension does not matter.
    const Case cases[] = {
        {"clip.MOV", std::nullopt, "file", FileType::video, "video/quicktime"},
        {"voice.m4a", std::nullopt, "audio", FileType::audio, "application/octet-stream"},
        {"photo.jpeg", std::nullopt, "image", FileType::image, "image/jpeg"},
        {"sheet.xlsx", std::nullopt, "file", FileType::document,
         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"logo.png", FileUploadType::companyProfile, "company_profile", FileType::image,
         "image/png"},
    };
    for (const Case& c : cases) {
        h.backend.clearRequests();
        const QString path = writeFile(QString::fromLatin1(c.name));
        const Result<UploadedFile> result = run(path, c.name, c.type);
        ASSERT_TRUE(result.isSuccess()) << c.name;
        EXPECT_EQ(h.backend.requestsTo(UploadWiring::initPath)
                      .first()
                      .jsonObject()
                      .value("type")
                      .toString(),
                  c.wire)
            << c.name;
        const UploadedFile file = *result.data();
        // clearRequests() empties the request list, whereas the id and the address below are
        // matched against the server's own counters, so they are not written as fixed numbers.
        EXPECT_EQ(file.id, QStringLiteral("up-%1").arg(server.uploads));
        EXPECT_EQ(file.filePath, path);
        EXPECT_EQ(file.fileName, c.name);
        EXPECT_EQ(file.type, c.kind) << c.name;
        EXPECT_EQ(file.mimeType, c.mime) << c.name;
        EXPECT_EQ(file.source, FileSource::file);
        EXPECT_EQ(file.uploadStatus, UploadStatus::completed);
        EXPECT_EQ(file.uploadProgress, 1.0);
        // The size is left unset in the result even though the file exists on disk.
        EXPECT_FALSE(file.fileSize);
        EXPECT_EQ(file.uploadUrl, ScriptedUploadServer::session(server.inits)["url"].toString());
        EXPECT_EQ(file.metadata, (QJsonObject{{"disk", "local"}, {"status", "stored"}}));
    }
}

// With url removed from the session, the result falls back to signed_url. The entity must keep
// that address whole, as the query is part of it, while log lines get it cut before the query.
TEST_F(FileUploadRepositoryTest, LogLinesNeverCarryTheSignedAddressQuery) {
    QJsonObject signedOnly = ScriptedUploadServer::session(1);
    signedOnly.remove("url");
    server.initReply = [signedOnly](int) { return FakeHttpReply::json(200, signedOnly); };
    auto probe = std::make_shared<TolvikUploadProbe>(useCase);
    DevLogCapture log;
    auto task = finish(probe->run(writeFile("logo.png"), FileUploadType::companyProfile));
    ASSERT_TRUE(task.isDone());
    const Result<UploadedFile> result = task.get();
    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(result.data()->uploadUrl, signedOnly["signed_url"].toString())
        << "the entity keeps the whole signed address";
    // The blank after the address is part of the check: a query left on it would stand in that
    // place and the filter would find nothing.
    EXPECT_EQ(log.lines
                  .filter("FileUploadRepository: tolvik_uploader.upload ok: id=up-1 "
                          "status=stored disk=local url=http://files.test/u/1.bin ")
                  .size(),
              1);
    EXPECT_EQ(log.lines
                  .filter("TolvikUploadProbe: TolvikUploadProbe: company_profile probe ok - "
                          "id=up-1 status=completed url=http://files.test/u/1.bin metadata=")
                  .size(),
              1);
    EXPECT_TRUE(log.lines.filter("signature").isEmpty()) << log.lines.join('\n').toStdString();

    // An error code without a message of its own is passed through as it is, both into the result
    // and into the probe's log line.
    server.uploadReply = [](int, const FakeHttpRequest&) {
        return FakeHttpReply::json(422, QJsonObject{{"error", "checksum_failed"}});
    };
    auto failed = finish(probe->run(writeFile("logo2.png"), FileUploadType::companyProfile));
    EXPECT_EQ(failed.get().error(), "checksum_failed");
    EXPECT_EQ(log.lines
                  .filter("TolvikUploadProbe: TolvikUploadProbe: company_profile probe "
                          "failed - checksum_failed")
                  .size(),
              1);
}

// The names hold path separators, parent steps or a control character. The upload must still read
// the file at path, send the name to the session request unchanged, and create nothing on disk
// from it.
TEST_F(FileUploadRepositoryTest, ADisplayNameIsOnlyTheMultipartFileName) {
    for (const QString& name : {QStringLiteral("../../etc/passwd.txt"), QStringLiteral("a/b.txt"),
                                QStringLiteral("bad\x01name.txt")}) {
        h.backend.clearRequests();
        const QString path = writeFile("plain.txt", "body");
        const Result<UploadedFile> result = run(path, name);
        ASSERT_TRUE(result.isSuccess()) << name.toStdString();
        const auto uploads = h.backend.requestsTo(UploadWiring::uploadPath);
        ASSERT_EQ(uploads.size(), 1);
        EXPECT_EQ(uploads.first().multipartParts().first().body, "body");
        EXPECT_EQ(h.backend.requestsTo(UploadWiring::initPath).first().jsonObject()["name"], name);
    }
    // Every pass overwrites the same plain.txt, so one file remains after three uploads.
    EXPECT_EQ(QDir(dirs.root()).entryList(QDir::Files).size(), 1) << "nothing written beside it";
}
