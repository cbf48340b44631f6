/*
 * Takes a transcript draft from its database row, through the data source that swallows errors, up
 * to the once-per-run restore offer, then checks how WAV headers in the recordings folder are
 * repaired. The tests use database rows and files on disk, and runTask drives each asynchronous
 * call to its end. The two halves meet in the restore check, which scans the folder for unfinished
 * recordings before it looks for a draft. Whether a draft was already offered is a static flag, so
 * it outlives a provider container.
 */
#include "record_flow_support.h"

#include "features/meeting_minute/data/audio/pcm_wav_writer.h"
#include "features/meeting_minute/data/datasources/transcript_draft_local_data_source.h"
#include "features/meeting_minute/presentation/providers/live_recording_notifier.h"

#include <QFileInfo>
#include <QtEndian>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Rows are placed by second offsets from this fixed time, so which draft counts as latest never
// depends on the clock.
const QDateTime kDraftNoon = QDateTime(QDate(2026, 3, 2), QTime(12, 0));

// Needs at least offset + 4 bytes. In the 44-byte header, offset 4 holds the RIFF size and offset
// 40 the size of the sample data.
quint32 wavField(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// ---- the table, its access object and the data source ----

TEST_F(DraftFixture, LatestRestorableTakesTheLaterUpdateAndNeverAnEmptyDraft) {
    TranscriptDraftsDao& dao = db->transcriptDraftsDao();
    // Two optionals are nested here: the outer one belongs to runTask, the inner one is the
    // query's answer, which is empty for an empty table.
    EXPECT_FALSE(runTask(dao.latestRestorable(), 10000)->has_value());

    insertDraft("older", "first words", "", kDraftNoon);
    // Has no text but does have an audio path, which is enough to be restorable. At 60 seconds
    // past noon it beats "older".
    insertDraft("newer", "", "/tmp/newer.wav", kDraftNoon.addSecs(60));
    // Newest of all, but nothing to restore.
    insertDraft("empty", "", "", kDraftNoon.addSecs(120));

    const std::optional<TranscriptDraftRow> row = *runTask(dao.latestRestorable(), 10000);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->id, "newer");
    EXPECT_EQ(row->audioPath, "/tmp/newer.wav");
    EXPECT_EQ(row->recordingSeconds, 42);
    EXPECT_EQ(row->updatedAt, kDraftNoon.addSecs(60));

    // An edit moves the older draft to the front; a missing id changes nothing.
    EXPECT_EQ(*runTask(dao.updateTranscript("older", "edited", kDraftNoon.addSecs(600)), 10000), 1);
    // The returned number is the count of rows changed. The 900-second stamp would win the next
    // query if the update inserted missing ids.
    EXPECT_EQ(*runTask(dao.updateTranscript("nobody", "x", kDraftNoon.addSecs(900)), 10000), 0);
    const std::optional<TranscriptDraftRow> edited = *runTask(dao.latestRestorable(), 10000);
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->id, "older");
    EXPECT_EQ(edited->transcript, "edited");
    EXPECT_EQ(edited->createdAt, kDraftNoon) << "only transcript and update time change";
    EXPECT_EQ(draftCount(), 3);

    EXPECT_EQ(*runTask(dao.deleteById("newer"), 10000), 1);
    // Three rows minus the one just deleted leaves two, the same number the log line must carry.
    EXPECT_EQ(*runTask(dao.deleteAll(), 10000), 2);
    EXPECT_TRUE(
        log.lines.contains("TranscriptDraftsDao: [TranscriptDraftsDao] deleteAll removed=2"));
}

TEST_F(DraftFixture, RowsCompareAndPrintByTheirFieldsAndAnInsertNeedsEveryColumn) {
    const TranscriptDraftRow row{.id = "d1",
                                 .eventId = "e1",
                                 .meetingMinuteId = "m1",
                                 .transcript = "t",
                                 .recordingSeconds = 5,
                                 .audioPath = "",
                                 .createdAt = kDraftNoon,
                                 .updatedAt = kDraftNoon};
    TranscriptDraftRow other = row;
    EXPECT_EQ(row, other);
    EXPECT_EQ(qHash(row), qHash(other));
    // A single differing field must break equality. The hashes are not compared again, since
    // unequal rows may share one.
    other.audioPath = "a.wav";
    EXPECT_NE(row, other);
    EXPECT_TRUE(row.toString().startsWith("TranscriptDraftRow(id: d1, eventId: e1,"));
    EXPECT_EQ(row.toJson().value("recordingSeconds").toInt(), 5);
    EXPECT_TRUE(row.toJson().contains("meetingMinuteId"));

    // Several columns are unset, and the check names eventId. The insert throws before anything is
    // written, and the exception travels out through runTask.
    TranscriptDraftsCompanion partial{.id = "d2", .transcript = "only text"};
    EXPECT_EQ(partial.missingColumn(), QStringLiteral("eventId"));
    EXPECT_THROW(runTask(db->transcriptDraftsDao().insert(partial), 10000), std::invalid_argument);
    EXPECT_EQ(draftCount(), 0);
}

TEST(TranscriptDraftSourceTest, ADatabaseErrorNeverReachesTheCaller) {
    TestDirs dirs;
    DevLogCapture log;
    // A folder where the database file should be: every statement fails.
    QDir().mkpath(dirs.filePath("broken.sqlite"));
    AppDatabase broken(openAppDatabaseConnectionAt(dirs.filePath("broken.sqlite")));
    TranscriptDraftLocalDataSource source(broken.transcriptDraftsDao());

    const auto latest = runTask(source.latestRestorable(), 10000);
    // The outer value shows that the task finished without an exception; the inner one shows that
    // a failed read looks the same as having no draft.
    ASSERT_TRUE(latest.has_value());
    EXPECT_FALSE(latest->has_value());
    EXPECT_TRUE(runTask(source.deleteById("d1"), 10000));
    EXPECT_TRUE(runTask(source.updateTranscript("d1", "text"), 10000));
    EXPECT_TRUE(runTask(source.clearAll(), 10000));
    const QString prefix = QStringLiteral("TranscriptDraftLocalDataSource: ");
    for (const char* line : {"latestRestorable failed", "deleteById failed for d1",
                             "updateTranscript failed for d1", "clearAll failed"}) {
        // filter matches substrings, so the error detail after the prefix is free to vary, while a
        // size of 1 proves each failure is logged exactly once.
        EXPECT_EQ(log.lines.filter(prefix + QLatin1String(line)).size(), 1) << line;
    }
}

// ---- the restore offer ----

TEST_F(DraftFixture, SignedOutNothingIsOfferedAndSigningInLaterOffersOnce) {
    // The draft exists before the first check, so being signed out is the only thing that holds
    // the offer back.
    insertDraft("d1", "We agreed.", "", kDraftNoon);
    ProviderContainer& c = makeContainer(false);
    auto& restore = c.read(transcriptDraftRestoreProvider);
    ASSERT_TRUE(runTask(restore.maybeRestore(), 10000));
    EXPECT_FALSE(restore.state().has_value());
    EXPECT_FALSE(TranscriptDraftRestoreNotifier::offeredThisRun()) << "the flag stays clear";

    // The cast is unchecked and relies on makeContainer supplying a DraftTestSession for
    // sessionProvider.
    static_cast<DraftTestSession&>(c.read(sessionProvider)).signIn(true);
    // Two checks started together (first frame and sign-in) offer one draft.
    TaskResult<void> first(restore.maybeRestore());
    // Starts before the first check has been waited for. It must find the flag already set; if the
    // flag were set only after the database answered, both checks would offer the draft.
    TaskResult<void> second(restore.maybeRestore());
    EXPECT_TRUE(TranscriptDraftRestoreNotifier::offeredThisRun()) << "set before any wait";
    ASSERT_TRUE(spinDraftUntil([&] { return first.isDone() && second.isDone(); }));
    ASSERT_TRUE(restore.state().has_value());
    EXPECT_EQ(restore.state()->id, "d1");
    EXPECT_EQ(log.lines.filter("offering draft").size(), 1);
    // "We agreed." has 10 characters, and an empty audio path is printed as a dash.
    EXPECT_TRUE(log.lines.contains("TranscriptDraftRestoreNotifier: offering draft d1 (event=e-d1, "
                                   "transcript=10 chars, audio=-)"));
    // Clears only the offered state. The row stays in the table, which is why reoffer can still
    // find d1 further down.
    restore.consumeRestore();
    EXPECT_FALSE(restore.state().has_value());

    // A logout and a new sign-in in the same run: a new container, no new offer.
    ProviderContainer& next = makeContainer(true);
    auto& again = next.read(transcriptDraftRestoreProvider);
    ASSERT_TRUE(runTask(again.maybeRestore(), 10000));
    EXPECT_FALSE(again.state().has_value());

    // Asked for again (the logout prompt's "Save recording first"): offered again.
    ASSERT_TRUE(runTask(again.reoffer(), 10000));
    ASSERT_TRUE(again.state().has_value());
    EXPECT_EQ(again.state()->id, "d1");
}

TEST_F(DraftFixture, NoDraftSetsTheFlagAndALaterDraftWaitsForReoffer) {
    ProviderContainer& c = makeContainer(true);
    auto& restore = c.read(transcriptDraftRestoreProvider);
    ASSERT_TRUE(runTask(restore.maybeRestore(), 10000));
    // A check that finds no draft still uses up the single offer of this run.
    EXPECT_TRUE(TranscriptDraftRestoreNotifier::offeredThisRun());
    insertDraft("late", "", QStringLiteral("%1/late.wav").arg(recordings), kDraftNoon);
    // The file has to exist before reoffer, or the offer would come back with an empty audio path
    // and the last expectation would fail.
    writeDraftFile(recordings + "/late.wav", draftWav(100));
    ASSERT_TRUE(runTask(restore.maybeRestore(), 10000));
    EXPECT_FALSE(restore.state().has_value());
    ASSERT_TRUE(runTask(restore.reoffer(), 10000));
    ASSERT_TRUE(restore.state().has_value());
    EXPECT_EQ(restore.state()->audioPath, recordings + "/late.wav");
}

TEST_F(DraftFixture, AGoneAudioFileIsOfferedAsTextOnlyAndOrphansAreRepaired) {
    const QString gone = recordings + "/gone.wav";
    const QString orphan = recordings + "/orphan.wav";
    // No draft row refers to this file, so only the folder scan can repair it.
    ASSERT_TRUE(writeDraftFile(orphan, draftWav(1000)));
    insertDraft("d1", "Kept text", gone, kDraftNoon);
    ProviderContainer& c = makeContainer(true);
    auto& restore = c.read(transcriptDraftRestoreProvider);
    ASSERT_TRUE(runTask(restore.maybeRestore(), 10000));
    ASSERT_TRUE(restore.state().has_value());
    // The missing file empties the path in the offer, but the text is still worth restoring.
    EXPECT_EQ(restore.state()->audioPath, "");
    EXPECT_EQ(restore.state()->transcript, "Kept text");
    EXPECT_TRUE(log.lines.contains(
        "TranscriptDraftRestoreNotifier: audio file gone for draft d1 — restoring text only"));
    // The scan ran before the check: the other recording's header is complete now.
    const QByteArray repaired = readDraftFile(orphan);
    // 1000 sample bytes after the 44-byte header make a file of 1044 bytes. The RIFF size leaves
    // out the first 8 bytes, giving 1036.
    EXPECT_EQ(wavField(repaired, 4), 1036u);
    EXPECT_EQ(wavField(repaired, 40), 1000u);
    EXPECT_EQ(draftCount(), 1) << "the row stays until the flow consumes it";
}

TEST_F(DraftFixture, TheLiveRecordingHaltsAndFlushesNothingWhileIdle) {
    ProviderContainer& c = makeContainer(true);
    LiveRecordingNotifier& recording = c.read(liveRecordingNotifierProvider);
    EXPECT_EQ(recording.state(), LiveRecordingState::idle());
    EXPECT_FALSE(recording.isDraftPersistenceHalted());
    insertDraft("d1", "text", "", kDraftNoon);
    recording.flushDraft();
    recording.haltDraftPersistence();
    // Flushed once before and once after the halt: neither may touch the row, and the second must
    // not clear the halted flag.
    recording.flushDraft();
    EXPECT_TRUE(recording.isDraftPersistenceHalted());
    EXPECT_EQ(draftCount(), 1) << "idle: nothing written, nothing removed";
}

// ---- the header repair ----

struct WavCase {
    const char* name;
    QByteArray bytes;
    // When false, the file must come back byte for byte and the two sizes below are not looked at.
    bool patched;
    // Expected sizes after the scan (0: unchanged bytes).
    quint32 riff = 0;
    // For a patched file, data is the length minus 44 and riff the length minus 8: 45 bytes give 1
    // and 37.
    quint32 data = 0;
};

TEST_F(DraftFixture, HeaderRepairOverRealFiles) {
    // The decision rests on the data size alone: "stale" claims 0 for 500 bytes and is rewritten
    // to 536 and 500. "foreign" fails on its first four bytes, and "upper" is passed over for the
    // case of its suffix.
    const std::vector<WavCase> cases{
        {"header_only.wav", draftWav(0), false},
        {"one_byte.wav", draftWav(1), true, 37, 1},
        {"stale.wav", draftWav(500, 36, 0), true, 536, 500},
        // The data size is right: left alone even with a wrong RIFF size.
        {"right_data.wav", draftWav(500, 7, 500), false},
        {"foreign.wav", QByteArray("RIFX") + draftWav(500).mid(4), false},
        {"upper.WAV", draftWav(500), false},
    };
    for (const WavCase& each : cases) {
        ASSERT_TRUE(writeDraftFile(recordings + "/" + each.name, each.bytes)) << each.name;
    }
    // This header is stale too, so it would change if the scan went down into subfolders.
    QDir().mkpath(recordings + "/nested");
    ASSERT_TRUE(writeDraftFile(recordings + "/nested/inner.wav", draftWav(300)));
    const QString outside = dirs.filePath("outside.wav");
    ASSERT_TRUE(writeDraftFile(outside, draftWav(300)));
    // The target also has a stale header, so writing through the link would show up in the outside
    // file.
    ASSERT_TRUE(QFile::link(outside, recordings + "/link.wav"));

    ASSERT_TRUE(runTask(PcmWavWriter::patchOrphans(recordings), 10000));

    for (const WavCase& each : cases) {
        const QByteArray after = readDraftFile(recordings + "/" + each.name);
        if (!each.patched) {
            EXPECT_EQ(after, each.bytes) << each.name << " left unchanged";
            continue;
        }
        EXPECT_EQ(after.size(), each.bytes.size()) << each.name;
        EXPECT_EQ(wavField(after, 4), each.riff) << each.name;
        EXPECT_EQ(wavField(after, 40), each.data) << each.name;
        EXPECT_EQ(after.mid(44), each.bytes.mid(44)) << each.name << " samples untouched";
        EXPECT_EQ(log.lines
                      .filter("PcmWavWriter: patched orphaned recording header: " + recordings +
                              "/" + each.name)
                      .size(),
                  1);
    }
    EXPECT_EQ(readDraftFile(recordings + "/nested/inner.wav"), draftWav(300));
    EXPECT_EQ(readDraftFile(outside), draftWav(300)) << "a link is not followed";
    // That one line belongs to foreign.wav; the other untouched files are skipped without this
    // message.
    EXPECT_EQ(log.lines.filter("not a canonical PCM header").size(), 1);

    // A second scan finds nothing to do.
    log.lines.clear();
    ASSERT_TRUE(runTask(PcmWavWriter::patchOrphans(recordings), 10000));
    EXPECT_TRUE(log.lines.filter("patched orphaned").isEmpty());
    // The data size now equals the file length minus 44, so a direct call reports false, meaning
    // nothing was rewritten.
    EXPECT_FALSE(*runTask(PcmWavWriter::patchHeaderFromLength(recordings + "/stale.wav"), 10000));
}

// The canonical header is 44 bytes: a file of that size or less has no samples to size the
// header by and is left as it is, however wrong its size fields; from 45 bytes on they are
// rewritten. Every file here carries size fields that match no length.
TEST_F(DraftFixture, TheRepairStartsAfterTheFortyFourByteHeader) {
    // 46 bytes in all, the header plus 2 sample bytes; each case below is a prefix of it.
    const QByteArray stale = draftWav(2, 999, 999);
    struct Case {
        qsizetype length;
        bool patched;
    };
    // Lengths 4 and 40 end just before a size field, and 44 against 45 is the boundary itself. At
    // 45 the fields become 37 and 1.
    const Case cases[] = {
        {0, false}, {4, false}, {40, false}, {43, false}, {44, false}, {45, true}, {46, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const QByteArray bytes = stale.left(c.length);
        ASSERT_EQ(bytes.size(), c.length);
        const QString path = recordings + QStringLiteral("/len_%1.wav").arg(c.length);
        ASSERT_TRUE(writeDraftFile(path, bytes));

        const std::optional<bool> patched =
            runTask(PcmWavWriter::patchHeaderFromLength(path), 10000);
        ASSERT_TRUE(patched.has_value());
        EXPECT_EQ(*patched, c.patched);
        const QByteArray after = readDraftFile(path);
        if (!c.patched) {
            EXPECT_EQ(after, bytes) << "left unchanged";
            continue;
        }
        ASSERT_EQ(after.size(), c.length);
        EXPECT_EQ(wavField(after, 4), quint32(c.length - 8));
        EXPECT_EQ(wavField(after, 40), quint32(c.length - 44));
        EXPECT_EQ(after.mid(44), bytes.mid(44)) << "samples untouched";
    }
}

TEST_F(DraftFixture, AnUnwritableFileIsLoggedAndTheScanGoesOn) {
    // The prefixes put the locked file first in name order, so a scan in that order meets the
    // failure before the file it must still repair.
    const QString locked = recordings + "/a_locked.wav";
    const QString next = recordings + "/b_next.wav";
    ASSERT_TRUE(writeDraftFile(locked, draftWav(200)));
    ASSERT_TRUE(writeDraftFile(next, draftWav(200)));
    // A read-only file refuses the in-place write for every user.
    const bool privileged = ::geteuid() == 0;
    if (privileged) {
        // Root writes through file modes: make the entry a file it cannot open for writing.
        ASSERT_EQ(::chmod(locked.toLocal8Bit().constData(), 0444), 0);
        // The immutable attribute stops even root from writing, but not every file system supports
        // it, hence the skip.
        if (std::system(("chattr +i '" + locked.toStdString() + "' 2>/dev/null").c_str()) != 0) {
            GTEST_SKIP() << "no way to make a file unwritable for root here";
        }
    } else {
        ASSERT_EQ(::chmod(locked.toLocal8Bit().constData(), 0), 0);
    }
    ASSERT_TRUE(runTask(PcmWavWriter::patchOrphans(recordings), 10000));
    if (privileged) {
        // Has to come before the chmod below, because an immutable file refuses a change of mode
        // as well.
        std::system(("chattr -i '" + locked.toStdString() + "' 2>/dev/null").c_str());
    }
    ::chmod(locked.toLocal8Bit().constData(), 0644);
    // Reading the locked file back needs the mode restored above. Its header must still be the
    // stale one, with no partial write.
    EXPECT_EQ(log.lines.filter("PcmWavWriter: orphan patch failed for " + locked).size(), 1);
    EXPECT_EQ(readDraftFile(locked), draftWav(200));
    EXPECT_EQ(wavField(readDraftFile(next), 40), 200u) << "the next file is still repaired";
}

} // namespace
