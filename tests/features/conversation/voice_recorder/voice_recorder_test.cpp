/*
 * Follows a voice clip through its notifier: recording, levels, upload, retry, removal, playback
 * and start failures, plus how long a recorder lives. The fixture puts fake audio and upload
 * objects into a provider container and adds a real database file for the waveforms. Two kinds of
 * time are in play: time.advance() drives the tick and the upload, while settled() spins the event
 * loop until the database worker has answered. A typical test records a clip, advances 500 ms so
 * that the upload ends, and then settles before it looks at the results.
 */
#include "dev_log_capture.h"
#include "test_dirs.h"
#include "voice_recorder_fakes.h"

#include "app/base_repositories/local_persistence/app_database.h"
#include "core/audio/audio_recorder_gateway.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/conversation/data/datasources/audio_waveform_repository.h"
#include "features/conversation/presentation/providers/audio_recorder_notifier.h"
#include "features/conversation/presentation/providers/chat_draft_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using std::chrono::seconds;

namespace {

// The waveform store runs on the database's worker thread: wait (in real time) for its
// answers on the event loop.
bool settled(const std::function<bool()>& done, int maxWaitMs) {
    return asyncdetail::spinEventLoopUntil(done, maxWaitMs);
}

// Recorder notifiers are looked up by key, so the last test can open a second, independent one by
// changing the name part.
const ComposerKey kKey{QString::fromLatin1(ComposerKey::desktopScope), QStringLiteral("general")};

// A real database file for the waveforms, virtual time for the clock, the upload and the
// tick.
class VoiceRecorderTest : public ::testing::Test {
protected:
    // Built from the bottom up: the waveform repository needs the database, and the container's
    // overrides need the repository and the upload. The recorder and player already exist through
    // their member initializers.
    VoiceRecorderTest() {
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath("app_database.sqlite")));
        waveforms = std::make_shared<AudioWaveformRepository>(db->audioWaveformsDao(), &time);
        upload = std::make_shared<FakeUpload>(time);
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                audioRecorderNotifierProvider.overrideWith([this](const ComposerKey& key) {
                    // Notifiers for different keys share one recorder and one player, so their
                    // calls end up in the same lists.
                    AudioRecorderNotifier::Platform platform{recorder, player,
                                                             [this]() -> QCoro::Task<bool> {
                                                                 // The counter and the answer are touched when
                                                                 // permission is requested, so a test can change
                                                                 // grantPermission between two starts.
                                                                 ++permissionRequests;
                                                                 co_return grantPermission;
                                                             },
                                                             [this] { return dirs.temp(); }};
                    return std::make_unique<AudioRecorderNotifier>(key, std::move(platform));
                }),
                uploadFileUseCaseProvider.overrideWithValue(upload),
                audioWaveformRepositoryProvider.overrideWithValue(waveforms)},
            &time);
        // Holding this subscription keeps the notifier alive, as an open composer would. Resetting
        // it stands for the composer going away.
        composer = container->listen(audioRecorderNotifierProvider(kKey), [] {});
    }

    AudioRecorderNotifier& notifier() {
        return container->read(audioRecorderNotifierProvider(kKey));
    }
    const AudioRecorderState& state() { return notifier().state(); }
    // The levels live in a provider of their own, under the same key, and not in the recorder
    // state.
    QList<double> levels() { return container->read(audioLevelsNotifierProvider(kKey)).state(); }

    // Uses the current virtual time, because the notifier names its file by the time of the start.
    // Take the path before advancing the clock, or it no longer matches the clip.
    QString clipPath() const {
        return dirs.temp() + QStringLiteral("/audio_%1.m4a").arg(time.now().toMSecsSinceEpoch());
    }

    // Starts a clip, feeds `dbfs` and stops; the upload is then in flight.
    TaskResult<void> recordClip(const QList<double>& dbfs) {
        recorder->stopResult = clipPath();
        TaskResult<void> starting(notifier().start());
        // Holds without advancing the clock because the fake recorder starts without suspending.
        EXPECT_TRUE(starting.isDone());
        for (double level : dbfs) {
            recorder->feed(level);
        }
        // The stop task is still waiting for the upload here. The caller keeps it and advances the
        // clock by 500 ms to let it go on.
        return TaskResult<void>(notifier().stop(QJsonObject{{"conversation_id", "c-7"}}));
    }

    // Runs the lookup to its end, so the caller gets a plain answer; an empty optional means that
    // nothing is stored under this id.
    std::optional<QList<int>> storedWaveform(const QString& id) {
        return runTask(waveforms->findByAttachmentId(id), 20000).value();
    }

    // The order of these members matters, since they are destroyed in reverse: the subscription
    // goes before its container, the container before the fakes and the database, and the clock
    // and the folder outlive the objects that use them.
    TestDirs dirs;
    VirtualTimeSource time;
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<AudioWaveformRepository> waveforms;
    std::shared_ptr<FakeUpload> upload;
    std::shared_ptr<FakeRecorder> recorder = std::make_shared<FakeRecorder>();
    std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
    bool grantPermission = true;
    int permissionRequests = 0;
    std::unique_ptr<ProviderContainer> container;
    ProviderSubscription composer;
};

// The range from -55 to 0 dBFS is mapped to 0 to 1, clamped, and raised to the power 0.6. For
// -27.5 that is 0.5 to the power 0.6, about 0.66; -11 sits at 0.8 before the power. Values that
// are not finite give 0, even positive infinity, although an ordinary 6.0 is clamped to 1.
TEST(VoiceRecorderLevels, DbfsNormalisesOnAClampedPowerCurve) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double dbfs;
        double level;
    } cases[] = {
        {0.0, 1.0},
        {6.0, 1.0},
        {-55.0, 0.0},
        {-90.0, 0.0},
        {-27.5, std::pow(0.5, 0.6)},
        {-11.0, std::pow(0.8, 0.6)},
        {nan, 0.0},
        {inf, 0.0},
        {-inf, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(AudioRecorderNotifier::normalizeDbfs(c.dbfs), c.level, 1e-12) << c.dbfs;
    }
    EXPECT_NEAR(AudioRecorderNotifier::normalizeDbfs(-27.5), 0.66, 0.005);
}

TEST(VoiceRecorderLevels, ClipLevelsReduceToTwentyBucketPeaks) {
    // An empty clip gives no points at all, not twenty zeros, and a single level fills all twenty.
    // Levels outside 0 to 1 are clamped, so 1.2 gives 100 and -0.3 gives 0, and two levels cover
    // ten points each.
    const struct {
        QList<double> levels;
        QList<int> points;
    } cases[] = {
        {{}, {}},
        {{0.333}, QList<int>(20, 33)},
        // Forty levels: each bucket keeps the larger of its pair.
        {[] {
             QList<double> rising;
             // The second level of each pair is the larger, so the first point is 1/39, or 2.56
             // percent, rounded to 3. The ninth is 17/39, or 43.59 percent, rounded to 44.
             for (int i = 0; i < 40; ++i) {
                 rising.append(i / 39.0);
             }
             return rising;
         }(),
         {3, 8, 13, 18, 23, 28, 33, 38, 44, 49, 54, 59, 64, 69, 74, 79, 85, 90, 95, 100}},
        {{1.2, -0.3},
         {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AudioRecorderNotifier::downsampleClipLevels(c.levels), c.points)
            << c.levels.size();
    }
}

TEST_F(VoiceRecorderTest, ARecordedClipUploadsAndStoresItsWaveform) {
    DevLogCapture log;
    const QString path = clipPath();
    // The fake returns this path from stop(), and it has to equal the one the notifier builds in
    // start() at the same virtual time.
    recorder->stopResult = path;
    TaskResult<void> starting(notifier().start());
    ASSERT_TRUE(starting.isDone());
    EXPECT_EQ(state().status, AudioRecorderStatus::recording);
    // The levels are requested at an interval of 100 ms, and only after the recorder has started.
    EXPECT_EQ(recorder->calls, (QStringList{"start " + path, "amplitude 100"}));

    time.advance(3000);
    EXPECT_EQ(state().duration, seconds{3});
    // Seven samples stretch over twenty points, several repeated.
    for (double dbfs : {-55.0, -44.0, -33.0, -22.0, -11.0, 0.0, -27.5}) {
        recorder->feed(dbfs);
    }
    EXPECT_EQ(levels().size(), 7);
    // The sample at index 5 is 0 dBFS, which is full level.
    EXPECT_DOUBLE_EQ(levels().at(5), 1.0);

    // Up to the upload's wait the stop runs straight through, so the cleared levels, the recorded
    // path and the fake's half progress can be checked before the clock moves.
    TaskResult<void> stopping(notifier().stop(QJsonObject{{"conversation_id", "c-7"}}));
    EXPECT_TRUE(levels().isEmpty());
    EXPECT_EQ(state().status, AudioRecorderStatus::recorded);
    EXPECT_EQ(state().recordedPath, path);
    EXPECT_EQ(state().uploadStatus, UploadStatus::uploading);
    EXPECT_DOUBLE_EQ(state().uploadProgress, 0.5);
    EXPECT_EQ(upload->calls, QStringList{path.section('/', -1) + " " + path});
    EXPECT_EQ(upload->payloads, (QList<QJsonObject>{QJsonObject{{"conversation_id", "c-7"}}}));

    // The tick stopped with the recording.
    time.advance(500);
    // Advancing the clock ends the upload, but the waveform is then written on the database's
    // worker, so the stop task needs the event loop to finish.
    ASSERT_TRUE(settled([&] { return stopping.isDone(); }, 20000));
    EXPECT_EQ(state().duration, seconds{3});
    EXPECT_EQ(state().uploadStatus, UploadStatus::completed);
    EXPECT_DOUBLE_EQ(state().uploadProgress, 1.0);
    EXPECT_EQ(state().uploadId, QStringLiteral("up-1"));
    // Point i comes from sample i * 7 / 20, rounded down: points 0 to 2 take sample 0, points 3 to
    // 5 take sample 1, and the last two take sample 6. The value is the normalised level in
    // percent, so -44 dBFS is 0.2 to the power 0.6, or 38.
    EXPECT_EQ(storedWaveform("up-1"), (QList<int>{0,  0,  0,  38, 38, 38,  58,  58,  58, 74,
                                                  74, 74, 87, 87, 87, 100, 100, 100, 66, 66}));
    // The clip's view reads the same points through its provider; other ids have none.
    for (const auto& [id, points] :
         {std::pair{QStringLiteral("up-1"), storedWaveform("up-1")},
          std::pair{QStringLiteral("never-uploaded"), std::optional<QList<int>>()}}) {
        // The subscription keeps the provider alive while its answer is on the way, and ends with
        // the loop pass.
        auto view = container->listen(audioWaveformProvider(id), [] {});
        ASSERT_TRUE(settled(
            [&] { return container->read(audioWaveformProvider(id)).state().hasValue(); }, 20000));
        // For an unknown id the provider does finish loading; what it loads is an empty optional,
        // which differs from having no value yet.
        EXPECT_EQ(container->read(audioWaveformProvider(id)).state().value(), points)
            << id.toStdString();
    }
    // Filtered by the notifier's name, so lines logged by other code do not disturb the
    // comparison.
    EXPECT_EQ(log.lines.filter("AudioRecorderNotifier"),
              (QStringList{"AudioRecorderNotifier: recording started → " + path,
                           "AudioRecorderNotifier: recording stopped → " + path,
                           "AudioRecorderNotifier: recording uploaded → id=up-1"}));
}

TEST_F(VoiceRecorderTest, RemovingTheClipDuringItsUploadStoresNothing) {
    TaskResult<void> stopping = recordClip({-10.0, -20.0});
    EXPECT_EQ(state().uploadStatus, UploadStatus::uploading);
    TaskResult<void> removing(notifier().removeRecording());
    // Removing does not wait for the upload, which is still pending at this point.
    ASSERT_TRUE(removing.isDone());
    EXPECT_EQ(state(), AudioRecorderState{});

    // Now the upload's success arrives for a clip that is gone. It must neither bring back the
    // state nor store a waveform under "up-1".
    time.advance(500);
    ASSERT_TRUE(settled([&] { return stopping.isDone(); }, 20000));
    EXPECT_EQ(state(), AudioRecorderState{});
    EXPECT_FALSE(storedWaveform("up-1").has_value());
    // The upload itself ran to its end.
    EXPECT_EQ(upload->calls.size(), 1);
}

TEST_F(VoiceRecorderTest, AFailedUploadKeepsTheClipForARetry) {
    upload->failure = QStringLiteral("file_too_large");
    TaskResult<void> stopping = recordClip({-5.0});
    time.advance(500);
    // No settling is needed: a failed upload stores no waveform, so the task ends on virtual time
    // alone.
    ASSERT_TRUE(stopping.isDone());
    EXPECT_EQ(state().status, AudioRecorderStatus::recorded);
    EXPECT_EQ(state().uploadStatus, UploadStatus::failed);
    // The progress falls back from the fake's 0.5 to zero.
    EXPECT_DOUBLE_EQ(state().uploadProgress, 0.0);
    EXPECT_EQ(state().failure,
              (AudioRecorderFailure{"file_too_large", AudioRecorderError::uploadFailed, 0}));

    upload->failure.clear();
    // A new id shows that the state holds the retry's result.
    upload->nextId = QStringLiteral("up-2");
    // Takes neither a path nor a new recording, so it relies on the clip that the failed state has
    // kept.
    TaskResult<void> retrying(notifier().uploadRecording());
    time.advance(500);
    ASSERT_TRUE(settled([&] { return retrying.isDone(); }, 20000));
    EXPECT_EQ(state().uploadStatus, UploadStatus::completed);
    EXPECT_EQ(state().uploadId, QStringLiteral("up-2"));
    EXPECT_EQ(upload->calls.size(), 2);
}

TEST_F(VoiceRecorderTest, StartingAgainDropsTheUnsentClipsWaveform) {
    TaskResult<void> stopping = recordClip({-3.0});
    time.advance(500);
    ASSERT_TRUE(settled([&] { return stopping.isDone(); }, 20000));
    // Makes sure there is something to drop; otherwise the final check would hold from the start.
    ASSERT_TRUE(storedWaveform("up-1").has_value());

    // File names carry the time in milliseconds, so moving the clock gives the new clip another
    // name than the first.
    time.advance(1000);
    TaskResult<void> starting(notifier().start());
    ASSERT_TRUE(starting.isDone());
    EXPECT_EQ(state().status, AudioRecorderStatus::recording);
    EXPECT_FALSE(state().uploadId.has_value());
    EXPECT_FALSE(state().recordedPath.has_value());
    // The state is cleared by the time start() is done, but the row is deleted on the worker, so
    // the store is polled until it has gone.
    ASSERT_TRUE(settled([&] { return !storedWaveform("up-1").has_value(); }, 20000));
}

TEST_F(VoiceRecorderTest, StartFailuresAreReportedWithoutThrowing) {
    // With permission in place, the recorder's error text decides the kind of failure; the
    // unsupported case also keeps that text as its message. The last number rises from 0 to 3
    // because the cases run on one notifier, whose count goes on across clips.
    const struct {
        bool permitted;
        bool granted;
        const char* startFailure;
        AudioRecorderStatus status;
        AudioRecorderFailure failure;
    } cases[] = {
        // A refused microphone leaves the state as it was.
        {false,
         false,
         "",
         AudioRecorderStatus::recorded,
         {"", AudioRecorderError::permissionRequired, 0}},
        {false,
         true,
         "no input device",
         AudioRecorderStatus::idle,
         {"", AudioRecorderError::noMicrophone, 1}},
        {true,
         true,
         "permission denied by the sound server",
         AudioRecorderStatus::idle,
         {"", AudioRecorderError::permissionDenied, 2}},
        {true,
         true,
         "no AAC encoder",
         AudioRecorderStatus::idle,
         {"no AAC encoder", AudioRecorderError::notSupported, 3}},
    };
    for (const auto& c : cases) {
        // Each case begins from a recorded clip.
        TaskResult<void> stopping = recordClip({});
        time.advance(500);
        ASSERT_TRUE(settled([&] { return stopping.isDone(); }, 20000));
        ASSERT_EQ(state().status, AudioRecorderStatus::recorded);

        // Set after recordClip(), which needs a working microphone to prepare the case.
        recorder->permitted = c.permitted;
        grantPermission = c.granted;
        recorder->startFailure = QString::fromUtf8(c.startFailure);
        const int requestsBefore = permissionRequests;
        TaskResult<void> starting(notifier().start());
        ASSERT_TRUE(starting.isDone());
        // The recorder's exception is caught inside start() and turned into state, so the task
        // ends normally.
        EXPECT_FALSE(starting.hasFailed());
        EXPECT_EQ(state().status, c.status) << c.startFailure;
        EXPECT_EQ(state().failure, c.failure) << c.startFailure;
        // Permission is requested only when the recorder does not have it yet.
        EXPECT_EQ(permissionRequests - requestsBefore, c.permitted ? 0 : 1);
        // Restored for the next pass, whose recordClip() has to start again. grantPermission can
        // stay as it is, since it is read only when permission is missing.
        recorder->permitted = true;
        recorder->startFailure.clear();
    }
}

TEST_F(VoiceRecorderTest, AStopWithoutAFileKeepsRecordingWithTheClockStopped) {
    TaskResult<void> starting(notifier().start());
    time.advance(2000);
    // No file path comes back from the recorder, so there is no clip to show or upload.
    recorder->stopResult.reset();
    TaskResult<void> stopping(notifier().stop());
    ASSERT_TRUE(stopping.isDone());
    EXPECT_EQ(state().status, AudioRecorderStatus::recording);
    time.advance(3000);
    // The three seconds after the stop are not counted: the tick has ended although the status
    // still says recording.
    EXPECT_EQ(state().duration, seconds{2});
    EXPECT_TRUE(upload->calls.isEmpty());

    // Removing works from this state too and leads back to the initial one.
    TaskResult<void> removing(notifier().removeRecording());
    EXPECT_EQ(state(), AudioRecorderState{});
}

TEST_F(VoiceRecorderTest, PlaybackTogglesAndTwoFailuresGetConsecutiveSeq) {
    // Nothing recorded: nothing to play.
    TaskResult<void> idleToggle(notifier().togglePlayback());
    EXPECT_TRUE(player->calls.isEmpty());

    TaskResult<void> stopping = recordClip({});
    time.advance(500);
    ASSERT_TRUE(settled([&] { return stopping.isDone(); }, 20000));
    const QString path = *state().recordedPath;

    TaskResult<void> playing(notifier().togglePlayback());
    EXPECT_EQ(state().status, AudioRecorderStatus::playing);
    // When playback ends by itself the status returns to recorded without a stop call, which is
    // why the list below has two plays but one stop.
    player->playedToTheEnd();
    EXPECT_EQ(state().status, AudioRecorderStatus::recorded);
    TaskResult<void> again(notifier().togglePlayback());
    TaskResult<void> stopped(notifier().togglePlayback());
    EXPECT_EQ(state().status, AudioRecorderStatus::recorded);
    EXPECT_EQ(player->calls, (QStringList{"play " + path, "play " + path, "stop"}));

    player->playFailure = QStringLiteral("unsupported format");
    TaskResult<void> first(notifier().togglePlayback());
    // Copied, because the next failure replaces the one in the state.
    const AudioRecorderFailure firstFailure = *state().failure;
    TaskResult<void> second(notifier().togglePlayback());
    EXPECT_EQ(firstFailure,
              (AudioRecorderFailure{"unsupported format", AudioRecorderError::playFailed, 0}));
    // Both failures have the same text and kind; the number alone tells a listener that a second
    // one happened.
    EXPECT_EQ(state().failure,
              (AudioRecorderFailure{"unsupported format", AudioRecorderError::playFailed, 1}));
    EXPECT_EQ(state().status, AudioRecorderStatus::recorded);
}

TEST_F(VoiceRecorderTest, TheLevelStripKeepsTheNewestForty) {
    TaskResult<void> starting(notifier().start());
    // Feeds -55 to -11 dBFS in steps of one. With room for forty, the first five fall out, so the
    // strip begins at -50 and ends at -11.
    for (int i = 0; i < 45; ++i) {
        recorder->feed(-55.0 + i);
    }
    const QList<double> strip = levels();
    ASSERT_EQ(strip.size(), AudioLevelsNotifier::maxLevels);
    EXPECT_DOUBLE_EQ(strip.first(), AudioRecorderNotifier::normalizeDbfs(-50.0));
    EXPECT_DOUBLE_EQ(strip.last(), AudioRecorderNotifier::normalizeDbfs(-11.0));
}

TEST_F(VoiceRecorderTest, TheDraftStoreKeepsARecordingAliveAfterItsComposerGoes) {
    auto drafts = container->listen(chatDraftProvider, [] {});
    TaskResult<void> starting(notifier().start());
    // Has to come before the composer is dropped, since from then on the draft store is what keeps
    // the recorder alive.
    container->read(chatDraftProvider).retainAudio(kKey);
    composer = {};
    // Gives any disposal the chance to run and shows that the tick still counts.
    time.advance(2000);
    EXPECT_EQ(state().status, AudioRecorderStatus::recording);
    EXPECT_EQ(state().duration, seconds{2});
    EXPECT_FALSE(recorder->calls.contains("dispose"));

    // Another composer's recorder, not retained, goes with its composer and releases the
    // microphone.
    const ComposerKey other{kKey.scope, QStringLiteral("random")};
    auto otherComposer = container->listen(audioRecorderNotifierProvider(other), [] {});
    TaskResult<void> otherStart(container->read(audioRecorderNotifierProvider(other)).start());
    otherComposer = {};
    // Moves no time but lets pending work run, as the release does not have to happen within the
    // assignment above.
    time.advance(0);
    // The fake recorder is shared by both keys and had no dispose call before, so this one comes
    // from the second composer. The first notifier's state is its own and still says recording.
    EXPECT_TRUE(recorder->calls.contains("dispose"));
    EXPECT_EQ(state().status, AudioRecorderStatus::recording);
}

} // namespace
