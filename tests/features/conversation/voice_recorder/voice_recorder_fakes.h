/*
 * Test doubles for the microphone, the audio player and the upload behind the voice recorder. They
 * log calls in order for the tests to compare, and take their failures from plain fields, where an
 * empty string means success. The recorder and the player answer without suspending, while the
 * upload waits on virtual time and so finishes only after a test has advanced the clock.
 */
#pragma once

#include "core/audio/audio_recorder_gateway.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>
#include <stdexcept>

// A microphone that starts at once (or fails with `startFailure`), hands back `stopResult`
// and lets the test feed input levels.
class FakeRecorder final : public AudioRecorderGateway {
    Q_OBJECT
public:
    QCoro::Task<bool> hasPermission() override { co_return permitted; }
    QCoro::Task<void> start(QString path) override {
        // Logged before the failure check, so a failed start shows up in the list too.
        calls.append("start " + path);
        if (!startFailure.isEmpty()) {
            throw std::runtime_error(startFailure.toStdString());
        }
        // Makes this function a coroutine, so the exception above is stored in the task and
        // reaches the caller when it awaits, not at the call itself.
        co_return;
    }
    QCoro::Task<std::optional<QString>> stop() override {
        calls.append("stop");
        const std::optional<QString> result = stopResult;
        co_return result;
    }
    void startAmplitude(int intervalMs) override {
        calls.append(QStringLiteral("amplitude %1").arg(intervalMs));
    }
    void stopAmplitude() override { calls.append("amplitude off"); }
    void dispose() override { calls.append("dispose"); }

    void feed(double dbfs) { emit amplitudeDbfs(dbfs); }

    bool permitted = true;
    QString startFailure;
    // Left empty, stop() reports that no file was produced.
    std::optional<QString> stopResult;
    QStringList calls;
};

class FakePlayer final : public AudioPlayerGateway {
    Q_OBJECT
public:
    QCoro::Task<void> play(QString path) override {
        calls.append("play " + path);
        if (!playFailure.isEmpty()) {
            throw std::runtime_error(playFailure.toStdString());
        }
        co_return;
    }
    QCoro::Task<void> stop() override {
        calls.append("stop");
        co_return;
    }
    void dispose() override { calls.append("dispose"); }

    void playedToTheEnd() { emit completed(); }

    QString playFailure;
    QStringList calls;
};

// An upload that reports half its progress at once and answers after `uploadMs` of
// virtual time with `answer`.
class FakeUpload final : public UploadFileUseCase {
public:
    explicit FakeUpload(VirtualTimeSource& time) : UploadFileUseCase(nullptr), time_(time) {}

    QCoro::Task<Result<UploadedFile>> call(Params params) override {
        calls.append(params.fileName + " " + params.filePath);
        payloads.append(params.payload.value_or(QJsonObject{}));
        // The callback is called without a check, so params must carry one.
        params.onProgress(0.5);
        QCoro::Task<void> waiting = delay(time_, uploadMs);
        co_await waiting;
        // Read after the wait, so a test may still change the outcome while the upload is in
        // flight.
        if (!failure.isEmpty()) {
            co_return Failure{failure};
        }
        UploadedFile uploaded;
        uploaded.id = nextId;
        co_return Success<UploadedFile>{uploaded};
    }

    std::int64_t uploadMs = 500;
    QString failure;
    // Does not advance by itself; a test that uploads twice changes it to tell the results apart.
    QString nextId = QStringLiteral("up-1");
    QStringList calls;
    QList<QJsonObject> payloads;

private:
    // Held by reference, so the clock must outlive this object.
    VirtualTimeSource& time_;
};
