/*
 * Runs the attachment queue of one composer against a fake HTTP backend, from adding a file
 * through failure, retry, removal and disposal. The fixture subscribes to the queue's provider,
 * which keeps the queue alive between reads; each added file yields a task that the test holds and
 * polls until it is done. Replies come from a scripted server, or, where timing matters, from a
 * helper that parks each upload request until the test answers it by file name. Time is virtual
 * and moves when a test advances it. The last test works on a bare state value and checks the
 * lists derived from it.
 */
#include "api_harness.h"
#include "dev_log_capture.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "shared/data_directories.h"
#include "shared/env.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

const AttachmentUploadKey kChatInput{QStringLiteral("chat_input"), QStringLiteral("room-1")};

// The upload server answers only when the test says so, file by file.
class HeldUploads {
public:
    // The handler captures this, so the object has to outlive the upload requests of its test.
    // Requests are keyed by the file name of their first part, so names must differ within a test:
    // a second request under the same name would replace the first.
    explicit HeldUploads(FakeBackend& backend) {
        backend.onDeferred("POST", UploadWiring::uploadPath,
                           [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                               held_[request.multipartParts().value(0).fileName] = responder;
                           });
    }
    int count() const { return held_.size(); }
    bool holds(const QString& name) const { return held_.contains(name); }
    void accept(const QString& name, const QString& uploadId) {
        reply(name,
              FakeHttpReply::json(200, QJsonObject{{"upload_id", uploadId}, {"status", "stored"}}));
    }
    // take() drops the entry, so each parked request is answered once and count() falls with every
    // reply. QPointer becomes null if the responder is destroyed meanwhile, and the assertion then
    // reports it just like a name that was not held. A failed assertion leaves only this function;
    // the test goes on.
    void reply(const QString& name, const FakeHttpReply& reply) {
        const QPointer<FakeHttpResponder> responder = held_.take(name);
        ASSERT_TRUE(responder) << name.toStdString();
        responder->send(reply);
    }

private:
    QHash<QString, QPointer<FakeHttpResponder>> held_;
};

class AttachmentUploadQueueTest : public ::testing::Test {
protected:
    // Reads the provider on each call, so once a queue has been disposed of, this reaches its
    // successor. A reference kept across that point would be stale.
    AttachmentUploadNotifier& queue() {
        return h.container.read(attachmentUploadNotifierProvider(kChatInput));
    }
    const AttachmentUploadState& state() { return queue().state(); }

    // QFile closes and flushes when it goes out of scope, so the bytes are on disk before the
    // caller uses the path.
    QString writeFile(const QString& name) {
        const QString path = dirs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes of " + name.toUtf8());
        return path;
    }
    // Starts the upload right away; the caller keeps the task to learn when it ends. The size
    // given is a fixed 12, not measured from the written file.
    std::unique_ptr<TaskResult<void>> add(const QString& name) {
        return std::make_unique<TaskResult<void>>(queue().addFileAndUpload(
            name, writeFile(name), 12, FileSource::file, FileUploadType::conversation,
            QJsonObject{{"conversation_id", 7}}));
    }
    QString idOf(const QString& name) {
        for (const UploadedFile& file : state().files) {
            if (file.fileName == name) {
                return file.id;
            }
        }
        return {};
    }
    // A name that is not listed also reads as pending, so a check for pending would not prove that
    // the file is there.
    UploadStatus statusOf(const QString& name) {
        for (const UploadedFile& file : state().files) {
            if (file.fileName == name) {
                return file.uploadStatus;
            }
        }
        return UploadStatus::pending;
    }

    TestDirs dirs;
    ApiHarness h;
    UploadWiring wiring{h.backend};
    ScriptedUploadServer server{h.backend};
    // Declared last, so it is set up once the backend and its servers exist and is released before
    // them. The empty callback is enough: what counts is having a listener.
    ProviderSubscription watching =
        h.container.listen(attachmentUploadNotifierProvider(kChatInput), [] {});
};

} // namespace

TEST_F(AttachmentUploadQueueTest, UploadsRunSideBySideAndIdsFollowTheOrderAdded) {
    HeldUploads held(h.backend);
    auto a = add("a.pdf");
    auto b = add("b.png");
    auto c = add("c.txt");
    // Nothing has been answered yet, so a queue that sent one file at a time would stay at a count
    // of 1 and time out here.
    ASSERT_TRUE(spinUntil([&] { return held.count() == 3; })) << "three uploads at once";
    ASSERT_EQ(state().files.size(), 3);
    // Added in one millisecond of virtual time: the counter keeps the ids apart.
    EXPECT_TRUE(idOf("a.pdf").endsWith("_0"));
    EXPECT_TRUE(idOf("b.png").endsWith("_1"));
    EXPECT_TRUE(idOf("c.txt").endsWith("_2"));
    // Files already uploading count as pending too, as b.png shows on the next line.
    EXPECT_EQ(state().pendingFiles().size(), 3);
    EXPECT_EQ(statusOf("b.png"), UploadStatus::uploading);
    EXPECT_EQ(h.backend.requestsTo(UploadWiring::initPath).first().jsonObject()["payload"],
              (QJsonObject{{"conversation_id", 7}}));

    // The spotlight lock of a file still uploading shows once it completes.
    queue().toggleSpotlightLock(idOf("c.txt"));
    // An id outside the list is ignored, so the set below holds c.txt alone.
    queue().toggleSpotlightLock(QStringLiteral("not-listed"));
    EXPECT_EQ(state().lockedFileIds, QSet<QString>{idOf("c.txt")});
    // Locks are stored by local id, while this list gives server ids, and c.txt has none yet.
    EXPECT_TRUE(state().spotlightUploadIds().isEmpty());

    // b leaves while its upload runs; its late success is not recorded.
    const QString bId = idOf("b.png");
    // The id was saved beforehand because idOf() finds nothing once the file is gone.
    queue().removeFile(bId);
    // Replies arrive as c, b, a, the reverse of the order added. A list built in order of arrival
    // would read srv-c, srv-a and fail the check below.
    held.accept("c.txt", "srv-c");
    held.accept("b.png", "srv-b");
    held.accept("a.pdf", "srv-a");
    // The task of the removed file has to end as well, or whoever waits on it would hang.
    ASSERT_TRUE(spinUntil([&] { return a->isDone() && b->isDone() && c->isDone(); }));

    ASSERT_EQ(state().files.size(), 2);
    EXPECT_EQ(state().completedUploadIds(), (QStringList{"srv-a", "srv-c"}))
        << "the order added, not the order finished";
    EXPECT_EQ(state().spotlightUploadIds(), QStringList{"srv-c"});
    EXPECT_FALSE(state().uploadedIds.contains(bId));
    for (const UploadedFile& file : state().files) {
        EXPECT_EQ(file.uploadStatus, UploadStatus::completed);
        EXPECT_EQ(file.uploadProgress, 1.0);
        EXPECT_FALSE(file.id.startsWith("srv-")) << "a file keeps its local id";
        EXPECT_TRUE(file.metadata);
    }
}

TEST_F(AttachmentUploadQueueTest, FailuresAreSequencedRetriedAndSurviveClear) {
    server.uploadReply = [](int, const FakeHttpRequest&) {
        return FakeHttpReply::json(422, QJsonObject{{"failed_reason", "extension_blocked"}});
    };
    // Capture starts before the file is added, so the line logged on failure is not missed.
    DevLogCapture log;
    auto first = add("scan.pdf");
    ASSERT_TRUE(spinUntil([&] { return first->isDone(); }));
    const QString id = idOf("scan.pdf");
    EXPECT_EQ(statusOf("scan.pdf"), UploadStatus::failed);
    EXPECT_EQ(state().files.first().errorMessage, "upload_file_type_blocked");
    // The signal pairs the text with a running number, so a repeated failure with the same text
    // still compares as different: "Session ended" appears below first as 2, then as 3.
    EXPECT_EQ(state().lastFailure, (UploadFailureSignal{"upload_file_type_blocked", 1}));
    EXPECT_EQ(
        log.lines.filter("AttachmentUploadNotifier: failed scan.pdf: upload_file_type_blocked")
            .size(),
        1);

    // A retry goes out again with the composer's type and payload, and may succeed.
    server.uploadReply = [](int, const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject{{"upload_id", "srv-1"}, {"status", "stored"}});
    };
    auto retried = finish(queue().retryUpload(id, FileUploadType::conversation));
    ASSERT_TRUE(retried.isDone());
    EXPECT_EQ(statusOf("scan.pdf"), UploadStatus::completed);
    EXPECT_EQ(state().completedUploadIds(), QStringList{"srv-1"});
    EXPECT_EQ(h.backend.requestsTo(UploadWiring::initPath).last().jsonObject()["type"],
              "conversation");
    // Each upload attempt that goes out begins with an init request, so an unchanged count shows
    // that the retry was dropped.
    const int initsBefore = h.backend.requestsTo(UploadWiring::initPath).size();
    auto again = finish(queue().retryUpload(id));
    EXPECT_EQ(h.backend.requestsTo(UploadWiring::initPath).size(), initsBefore)
        << "a completed file is not retried";
    auto unknown = finish(queue().retryUpload(QStringLiteral("nope")));
    EXPECT_TRUE(unknown.isDone());

    // The failure counter outlives clear().
    server.uploadReply = [](int, const FakeHttpRequest&) {
        // This reply brings its own message, and that text is what the signal carries, unlike the
        // 422 above, whose reason was turned into a key.
        return FakeHttpReply::json(
            401, QJsonObject{{"failed_reason", "token_expired"}, {"message", "Session ended"}});
    };
    auto second = add("b.pdf");
    ASSERT_TRUE(spinUntil([&] { return second->isDone(); }));
    EXPECT_EQ(state().lastFailure, (UploadFailureSignal{"Session ended", 2}));
    // The state returns to its default, lastFailure included, so the 2 can no longer be read from
    // it. The next failure is still numbered 3, which means the count is kept outside the state.
    queue().clear();
    EXPECT_EQ(state(), AttachmentUploadState{});
    auto third = add("c.pdf");
    ASSERT_TRUE(spinUntil([&] { return third->isDone(); }));
    EXPECT_EQ(state().lastFailure, (UploadFailureSignal{"Session ended", 3}));
}

TEST_F(AttachmentUploadQueueTest, WithoutAnUploadAddressTheQueueStandsAndTheFileFails) {
    // The queue was built by the fixture's listener; a fresh one is built here too.
    Env::setOverrideForTesting(QStringLiteral("TOLVIK_UPLOAD_SERVER_URL"), QString());
    // A different key selects a separate queue, built here while the address is empty. Reading its
    // state shows that construction does not depend on the address.
    const AttachmentUploadKey other{QStringLiteral("llm_ask"), QStringLiteral("cfg")};
    ProviderSubscription second =
        h.container.listen(attachmentUploadNotifierProvider(other), [] {});
    EXPECT_TRUE(h.container.read(attachmentUploadNotifierProvider(other)).state().files.isEmpty());

    auto pending = add("notes.pdf");
    ASSERT_TRUE(spinUntil([&] { return pending->isDone(); }));
    EXPECT_EQ(statusOf("notes.pdf"), UploadStatus::failed);
    EXPECT_TRUE(state().files.first().errorMessage.value_or(QString()).contains(
        "TOLVIK_UPLOAD_SERVER_URL"));
    EXPECT_TRUE(state().lastFailure.has_value());
    // The failure comes before any network traffic: not even the init request was sent.
    EXPECT_TRUE(h.backend.requestsTo(UploadWiring::initPath).isEmpty());

    // Once the address is known, the retry reaches the server.
    Env::setOverrideForTesting(QStringLiteral("TOLVIK_UPLOAD_SERVER_URL"),
                               h.backend.httpBaseUrl() + QStringLiteral("/files"));
    // The failed file kept its entry and id in the queue, so it can be retried without being added
    // again.
    auto retried = finish(queue().retryUpload(idOf("notes.pdf"), FileUploadType::conversation));
    ASSERT_TRUE(retried.isDone());
    EXPECT_EQ(statusOf("notes.pdf"), UploadStatus::completed);
}

TEST_F(AttachmentUploadQueueTest, AQueueDisposedMidUploadWritesNothing) {
    HeldUploads held(h.backend);
    auto pending = add("late.pdf");
    ASSERT_TRUE(spinUntil([&] { return held.count() == 1; }));
    // With its only listener closed, the queue is disposed of once the virtual clock processes
    // what is due now. The reply must come after this step; sent earlier, it would reach a live
    // queue.
    watching.close();
    h.time.advance(0);
    held.accept("late.pdf", "srv-late");
    ASSERT_TRUE(spinUntil([&] { return pending->isDone(); }));
    // A new queue for the same composer starts empty.
    auto again = h.container.listen(attachmentUploadNotifierProvider(kChatInput), [] {});
    // state() now reads the queue held by the new listener. A listed late.pdf would mean that
    // something of the old one had carried over.
    EXPECT_TRUE(state().files.isEmpty());
}

TEST_F(AttachmentUploadQueueTest, StickersJoinAsImagesOrAreRefusedWithoutLeftovers) {
    QDir(dirs.root()).mkpath(QStringLiteral("assets/stickers"));
    QFile asset(dirs.filePath("assets/stickers/wave.png"));
    ASSERT_TRUE(asset.open(QIODevice::WriteOnly));
    // These 64 bytes are not a real picture. Only their number matters: it exceeds the limit of 10
    // in the first case, and the attached file still counts as an image.
    asset.write(QByteArray(64, 'x'));
    asset.close();
    qputenv("VELMORA_ASSETS_DIR", dirs.filePath("assets").toUtf8());
    // Lists the directory anew on each call, because refused files disappear from it with a delay.
    const auto stickerFiles = [] {
        return QDir(appTemporaryDirectory()).entryList({QStringLiteral("sticker_*")}, QDir::Files);
    };

    struct Case {
        const char* name;
        QString asset;
        int limit;
        qint64 maxSize;
        std::optional<StickerAttachRejection> reason;
    };
    // The order matters, since all cases share one queue. Two refusals leave it empty, the third
    // case adds one file, and the fourth then has 1 - 1 = 0 slots left under its limit of 1.
    const Case cases[] = {
        {"too large", "assets/stickers/wave.png", 5, 10, StickerAttachRejection::tooLarge},
        {"unreadable", "assets/stickers/none.png", 5, 0, StickerAttachRejection::unreadable},
        {"added", "assets/stickers/wave.png", 5, 0, std::nullopt},
        {"no slots", "assets/stickers/wave.png", 1, 0, StickerAttachRejection::noSlots},
    };
    for (const Case& c : cases) {
        // Each sticker file is named by its id and the millisecond it was made.
        h.time.advance(1);
        // The predicate returns true to refuse. A maximum below 1 stands for no limit: 10 refuses
        // 64 bytes, while 0 lets them through.
        const qint64 maxSize = c.maxSize;
        auto task = finish(queue().addStickerAndUpload(
            c.asset, QStringLiteral("wave"),
            [maxSize](qint64 size) { return maxSize >= 1 && maxSize < size; }, c.limit));
        ASSERT_TRUE(task.isDone()) << c.name;
        const std::optional<StickerRejection> rejection = task.get();
        // Reduced to the reason alone, so that an accepted sticker compares equal to nullopt.
        EXPECT_EQ(rejection ? std::optional(rejection->reason) : std::nullopt, c.reason) << c.name;
        if (rejection && c.reason != StickerAttachRejection::unreadable) {
            EXPECT_EQ(rejection->displayName, "wave.png") << c.name;
        }
    }
    ASSERT_EQ(state().files.size(), 1);
    EXPECT_EQ(state().files.first().type, FileType::image);
    EXPECT_EQ(state().files.first().source, FileSource::gallery);
    EXPECT_EQ(state().completedUploadIds().size(), 1);
    // Only the attached sticker's file stays; the refused ones are deleted in the background.
    EXPECT_TRUE(spinUntil([&] { return stickerFiles().size() == 1; }));
    // The variable belongs to the whole process, so later tests would otherwise inherit a
    // directory made for this one.
    qunsetenv("VELMORA_ASSETS_DIR");
}

TEST(AttachmentUploadState, DerivedLists) {
    AttachmentUploadState state;
    const auto file = [](const QString& id, FileType type, UploadStatus status) {
        UploadedFile f;
        f.id = id;
        f.type = type;
        f.uploadStatus = status;
        return f;
    };
    state.files = {file("1", FileType::image, UploadStatus::completed),
                   file("2", FileType::document, UploadStatus::failed),
                   file("3", FileType::image, UploadStatus::uploading),
                   file("4", FileType::video, UploadStatus::pending),
                   file("5", FileType::audio, UploadStatus::completed)};
    // File 2 has an upload id but failed, and file 5 completed without an id. Only file 1 meets
    // both conditions, so "s1" is the sole result, for the locked files 1 and 5 as well.
    state.uploadedIds = {{"1", "s1"}, {"2", "s2"}};
    state.lockedFileIds = {"1", "5"};
    EXPECT_TRUE(state.hasImage());
    EXPECT_TRUE(state.hasFile());
    EXPECT_EQ(state.imageFiles().size(), 2);
    EXPECT_EQ(state.failedFiles().size(), 1);
    // The uploading file 3 and the waiting file 4.
    EXPECT_EQ(state.pendingFiles().size(), 2);
    EXPECT_EQ(state.completedFiles().size(), 2);
    EXPECT_EQ(state.completedUploadIds(), QStringList{"s1"}) << "file 5 has no upload id";
    EXPECT_EQ(state.spotlightUploadIds(), QStringList{"s1"});
    // Every file takes a slot, failed ones included: 10 - 5 = 5.
    EXPECT_EQ(state.remainingSlotsFor(10), 5);
    // Seven more make 12, where plain subtraction would give -2; the result stops at 0. Ids run
    // from 10 to 16 and so stay clear of 1 to 5.
    for (int i = 0; i < 7; ++i) {
        state.files << file(QString::number(10 + i), FileType::other, UploadStatus::failed);
    }
    EXPECT_EQ(state.remainingSlotsFor(10), 0) << "12 files against a limit of 10";
}
