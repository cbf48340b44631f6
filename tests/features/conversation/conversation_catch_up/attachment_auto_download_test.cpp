/*
 * Checks which attachments are downloaded without being asked for, from the single rule up to the
 * sync queue. An attachment passes several gates: its message must be live, of a file kind and
 * newer than a floor, the toggle for its kind must be on, the chat must allow it, and its id must
 * not have been offered before. The fixture replaces the download itself with a recorder, so the
 * tests read the outcome from the list of jobs. Settings go through a real preferences file in a
 * test directory, and time comes from a virtual clock that the tests advance.
 */
#include "features/attachment/data/repositories/data_storage_repository.h"
#include "features/conversation/data/services/attachment_auto_download_service.h"
#include "features/conversation/data/services/conversation_sync_queue.h"
#include "utils/shared_pref_utils.h"

#include "catch_up_fakes.h"
#include "dev_log_capture.h"
#include "test_dirs.h"

#include <gtest/gtest.h>

namespace {

// A free coroutine that takes the job by value, so the job lives in its frame. The lambdas that
// call it only pass on its task and are not coroutines themselves, so their captures are not
// needed once it has started.
QCoro::Task<bool> recordDownloadJob(QList<AttachmentDownloadJob>* sink, AttachmentDownloadJob job) {
    sink->append(job);
    co_return false; // downloads fail: an offered id must still not come back
}

// The default address has no extension, so the file name and the type decide the kind unless a
// case passes an address of its own.
Attachment downloadable(const QString& id, AttachmentType type, std::optional<QString> fileName,
                        const QString& url = QStringLiteral("https://files.test/blob")) {
    Attachment attachment;
    attachment.id = id;
    attachment.type = type;
    attachment.fileName = std::move(fileName);
    attachment.fileUrl = url;
    return attachment;
}

ChatMessageModel messageWith(const QString& id, const QDateTime& timestamp,
                             QList<Attachment> attachments, MessageType type = MessageType::file) {
    ChatMessageModel message;
    message.id = id;
    message.messageType = type;
    message.timestamp = timestamp;
    message.attachments = std::move(attachments);
    return message;
}

// Preference writes finish on a worker thread, so these run on the real event loop.
template <class T> auto awaitNow(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 20000);
    if (!result) {
        throw std::runtime_error("the task did not finish");
    }
    return std::move(*result);
}

// Builds the service on a real settings repository over an empty preferences file. gtest makes a
// new fixture for each test, so stored toggles, the device moment and the offered ids do not carry
// over.
class AutoDownloadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dirs.isValid());
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        auto loading = prefs->init();
        // The preferences have to be loaded before the repository reads them; the test for
        // unreadable settings leaves out just this step.
        runTask(std::move(loading), 20000);
        settings = std::make_shared<DataStorageRepository>(prefs, &time);
        service = std::make_shared<AttachmentAutoDownloadService>(
            [this](AttachmentDownloadJob job) { return recordDownloadJob(&jobs, std::move(job)); },
            settings);
    }

    // Writes under the repository's own keys, so the service gets the toggles by reading stored
    // settings and not by a shortcut.
    void setToggles(bool photos, bool videos, bool documents, bool audio) {
        runTask(prefs->saveBool(DataStorageRepository::photosKey, photos));
        runTask(prefs->saveBool(DataStorageRepository::videosKey, videos));
        runTask(prefs->saveBool(DataStorageRepository::documentsKey, documents));
        runTask(prefs->saveBool(DataStorageRepository::audioKey, audio));
    }
    // Keeps order and repeats, so an id that was offered twice would show up twice.
    QStringList offeredIds() const {
        QStringList ids;
        for (const AttachmentDownloadJob& job : jobs) {
            ids.append(job.attachmentId);
        }
        return ids;
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // service goes before jobs, which its callback writes to, and the repository before the clock
    // it points at.
    TestDirs dirs;
    VirtualTimeSource time;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<DataStorageRepository> settings;
    QList<AttachmentDownloadJob> jobs;
    std::shared_ptr<AttachmentAutoDownloadService> service;
};

// Tries each attachment against four settings with a single toggle on, and exactly one of them may
// let it through. An attachment that fell under two kinds, or under none, would fail here.
TEST_F(AutoDownloadFixture, EachToggleDecidesItsKindOfFile) {
    struct Case {
        const char* name;
        Attachment attachment;
        const char* toggle; // the one toggle that lets it through
    };
    // A known extension counts for more than the declared type, and its case does not matter:
    // "Voice.M4A" of type file is audio. Without one in the name, the address can supply it, and
    // then the type decides. An image without a photo extension goes with the documents, not the
    // photos.
    const QList<Case> cases = {
        {"capital M4A", downloadable("1", AttachmentType::file, "Voice.M4A"), "audio"},
        {"audio type without extension", downloadable("2", AttachmentType::audio, "voice"),
         "audio"},
        {"jpg", downloadable("3", AttachmentType::image, "photo.jpg"), "photos"},
        {"name without extension, mp4 address",
         downloadable("4", AttachmentType::file, "clip", "https://files.test/v/clip.mp4?x=1"),
         "videos"},
        {"video type without extension", downloadable("5", AttachmentType::video, std::nullopt),
         "videos"},
        {"image without a photo extension", downloadable("6", AttachmentType::image, "scan"),
         "documents"},
        {"pdf", downloadable("7", AttachmentType::file, "report.pdf"), "documents"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        for (const char* toggle : {"photos", "videos", "documents", "audio"}) {
            AutoDownloadSettings only;
            // qstrcmp compares the text; == on these pointers would compare addresses.
            only.photos = qstrcmp(toggle, "photos") == 0;
            only.videos = qstrcmp(toggle, "videos") == 0;
            only.documentsAndFiles = qstrcmp(toggle, "documents") == 0;
            only.audio = qstrcmp(toggle, "audio") == 0;
            EXPECT_EQ(AttachmentAutoDownloadService::toggleAllows(testCase.attachment, only),
                      qstrcmp(toggle, testCase.toggle) == 0)
                << toggle;
        }
    }
}

// The id decides what counts as the same attachment, not the name. It is remembered when it is
// offered, not when the download succeeds: the recorder reports a failure each time, and a1 still
// does not come back.
TEST_F(AutoDownloadFixture, AnAttachmentIsOfferedOnceAndPurgedOnesNever) {
    setToggles(true, true, true, true);
    Attachment purged = downloadable("gone", AttachmentType::file, "old.pdf");
    purged.isPurged = true;
    const QList<Attachment> batch = {
        downloadable("a1", AttachmentType::file, "Q3 report.final.pdf"), purged,
        downloadable("a1", AttachmentType::file, "dup.pdf")};
    awaitNow(service->downloadEligible(batch));
    // The batch already holds a1 twice, which covers repeats within one call; the second call
    // covers repeats between calls.
    awaitNow(service->downloadEligible(batch));
    EXPECT_EQ(offeredIds(), QStringList({"a1"}));
    EXPECT_FALSE(service->wasOffered("gone"));
    ASSERT_EQ(jobs.size(), 1);
    // The name is split at its last dot: "Q3 report.final.pdf" gives "Q3 report.final" and "pdf".
    // The name also shows that the first a1 was used and not the one called dup.pdf.
    EXPECT_EQ(jobs.front(), (AttachmentDownloadJob{.attachmentId = "a1",
                                                   .fileUrl = "https://files.test/blob",
                                                   .displayName = "Q3 report.final",
                                                   .extension = "pdf",
                                                   .kind = AttachmentDownloadKind::automatic}));
}

TEST_F(AutoDownloadFixture, WithEveryToggleOffNothingIsOffered) {
    DevLogCapture log;
    // Nothing stored: every toggle is off.
    awaitNow(service->downloadEligible({downloadable("1", AttachmentType::image, "a.png"),
                                        downloadable("2", AttachmentType::audio, "b.mp3"),
                                        downloadable("3", AttachmentType::file, "c.pdf")}));
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_TRUE(log.lines.contains("AttachmentAutoDownloadService: [AttachmentAutoDownload] every "
                                   "toggle OFF — 3 attachment(s) skipped"));
}

TEST_F(AutoDownloadFixture, UnreadableSettingsSkipTheBatch) {
    DevLogCapture log;
    // init() is not called on this one, so its settings cannot be read. The service has to log
    // that and skip the batch instead of throwing or falling back to some default.
    auto unloaded = std::make_shared<SharedPrefUtils>(dirs.filePath("other.json"));
    AttachmentAutoDownloadService broken(
        [this](AttachmentDownloadJob job) { return recordDownloadJob(&jobs, std::move(job)); },
        std::make_shared<DataStorageRepository>(unloaded, &time));
    awaitNow(broken.downloadEligible({downloadable("1", AttachmentType::file, "c.pdf")}));
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_TRUE(
        log.lines.filter("[AttachmentAutoDownload] settings unavailable — batch skipped").size() ==
        1);
    // Without settings there is no floor at all, which the caller can tell from a floor at some
    // moment.
    EXPECT_EQ(awaitNow(broken.catchUpFloor(MessageCursor{}, "s")), std::nullopt);
}

// Two filters in a row: rowsAboveFloor looks at the time, eligibleAttachments at the message. The
// floor itself is excluded, so "edge" drops out with "old". Deleted and self-deleting messages are
// left out too, and so is the text message, although it carries a PDF.
TEST_F(AutoDownloadFixture, OnlyLiveFileMessagesAboveTheFloorCount) {
    const QDateTime floor(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    ChatMessage deleted =
        messageWith("d", floor.addSecs(5), {downloadable("x1", AttachmentType::file, "a.pdf")});
    deleted.isDeleted = true;
    ChatMessage selfDeleting =
        messageWith("s", floor.addSecs(5), {downloadable("x2", AttachmentType::file, "a.pdf")});
    selfDeleting.autoDeleteSeconds = 30;
    const QList<ChatMessage> messages = {
        messageWith("old", floor.addSecs(-1), {downloadable("o", AttachmentType::file, "a.pdf")}),
        messageWith("edge", floor, {downloadable("e", AttachmentType::file, "a.pdf")}),
        deleted,
        selfDeleting,
        messageWith("text", floor.addSecs(5), {downloadable("t", AttachmentType::file, "a.pdf")},
                    MessageType::text),
        messageWith("img", floor.addSecs(6),
                    {downloadable("i1", AttachmentType::image, "a.png"),
                     downloadable("i2", AttachmentType::image, "b.png")},
                    MessageType::image),
        messageWith("voice", floor.addSecs(7), {downloadable("v", AttachmentType::audio, "v.ogg")},
                    MessageType::audio),
    };
    QStringList ids;
    for (const Attachment& attachment : AttachmentAutoDownloadService::eligibleAttachments(
             AttachmentAutoDownloadService::rowsAboveFloor(messages, floor))) {
        ids.append(attachment.id);
    }
    // Both files of the one image message come through, in message order.
    EXPECT_EQ(ids, QStringList({"i1", "i2", "v"}));
}

// The device moment is stored at first use and marks where automatic downloads begin on this
// device. A cursor can only raise the floor above it, never lower it, so old history is not
// downloaded.
TEST_F(AutoDownloadFixture, TheFloorIsTheLaterOfCursorAndDeviceMoment) {
    // The virtual clock moves only when the test advances it, so the stored moment can be compared
    // exactly.
    const QDateTime device = time.now();
    // First use stores the device moment; later uses read it back.
    EXPECT_EQ(awaitNow(service->catchUpStartedAt()), device);
    // An hour later the answer must still be the stored moment and not the current time.
    time.advance(3'600'000);
    EXPECT_EQ(awaitNow(service->catchUpStartedAt()), device);
    EXPECT_TRUE(prefs->getString(DataStorageRepository::catchUpFromKey).has_value());

    struct Case {
        const char* name;
        std::optional<MessageCursor> cursor;
        QDateTime floor;
    };
    // A cursor three days back gives the device moment, one 90 seconds ahead gives its own time.
    // Qt::ISODate writes no milliseconds, so that equality also needs a clock standing at a whole
    // second.
    const QList<Case> cases = {
        {"cursor before the device moment",
         MessageCursor{.updatedSince = device.addDays(-3).toString(Qt::ISODate)}, device},
        {"cursor after the device moment",
         MessageCursor{.updatedSince = device.addSecs(90).toString(Qt::ISODate)},
         device.addSecs(90)},
        {"unreadable cursor", MessageCursor{.updatedSince = "soon"}, device},
        {"no cursor", std::nullopt, device},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(awaitNow(service->catchUpFloor(testCase.cursor, "s")), testCase.floor);
    }

    // An unreadable stored moment is replaced by now.
    runTask(prefs->saveString(DataStorageRepository::catchUpFromKey, "garbage"));
    // The clock is an hour past device by now, so this equality shows that the moment was set anew
    // and not recovered from somewhere.
    EXPECT_EQ(awaitNow(settings->ensureAutoDownloadCatchUpFrom()), time.now());
}

// The whole path through the queue: it catches the conversation up, and the service then picks
// from the fetched page. The second round differs only in isDownloadAllowed, which must stop the
// offer.
TEST_F(AutoDownloadFixture, CaughtUpPagesOfferOnlyNewerAttachmentsTheChatAllows) {
    setToggles(false, false, true, false);
    const QDateTime device = time.now();
    awaitNow(service->catchUpStartedAt());

    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        jobs.clear();
        // Made before the queue and still alive when dispose() is called, since the queue and the
        // repository hold on to it by pointer or reference.
        VirtualTimeSource queueTime;
        auto repo = std::make_shared<ScriptedMessageRepository>(queueTime);
        // The cursor lies a day before the device moment, so the floor is the device moment. The
        // message from 60 seconds before it is newer than the cursor and still must not be
        // offered.
        repo->cursors.insert(
            "s", MessageCursor{.updatedSince = device.addDays(-1).toString(Qt::ISODate)});
        MessageSyncResponseModel page;
        // Both rounds share one service, which remembers offered ids. With equal ids the second
        // round would stay empty for that reason alone and prove nothing about the chat's
        // permission.
        const QString suffix = allowed ? "y" : "n";
        page.messages = {
            messageWith("before", device.addSecs(-60),
                        {downloadable("old" + suffix, AttachmentType::file, "a.pdf")}),
            messageWith("after", device.addSecs(60),
                        {downloadable("new" + suffix, AttachmentType::file, "b.pdf")}),
        };
        repo->syncPages["s"] = {BackgroundFetched<MessageSyncResponseModel>{page}};

        ConversationSyncQueue::Dependencies deps;
        deps.autoDownloadService = service;
        deps.catchUp = std::make_shared<CatchUpConversationUseCase>(repo);
        deps.hasOpenedNotifier = [](const QString&) { return false; };
        deps.isDownloadAllowed = [allowed](const QString&) { return allowed; };
        deps.isOnScreen = [](const QString&) { return false; };
        deps.time = &queueTime;
        // A fixed value instead of chance, so the queue's timing is the same on each run.
        deps.random = [](int) { return 0; };
        auto queue = ConversationSyncQueue::create(std::move(deps));
        Conversation conversation;
        conversation.slug = "s";
        conversation.unreadCount = 2;
        queue->enqueueAll({conversation});
        // The queue works on its own virtual clock, so nothing runs on time until it is advanced.
        queueTime.advance(2000);
        // The page is cached in both rounds: the permission decides about the download, not about
        // catching up.
        EXPECT_TRUE(repo->calls.contains("cache:s:2"));
        EXPECT_EQ(offeredIds(), allowed ? QStringList({"newy"}) : QStringList());
        queue->dispose();
    }
}

} // namespace
