/*
 * Exercises an attachment download queue against a fake HTTP backend, from the naming of its
 * partial files to abandoning everything at once. A test starts jobs with enqueue, pumps with
 * spinUntil until their results settle, then compares the queue's state, the partial files on disk
 * and the recorded paths of finished downloads. Held URLs keep a request open until release names
 * it, and throttled content leaves time to pause in mid-transfer. In that state, active covers
 * running, waiting and paused jobs, while pendingOutcomes keeps what the user has yet to be told
 * until it is acknowledged. Leftover files, or a missing temporary folder, are arranged before
 * makeQueue is called.
 */
#include "download_queue_fixture.h"

#include "dev_log_capture.h"

namespace {

constexpr auto manual = AttachmentDownloadKind::manual;
constexpr auto automatic = AttachmentDownloadKind::automatic;

// Fills the bytes with the digits 0 to 9 over and over, so byte 23 is '3'. Unlike a constant fill,
// this lets a content comparison notice a resumed file joined at a wrong offset, unless the shift
// is a multiple of ten.
QByteArray filler(int size) {
    // The buffer starts with undefined content, so the loop has to set every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = char('0' + i % 10);
    }
    return bytes;
}

// ASSERT_TRUE returns from this helper only; after a failed open the calling test carries on. The
// file is closed when the helper returns, so the bytes are on disk before setModified touches the
// same path.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Has to come after writeBytes for the same path, because writing sets the modification time anew.
// ReadWrite without Truncate keeps the content, and setFileTime needs the file to be open.
void setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

TEST(PartialFileNames, EncodeEveryIdIntoOneNameInsideTheFolder) {
    const QString longId(300, QLatin1Char('x'));
    struct Case {
        QString id;
        std::optional<QString> name;
    };
    // Bytes other than letters, digits, '-' and '_' become %XX of their UTF-8 form, so "ü" gives
    // two escapes. Escaping '.' and '/' leaves no way to climb out of the folder, and escaping '%'
    // itself keeps the id "%2F" apart from the id "/". An empty id, or one whose name would grow
    // too long, gets no name at all.
    const Case cases[] = {
        {QStringLiteral("abc-12_Z"), QStringLiteral("abc-12_Z.part")},
        {QStringLiteral("../x"), QStringLiteral("%2E%2E%2Fx.part")},
        {QStringLiteral("a/b"), QStringLiteral("a%2Fb.part")},
        {QStringLiteral("%2F"), QStringLiteral("%252F.part")},
        {QStringLiteral("ü ~"), QStringLiteral("%C3%BC%20%7E.part")},
        {QString(), std::nullopt},
        {longId, std::nullopt},
        // 245 bytes of name and ".part.etag" fill the 255 bytes exactly.
        {QString(245, QLatin1Char('y')), QString(245, QLatin1Char('y')) + ".part"},
        {QString(246, QLatin1Char('y')), std::nullopt},
    };
    for (const Case& c : cases) {
        // Cut to 20 characters so that the very long ids don't flood a failure message.
        SCOPED_TRACE(c.id.left(20).toStdString());
        const std::optional<QString> name = AttachmentDownloadQueueImpl::partialFileName(c.id);
        EXPECT_EQ(name, c.name);
        if (name) {
            EXPECT_FALSE(name->contains(QLatin1Char('/')));
            // Decoding must give back the exact id, since after a restart the file name is what
            // ties a partial to its attachment.
            EXPECT_EQ(AttachmentDownloadQueueImpl::attachmentIdOfPartial(*name), c.id);
        }
    }
    // Names the queue did not make are not taken for downloads.
    EXPECT_EQ(AttachmentDownloadQueueImpl::attachmentIdOfPartial(QStringLiteral("a.b.part")),
              std::nullopt);
    // The tag file stored beside a partial must not be taken for a second download.
    EXPECT_EQ(AttachmentDownloadQueueImpl::attachmentIdOfPartial(QStringLiteral("ab.part.etag")),
              std::nullopt);
}

// The three automatic jobs start first only because the workers are free when they arrive. From
// then on each freed worker takes a manual job before a4, although a4 was queued before m1 and m2.
TEST_F(DownloadQueueFixture, ManualRequestsRunFirstThreeAtATime) {
    makeQueue();
    auto a1 = enqueue("a1", heldUrl("a1"), automatic);
    auto a2 = enqueue("a2", heldUrl("a2"), automatic);
    auto a3 = enqueue("a3", heldUrl("a3"), automatic);
    auto a4 = enqueue("a4", heldUrl("a4"), automatic);
    auto m1 = enqueue("m1", heldUrl("m1"), manual);
    auto m2 = enqueue("m2", heldUrl("m2"), manual);
    ASSERT_TRUE(spinUntil([&] { return held.size() == 3; }));
    EXPECT_EQ(queue->runningWorkers(), 3);
    // Three running and three waiting jobs: active counts both.
    EXPECT_EQ(queue->state().active.size(), 6);

    for (const char* next : {"a1", "a2", "a3", "m1", "m2"}) {
        release(next);
        // Each release frees a worker whose next request brings held back to three. After the
        // sixth request nothing is left to refill it, so the second condition ends the wait.
        ASSERT_TRUE(spinUntil([&] { return held.size() == 3 || requestOrder.size() == 6; }));
    }
    release("a4");
    ASSERT_TRUE(spinUntil([&] {
        return a1->isDone() && a2->isDone() && a3->isDone() && a4->isDone() && m1->isDone() &&
               m2->isDone();
    }));
    EXPECT_EQ(requestOrder, QStringList({"a1", "a2", "a3", "m1", "m2", "a4"}));
    EXPECT_TRUE(m1->get());
    EXPECT_TRUE(a4->get());
    EXPECT_EQ(queue->runningWorkers(), 0);
    EXPECT_TRUE(queue->state().active.isEmpty());
    // Only the user's own requests tell the user.
    EXPECT_EQ(queue->state().pendingOutcomes.size(), 2);
    ASSERT_TRUE(recordedPath("m1").has_value());
    EXPECT_TRUE(QFile::exists(*recordedPath("m1")));
    EXPECT_TRUE(recordedPath("m1")->contains(QStringLiteral("myVelmoraDownloads")));
    EXPECT_TRUE(partialFiles().isEmpty());
}

// The second enqueue of "p" joins the waiting job instead of adding another: one release settles
// both results and leaves one outcome. As a manual job it now overtakes "later", which was queued
// ahead of it.
TEST_F(DownloadQueueFixture, AManualRequestPromotesAWaitingAutomaticOne) {
    makeQueue();
    auto busy1 = enqueue("b1", heldUrl("b1"), automatic);
    auto busy2 = enqueue("b2", heldUrl("b2"), automatic);
    auto busy3 = enqueue("b3", heldUrl("b3"), automatic);
    auto later = enqueue("later", heldUrl("later"), automatic);
    auto waiting = enqueue("p", heldUrl("p"), automatic);
    auto asked = enqueue("p", heldUrl("p"), manual);
    ASSERT_TRUE(spinUntil([&] { return held.size() == 3; }));

    release("b1");
    ASSERT_TRUE(spinUntil([&] { return held.contains("p"); }));
    release("p");
    ASSERT_TRUE(spinUntil([&] { return waiting->isDone() && asked->isDone(); }));
    EXPECT_TRUE(waiting->get());
    EXPECT_TRUE(asked->get());
    EXPECT_FALSE(later->isDone());
    ASSERT_EQ(queue->state().pendingOutcomes.size(), 1);
    EXPECT_TRUE(queue->state().pendingOutcomes.first().isSuccess());
}

TEST_F(DownloadQueueFixture, PauseKeepsTheStoredBytesAndATapResumesWithARange) {
    const QByteArray content = filler(400'000);
    files.route(api.backend.http(), QStringLiteral("/files/big.bin"));
    files.setContent(QStringLiteral("/files/big.bin"), content);
    files.setThrottle(QStringLiteral("/files/big.bin"), 20'000, 10);
    makeQueue();
    const QString url = api.url(QStringLiteral("/files/big.bin"));

    auto first = enqueue("big", url, manual);
    // At least 80,000 of the 400,000 bytes have arrived, and the throttle keeps the rest from
    // finishing before the pause.
    ASSERT_TRUE(spinUntil([&] { return queue->state().active.value("big").fraction >= 0.2; }));
    queue->pause("big");
    ASSERT_TRUE(spinUntil([&] { return first->isDone(); }));
    EXPECT_FALSE(first->get());
    const AttachmentDownloadProgress paused = queue->state().active.value("big");
    EXPECT_TRUE(paused.paused);
    EXPECT_GE(paused.fraction, 0.2);
    EXPECT_LT(paused.fraction, 1.0);
    // A pause is the user's own doing, so it ends the task with false but reports no outcome.
    EXPECT_TRUE(queue->state().pendingOutcomes.isEmpty());
    const qint64 stored = QFileInfo(QDir(tempFolder).filePath("big.part")).size();
    // The shown fraction must match what is really on disk: 100,000 stored bytes would have to
    // show as 0.25.
    EXPECT_NEAR(double(stored) / content.size(), paused.fraction, 1e-9);

    // The automatic downloader never resumes what the user paused.
    auto automaticAgain = enqueue("big", url, automatic);
    // Checked without spinning: the refusal has to be settled by the time enqueue returns.
    ASSERT_TRUE(automaticAgain->isDone());
    EXPECT_FALSE(automaticAgain->get());

    files.setThrottle(QStringLiteral("/files/big.bin"), 0);
    auto resumed = enqueue("big", url, manual);
    // The paused mark has to go as soon as the job is queued again, before any reply arrives.
    EXPECT_FALSE(queue->state().active.value("big").paused);
    ASSERT_TRUE(spinUntil([&] { return resumed->isDone(); }, 10000));
    EXPECT_TRUE(resumed->get());
    // The range starts at the first missing byte: with 100,000 bytes stored, offsets 0 to 99,999
    // are present and the header reads "bytes=100000-". Status 206 confirms that the server sent
    // only the remainder.
    EXPECT_EQ(files.served().last().range, "bytes=" + QByteArray::number(stored) + "-");
    EXPECT_EQ(files.served().last().status, 206);
    ASSERT_TRUE(recordedPath("big").has_value());
    QFile saved(*recordedPath("big"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Compares the whole file, so a lost, doubled or misplaced piece at the join shows up.
    EXPECT_EQ(saved.readAll(), content);
}

TEST_F(DownloadQueueFixture, TappingAgainWhileThePauseWindsDownRestartsTheDownload) {
    files.route(api.backend.http(), QStringLiteral("/files/slow.bin"));
    files.setContent(QStringLiteral("/files/slow.bin"), filler(200'000));
    files.setThrottle(QStringLiteral("/files/slow.bin"), 10'000, 10);
    makeQueue();
    const QString url = api.url(QStringLiteral("/files/slow.bin"));

    auto first = enqueue("slow", url, manual);
    ASSERT_TRUE(spinUntil([&] { return queue->state().active.value("slow").fraction > 0.1; }));
    // Lifted before the pause so that the restarted transfer finishes within the time limit.
    files.setThrottle(QStringLiteral("/files/slow.bin"), 0);
    queue->pause("slow");
    // Follows pause with no spinning in between, so the first run has had no chance to wind down.
    // The new request must survive that run's ending instead of being swallowed by the pause.
    auto again = enqueue("slow", url, manual);
    ASSERT_TRUE(spinUntil([&] { return first->isDone() && again->isDone(); }, 10000));
    ASSERT_TRUE(spinUntil([&] { return queue->state().active.isEmpty(); }, 10000));
    EXPECT_TRUE(recordedPath("slow").has_value());
    // Just the completed download is reported; the interrupted run adds no outcome of its own.
    EXPECT_EQ(queue->state().pendingOutcomes.size(), 1);
}

TEST_F(DownloadQueueFixture, PausingAWaitingJobEndsItWithoutARequest) {
    makeQueue();
    auto b1 = enqueue("b1", heldUrl("b1"), manual);
    auto b2 = enqueue("b2", heldUrl("b2"), manual);
    auto b3 = enqueue("b3", heldUrl("b3"), manual);
    // The three jobs before it occupy all the workers, so this one can only wait.
    auto fourth = enqueue("w", heldUrl("w"), manual);
    ASSERT_TRUE(spinUntil([&] { return held.size() == 3; }));

    queue->pause("w");
    ASSERT_TRUE(fourth->isDone());
    EXPECT_FALSE(fourth->get());
    EXPECT_EQ(queue->state().active.value("w"), (AttachmentDownloadProgress{0.0, true}));
    for (const char* name : {"b1", "b2", "b3"}) {
        release(name);
    }
    ASSERT_TRUE(spinUntil([&] { return b1->isDone() && b2->isDone() && b3->isDone(); }));
    // Checked after the workers came free: a job still in the queue would have been picked up by
    // then.
    EXPECT_FALSE(requestOrder.contains("w"));
}

TEST_F(DownloadQueueFixture, AFailureAfterStoringBytesShowsOneOutcomeAndStaysPaused) {
    int calls = 0;
    api.backend.onDeferred("GET", QStringLiteral("/files/flaky.bin"),
                           [&calls](const FakeHttpRequest&, FakeHttpResponder* responder) {
                               // The first reply promises 1000 bytes, delivers 400 and breaks off;
                               // every later one is a 500. The job therefore fails with 400 of
                               // 1000 bytes stored, which is the 0.4 expected below.
                               if (++calls == 1) {
                                   responder->beginWithLength(200, 1000, {{"ETag", "\"f\""}});
                                   responder->write(filler(400));
                                   responder->breakOff();
                               } else {
                                   responder->send(FakeHttpReply::json(500, QJsonObject{}));
                               }
                           });
    api.backend.onJson("GET", QStringLiteral("/files/gone.bin"), 404, QJsonObject{});
    makeQueue();

    auto flaky = enqueue("flaky", api.url(QStringLiteral("/files/flaky.bin")), manual);
    auto gone = enqueue("gone", api.url(QStringLiteral("/files/gone.bin")), manual);
    auto automaticGone = enqueue("gone2", api.url(QStringLiteral("/files/gone.bin")), automatic);
    // Waits until the retry timer is set on the fake clock; advancing earlier would move time
    // before there was anything to fire.
    ASSERT_TRUE(spinUntil([&] { return flaky->isDone() || api.time.nextDueInMs() == 2000; }));
    api.time.advance(2000);
    ASSERT_TRUE(spinUntil([&] { return flaky->isDone() && gone->isDone(); }));
    ASSERT_TRUE(spinUntil([&] { return automaticGone->isDone(); }));

    EXPECT_EQ(queue->state().active.value("flaky"), (AttachmentDownloadProgress{0.4, true}));
    // With no bytes stored there is nothing to resume, so a plain failure leaves active instead of
    // staying as paused.
    EXPECT_FALSE(queue->state().active.contains("gone"));
    const auto outcomes = queue->state().pendingOutcomes;
    // One each for "flaky" and "gone". The failed retry adds no second outcome for "flaky", and
    // the automatic "gone2" stays silent.
    ASSERT_EQ(outcomes.size(), 2);
    for (const AttachmentDownloadOutcome& outcome : outcomes) {
        EXPECT_TRUE(outcome.downloadError.has_value());
    }
    EXPECT_EQ(partialFiles(), QStringList({"flaky.part"}));

    // Acknowledging twice, or an outcome no longer pending, changes nothing more.
    queue->acknowledgeOutcomes({outcomes.first()});
    // Counted after the first acknowledgement, so the comparison covers the repeated one alone.
    const int changes = states.size();
    queue->acknowledgeOutcomes({outcomes.first()});
    EXPECT_EQ(states.size(), changes);
    EXPECT_EQ(queue->state().pendingOutcomes, QList<AttachmentDownloadOutcome>{outcomes.last()});
}

TEST_F(DownloadQueueFixture, HostileIdsAreRefusedOrStayInsideTheFolder) {
    files.route(api.backend.http(), QStringLiteral("/files/x.bin"));
    files.setContent(QStringLiteral("/files/x.bin"), "x");
    makeQueue();
    DevLogCapture log;
    const QString url = api.url(QStringLiteral("/files/x.bin"));

    auto empty = enqueue(QString(), url, manual);
    auto tooLong = enqueue(QString(300, QLatin1Char('z')), url, automatic);
    // Neither id can be turned into a file name, so both are turned down at once, without a wait.
    ASSERT_TRUE(empty->isDone() && tooLong->isDone());
    EXPECT_FALSE(empty->get());
    EXPECT_FALSE(tooLong->get());
    // The manual refusal tells the user once; the automatic one only logs.
    ASSERT_EQ(queue->state().pendingOutcomes.size(), 1);
    EXPECT_EQ(queue->state().pendingOutcomes.first().downloadError, QString());
    EXPECT_EQ(log.lines.filter(QStringLiteral("refused")).size(), 2);

    // Unlike the two above, these ids are usable once encoded, so their downloads must succeed.
    for (const QString& id : {QStringLiteral("../x"), QStringLiteral("a/b")}) {
        auto hostile = enqueue(id, url, manual);
        ASSERT_TRUE(spinUntil([&] { return hostile->isDone(); }));
        EXPECT_TRUE(hostile->get());
        EXPECT_TRUE(recordedPath(id).has_value());
    }
    EXPECT_EQ(QDir(dirs.filePath("private")).entryList(QDir::Files), QStringList());
    // Used unencoded, "../x" would put its partial one level above the download folder.
    EXPECT_FALSE(QFile::exists(dirs.filePath("private/x.part")));
}

TEST_F(DownloadQueueFixture, WithoutAPrivateFolderADownloadFailsClearly) {
    // The private temporary folder could not be made private: nothing is written anywhere.
    tempFolder.clear();
    files.route(api.backend.http(), QStringLiteral("/files/x.bin"));
    files.setContent(QStringLiteral("/files/x.bin"), "x");
    makeQueue();

    auto result = enqueue("x", api.url(QStringLiteral("/files/x.bin")), manual);
    ASSERT_TRUE(spinUntil([&] { return result->isDone(); }));
    EXPECT_FALSE(result->get());
    ASSERT_EQ(queue->state().pendingOutcomes.size(), 1);
    EXPECT_TRUE(queue->state().pendingOutcomes.first().downloadError.has_value());
    EXPECT_FALSE(queue->state().pendingOutcomes.first().downloadError->isEmpty());
    // The failure has to come before the network is used, as the bytes would have nowhere to go.
    EXPECT_TRUE(files.served().isEmpty());
    EXPECT_TRUE(queue->state().active.isEmpty());
}

TEST_F(DownloadQueueFixture, HostileDisplayNamesStayInsideTheDownloadsTree) {
    files.route(api.backend.http(), QStringLiteral("/files/n.bin"));
    files.setContent(QStringLiteral("/files/n.bin"), "n");
    makeQueue();
    const QString tree =
        QDir(SaveFileUtil::baseFolder()).filePath(QStringLiteral("myVelmoraDownloads"));
    const QString names[] = {QStringLiteral("../../x"), QStringLiteral("a/b"),
                             QStringLiteral("bell\x07\nname"), QStringLiteral(".."), QString()};
    int n = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // A fresh id for each name keeps recordedPath from returning the file of an earlier round.
        const QString id = QStringLiteral("name%1").arg(++n);
        AttachmentDownloadJob request = job(id, api.url(QStringLiteral("/files/n.bin")), manual);
        request.displayName = name;
        // Calls the queue directly because the display name has to be changed on the job first.
        auto result = std::make_unique<TaskResult<bool>>(queue->enqueue(request));
        ASSERT_TRUE(spinUntil([&] { return result->isDone(); }));
        ASSERT_TRUE(result->get());
        const std::optional<QString> saved = recordedPath(id);
        ASSERT_TRUE(saved.has_value());
        // The canonical path has ".." and symbolic links resolved, so the prefix check compares
        // real locations. The added '/' keeps a sibling folder whose name merely begins the same
        // way from matching.
        const QString canonical = QFileInfo(*saved).canonicalFilePath();
        EXPECT_TRUE(canonical.startsWith(QFileInfo(tree).canonicalFilePath() + QLatin1Char('/')))
            << canonical.toStdString();
    }
}

TEST_F(DownloadQueueFixture, ARestartShowsRecentPartialsPausedAndDropsOldOnes) {
    // File ages are set relative to the fake clock, not to the machine's time.
    const QDateTime now = api.time.now();
    writeBytes(tempFolder + "/recent.part", filler(600));
    // The tag file holds the ETag on its first line and the full size on the second: 600 stored
    // bytes of 1000 restore as 0.6.
    writeBytes(tempFolder + "/recent.part.etag", "\"r\"\n1000");
    setModified(tempFolder + "/recent.part", now.addSecs(-3600));
    writeBytes(tempFolder + "/unknown.part", filler(10));
    setModified(tempFolder + "/unknown.part", now.addSecs(-60));
    writeBytes(tempFolder + "/old.part", filler(600));
    writeBytes(tempFolder + "/old.part.etag", "\"o\"\n1000");
    // Eight days is past the age limit, so both the partial and its tag file are expected to go;
    // the hour-old one stays.
    setModified(tempFolder + "/old.part", now.addDays(-8));
    writeBytes(tempFolder + "/orphan.part.etag", "\"x\"\n1");
    makeQueue();

    runTask(queue->restorePartials());

    EXPECT_EQ(queue->state().active.value("recent"), (AttachmentDownloadProgress{0.6, true}));
    // No known total: paused at 0 %.
    EXPECT_EQ(queue->state().active.value("unknown"), (AttachmentDownloadProgress{0.0, true}));
    EXPECT_FALSE(queue->state().active.contains("old"));
    EXPECT_FALSE(QFile::exists(tempFolder + "/old.part"));
    EXPECT_FALSE(QFile::exists(tempFolder + "/old.part.etag"));
    // A tag file without its partial is left where it is.
    EXPECT_TRUE(QFile::exists(tempFolder + "/orphan.part.etag"));
}

// Covers the three kinds of job at once: one restored as paused, three running and one waiting.
TEST_F(DownloadQueueFixture, AbandonAllEndsEverythingQuietly) {
    writeBytes(tempFolder + "/restored.part", filler(100));
    writeBytes(tempFolder + "/restored.part.etag", "\"r\"\n1000");
    setModified(tempFolder + "/restored.part", api.time.now().addSecs(-60));
    makeQueue();
    runTask(queue->restorePartials());
    files.route(api.backend.http(), QStringLiteral("/files/long.bin"));
    files.setContent(QStringLiteral("/files/long.bin"), filler(300'000));
    files.setThrottle(QStringLiteral("/files/long.bin"), 5'000, 10);
    const QString url = api.url(QStringLiteral("/files/long.bin"));
    std::vector<std::unique_ptr<TaskResult<bool>>> running;
    for (const char* id : {"r1", "r2", "r3"}) {
        running.push_back(enqueue(id, url, manual));
    }
    auto waiting = enqueue("r4", url, manual);
    // The restored partial plus one for each running job makes four, so all three transfers have
    // files on disk when they are abandoned.
    ASSERT_TRUE(spinUntil([&] { return partialFiles().size() >= 4; }));

    runTask(queue->abandonAll());

    // The state must already be empty when abandonAll finishes, even if workers are still winding
    // down.
    EXPECT_EQ(queue->state(), AttachmentDownloadQueueState{});
    ASSERT_TRUE(waiting->isDone());
    EXPECT_FALSE(waiting->get());
    ASSERT_TRUE(spinUntil([&] { return queue->runningWorkers() == 0; }, 10000));
    for (const auto& result : running) {
        ASSERT_TRUE(result->isDone());
        EXPECT_FALSE(result->get());
    }
    // Looked at again once the last worker has stopped, since a late ending must not bring back a
    // job, an outcome or a partial file.
    EXPECT_EQ(queue->state(), AttachmentDownloadQueueState{});
    EXPECT_TRUE(partialFiles().isEmpty());
    EXPECT_FALSE(recordedPath("r1").has_value());
}

} // namespace
