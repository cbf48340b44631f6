/*
 * Checks how audio failures become kinds and user texts, and how the gateways that load the media
 * plug-in on demand behave with it, without it and after disposal. A failing gateway coroutine
 * throws; audioErrorOf turns that into a string, a classifier maps the string to an error kind,
 * and the message classes map the kind to English or Myanmar text. Since the kind is derived from
 * wording alone, changing an error text in a gateway can change what the user reads. The plug-in
 * tests branch on the machine's devices and codecs, so they check different things on different
 * systems.
 */
#include "dev_log_capture.h"

#include "core/audio/audio_playback_failure_message.h"
#include "core/audio/audio_recorder_failure_message.h"
#include "core/audio/loading_audio_gateway.h"
#include "core/audio/loading_audio_recorder_gateway.h"
#include "core/media/media_backend.h"
#include "core/media/media_backend_loader.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"

#include "framework/async/coro.h"
#include "test_env_path.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>

// Order and letter case are what these rows pin down. "-1004 malformed -1001" holds the code that
// alone gives timedOut, yet must come out as corrupted, so the corrupted rule has to run before
// the timeout rule. "NETWORK", "TimeOut" and "File Not Found" require matching without regard to
// case. Text that no rule matches, the empty string included, ends as unknown.
TEST(AudioFailures, PlaybackErrorsAreClassifiedByTheFirstMatchingRule) {
    const struct {
        const char* text;
        AudioPlaybackError kind;
    } cases[] = {
        {"Error -1005", AudioPlaybackError::network},
        {"NETWORK unreachable", AudioPlaybackError::network},
        {"SocketException", AudioPlaybackError::network}, // "io" inside Exception
        {"-1004 malformed -1001", AudioPlaybackError::corrupted},
        {"Malformed data", AudioPlaybackError::corrupted},
        {"code -1002", AudioPlaybackError::unsupportedFormat},
        {"Unsupported codec", AudioPlaybackError::unsupportedFormat},
        {"code -1001", AudioPlaybackError::timedOut},
        {"TimeOut", AudioPlaybackError::timedOut},
        {"status 404", AudioPlaybackError::notFound},
        {"File Not Found", AudioPlaybackError::notFound},
        {"", AudioPlaybackError::unknown},
        {"weird", AudioPlaybackError::unknown},
    };
    // The streamed text names the failing row, since the loop shares one assertion line.
    for (const auto& c : cases) {
        EXPECT_EQ(classifyAudioError(c.text), c.kind) << c.text;
    }
}

TEST(AudioFailures, EveryPlaybackErrorHasATextInBothLanguages) {
    const AppLocalizationsEn english;
    const AppLocalizationsMy myanmar;
    const struct {
        AudioPlaybackError error;
        const char* text;
    } cases[] = {
        {AudioPlaybackError::network, "Network error. Tap to retry."},
        {AudioPlaybackError::corrupted, "Audio file is corrupted."},
        {AudioPlaybackError::unsupportedFormat, "Format not supported."},
        {AudioPlaybackError::timedOut, "Timed out. Tap to retry."},
        {AudioPlaybackError::notFound, "Audio file not found."},
        {AudioPlaybackError::unknown, "Unable to play. Tap to retry."},
    };
    // Collects the translations so that they can be compared with each other as well as with the
    // English.
    QStringList myanmarTexts;
    for (const auto& c : cases) {
        EXPECT_EQ(AudioPlaybackFailureMessage::localizedMessage(c.error, english), c.text);
        const QString mm = AudioPlaybackFailureMessage::localizedMessage(c.error, myanmar);
        // Catches a translation that was left as the English text.
        EXPECT_NE(mm, c.text);
        myanmarTexts.append(mm);
    }
    myanmarTexts.removeDuplicates();
    // One distinct text per row: if two kinds shared a translation, removeDuplicates would leave
    // 5. A new error kind needs a row above and a higher number here.
    EXPECT_EQ(myanmarTexts.size(), 6);
}

// "Input device not found (permission denied)" fits two kinds and must become noMicrophone, so
// that rule has to be tried before the permission rule. "codec unavailable" matches neither and
// shows the fallback: here an unrecognised text means notSupported, whereas playback falls back to
// unknown.
TEST(AudioFailures, RecorderStartErrorsLookForAMissingMicrophoneFirst) {
    const struct {
        const char* text;
        AudioRecorderError kind;
    } cases[] = {
        {"Input device not found (permission denied)", AudioRecorderError::noMicrophone},
        {"no audio input available", AudioRecorderError::noMicrophone},
        {"No Input Device", AudioRecorderError::noMicrophone},
        {"Microphone PERMISSION missing", AudioRecorderError::permissionDenied},
        {"Access Denied", AudioRecorderError::permissionDenied},
        {"codec unavailable", AudioRecorderError::notSupported},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classifyRecorderStartError(c.text), c.kind) << c.text;
    }
}

// The detail "x" is absent from the first three expected texts, which shows that those kinds
// ignore it. The upload detail is treated as a server key: an unknown one such as "some_new_error"
// is shown with its underscores turned into spaces.
TEST(AudioFailures, RecorderFailureTextsCarryTheirDetail) {
    const AppLocalizationsEn english;
    const AppLocalizationsMy myanmar;
    const struct {
        AudioRecorderError error;
        const char* detail;
        QString text;
    } cases[] = {
        {AudioRecorderError::permissionRequired, "x", "Microphone permission required"},
        {AudioRecorderError::permissionDenied, "x",
         "Microphone permission denied. Please enable it in Settings."},
        {AudioRecorderError::noMicrophone, "x",
         "No microphone found. Please connect a microphone and check system settings."},
        {AudioRecorderError::notSupported, "linux",
         "Audio recording not supported on this platform: linux"},
        {AudioRecorderError::recordingFailed, "busy", "Recording failed: busy"},
        {AudioRecorderError::stopFailed, "busy", "Failed to stop recording: busy"},
        {AudioRecorderError::playFailed, "busy", "Failed to play audio: busy"},
        {AudioRecorderError::uploadFailed, "some_new_error",
         "Failed to upload audio: some new error"},
    };
    for (const auto& c : cases) {
        // The last value is the failure's seq, which has no influence on the text.
        const AudioRecorderFailure failure{c.detail, c.error, 1};
        EXPECT_EQ(AudioRecorderFailureMessage::localizedMessage(failure, english), c.text);
        const QString mm = AudioRecorderFailureMessage::localizedMessage(failure, myanmar);
        EXPECT_NE(mm, c.text);
        // Selects the rows whose English text ends in the unchanged detail, such as ": busy" or ":
        // linux"; there the translation must end in it too. The upload row is passed over because
        // "some new error" differs from its detail "some_new_error".
        if (c.text.endsWith(QStringLiteral(": ") + c.detail)) {
            EXPECT_TRUE(mm.endsWith(c.detail)) << mm.toStdString();
        }
    }

    // A known server key reads as its text, in the catalogue's language.
    const AudioRecorderFailure upload{"upload_connection_error", AudioRecorderError::uploadFailed,
                                      2};
    EXPECT_EQ(AudioRecorderFailureMessage::localizedMessage(upload, english),
              "Failed to upload audio: Please check your connection and try again.");
    // The expected ending is looked up in the Myanmar catalogue, so rewording that translation
    // does not break the test, while an English ending would.
    EXPECT_TRUE(AudioRecorderFailureMessage::localizedMessage(upload, myanmar)
                    .endsWith(AppLocalizationsExt::resolve_api_error(myanmar, upload.detail)));
}

// A field left out of the update means "keep", so an absent value cannot also mean "clear". That
// is why the path and the upload id have separate clear flags.
TEST(AudioRecorderState, CopyWithReplacesGivenFieldsAndClearsOnlyOnRequest) {
    AudioRecorderState state;
    state =
        state.copyWith({.status = AudioRecorderStatus::recorded,
                        .recordedPath = QStringLiteral("/tmp/a.m4a"),
                        .failure = AudioRecorderFailure{"busy", AudioRecorderError::stopFailed, 1},
                        .uploadId = QStringLiteral("u1")});
    // Names upload fields only, so the path, id and failure checked next must have been carried
    // over from the previous copy.
    state = state.copyWith({.uploadStatus = UploadStatus::uploading, .uploadProgress = 0.5});
    EXPECT_EQ(state.recordedPath, QStringLiteral("/tmp/a.m4a"));
    EXPECT_EQ(state.uploadId, QStringLiteral("u1"));
    EXPECT_EQ(state.failure->seq, 1);

    state = state.copyWith({.clearRecordedPath = true, .clearUploadId = true});
    EXPECT_EQ(state.recordedPath, std::nullopt);
    EXPECT_EQ(state.uploadId, std::nullopt);
    EXPECT_TRUE(state.failure.has_value()) << "a failure is not cleared by copyWith";
    EXPECT_EQ(state.uploadStatus, UploadStatus::uploading);
}

namespace {

// Runs the task and returns the text of the exception it threw, or an empty string if it threw
// none. Callers therefore read an empty result as success. Only exceptions derived from
// std::exception are caught; others pass through to the test.
QString audioErrorOf(QCoro::Task<void> task) {
    try {
        runTask(std::move(task));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// Looks for the library in the list of files mapped into this process, which Linux offers under
// /proc. It also returns false if that list cannot be opened.
bool multimediaMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia.so");
}

} // namespace

// The player the app uses: the media plug-in's, loaded on the first clip.
TEST(PluginAudioGateway, FailuresReadAsTheirKindAndADisposedPlayerRefuses) {
    // Has to exist before the first clip is loaded, because the decoder message tested further
    // down may be logged while the player is being made.
    DevLogCapture log;
    LoadingAudioGateway gateway;
    // This holds on every machine: a missing file must read as notFound even where there are no
    // decoders and other loads fail as unsupportedFormat.
    EXPECT_EQ(
        classifyAudioError(audioErrorOf(gateway.setFilePath("/nonexistent/velmora/voice.m4a"))),
        AudioPlaybackError::notFound);
    ASSERT_NE(loadMediaBackend().backend, nullptr) << loadMediaBackend().error.toStdString();
    EXPECT_TRUE(multimediaMapped()) << "the plug-in brings Qt Multimedia with it";
    if (log.lines.contains("PluginAudioGateway: no audio decoder on this system — playback "
                           "unavailable")) {
        // A system without decoders: no player is made, and loads say so.
        EXPECT_EQ(classifyAudioError(audioErrorOf(gateway.setUrl("https://files/voice.m4a"))),
                  AudioPlaybackError::unsupportedFormat);
    }
    // Stopping must not throw even though no clip was ever loaded successfully.
    EXPECT_NO_THROW(runTask(gateway.stop()));

    gateway.dispose();
    EXPECT_FALSE(audioErrorOf(gateway.resume()).isEmpty());
}

// Covers a path with no file, a file that is no library and a library lacking the entry point.
// Only the start of each error is compared, as the part after the colon depends on the path and
// the system. The first two share a prefix because both fail at loading, before an entry point can
// be looked up.
TEST(MediaBackendLoader, WhatIsNotThePluginIsRefusedWithTheReason) {
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("libnot_a_plugin.so")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library");
    // Writes the buffered text to disk; until then the loader could find an empty file.
    text.close();
    const struct {
        QString path;
        const char* error;
    } cases[] = {
        {dir.filePath(QStringLiteral("velmora_media_missing")), "media plug-in not loaded: "},
        {text.fileName(), "media plug-in not loaded: "},
        // A real library without the entry point.
        {testEnvPath("VELMORA_APP_LIBRARY"), "media plug-in has no entry point: "},
    };
    for (const auto& c : cases) {
        const MediaBackendLoad load = loadMediaBackendFrom(c.path);
        EXPECT_EQ(load.backend, nullptr) << c.path.toStdString();
        EXPECT_TRUE(load.error.startsWith(QLatin1String(c.error))) << load.error.toStdString();
    }
    // The counterpart to the refusals: the same function accepts the real plug-in, so it does not
    // simply reject every path.
    EXPECT_NE(loadMediaBackendFrom(testEnvPath("VELMORA_MEDIA_PLUGIN_FILE")).backend, nullptr);
}

// The plug-in's player on this machine: starting playback fails exactly when the system has
// no device to play sound on (a player would otherwise "play" in silence), with a text that
// reads as no particular kind.
TEST(LoadingAudioGateway, StartingFailsWhereThereIsNoSoundDevice) {
    MediaBackend* backend = loadMediaBackendFrom(testEnvPath("VELMORA_MEDIA_PLUGIN_FILE")).backend;
    ASSERT_NE(backend, nullptr);
    // The gateway gets its backend from this function, so the hasAudioOutput answer below comes
    // from the same backend that makes the player.
    LoadingAudioGateway gateway([backend] { return backend; });
    const QString error = audioErrorOf(gateway.resume());
    if (backend->hasAudioOutput()) {
        // With a device present, resuming without a clip may still fail for another reason, so
        // only this one text is ruled out.
        EXPECT_FALSE(error.contains(QLatin1String("no sound output device")))
            << error.toStdString();
    } else {
        EXPECT_EQ(error, QStringLiteral("no sound output device"));
        EXPECT_EQ(classifyAudioError(error), AudioPlaybackError::unknown);
    }
    gateway.dispose();
}

// Without the plug-in the app runs on: clips fail as an unsupported format, stopping is
// harmless and nothing is loaded for it.
TEST(LoadingAudioGateway, WithoutThePluginClipsFailAsUnsupportedAndStopIsHarmless) {
    // Counts how often the gateway asks for the backend, which shows when it tries to load and
    // when it does not.
    int asked = 0;
    LoadingAudioGateway gateway([&asked]() -> MediaBackend* {
        ++asked;
        return nullptr;
    });
    // Must come before the first clip, since the point is that stop alone does not ask for the
    // backend.
    EXPECT_NO_THROW(runTask(gateway.stop()));
    EXPECT_EQ(asked, 0) << "stopping before any clip loads nothing";
    EXPECT_EQ(classifyAudioError(audioErrorOf(gateway.setUrl("https://files/voice.m4a"))),
              AudioPlaybackError::unsupportedFormat);
    EXPECT_EQ(classifyAudioError(audioErrorOf(gateway.setFilePath("/tmp/voice.m4a"))),
              AudioPlaybackError::unsupportedFormat);
    EXPECT_EQ(classifyAudioError(audioErrorOf(gateway.resume())),
              AudioPlaybackError::unsupportedFormat);
    // Once for each of the three failed calls: a null backend is not remembered, so every attempt
    // asks again.
    EXPECT_EQ(asked, 3);

    gateway.dispose();
    EXPECT_EQ(audioErrorOf(gateway.resume()), QStringLiteral("player disposed"));
    // Still 3, so a disposed gateway refuses before it asks for the backend.
    EXPECT_EQ(asked, 3);
}

// Without the plug-in a recording fails as not supported, the level feed reports its end
// and stopping or playing back loads nothing for it.
TEST(LoadingAudioRecorderGateway, WithoutThePluginRecordingFailsAsNotSupported) {
    int asked = 0;
    const auto noPlugin = [&asked]() -> MediaBackend* {
        ++asked;
        return nullptr;
    };
    LoadingAudioRecorderGateway recorder(noPlugin);
    // The outer optional comes from runTask and the inner one from the recorder. The outer must be
    // checked first; an empty inner value means there is no recorded file.
    const std::optional<std::optional<QString>> stopped = runTask(recorder.stop());
    ASSERT_TRUE(stopped.has_value());
    EXPECT_FALSE(stopped->has_value()) << "nothing was recorded";
    EXPECT_EQ(asked, 0) << "stopping before any recording loads nothing";
    const QString startError = audioErrorOf(recorder.start(QStringLiteral("/tmp/audio_1.m4a")));
    EXPECT_EQ(classifyRecorderStartError(startError), AudioRecorderError::notSupported)
        << startError.toStdString();
    QStringList feedErrors;
    // Connected before startAmplitude, as the failure is emitted during that call. The lambda runs
    // directly in the emit, so the size can be checked without running an event loop.
    QObject::connect(&recorder, &AudioRecorderGateway::amplitudeFailed,
                     [&feedErrors](const QString& error) { feedErrors.append(error); });
    recorder.startAmplitude(100);
    EXPECT_EQ(feedErrors.size(), 1);
    recorder.dispose();
    // Compares the exact text to tell the refusal after disposal from the failure caused by the
    // absent plug-in.
    EXPECT_EQ(audioErrorOf(recorder.start(QStringLiteral("/tmp/audio_2.m4a"))),
              QStringLiteral("recorder disposed"));

    LoadingAudioPlayerGateway player(noPlugin);
    EXPECT_NO_THROW(runTask(player.stop()));
    EXPECT_FALSE(audioErrorOf(player.play(QStringLiteral("/tmp/audio_1.m4a"))).isEmpty());
}

// The plug-in's recorder on this machine: it records into the given file, or (without an
// input device or an AAC encoder) fails with a text that reads as that kind.
TEST(PluginAudioRecorderGateway, RecordsOrFailsWithAClassifiedReason) {
    MediaBackend* backend = loadMediaBackendFrom(testEnvPath("VELMORA_MEDIA_PLUGIN_FILE")).backend;
    ASSERT_NE(backend, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("audio_1.m4a"));
    std::unique_ptr<AudioRecorderGateway> recorder = backend->createAudioRecorderGateway();
    // Permission is granted even on a machine without a microphone; the lack of a device shows up
    // only when start is called.
    EXPECT_EQ(runTask(recorder->hasPermission()), std::optional<bool>(true));
    const QString startError = audioErrorOf(recorder->start(path));
    if (!startError.isEmpty()) {
        const AudioRecorderError kind = classifyRecorderStartError(startError);
        // permissionDenied and the other kinds would fail here: once permission is reported as
        // granted, only a missing input or missing support may prevent the start.
        EXPECT_TRUE(kind == AudioRecorderError::noMicrophone ||
                    kind == AudioRecorderError::notSupported)
            << startError.toStdString();
    } else {
        const std::optional<std::optional<QString>> stopped = runTask(recorder->stop(), 10000);
        ASSERT_TRUE(stopped.has_value());
        // Stopping may yield no path, which is accepted; if it yields one, the file must exist.
        if (stopped->has_value()) {
            EXPECT_TRUE(QFileInfo::exists(**stopped));
        }
    }
    recorder->dispose();
    EXPECT_EQ(audioErrorOf(recorder->start(path)), QStringLiteral("recorder disposed"));
}
