#pragma once

#include "features/call/domain/repositories/call_permission.h"
#include "features/call/domain/repositories/call_tone_player.h"
#include "features/call/domain/repositories/sip_phone.h"

#include <QList>
#include <QStringList>

// A scripted SipPhone: records every operation as a line ("answer s1 video=1"), emits any
// event, and answers as told. While `holdReplies` is set the asynchronous operations wait
// for release().
class FakeSipPhone final : public SipPhone {
    Q_OBJECT
public:
    QCoro::Task<void> start(CallSession session) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<bool> call(QString target, bool video = false) override;
    void answer(const QString& callId, bool video) override;
    void hangUp(const QString& callId) override;
    QCoro::Task<void> reconnect() override;
    void setMuted(const QString& callId, bool muted) override;
    bool setHeld(const QString& callId, bool held) override;
    QCoro::Task<bool> setSpeakerOn(bool on) override;
    QCoro::Task<bool> addVideo(QString callId) override;
    void setCameraEnabled(const QString& callId, bool enabled) override;
    QCoro::Task<QList<ScreenSource>> screenSources() override;
    QCoro::Task<MediaStreamPtr> startScreenShare(QString callId, QString sourceId) override;
    QCoro::Task<bool> stopScreenShare(QString callId) override;

    void emitRegistration(SipRegistrationStatus status) { emit registrationChanged(status); }
    void emitEvent(const SipCallEvent& event) { emit callEvent(event); }
    // Lets the held operations answer.
    void release() { emit released(); }
    // The operations recorded since the last take, and forgets them.
    QStringList take();

    QStringList operations;
    bool holdReplies = false;
    bool callPlaced = true;
    bool holdSent = true;
    bool speakerSwitched = false;
    bool videoAdded = true;
    // Answered by startScreenShare in turn; none once used up.
    QList<MediaStreamPtr> shares;
    bool cameraBack = true;
    QList<ScreenSource> sources;
    // startScreenShare throws instead of answering.
    bool throwOnScreenShare = false;

signals:
    void released();

private:
    QCoro::Task<void> waitIfHeld();
};

// A stream with the given numbers of audio and video tracks.
MediaStreamPtr fakeMediaStream(const QString& id, int audioTracks, int videoTracks);

// A permission service that answers from a script: each request takes the next answer
// (granted once the script is used up) and records "request microphone". While
// `holdAnswers` is set requests wait for release().
class ScriptedCallPermission final : public QObject, public CallPermission {
    Q_OBJECT
public:
    QCoro::Task<MediaAccess> request(CallDevice device) override;
    QCoro::Task<void> openSettings() override;
    void release() { emit released(); }

    QList<MediaAccess> answers;
    bool holdAnswers = false;
    QStringList operations;

signals:
    void released();
};

// Plays no tone at all.
class SilentCallTonePlayer final : public CallTonePlayer {
public:
    QCoro::Task<void> playRingtone() override { co_return; }
    QCoro::Task<void> playRingback() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> dispose() override { co_return; }
};
